/*
 * Brings the interface's global state back to its start and lets tests look at the headless screen
 * as text. PagerTest's loading code calls the reset as well, before it starts the interface, so
 * each load begins with no windows.
 */
#include "tests/support/InterfaceFixture.h"

#include "core/Station.h"
#include "platform/bios/Console.h"
#include "platform/kit/KitTesting.h"
#include "ui/Interface.h"

void ResetInterfaceGlobals()
{
    kit::test::ResetKit();
    // The kit reset has removed the windows, so these pointers must not go on naming them.
    MainWindow = PromptWindow = nullptr;
    CurrEditPage = CurrViewPage = FirstEditPage = 1;
    CurrEditField = CurrFieldItem = CurrFieldType = 0;
    MainTitle[0] = MainHeaderLine[0] = PageStr[0] = StatusStr[0] = '\0';
    StatusLength = 0;
    StatusCleared = 1;
    SavedPrompts[0] = '\0';
    GDWReturnValue = 0;
    UserInterfaceInitialised = 0;
}

void InterfaceTest::SetUp()
{
    PagerTest::SetUp();
    UserGroup = DEVELOPMENT;
    LoadSampleDatabase(0);
    KeepaliveActive = 0; // no pager unless a test opens one
    ASSERT_EQ(UserInterfaceInitialised, 1);
}

void InterfaceTest::RestartInterface()
{
    ResetInterfaceGlobals();
    bios::test::UseHeadlessScreen();
    ASSERT_EQ(InitialiseUserInterface(), 0);
}

std::string InterfaceTest::Row(int row)
{
    std::string text = bios::test::ScreenRowText(row);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    return text.erase(text.find_last_not_of(' ') + 1);
}

bool InterfaceTest::ShowsNow(const std::string& text)
{
    // Rows are searched one at a time, so text that wraps onto a second row is not found.
    for (int row = 0; row < bios::kScreenRows; ++row)
        if (Row(row).find(text) != std::string::npos)
            return true;
    return false;
}

int InterfaceTest::Attribute(int row, int column) { return bios::ScreenCell(row, column).attribute; }
