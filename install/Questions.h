// The operator's choices: the language of the installer's texts and the
// question loop up to the accepted summary.
#pragma once

// Lets the operator choose a language (no menu with one) and loads its
// messages. Prints the read error and returns false when they cannot be read.
bool ChooseLanguage();

// Asks every question until the summary is accepted. False when the chosen
// video mode cannot be set.
bool AskQuestions();
