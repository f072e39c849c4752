/*
 * Lets a dialog test make nothrow array allocations fail on demand, and resets that switch, the
 * DOS allocation failures and the log window pointer after each test, so no setting carries over
 * into the next.
 */
#include "tests/ui/DialogFixture.h"

#include <new>

#include "core/Station.h"
#include "database/Database.h"
#include "platform/dos/DosMemory.h"
#include "ui/LogWindow.h"

bool FailNothrowArrays = false;

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (FailNothrowArrays)
        return nullptr;
    try {
        // The throwing form, so this replacement does not call itself; its exception becomes null.
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

void DialogTest::SetUp() { InterfaceTest::SetUp(); }

void DialogTest::TearDown()
{
    FailNothrowArrays = false;
    LogWindow = nullptr; // deleted with every other window
    dos::test::FailAllocationsAfter(-1);
    InterfaceTest::TearDown();
}

void DialogTest::Keys(std::initializer_list<int> keys)
{
    for (int key : keys)
        bios::test::PushKey(key);
}

std::string DialogTest::Text(int message)
{
    const char* text;
    GetTextString(message, &text);
    return text;
}
