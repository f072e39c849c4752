// The interactive user interface: main window, key legend, command loop and
// the kit callbacks the screens register.
#pragma once

#include "platform/kit/Form.h"
#include "platform/kit/Window.h"

constexpr int kLineTextSize = 79; // 78 characters and the terminator
constexpr int kMainWindowRows = 21;
constexpr int kMainWindowColumns = 78;
constexpr int kStatusColumn = 26;
constexpr int kLegendColumns = 80;
constexpr int kSavedPromptsSize = 2 * kLegendColumns + 1;
constexpr const char* kProgramVersionText = "2.21";

// Colour table entries of the interface.
enum ColourEntries : int {
    COLOUR_MAIN = 17,
    COLOUR_LEGEND = 18,
    COLOUR_HELP = 19,
    COLOUR_LOG = 20,
    COLOUR_ERROR = 21,
    COLOUR_WARNING = 22,
    COLOUR_FILE_LIST = 23,
    COLOUR_FILE_NAME = 24,
    COLOUR_PORT = 25,
    COLOUR_EEPROM = 26,
    COLOUR_PROMPT = 27,
    COLOUR_CONTENT = 28,
    COLOUR_HIGHLIGHT = 29,
};

// A legend: the texts of its two lines (either may be null).
struct PromptPair {
    const char* line1;
    const char* line2;
};

extern kit::WINDOWPTR MainWindow;
extern kit::WINDOWPTR PromptWindow;
extern int CurrEditPage;
extern int CurrViewPage;
extern int FirstEditPage;
extern int CurrEditField;
extern int CurrFieldItem;
extern int CurrFieldType;
extern char MainTitle[kLineTextSize];
extern char MainHeaderLine[kLineTextSize];
extern char PageStr[kLineTextSize];
extern char StatusStr[kLineTextSize];
extern int StatusLength;
extern int StatusCleared;
extern PromptPair pEditPrompt, pViewPrompt, pHelpPrompt, pLogPrompt;
extern char SavedPrompts[kSavedPromptsSize];
extern int GDWReturnValue;

int InitialiseUserInterface();
int GetCommand();
int InitialisePrompts();
int DisplayPrompts(const PromptPair& pair);
int RestorePrompts();
int BringPromptWindowToTop();

// A kit result as a result code: 0 and above unchanged, a kit error n kept in
// GDWReturnValue and returned as -2000 + n.
int KitResult(int kitResult);
// The same for a call that returned a handle (null: the kit's last error).
int KitHandleResult(const void* handle);

// Callbacks of the edit screen's transaction.
int CancelRoutine(kit::TRANSACTION t);
int TransactionSetRoutine(kit::TRANSACTION t);
int TransactionValidateRoutine(kit::TRANSACTION t);
