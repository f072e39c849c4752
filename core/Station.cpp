/*
 * Defines the globals the subsystems share, with their values before start-up; the character
 * arrays have no initialiser and so start zeroed, as empty strings.
 */
#include "core/Station.h"

int OperatingMode = INTERACTIVE_MODE;
int ProgrammerCommand = 0;
int UserGroup = POS;
int CurrentDataSet = READ_WRITE_DATA_SET;
char CurrentProductName[kProductNameSize];
int CurrentProductType = 0;
int DOSReturnCode = SUCCESSFUL_COMPLETION;
int InitErrors = 0;
volatile int CriticalErrorValue = -1;
pc::InterruptHandler OldPrintscrHandler = nullptr;
std::atomic<int> PrintScreenFlag = 0;
int KeepaliveActive = 0;
int UserInterfaceInitialised = 0;
char AlertText[kAlertTextSize];
char StatusLineBuffer[kStatusLineBufferSize];
