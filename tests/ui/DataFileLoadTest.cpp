// Loading a binary data file with Shift-F7: the file's product type must be one
// the database defines, as it must when the operator types it.
#include <gtest/gtest.h>

#include "core/MessageFormat.h"
#include "core/Station.h"
#include "dataset/FixedItems.h"
#include "files/DataFiles.h"
#include "platform/bios/Keyboard.h"
#include "tests/support/InterfaceFixture.h"

namespace {

constexpr int kEnter = 0x000D, kEscape = 0x001B;
constexpr int kProductTypeOffset = 6;

class DataFileLoadTest : public InterfaceTest {};

TEST_F(DataFileLoadTest, AFileOfAProductTheDatabaseDoesNotDefineLeavesTheDataSetAsItWas)
{
    struct Case {
        uint8_t productType;
        bool loaded;
    };
    // The sample database defines products 0, 5, 18, 20 and 31.
    const Case cases[] = {{20, true}, {7, false}, {32, false}, {255, false}};
    MakeHostDirectory("SETS");
    CopyText(DataFileDirectory, "C:\\SETS\\");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.productType));
        SetWord(kSerialNumberItem, 4321);
        ASSERT_EQ(WriteBinaryDataFile(READ_WRITE_DATA_SET, "C:\\SETS\\PAGER.BIN"), 0);
        std::vector<uint8_t> bytes = ReadHostFile("SETS/PAGER.BIN");
        bytes[kProductTypeOffset] = c.productType;
        WriteHostFile("SETS/PAGER.BIN", bytes);
        SetWord(kSerialNumberItem, 1234);
        CurrentProductType = 18;
        SetWord(kProductTypeItem, 18);
        DOSReturnCode = 0;

        bios::test::PushKey(kEnter); // the only file of the list
        if (!c.loaded)
            bios::test::PushKey(kEscape); // closes the message
        EXPECT_EQ(ReadFileInteractive(), c.loaded ? 0 : RESULT_REPORTED);
        EXPECT_TRUE(bios::test::KeyQueueEmpty());
        EXPECT_EQ(Word(kSerialNumberItem), c.loaded ? 4321u : 1234u);
        EXPECT_EQ(Word(kProductTypeItem), c.loaded ? c.productType : 18u);
        EXPECT_EQ(CurrentProductType, c.loaded ? c.productType : 18);
        if (!c.loaded) {
            EXPECT_EQ(std::string(AlertText),
                      "Product type " + std::to_string(c.productType) + " is not in the database");
            EXPECT_EQ(DOSReturnCode, UNKNOWN_PRODUCT_TYPE);
        }
    }
}

} // namespace
