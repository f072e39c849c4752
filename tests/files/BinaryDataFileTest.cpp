/*
 * Checks the binary form of a data set, a fixed record of 83 bytes, and the template functions
 * that put separators into codes and take them out. The record tests set items, write SET.BIN and
 * then inspect its bytes or read them back after Reset(0). Others hand the reader damaged records
 * and expect a refusal that leaves the items alone. The template tests need no fixture, since they
 * work on local buffers only.
 */
#include <cstring>
#include <string>
#include <vector>

#include "core/Station.h"
#include "files/DataFiles.h"
#include "tests/support/DataFileFixture.h"

namespace {

// Both helpers use the same SET.BIN, so Read replaces whatever Written left there. Tests keep the
// bytes in a vector in between.
class BinaryDataFileTest : public DataFileTest {
protected:
    std::vector<uint8_t> Written()
    {
        EXPECT_EQ(WriteBinaryDataFile(READ_WRITE_DATA_SET, "C:\\SET.BIN"), 0);
        return ReadHostFile("SET.BIN");
    }
    int Read(const std::vector<uint8_t>& bytes)
    {
        WriteHostFile("SET.BIN", bytes);
        return ReadBinaryDataFile(READ_WRITE_DATA_SET, "C:\\SET.BIN");
    }
};

TEST_F(BinaryDataFileTest, RecordLayout)
{
    Reset(3);
    SetWord(102, 0x04030201);
    SetWord(106, static_cast<uint32_t>(-2));
    SetText(108, "ABCDEFGHIJKLMNOPQ");
    SetText(109, "1234500000000000000000000");
    SetWord(113, 0x0A0B0C0D);
    SetWord(119, 0x00ABCDEF);
    SetWord(121, 0x1234);
    SetWord(188, 0x77);
    auto bytes = Written();
    ASSERT_EQ(bytes.size(), 83u);

    struct Field {
        int offset;
        std::vector<uint8_t> bytes;
    };
    // Numbers are stored low byte first: 0x04030201 gives 01 02 03 04 at offset 7. The codes of
    // items 108 and 109 are stored without separators or terminators, so the 17 characters from
    // offset 15 run straight into the 25 digits, which end where item 113 starts: 15 + 17 + 25 =
    // 57.
    const Field fields[] = {
        {0, {'V', 'X', 'N', '4', '8', 0x1A, 3}},
        {7, {0x01, 0x02, 0x03, 0x04}},
        {13, {0xFE}},
        {15, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
              'M', 'N', 'O', 'P', 'Q', '1', '2', '3', '4', '5', '0'}},
        {57, {0x0D, 0x0C, 0x0B, 0x0A}},
        {76, {0xEF, 0xCD, 0xAB}},
        {80, {0x34, 0x12, 0x77}},
    };
    for (const Field& field : fields)
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + field.offset, bytes.begin() + field.offset + field.bytes.size()),
                  field.bytes)
            << "offset " << field.offset;
}

TEST_F(BinaryDataFileTest, RoundTripKeepsTheFieldWidths)
{
    struct Case {
        int item;
        uint32_t written;
        uint32_t read;
    };
    // Values wider than their field lose the high bytes: item 114 has three bytes, so 0x12345678
    // comes back as 0x345678. Item 106 has one signed byte that is extended to 16 bits on reading,
    // so 0x0080 returns as 0xFF80 while 0x007F stays as it is.
    const Case cases[] = {
        {102, 0xFEDCBA98, 0xFEDCBA98}, {103, 0x1234, 0x34},         {105, 0x0101, 0x01}, {106, 0xFFFE, 0xFFFE},
        {106, 0x0080, 0xFF80},         {106, 0x007F, 0x007F},       {107, 0x01FF, 0xFF}, {113, 153212500, 153212500},
        {114, 0x12345678, 0x345678},   {118, 0xFFFFFFFF, 0xFFFFFF}, {120, 0x0304, 0x04}, {121, 0xBEEF, 0xBEEF},
        {188, 0x0105, 0x05},
    };
    Reset(7);
    for (const Case& c : cases) {
        SetWord(c.item, c.written);
        auto bytes = Written();
        // The read that follows restores product type 7 from the record, which the next case needs
        // for its own write.
        Reset(0);
        ASSERT_EQ(Read(bytes), 0) << "item " << c.item;
        EXPECT_EQ(Word(c.item), c.read) << "item " << c.item << " written " << c.written;
    }
    EXPECT_EQ(Word(101), 7u);
    EXPECT_EQ(CurrentProductType, 7);
}

