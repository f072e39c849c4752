// The sample product database: every product's defaults apply cleanly to
// both data sets.
#include "core/MessageFormat.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"
#include "platform/bios/Console.h"
#include "platform/dos/DosMemory.h"
#include "program/Program.h"
#include "tests/dataset/DataSetFixture.h"
#include "tools/vxndb/DatabaseBuilder.h"
#include "tools/vxndb/SourceFormat.h"

namespace {

class SampleDatabaseTest : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        std::string error;
        db_ = {};
        ASSERT_TRUE(vxndb::ReadSourceFile(VXN_SOURCE_DIR "/data/vxn48.yaml", &db_, &error)) << error;
    }
};

TEST_F(SampleDatabaseTest, StartUpInitialisesBothSetsForTheProduct)
{
    const struct {
        const char* name;
        int productType;
        bool unknown;
    } cases[] = {{"VXN5520", 5, false}, {"VXN5000", 0, true}};
    std::string error;
    ASSERT_TRUE(vxndb::WriteDatabaseFiles(db_, root_.string(), &error)) << error;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bios::test::UseHeadlessScreen();
        OperatingMode = COMMAND_MODE;
        DOSReturnCode = 0;
        CopyText(CurrentProductName, c.name);
        ASSERT_EQ(InitialiseSubsystems(), 0);
        EXPECT_EQ(CurrentProductType, c.productType);
        EXPECT_EQ(CurrentDataSet, READ_WRITE_DATA_SET);
        EXPECT_EQ(ScreenShows(std::string("Product ") + c.name + " is not in the database"), c.unknown);
        for (int set = 0; set < 2; ++set)
            EXPECT_EQ(Word(kProductTypeItem, set), uint32_t(c.productType));
        EXPECT_EQ(Text(kSVCItem, 0), std::string(db_.defaults[c.productType].svc));
        EXPECT_EQ(Text(kPOCItem, 1), std::string(db_.defaults[c.productType].poc));
        EXPECT_EQ(DOSReturnCode, 0);
        for (void* block :
             {static_cast<void*>(DataSet[0]), static_cast<void*>(DataSet[1]),
              static_cast<void*>(DataSetInfo.Descriptors[0]), static_cast<void*>(DataSetInfo.Descriptors[1])})
            dos::farfree(block);
    }
}

TEST_F(SampleDatabaseTest, DefaultsApplyCleanly)
{
    OperatingMode = COMMAND_MODE;
    int products = 0;
    for (int product = 0; product < kProductTypeCount; ++product) {
        if (!db_.products[product].valid)
            continue;
        SCOPED_TRACE(product);
        ++products;
        DOSReturnCode = 0;
        Load(product);
        EXPECT_EQ(DOSReturnCode, 0) << "defaults apply cleanly";
        EXPECT_EQ(Word(kProductTypeItem, 0), uint32_t(product));
        for (int i = 0; i < DataItemDatabase.NoOfItems; ++i) {
            const int item = DataItemDatabase.Items[i].ItemNumber;
            EXPECT_EQ(Slot(item, 0), Slot(item, 1)) << "item " << item;
        }
    }
    EXPECT_GT(products, 1);
}

// The sample's defaults are what a station programs when the operator changes
// nothing: every product's default set must pass the range check and the rules.
TEST_F(SampleDatabaseTest, DefaultsPassTheRangeCheckAndTheRules)
{
    OperatingMode = COMMAND_MODE;
    for (int product = 0; product < kProductTypeCount; ++product) {
        if (!db_.products[product].valid)
            continue;
        SCOPED_TRACE(product);
        DOSReturnCode = 0;
        Load(product);
        EXPECT_EQ(RangeCheckAll(READ_WRITE_DATA_SET, 0), 0);
        EXPECT_EQ(ValidateDataSet(READ_WRITE_DATA_SET), 0);
        EXPECT_EQ(DOSReturnCode, 0);
    }
}

} // namespace
