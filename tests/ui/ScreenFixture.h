// The edit and view screens on the sample database (InterfaceTest): keys for
// the command loop and the place of the screen's cursor.
#pragma once

#include <initializer_list>

#include "core/Station.h"
#include "database/DataItems.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/Keyboard.h"
#include "tests/support/InterfaceFixture.h"
#include "ui/Interface.h"
#include "ui/Screens.h"

class ScreenTest : public InterfaceTest {
protected:
    // GetCommand on the keys given (and any typed before), which it must take all.
    static int Command(std::initializer_list<int> keys)
    {
        for (int key : keys)
            bios::test::PushKey(key);
        const int result = GetCommand();
        EXPECT_TRUE(bios::test::KeyQueueEmpty()) << "keys left";
        return result;
    }
    static void Type(const char* text) { bios::test::PushKeys(text); }
    // The edit screen with the cursor on field `field` of page `page`.
    static void EditAt(int page, int field)
    {
        CurrentDataSet = READ_WRITE_DATA_SET;
        CurrEditPage = page;
        CurrEditField = field;
        CurrFieldItem = -1;
    }
    static DataItem& Record(int item) { return DataItemDatabase.Items[DataItemLookupTable[item]]; }
};
