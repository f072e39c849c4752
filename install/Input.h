// Keyboard input of the installer: choice keys, Enter and Escape, answer lines.
#pragma once

// Waits for a key; an ordinary key is its character, an extended key its scan code x 256.
int ReadKey();
// Reads a choice key, echoes it and starts a new line.
int ReadChoiceKey();
// Waits until Enter is pressed.
void WaitForEnter();
// Waits for Enter (true) or Escape (false).
bool WaitForEnterOrEscape();
// Reads an answer line and removes leading and trailing blanks.
void ReadAnswer(char* answer, int size);
