// The EEPROM image: bit fields, their range check, row transfers, and the
// packing and unpacking rules of both product families.
#include "comms/EEPROMImage.h"
#include "comms/PagerOperations.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "tests/support/PagerFixture.h"
#include "ui/StatusLine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A copy of part of the image, so that a failed comparison prints the bytes.
Bytes Image(int first, int count) { return Bytes(EEPROMMap + first, EEPROMMap + first + count); }

class EEPROMBitsTest : public StationFixture {};

// Writes a field over known bytes, checks the bytes and their neighbours, then reads the field
// back. For 0xABC at byte 9 bit 4, the low nibble 0xC goes above the kept 0xF, giving 0xCF, and
// the other eight bits make 0xAB in byte 10.
TEST_F(EEPROMBitsTest, FieldsRunUpwardsIntoTheNextByteAndLeaveOtherBits)
{
    struct Case {
        int byte, bit, length;
        uint32_t value;
        Bytes before, after; // image bytes from byte on
    };
    const Case cases[] = {
        // 4 bits at bit 6 of byte 2: bits 6, 7 of byte 2 and bits 0, 1 of byte 3.
        {2, 6, 4, 0xF, {0x00, 0x00}, {0xC0, 0x03}},
        {2, 6, 4, 0x0, {0xFF, 0xFF}, {0x3F, 0xFC}},
        {2, 6, 4, 0x9, {0x15, 0xA8}, {0x55, 0xAA}},
        {0, 0, 5, 0x1F, {0xE0}, {0xFF}},
        {8, 3, 5, 0x1F, {0x07}, {0xFF}},
        {40, 0, 16, 0xBEEF, {0, 0}, {0xEF, 0xBE}},
        {9, 4, 12, 0xABC, {0x0F, 0x00}, {0xCF, 0xAB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byte << "/" << c.bit << "/" << c.length);
        std::memset(EEPROMMap, 0x5A, sizeof EEPROMMap);
        std::memcpy(EEPROMMap + c.byte, c.before.data(), c.before.size());
        // The last two bytes are 0xFF although no field here is longer than 16 bits: they must not
        // leak into the image.
        const uint8_t in[4] = {uint8_t(c.value), uint8_t(c.value >> 8), 0xFF, 0xFF};
        ASSERT_EQ(PutEEPROMBits(c.byte, c.bit, c.length, in), 0);
        EXPECT_EQ(Image(c.byte, int(c.after.size())), c.after);
        // Byte 0 has no byte before it, so the far end of the map, byte 63, is checked instead.
        EXPECT_EQ(EEPROMMap[c.byte - 1 < 0 ? 63 : c.byte - 1], 0x5A);
        EXPECT_EQ(EEPROMMap[c.byte + int(c.after.size())], 0x5A);

        uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        ASSERT_EQ(GetEEPROMBits(c.byte, c.bit, c.length, out), 0);
        // For a field of up to 8 bits, out[1] still holds the 0xEE filler and must stay out of the
        // sum.
        uint32_t got = out[0] | (c.length > 8 ? out[1] << 8 : 0);
        EXPECT_EQ(got, c.value);
        EXPECT_EQ(out[(c.length + 7) / 8], 0xEE) << "writes only the field's bytes";
    }
}

// A damaged database may give any length: masks and sign bits never shift
// by the word size or more.
TEST(FieldBitsTest, MasksAndSignBitsForAnyLength)
{
    // From 32 bits on the mask stays all ones. The top bit drops to 0 beyond 32, as a 32-bit word
    // has no such bit.
    const struct {
        int bits;
        uint32_t mask, top;
    } cases[] = {{-1, 0, 0},
                 {0, 0, 0},
                 {1, 1, 1},
                 {8, 0xFF, 0x80},
                 {12, 0xFFF, 0x800},
                 {31, 0x7FFFFFFF, 0x40000000},
                 {32, 0xFFFFFFFF, 0x80000000},
                 {40, 0xFFFFFFFF, 0},
                 {255, 0xFFFFFFFF, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(FieldMask(c.bits), c.mask) << c.bits;
        EXPECT_EQ(FieldTopBit(c.bits), c.top) << c.bits;
    }
}

// The last byte within a row is byte % 8 + (bit + length - 1) / 8 and may be at most 5. At byte 4
// bit 3, 8 bits end in 4 + 10 / 8 = 5 and pass; from byte 5 they end in 6 and fail. Starts outside
// the 64 bytes and bits above 7 fail too.
TEST_F(EEPROMBitsTest, FieldsMustStartAndEndInTheSixBytesOfARow)
{
    struct Case {
        int byte, bit, length;
        bool accepted;
    };
    const Case cases[] = {
        {4, 3, 8, true},  {5, 3, 8, false}, // last byte 6
        {0, 0, 48, true}, {0, 0, 49, false},  {5, 7, 1, true},    {6, 0, 1, false},  {7, 0, 1, false},
        {58, 7, 1, true}, {61, 6, 2, true},   {61, 0, 40, false}, {64, 0, 1, false}, {-1, 0, 1, false},
        {0, 8, 1, false}, {13, 0, 21, false}, {13, 0, 8, true},   {29, 3, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byte << "/" << c.bit << "/" << c.length);
        // A refusal sets the code, which would otherwise carry over into the next case.
        DOSReturnCode = 0;
        // The longest accepted field, 48 bits, needs six bytes.
        uint8_t value[8] = {};
        EXPECT_EQ(CheckEEPROMRange(c.byte, c.bit, c.length), c.accepted ? 0 : RESULT_EEPROM_FIELD_OUTSIDE);
        EXPECT_EQ(DOSReturnCode, c.accepted ? 0 : INTERNAL_FAILURE);
        EXPECT_EQ(PutEEPROMBits(c.byte, c.bit, c.length, value), c.accepted ? 0 : RESULT_EEPROM_FIELD_OUTSIDE);
        EXPECT_EQ(GetEEPROMBits(c.byte, c.bit, c.length, value), c.accepted ? 0 : RESULT_EEPROM_FIELD_OUTSIDE);
    }
}

// Adds the items with special packing rules to the fixture's own. After the type come byte, bit,
// length in bits and, for numbers, the highest value. Some places overlap or break the row rule on
// purpose, because packing puts those items elsewhere or leaves them out.
class EEPROMPackingTest : public PagerTest {
protected:
    void SetUp() override
    {
        PagerTest::SetUp();
        AddItem(114, UNSIGNED_LONG, 8, 0, 21, 0x1FFFFF);
        AddItem(119, UNSIGNED_LONG, 13, 0, 21, 0x1FFFFF);
        AddItem(150, UNSIGNED_INT, 33, 4, 3, 6);
        AddItem(121, HEXADECIMAL, 32, 0, 12, 0xFFF);
        AddItem(126, UNSIGNED_INT, 34, 0, 5, 31);
        AddItem(185, UNSIGNED_INT, 42, 0, 5, 31);
        AddItem(162, UNSIGNED_INT, 35, 0, 1, 1);
        // 174 and 175 take bits 0 and 3 of byte 36, 176 and 177 the same bits of byte 37.
        for (int item = 174; item <= 177; ++item)
            AddItem(item, UNSIGNED_INT, 36 + (item - 174) / 2, (item - 174) % 2 * 3, 3, 7);
        AddItem(145, UNSIGNED_INT, 44, 0, 8, 255);
        AddItem(194, UNSIGNED_INT, 44, 0, 4, 15);
        AddItem(212, CHAR_STRING, 48, 0, 16);
    }
    // Packs the read-write set, then unpacks the image into the read-only set.
    void RoundTrip()
    {
        // A failed ASSERT ends this helper and not the calling test, whose own checks still run.
        ASSERT_EQ(PackEEPROMImage(), 0);
        ASSERT_EQ(UnpackEEPROMImage(), 0);
    }
};

// 21 bits are split 8, 8 and 5 from the top, one part in each of three rows, with the last five in
// bits 3 to 7. 0x12345 gives 0x09 in byte 13, 0x1A in byte 21 and 5 << 3 = 0x28 in byte 29.
TEST_F(EEPROMPackingTest, RicsSplitIntoThreeBytesEightApart)
{
    Load(18);
    SetWord(114, 0x1FFFFF);
    SetWord(119, 0x12345);
    ASSERT_EQ(PackEEPROMImage(), 0);
    EXPECT_EQ(EEPROMMap[8], 0xFF);
    EXPECT_EQ(EEPROMMap[16], 0xFF);
    EXPECT_EQ(EEPROMMap[24], 0xF8);
    EXPECT_EQ(EEPROMMap[13], 0x12345 >> 13);
    EXPECT_EQ(EEPROMMap[21], (0x12345 >> 5) & 0xFF);
    EXPECT_EQ(EEPROMMap[29], (0x12345 & 0x1F) << 3);
    ASSERT_EQ(UnpackEEPROMImage(), 0);
    EXPECT_EQ(Word(114, READ_ONLY_DATA_SET), 0x1FFFFFu);
    EXPECT_EQ(Word(119, READ_ONLY_DATA_SET), 0x12345u);
}

// Bit 7 is the sign and the seven bits below it the magnitude: -5 is stored as 0x85, where two's
// complement would give 0xFB.
TEST_F(EEPROMPackingTest, SignedItemsAreSignAndMagnitude)
{
    Load(18);
    for (int16_t value : {-5, 5, 0, -127, 127}) {
        SCOPED_TRACE(value);
        // The cast keeps the value to 16 bits, so -5 goes in as 0xFFFB and not widened to 32 bits.
        SetWord(106, uint16_t(value));
        ASSERT_EQ(PackEEPROMImage(), 0);
        EXPECT_EQ(EEPROMMap[5], value < 0 ? 0x80 | -value : value);
        ASSERT_EQ(UnpackEEPROMImage(), 0);
        EXPECT_EQ(int16_t(Word(106, READ_ONLY_DATA_SET)), value);
    }
}

// The place of the nibbles depends on item 150, so packing and unpacking must agree on it. 0xFFF
// is the hard value for format 5: 0xFFF + 30h = 0x102F no longer fits twelve bits, yet 0xFFF must
// come back.
TEST_F(EEPROMPackingTest, AddressCodeRoundTripsForEveryAddressFormat)
{
    Load(18);
    for (uint32_t format = 0; format <= 6; ++format)
        for (uint32_t value : {0x000u, 0x1A9u, 0x0B4u, 0xFFFu, 0x02Fu, 0x123u}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " value " << value);
            SetWord(150, format);
            SetWord(121, value);
            RoundTrip();
            EXPECT_EQ(Word(121, READ_ONLY_DATA_SET), value);
        }
}

TEST_F(EEPROMPackingTest, AddressCodeNibblesByAddressFormat)
{
    Load(18);
    struct Case {
        uint32_t format;
        uint8_t byte32, byte33low;
    };
    // 0xABC: format 3 puts 0xB low and 0xC high in byte 32, 0xA in byte 33;
    // formats 4 and 6 0xA low and 0xB high, 0xC in byte 33; 5 stores 0xABC + 30h.
    const Case cases[] = {{3, 0xCB, 0xA}, {4, 0xBA, 0xC}, {6, 0xBA, 0xC}, {5, 0xEC, 0xA}, {0, 0xBC, 0xA}};
    // For format 5, 0xABC + 0x30 = 0xAEC, so byte 32 holds 0xEC and byte 33 0xA. Format 0 stores
    // 0xABC as it is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        SetWord(150, c.format);
        SetWord(121, 0xABC);
        ASSERT_EQ(PackEEPROMImage(), 0);
        EXPECT_EQ(EEPROMMap[32], c.byte32);
        EXPECT_EQ(EEPROMMap[33] & 0x0F, c.byte33low);
        // The shift binds before the mask: bits 4 to 6 of byte 33 are item 150, beside the top
        // nibble of item 121.
        EXPECT_EQ(EEPROMMap[33] >> 4 & 7, c.format) << "item 150 keeps its own bits";
    }
}

