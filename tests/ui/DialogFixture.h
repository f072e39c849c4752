// The interface started on the sample database, for the dialogs and windows.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "tests/support/InterfaceFixture.h"

// While set, the nothrow array allocations of the test program fail (the
// kit allocates window cells that way).
extern bool FailNothrowArrays;

class DialogTest : public InterfaceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::string FullRow(int row) { return bios::test::ScreenRowText(row); }
    static std::string Screen(int row, int column, int length)
    {
        return FullRow(row).substr(size_t(column), size_t(length));
    }
    static void Keys(std::initializer_list<int> keys);
    // The database text of a message.
    static std::string Text(int message);
    // Runs code that waits for keys until the queue runs out: true when it
    // was still waiting then (the program's exit path was taken).
    template <class F>
    static bool StillWaiting(F&& code)
    {
        return ExitStatusOf(code) != -1;
    }
};

constexpr int kEnter = 0x000D, kEscape = 0x001B, kF1 = 0x3B00;
constexpr int kHome = 0x4700, kEnd = 0x4F00, kPageUp = 0x4900, kPageDown = 0x5100;
