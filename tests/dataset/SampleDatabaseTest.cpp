// The sample product database: every product's defaults apply cleanly to
// both data sets.
#include "core/Program.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "tests/dataset/DataSetFixture.h"
#include "tools/vxndb/SourceFormat.h"

namespace {

TEST_F(DataSetTest, SampleDatabaseDefaultsApplyCleanly)
{
    std::string error;
    db_ = {};
    ASSERT_TRUE(vxndb::ReadSourceFile(VXN_SOURCE_DIR "/data/vxn48.yaml", &db_, &error)) << error;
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

} // namespace