// 0x13 is 1 0011 in binary: 0x3 stays in byte 34 and the fifth bit moves to bit 7 of byte 58.
// Likewise 0x1E leaves 0xE in byte 42 and sets bit 7 of byte 59.
TEST_F(EEPROMPackingTest, VariantsKeepTheirFifthBitApart)
{
    Load(18);
    SetWord(126, 0x13);
    SetWord(185, 0x1E);
    ASSERT_EQ(PackEEPROMImage(), 0);
    EXPECT_EQ(EEPROMMap[58], 0x80);
    EXPECT_EQ(EEPROMMap[59], 0x80);
    EXPECT_EQ(EEPROMMap[34] & 0x0F, 0x3);
    EXPECT_EQ(EEPROMMap[42], 0xE);
    EXPECT_EQ(EEPROMMap[34] & 0x10, 0) << "the fields are one bit shorter";
    ASSERT_EQ(UnpackEEPROMImage(), 0);
    EXPECT_EQ(Word(126, READ_ONLY_DATA_SET), 0x13u);
    EXPECT_EQ(Word(185, READ_ONLY_DATA_SET), 0x1Eu);
}

// Whether byte 58 gets the fifth bit depends on product and mask: product 2 has it at mask 6 but
// not at 5, product 8 at 5 but not at 4. Without it 0x11 is stored as 1, so the value is cut.
TEST_F(EEPROMPackingTest, OldFamilyEarlyMasksStoreNoFifthPromptsBit)
{
    struct Case {
        int product, mask;
        uint8_t byte58;
    };
    const Case cases[] = {{2, 5, 0x00}, {2, 6, 0x80}, {8, 4, 0x00}, {8, 5, 0x80}, {9, 5, 0x00}, {3, 0, 0x80}};
    Load(2);
    SetWord(126, 0x11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " mask " << c.mask);
        // Product and mask are set directly, with no new Load, so item 126 keeps its 0x11 through
        // the cases.
        CurrentProductType = c.product;
        maskNum = c.mask;
        ASSERT_EQ(PackEEPROMImage(), 0);
        EXPECT_EQ(EEPROMMap[58], c.byte58);
        EXPECT_EQ(EEPROMMap[34] & 0x0F, 0x1);
    }
}

