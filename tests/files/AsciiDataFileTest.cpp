/*
 * Checks the text form of a data set in both directions, with a table of standard lines and a
 * table of the item words they stand for as reference. One test compares the written file with the
 * lines byte for byte; others edit a copy of the lines, read it and check the result, the exit
 * code and the loaded values. Writer, reader and tests share the item values, CurrentProductType
 * and DOSReturnCode. A round trip therefore calls Reset(0) between writing and reading, so that a
 * matching value must have come from the file.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Station.h"
#include "files/DataFiles.h"
#include "tests/support/DataFileFixture.h"

namespace {

// The 21 item lines a complete file needs: with 20 the reader fails, and a 22nd is ignored. Values
// start at offset 39, which the edits in the tests rely on. Tests also pick lines by index, such
// as l[4] for item 106 and l[11] for item 113, so inserting or reordering lines here breaks them.
const std::vector<std::string> kStandardLines = {
    "101 Product Type                       5680QZT                         ",
    "102 Serial Number                      123456                          ",
    "103 Manufacturing Information          7                               ",
    "105 Test Mode Enable                   1                               ",
    "106 Clock Correction Factor            -12                             ",
    "107 Sensitivity Result                 200                             ",
    "108 Sales Variation Code               AB:12345:CDEFGH:67:89           ",
    "109 Programming Option Code            12345.00000.00000.00000.00000   ",
    "110 Commercial QTNR                                                    ",
    "111 Technical QTNR                                                     ",
    "112 Process Number                                                     ",
    "113 Rx Frequency                       153.212500",
    "114 Master RIC                         1234567",
    "115 RIC 1                              0000042",
    "116 RIC 2                              0000000",
    "117 RIC 3                              9999999",
    "118 RIC 4                              16777215",
    "119 UPSW/BZID                          2007664",
    "120 Batch Number                       4                               ",
    "121 Sub Address                        513                             ",
    "188 Decoder Diffusion                  2                               ",
};

struct ItemWord {
    int item;
    uint32_t value;
};
// The words that reading kStandardLines must give. The text -12 becomes the 16-bit two's
// complement 0xFFF4, and 153.212500 becomes 153212500 once its point is dropped. Items 211 and 215
// have no line of their own: they take the first and fifth digit of the option code 12345, so 1
// and 5. Items 110 to 112 have blank values and no entry.
const ItemWord kStandardWords[] = {
    {101, 3},         {102, 123456},  {103, 7},   {105, 1}, {106, 0xFFF4},  {107, 200},
    {113, 153212500}, {114, 1234567}, {115, 42},  {116, 0}, {117, 9999999}, {118, 16777215},
    {119, 2007664},   {120, 4},       {121, 513}, {188, 2}, {211, 1},       {215, 5},
};

// The line end also follows the last line, as it does in a written file.
std::string Join(const std::vector<std::string>& lines, const char* end)
{
    std::string text;
    for (const auto& line : lines)
        text += line + end;
    return text;
}

class AsciiDataFileTest : public DataFileTest {
protected:
    void SetStandardValues()
    {
        Reset(3);
        // Items 211 and 215 are left out, because a later read has to derive them from the option
        // code; setting them here would hide a failure to do so.
        for (const ItemWord& word : kStandardWords)
            if (word.item < 200)
                SetWord(word.item, word.value);
        SetText(108, "AB12345CDEFGH6789");
        SetText(109, "1234500000000000000000000");
    }

    int Read(const std::string& text)
    {
        WriteHostFile("IN.DAT", text);
        return ReadASCIIDataFile(READ_WRITE_DATA_SET, "C:\\IN.DAT");
    }
    // Elements are joined with CR LF, so an edit can add whole lines by putting line ends inside
    // one element.
    int Read(const std::vector<std::string>& lines) { return Read(Join(lines, "\r\n")); }

    // The line of an item as it comes out of the writer.
    std::string WrittenLine(int item)
    {
        // OUT.DAT stays on the drive afterwards, and callers use it for the second half of a round
        // trip.
        EXPECT_EQ(WriteASCIIDataFile(READ_WRITE_DATA_SET, "C:\\OUT.DAT"), 0);
        auto bytes = ReadHostFile("OUT.DAT");
        std::string text(bytes.begin(), bytes.end());
        size_t at = text.find(std::to_string(item) + " ");
        // The result excludes the line end but keeps trailing blanks. A missing item gives an
        // empty string.
        return at == std::string::npos ? "" : text.substr(at, text.find("\r\n", at) - at);
    }
};

TEST_F(AsciiDataFileTest, WritesTheExactLayoutAndReadsItBack)
{
    SetStandardValues();
    ASSERT_EQ(WriteASCIIDataFile(READ_WRITE_DATA_SET, "C:\\OUT.DAT"), 0);
    auto bytes = ReadHostFile("OUT.DAT");
    // Comparing the whole file also fixes the order of the lines, the padding and the final line
    // end.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Join(kStandardLines, "\r\n"));

    Reset(0);
    ASSERT_EQ(ReadASCIIDataFile(READ_WRITE_DATA_SET, "C:\\OUT.DAT"), 0);
    // This covers the derived items 211 and 215 as well, which SetStandardValues did not set.
    for (const ItemWord& word : kStandardWords)
        EXPECT_EQ(Word(word.item), word.value) << "item " << word.item;
    EXPECT_EQ(Text(108), "AB12345CDEFGH6789");
    EXPECT_EQ(Text(109), "1234500000000000000000000");
    EXPECT_EQ(CurrentProductType, 3);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_COMPLETION);
}

TEST_F(AsciiDataFileTest, ScansTheTextBetweenAndWithinItemLines)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;
        int result;
        int exitCode;
    };
    const Case cases[] = {
        {"comments, empty lines and lines of spaces", [](auto& l) { l[4] = "* comment 1\r\n\r\n      \r\n" + l[4]; }, 0,
         0},
        {"other characters before the item number", [](auto& l) { l[4] = "=>" + l[4]; }, 0, 0},
        {"a last line of spaces without its line end", [](auto& l) { l.back() += "\r\n   "; }, 0, 0},
        {"spaces then text", [](auto& l) { l[4] = "   " + l[4]; }, -1029, 27},
        {"a TAB in the first 73 characters", [](auto& l) { l[2][60] = '\t'; }, -1029, 27},
        {"a TAB after the first 73 characters", [](auto& l) { l[2] += "  \tX"; }, 0, 0},
        {"20 item lines", [](auto& l) { l.erase(l.begin() + 9); }, -1029, 27},
        {"an item number not in the file", [](auto& l) { l[3].replace(0, 3, "104"); }, -1029, 27},
        {"item number 0", [](auto& l) { l[3].replace(0, 3, "000"); }, -1029, 27},
        {"a product not in the table", [](auto& l) { l[0].replace(39, 7, "VXN9999"); }, -1029, 32},
        {"a Product Type line without a word", [](auto& l) { l[0] = "101 Product Type"; }, -1029, 27},
        {"a service code line without a word", [](auto& l) { l[6] = "108 Sales Variation Code"; }, -1029, 27},
        {"an option code digit outside its map", [](auto& l) { l[7][39] = 'X'; }, -1018, 60},
        // A typing error in a number is refused, never read as the digits before it.
        {"a letter in a serial number", [](auto& l) { l[1].replace(39, 6, "12x456"); }, -1029, 27},
        {"a letter after a number", [](auto& l) { l[3].replace(39, 5, "1234S"); }, -1029, 27},
        {"a letter in a frequency", [](auto& l) { l[11].replace(39, 10, "153.2x2500"); }, -1029, 27},
        {"a letter in a RIC", [](auto& l) { l[13].replace(39, 7, "00O0042"); }, -1029, 27},
        {"a letter after a signed number", [](auto& l) { l[4].replace(39, 4, "-12a"); }, -1029, 27},
        {"a word only of letters", [](auto& l) { l[19].replace(39, 3, "abc"); }, -1029, 27},
        {"blanks after numbers",
         [](auto& l) {
             l[1] += "   ";
             l[11] += "  ";
             l[13] += " ";
         },
         0, 0},
        {"a number followed by a second word", [](auto& l) { l[1].replace(46, 4, "kept"); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that succeed expect exit code 0, so a code left by an earlier failing case has to
        // be cleared first.
        DOSReturnCode = 0;
        auto lines = kStandardLines;
        c.edit(lines);
        EXPECT_EQ(Read(lines), c.result);
        EXPECT_EQ(DOSReturnCode, c.exitCode);
    }
}

TEST_F(AsciiDataFileTest, LinesDecideWhichValuesAreLoaded)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;
        std::vector<ItemWord> expected;
    };
    const Case cases[] = {
        {"Product Type line last: the defaults replace the values before it",
         [](auto& l) { std::rotate(l.begin(), l.begin() + 1, l.end()); },
         {{101, 3}, {102, 0}, {107, 42}, {120, 3}}},
        {"a 22nd item line is ignored",
         [](auto& l) { l.push_back("102 Serial Number                      999"); },
         {{102, 123456}}},
        {"a repeated line wins and a missing item keeps its default",
         [](auto& l) { l[5] = "102 Serial Number                      777"; },
         {{102, 777}, {107, 42}}},
        {"a line ending before the value column gives 0", [](auto& l) { l[1] = "102 Serial Number"; }, {{102, 0}}},
        {"a frequency in the template's own form",
         [](auto& l) { l[11] = "113 Rx Frequency                       123.45----"; },
         {{113, 12345}}},
        {"a longer line is cut at 73 characters",
         [](auto& l) { l[1] = "102 Serial Number" + std::string(56, ' ') + "99"; },
         {{102, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A start value that no case expects shows that item 102 was really set by the read, even
        // where the result is 0.
        SetWord(102, 55);
        auto lines = kStandardLines;
        c.edit(lines);
        ASSERT_EQ(Read(lines), 0);
        for (const ItemWord& word : c.expected)
            EXPECT_EQ(Word(word.item), word.value) << "item " << word.item;
    }
}

// Each name must lead back to the product type it was written from, both in item 101 and in
// CurrentProductType.
TEST_F(AsciiDataFileTest, ModelNamesStandForTwoProductCodes)
{
    struct Case {
        int productType;
        const char* written;
    };
    for (const Case& c : {Case{3, "5680QZT"}, Case{4, "5710QZT"}, Case{7, "VXN5800"}}) {
        SCOPED_TRACE(c.written);
        Reset(c.productType);
        EXPECT_EQ(WrittenLine(101).substr(39, 7), c.written);
        Reset(0);
        ASSERT_EQ(ReadASCIIDataFile(READ_WRITE_DATA_SET, "C:\\OUT.DAT"), 0);
        EXPECT_EQ(Word(101), static_cast<uint32_t>(c.productType));
        EXPECT_EQ(CurrentProductType, c.productType);
    }
}

TEST_F(AsciiDataFileTest, FrequenciesOfAnyLengthKeepTheirDigits)
{
    struct Case {
        uint32_t hertz;
        const char* text;
    };
    // At least nine digits are written, with the point before the last six, so 12345 becomes
    // 000.012345. The largest 32-bit value has ten digits and gets four before the point instead
    // of losing one.
    const Case cases[] = {{153212500, "153.212500"},
                          {85000000, "085.000000"},
                          {12345, "000.012345"},
                          {0, "000.000000"},
                          {4294967295u, "4294.967295"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reset(3);
        SetWord(113, c.hertz);
        EXPECT_EQ(WrittenLine(113), std::string("113 Rx Frequency                       ") + c.text);
        Reset(0);
        ASSERT_EQ(ReadASCIIDataFile(READ_WRITE_DATA_SET, "C:\\OUT.DAT"), 0);
        EXPECT_EQ(Word(113), c.hertz);
    }
}

TEST_F(AsciiDataFileTest, OptionDigitsWithoutItemsAreForcedAndMappedDigitsSetTheirItems)
{
    auto lines = kStandardLines;
    // Digits stand in all 25 positions, but only the first five survive. The other twenty come
    // back as 0 whatever the file says, and the read still succeeds.
    lines[7] = "109 Programming Option Code            98765.43210.12345.67890.12345";
    ASSERT_EQ(Read(lines), 0);
    EXPECT_EQ(Text(109), "9876500000000000000000000");
    EXPECT_EQ(Word(211), 9u);
    EXPECT_EQ(Word(215), 5u);
}

TEST_F(AsciiDataFileTest, MissingFileAndInvalidProductAreReported)
{
    EXPECT_EQ(ReadASCIIDataFile(READ_WRITE_DATA_SET, "C:\\NONE.DAT"), -1020);
    EXPECT_EQ(DOSReturnCode, INPUT_FILE_NOT_FOUND);

    DOSReturnCode = 0;
    // Product type 5 is one the writer does not know. It has to refuse before an output file
    // appears, which the last check confirms.
    SetWord(101, 5);
    EXPECT_EQ(WriteASCIIDataFile(READ_WRITE_DATA_SET, "C:\\OUT.DAT"), -1007);
    EXPECT_EQ(DOSReturnCode, UNKNOWN_PRODUCT_TYPE);
    EXPECT_FALSE(std::filesystem::exists(HostPath("OUT.DAT")));
}

} // namespace