TEST_F(BinaryDataFileTest, CodesComeBackWithTheirDigitItems)
{
    Reset(3);
    SetText(108, "AB12345CDEFGH6789");
    SetText(109, "9876500000000000000000000");
    auto bytes = Written();
    Reset(0);
    ASSERT_EQ(Read(bytes), 0);
    EXPECT_EQ(Text(108), "AB12345CDEFGH6789");
    EXPECT_EQ(Text(109), "9876500000000000000000000");
    // Items 211 and 215 are never set here; the reader derives them from the first and fifth
    // option digits.
    EXPECT_EQ(Word(211), 9u);
    EXPECT_EQ(Word(215), 5u);
}

TEST_F(BinaryDataFileTest, RefusesRecordsThatAreNotDataFiles)
{
    auto good = Written();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Works on a copy, so each case differs from the valid record in one byte only.
    auto changed = [&](int offset, uint8_t value) {
        auto bytes = good;
        bytes[static_cast<size_t>(offset)] = value;
        return bytes;
    };
    auto longer = good;
    longer.push_back(0);
    const Case cases[] = {
        {"84 bytes", longer},
        {"82 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"no bytes", {}},
        {"byte 5 not 26", changed(5, 0x1B)},
        {"a wrong tag", changed(4, '9')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DOSReturnCode = 0;
        // The value must still be 55 after the refusal, which shows that the record is checked
        // before items are loaded.
        SetWord(102, 55);
        EXPECT_EQ(Read(c.bytes), -1029);
        EXPECT_EQ(DOSReturnCode, FILE_CONTENTS_INCORRECT);
        EXPECT_EQ(Word(102), 55u);
    }
}

TEST_F(BinaryDataFileTest, FileFailures)
{
    EXPECT_EQ(ReadBinaryDataFile(READ_WRITE_DATA_SET, "C:\\NONE.BIN"), -1020);
    // A missing binary file gives the general I/O code, whereas the text reader reports
    // INPUT_FILE_NOT_FOUND.
    EXPECT_EQ(DOSReturnCode, FILE_IO_ERROR);

    DOSReturnCode = 0;
    EXPECT_EQ(WriteBinaryDataFile(READ_WRITE_DATA_SET, "C:\\NODIR\\SET.BIN"), -1020);
    EXPECT_NE(DOSReturnCode, SUCCESSFUL_COMPLETION); // the file layer's code is kept by the exit-code rule
}

TEST(DataFileTemplates, FormatStringFillsThePositionsBetweenTheSeparators)
{
    struct Case {
        const char* source;
        const char* templ;
        int count;
        const char* formatted;
    };
    // The count covers template positions, separators included: with 7, five digits, the point and
    // one more digit are handled, giving 12345.6 and leaving four dashes. A source that runs out
    // early also leaves the remaining dashes in place.
    const Case cases[] = {
        {"12345678901234567", "--:-----:------:--:--", 21, "12:34567:890123:45:67"},
        {"123", "--:-----:------:--:--", 21, "12:3----:------:--:--"},
        {"153212500", "---.------", 10, "153.212500"},
        {"12345678", "---/-/----", 10, "123/4/5678"},
        {"12345678", "-----.-----", 7, "12345.6----"},
    };
    for (const Case& c : cases) {
        char text[40];
        // FormatString fills the template in place, so it needs a writable copy.
        std::strcpy(text, c.templ);
        FormatString(c.source, text, c.count, "/:.");
        EXPECT_STREQ(text, c.formatted) << c.source;
    }
}

TEST(DataFileTemplates, UnformatStringDropsTheSeparatorsOfTheFirstCharacters)
{
    struct Case {
        const char* source;
        int count;
        const char* plain;
    };
    // Here the count limits the source characters looked at, separators included, so EXTRA after
    // the 21st is dropped. A shorter source such as 1.2 ends the work early.
    const Case cases[] = {
        {"12:34567:890123:45:67", 21, "12345678901234567"},
        {"12:34567:890123:45:67EXTRA", 21, "12345678901234567"},
        {"153.212500", 10, "153212500"},
        {"1.2", 10, "12"},
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        char plain[40];
        // Filling the buffer with x makes a missing terminator show up as extra characters in the
        // comparison.
        std::memset(plain, 'x', sizeof plain);
        UnformatString(c.source, plain, c.count, ":.");
        EXPECT_STREQ(plain, c.plain) << c.source;
    }
}

} // namespace
