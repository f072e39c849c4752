/*
 * Builds a product database in memory, turns it into a loaded one and gives the tests a view of
 * the resulting data sets. SetUp fills db_ with products and the three fixed items, and a test
 * then adds or changes items, maps and defaults there. Load comes last: it builds from db_ as it
 * stands and initialises both sets, so later changes to db_ need another Load.
 */
#include "tests/dataset/DataSetFixture.h"

#include <algorithm>
#include <cstring>

#include "core/Configuration.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/bios/Console.h"
#include "tools/vxndb/DatabaseBuilder.h"

namespace {
// Added to the item number to get the message holding its name, so item 45 is named by message
// 345. This keeps the names clear of the lower message numbers that tests fill themselves.
constexpr int kItemNameBase = 300;
// Product type 3 is left out, and a test relies on that to get a product without defaults.
constexpr int kDefinedProducts[] = {0, 1, 2, 5, 8, 9, 16, 18, 19};
} // namespace

void DataSetTest::SetUp()
{
    StationFixture::SetUp();
    for (int product : kDefinedProducts) {
        db_.products[product] = {1, "P" + std::to_string(product)};
        db_.defaults[product].svc = std::string(kSVCDigitCount, ' ');
    }
    AddItem(kProductTypeItem, UNSIGNED_INT, 0, 31);
    AddItem(kSVCItem, SVC);
    AddItem(kPOCItem, POC);
}

vxndb::ItemDefinition& DataSetTest::AddItem(int number, int type, uint32_t minimum, uint32_t maximum)
{
    vxndb::ItemDefinition item;
    item.number = static_cast<uint8_t>(number);
    item.nameIndex = static_cast<uint16_t>(kItemNameBase + number);
    item.type = static_cast<uint8_t>(type);
    item.minimum = minimum;
    item.maximum = maximum;
    vxndb::SetMessage(db_, kItemNameBase + number, "ITEM" + std::to_string(number));
    db_.items.push_back(item);
    // The reference points into a vector that grows, so the next AddItem may invalidate it. Use it
    // at once, or fetch the item again with Item.
    return db_.items.back();
}

vxndb::ItemDefinition& DataSetTest::Item(int number)
{
    auto found = std::find_if(db_.items.begin(), db_.items.end(),
                              [&](const auto& item) { return item.number == number; });
    EXPECT_NE(found, db_.items.end()) << "no item " << number;
    return *found;
}

void DataSetTest::Load(int productType)
{
    // Gives each product one value per default item. A test can then fill in a single product, and
    // the missing values of the others become 0.
    for (int product = 0; product < kProductTypeCount; ++product)
        db_.defaults[product].values.resize(db_.defaultItems.size());
    LoadIntoDataSets(db_, root_.string());
    // A fatal failure in the helper ends only the helper, so it is checked here before the data
    // sets are touched.
    if (HasFatalFailure())
        return;
    CurrentProductType = productType;
    InitialiseDataSet(READ_ONLY_DATA_SET, productType);
    InitialiseDataSet(READ_WRITE_DATA_SET, productType);
}

std::string DataSetTest::Slot(int item, int set) const
{
    const DataItem* record = CheckedDataItem(item);
    if (!record)
        return {};
    const uint8_t* storage = DataItemStorage(*record, set);
    // The length is passed explicitly because a string made from the pointer alone would end at
    // the first zero byte.
    return std::string(reinterpret_cast<const char*>(storage), DataItemStorageSize(record->ItemType));
}

bool DataSetTest::ScreenShows(const std::string& text) { return bios::test::ScreenShowed(text.c_str()); }