// Bit 2 of each level goes to byte 45 or 50, and the two bits below it are packed side by side in
// byte 61: 5, 6, 7 and 4 leave 1, 2, 3 and 0, together 0x39.
TEST_F(EEPROMPackingTest, NewFamilyAlertLevelsHaveFixedPlaces)
{
    Load(18);
    const int values[] = {5, 6, 7, 4}; // 174 to 177, bit 2 set in each
    for (int i = 0; i < 4; ++i)
        SetWord(174 + i, uint32_t(values[i]));
    ASSERT_EQ(PackEEPROMImage(), 0);
    EXPECT_EQ(EEPROMMap[50], 0x88); // bits 3 and 7
    EXPECT_EQ(EEPROMMap[45], 0x90); // bits 4 and 7
    EXPECT_EQ(EEPROMMap[61], 0x01 | 0x02 << 2 | 0x03 << 4 | 0x00 << 6);
    EXPECT_EQ(EEPROMMap[36], 0) << "nothing at their own places";
    EXPECT_EQ(EEPROMMap[37], 0);
    ASSERT_EQ(UnpackEEPROMImage(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Word(174 + i, READ_ONLY_DATA_SET), uint32_t(values[i])) << 174 + i;
}

// The counterpart for the old family: 6 at bit 3 gives 0x30 in byte 37, and the places the new
// family uses stay zero.
TEST_F(EEPROMPackingTest, OldFamilyAlertLevelsStayAtTheirOwnPlaces)
{
    Load(5);
    SetWord(174, 5);
    SetWord(177, 6);
    RoundTrip();
    EXPECT_EQ(EEPROMMap[36], 5);
    EXPECT_EQ(EEPROMMap[37], 6 << 3);
    // The OR is zero just when the three bytes are.
    EXPECT_EQ(EEPROMMap[50] | EEPROMMap[45] | EEPROMMap[61], 0);
    EXPECT_EQ(Word(174, READ_ONLY_DATA_SET), 5u);
    EXPECT_EQ(Word(177, READ_ONLY_DATA_SET), 6u);
}

// Builds the image by hand with the three bits of item 176 set, so the full value is 7. Products
// 16, 17 and 19 ignore the bit in byte 45 and read 3.
TEST_F(EEPROMPackingTest, AlertLevel3KeepsTwoBitsForSomeNewProducts)
{
    Load(18);
    for (int product : {16, 17, 18, 19}) {
        SCOPED_TRACE(product);
        std::memset(EEPROMMap, 0, sizeof EEPROMMap);
        // Byte 0 carries the product type, and unpacking follows it rather than the product loaded
        // above.
        EEPROMMap[0] = uint8_t(product);
        EEPROMMap[45] = 0x10; // bit 2 of item 176
        EEPROMMap[61] = 0x30; // bits 0 and 1 of item 176
        ASSERT_EQ(UnpackEEPROMImage(), 0);
        const bool twoBits = product == 16 || product == 17 || product == 19;
        EXPECT_EQ(Word(176, READ_ONLY_DATA_SET), twoBits ? 3u : 7u);
    }
}

// The image a verification expects is the one programming writes; only
// programming sets the forced value into the read-write set.
TEST_F(EEPROMPackingTest, DeferredAlertIsForcedOnForOldProducts2And3)
{
    for (int product : {2, 3, 5}) {
        for (bool programming : {true, false}) {
            SCOPED_TRACE(testing::Message() << product << (programming ? " programming" : " expected"));
            Load(product);
            // Put back to 0 on each pass, as programming leaves a 1 here for products 2 and 3.
            SetWord(162, 0);
            ASSERT_EQ(programming ? PackEEPROMImage() : PackExpectedImage(), 0);
            const uint32_t expected = product == 5 ? 0 : 1;
            EXPECT_EQ(EEPROMMap[35] & 1, expected);
            // Packing the expected image must leave the user's data as it was, even where the
            // image gets the forced 1.
            EXPECT_EQ(Word(162), programming ? expected : 0) << "the read-write set";
        }
    }
}

TEST_F(EEPROMPackingTest, EachFamilyLeavesOutTheOtherFamilysItems)
{
    // 145 and 194 share byte 44: the family decides which one is packed.
    for (int product : {5, 18}) {
        SCOPED_TRACE(product);
        Load(product);
        SetWord(145, 0xA5);
        SetWord(194, 0x3);
        ASSERT_EQ(PackEEPROMImage(), 0);
        // Product types below 16 are the old family. Were both items packed, 0xA5 and 0x3 would
        // mix in the low nibble.
        EXPECT_EQ(EEPROMMap[44], product < 16 ? 0xA5 : 0x03);
        ASSERT_EQ(UnpackEEPROMImage(), 0);
        EXPECT_EQ(Word(product < 16 ? 145 : 194, READ_ONLY_DATA_SET), product < 16 ? 0xA5u : 0x3u);
    }
}

// The 16 bits hold two characters, 'A' in byte 48 and 'B' in byte 49, with no room for a
// terminator.
TEST_F(EEPROMPackingTest, StringItemsAreTheirCharacters)
{
    Load(18);
    ASSERT_EQ(SetDataItemValue(212, READ_WRITE_DATA_SET, "AB", 1), 0);
    RoundTrip();
    EXPECT_EQ(Image(48, 2), (Bytes{'A', 'B'}));
    char text[40] = {};
    ASSERT_EQ(GetDataItemValue(212, READ_ONLY_DATA_SET, text), 0);
    EXPECT_STREQ(text, "AB");
}

// A refusal must come before anything is stored: the read-only set still shows product 18 and
// build 0 from Load, not the 31 and 77 in the image.
TEST_F(EEPROMPackingTest, ManufacturingOnlyTypeIsRefusedToPOSAndServicing)
{
    for (int group : {POS, SERVICING, MANUFACTURING, DEVELOPMENT}) {
        SCOPED_TRACE(group);
        Load(18);
        UserGroup = group;
        std::memset(EEPROMMap, 0, sizeof EEPROMMap);
        EEPROMMap[0] = 31;
        EEPROMMap[4] = 77;
        const bool refused = group == POS || group == SERVICING;
        // The refusal reports on screen and takes a key, which has to be queued beforehand as
        // nothing else supplies one. Queued without a refusal, it would be left for a later pass.
        if (refused)
            bios::test::PushKey(0x001B);
        EXPECT_EQ(UnpackEEPROMImage(), refused ? RESULT_REPORTED : 0);
        EXPECT_EQ(Word(kProductTypeItem, READ_ONLY_DATA_SET), refused ? 18u : 31u);
        EXPECT_EQ(Word(kBuildIdItem, READ_ONLY_DATA_SET), refused ? 0u : 77u);
    }
}

// Unlike the refused type, an undefined one does not stop unpacking: the user is told, the result
// is 0 and the type is stored as 0.
TEST_F(EEPROMPackingTest, UnknownProductTypeBecomesTheFirstValidOne)
{
    Load(18);
    EEPROMMap[0] = 7; // not defined
    bios::test::PushKey(0x001B);
    ASSERT_EQ(UnpackEEPROMImage(), 0);
    EXPECT_EQ(Word(kProductTypeItem, READ_ONLY_DATA_SET), 0u);
    EXPECT_TRUE(ScreenShows("Unknown type, shown as P0"));
}

// Each pager byte holds its own address, so a byte in the wrong place, or one not transferred,
// shows by its value.
class EEPROMRowsTest : public PagerTest {
protected:
    void SetUp() override
    {
        PagerTest::SetUp();
        Load(18);
        OpenPager();
        for (int i = 0; i < 64; ++i)
            PagerImage()[size_t(i)] = uint8_t(i);
    }
};

// Rows are eight bytes apart but bytes 6 and 7 of each are not taken: byte 13 is read, byte 14
// keeps the 0xEE. Plain reading includes row 1 even for POS, unlike the verifying mode tested
// below.
TEST_F(EEPROMRowsTest, ReadingTakesSixBytesOfEveryRow)
{
    std::memset(EEPROMMap, 0xEE, sizeof EEPROMMap);
    for (int group : {POS, MANUFACTURING}) {
        UserGroup = group;
        ASSERT_EQ(ReadEEPROMImage(0, EEPROM_READING), 0);
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(EEPROMMap[i], i % 8 < 6 ? i : 0xEE) << i;
    }
}

// Tests reading and writing under the same rule, since a verification must skip the row that
// programming skipped. Byte 8 stands for row 1, and byte 16 shows that the row after it is still
// transferred.
TEST_F(EEPROMRowsTest, Row1IsLeftAloneForPOSAndServicingUnlessAllRows)
{
    struct Case {
        int group, mode, writeAll;
        bool row1;
    };
    const Case cases[] = {
        {POS, EEPROM_VERIFYING, 0, false},          {SERVICING, EEPROM_VERIFYING, 0, false},
        {MANUFACTURING, EEPROM_VERIFYING, 0, true}, {DEVELOPMENT, EEPROM_VERIFYING, 0, true},
        {POS, EEPROM_VERIFYING_ALL, 1, true},       {SERVICING, EEPROM_VERIFYING_ALL, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " mode " << c.mode);
        UserGroup = c.group;
        std::memset(EEPROMMap, 0xEE, sizeof EEPROMMap);
        ASSERT_EQ(ReadEEPROMImage(0, c.mode), 0);
        EXPECT_EQ(EEPROMMap[8], c.row1 ? 8 : 0xEE);
        EXPECT_EQ(EEPROMMap[16], 16);

        std::memset(EEPROMMap, 0x77, sizeof EEPROMMap);
        // RowWrites keeps growing over the cases, so the count is taken as a difference.
        const size_t before = RowWrites().size();
        ASSERT_EQ(WriteEEPROMImage(0, c.writeAll), 0);
        EXPECT_EQ(RowWrites().size() - before, c.row1 ? 8u : 7u);
        EXPECT_EQ(PagerImage()[8], c.row1 ? 0x77 : 8);
        EXPECT_EQ(PagerImage()[16], 0x77);
        // Restores the addresses, which the write replaced with 0x77 and the next case's read
        // expects.
        for (int i = 0; i < 64; ++i)
            PagerImage()[size_t(i)] = uint8_t(i);
    }
}

TEST_F(EEPROMRowsTest, ProgressIsShownPerRowInInteractiveMode)
{
    ASSERT_EQ(ReadEEPROMImage(1, EEPROM_READING), 0);
    EXPECT_STREQ(StatusLineBuffer, "Reading 100%");
    // POS writes seven rows of the eight, and the progress must still end at 100%.
    UserGroup = POS;
    ASSERT_EQ(WriteEEPROMImage(1, 0), 0);
    EXPECT_STREQ(StatusLineBuffer, "Programming 100%");
}

TEST_F(EEPROMRowsTest, ASilentPagerEndsTheTransferWithNoRowsAfterIt)
{
    // The fault lasts for the whole test, so the retries fail as well.
    pager_->FaultsNow().noAnswer = vxnsim::kForever;
    std::memset(EEPROMMap, 0xEE, sizeof EEPROMMap);
    EXPECT_EQ(ReadEEPROMImage(0, EEPROM_READING), RESULT_PAGER_NOT_RESPONDING);
    EXPECT_EQ(DOSReturnCode, PAGER_NOT_RESPONDING);
    EXPECT_EQ(EEPROMMap[0], 0xEE);
    // Going on to the other rows would cost ten attempts for each, 80 in all.
    EXPECT_EQ(int(Requests().size()), 10) << "ten attempts at row 0, nothing after";
}

} // namespace
