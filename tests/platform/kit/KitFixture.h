// A headless screen, a key queue, the virtual clock and a fresh window kit.
#pragma once

#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "platform/host/Clock.h"
#include "platform/host/ProgramExit.h"
#include "platform/kit/KitTesting.h"

#include <gtest/gtest.h>

#include <string>

class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::test::UseVirtualClock();
        bios::test::UseHeadlessScreen();
        bios::test::UseKeyQueue();
        host::test::InterceptExit(true);
        kit::test::ResetKit();
    }
    void TearDown() override
    {
        kit::test::ResetKit();
        host::test::InterceptExit(false);
        host::test::UseHostClock();
    }

    // length characters of screen row from column.
    static std::string Screen(int row, int column, int length)
    {
        return std::string(bios::test::ScreenRowText(row) + column, size_t(length));
    }
    static void Keys(std::initializer_list<int> keys)
    {
        for (int key : keys)
            bios::test::PushKey(key);
    }
};
