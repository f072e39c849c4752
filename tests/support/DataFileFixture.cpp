/*
 * Builds a product database in memory from the tables below, writes and loads it through
 * LoadIntoDataSets, and initialises both data sets for product 0. Definition turns a table row
 * into an item record, and SetUp adds the option code digit items by rule rather than from the
 * table. The name messages are derived from the item numbers, so a new item needs no text of its
 * own. TearDown sets the calendar and allocation hooks back before the station goes.
 */
#include "tests/support/DataFileFixture.h"

#include "core/Configuration.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/DataSet.h"
#include "platform/dos/DosDate.h"
#include "platform/dos/DosMemory.h"
#include "tools/vxndb/DatabaseBuilder.h"

namespace {

// An item's name is the message at this base plus the item number: item 107 is named by message
// 407.
constexpr int kItemNameBase = 300;
// One text serves all digit values. It lies below the item names, whose lowest number here is 401.
constexpr int kDigitTextIndex = 299;

struct ItemSpec {
    int number;
    int type;
    uint32_t minimum;
    uint32_t maximum;
    uint32_t defaultValue;
};

// Limits are kept as 32-bit patterns: the minimum of item 106, 0xFFFF8000, is -32768 in two's
// complement.
constexpr ItemSpec kItems[] = {
    {101, UNSIGNED_INT, 0, 31, 0},
    {102, UNSIGNED_LONG, 0, 0xFFFFFFFF, 0},
    {103, UNSIGNED_INT, 0, 0xFFFF, 0},
    {105, UNSIGNED_INT, 0, 0xFFFF, 0},
    {106, SIGNED_INT, 0xFFFF8000, 0x7FFF, 0},
    {107, UNSIGNED_INT, 0, 0xFFFF, 42},
    {108, SVC, 0, 0, 0},
    {109, POC, 0, 0, 0},
    {113, UNSIGNED_LONG, 0, 0xFFFFFFFF, 0},
    {114, UNSIGNED_LONG, 0, 0xFFFFFFFF, 0},
    {115, UNSIGNED_LONG, 0, 0xFFFFFFFF, 0},
    {116, UNSIGNED_LONG, 0, 0xFFFFFFFF, 0},
    {117, UNSIGNED_LONG, 0, 0xFFFFFFFF, 0},
    {118, UNSIGNED_LONG, 0, 0xFFFFFFFF, 0},
    {119, UNSIGNED_LONG, 0, 0xFFFFFFFF, 0},
    {120, UNSIGNED_INT, 0, 0xFFFF, 3},
    {121, UNSIGNED_INT, 0, 0xFFFF, 0},
    {188, UNSIGNED_INT, 0, 0xFFFF, 0},
};
constexpr int kMappedOptionDigits = 5;

struct Product {
    int type;
    const char* name;
};
constexpr Product kProducts[] = {{0, "VXN5600"}, {3, "VXN5681"}, {4, "VXN5711"}, {7, "VXN5800"}};

struct Message {
    int number;
    const char* text;
};
constexpr Message kMessages[] = {
    {64, "No memory to show %s"},      {65, "No records in %s"}, {99, "%s is out of range"}, {113, "Logging is off"},
    {114, "The log was not archived"}, {139, "File written"},    {140, "Replace %s?"},       {141, "File not read"},
    {142, "File not written"},
};

vxndb::ItemDefinition Definition(int number, int type, uint32_t minimum, uint32_t maximum, uint32_t defaultValue)
{
    vxndb::ItemDefinition item;
    item.number = static_cast<uint8_t>(number);
    item.nameIndex = static_cast<uint16_t>(kItemNameBase + number);
    item.type = static_cast<uint8_t>(type);
    item.minimum = minimum;
    item.maximum = maximum;
    item.defaultValue = defaultValue;
    return item;
}

} // namespace

void DataFileTest::SetUp()
{
    StationFixture::SetUp();
    OperatingMode = COMMAND_MODE;
    for (const Product& product : kProducts) {
        db_.products[product.type] = {1, product.name};
        db_.defaults[product.type].svc = std::string(kSVCDigitCount, '0');
        db_.defaults[product.type].poc = std::string(kPOCDigitCount, '0');
    }
    for (const Message& message : kMessages)
        vxndb::SetMessage(db_, message.number, message.text);
    vxndb::SetMessage(db_, kDigitTextIndex, "digit");
    for (const ItemSpec& entry : kItems)
        db_.items.push_back(Definition(entry.number, entry.type, entry.minimum, entry.maximum, entry.defaultValue));
    // For digit 3, pseudo item 203 takes '0' to '9' and entry 2 of pocMaps ties it to item 213.
    // Position 7 of the map's digits is '7', and position 7 of the related values is 7, so the two
    // lists must be filled in step.
    for (int digit = 1; digit <= kMappedOptionDigits; ++digit) {
        vxndb::ItemDefinition pseudo = Definition(200 + digit, PSEUDO_ENUMERATED, '0', '9', '0');
        vxndb::RelatedItem related{static_cast<uint8_t>(210 + digit), {}};
        vxndb::DigitMap& map = db_.pocMaps[digit - 1];
        map.pseudoEnumItem = pseudo.number;
        for (uint8_t value = 0; value <= 9; ++value) {
            pseudo.enums.push_back({static_cast<uint8_t>('0' + value), kDigitTextIndex});
            map.digits.push_back(static_cast<char>('0' + value));
            related.values.push_back(value);
        }
        // push_back stores a copy, so the ten values have to be in place before this.
        map.related.push_back(related);
        db_.items.push_back(pseudo);
        db_.items.push_back(Definition(related.item, UNSIGNED_INT, 0, 9, 0));
    }
    // Runs once the list is complete, so the digit items get names too: item 213 is "ITEM213" in
    // message 513.
    for (const auto& item : db_.items)
        vxndb::SetMessage(db_, item.nameIndex, "ITEM" + std::to_string(item.number));

    LoadIntoDataSets(db_, root_.string());
    // A fatal assertion inside a helper leaves only that helper, so SetUp has to check for one
    // itself before it uses the data sets.
    if (HasFatalFailure())
        return;
    Reset(0, READ_ONLY_DATA_SET);
    Reset(0, READ_WRITE_DATA_SET);
}

void DataFileTest::TearDown()
{
    dos::test::SetCalendarTime(-1);
    dos::test::FailAllocationsAfter(-1);
    StationFixture::TearDown();
}

// Also makes productType the current product, whichever set is initialised.
void DataFileTest::Reset(int productType, int set) const
{
    CurrentProductType = productType;
    InitialiseDataSet(set, productType);
}
