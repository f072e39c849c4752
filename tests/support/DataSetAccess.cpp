/*
 * Loads a database through the program's own loader and gives both data sets storage inside the
 * test object. The program keeps raw pointers into these vectors, so the object must outlive every
 * use of the data sets. Reads and writes then go through the program's item functions.
 */
#include "tests/support/DataSetAccess.h"

#include <gtest/gtest.h>

#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "tools/vxndb/DatabaseBuilder.h"

void DataSetAccess::LoadIntoDataSets(const vxndb::Database& database, const std::string& directory)
{
    std::string error;
    // A failed ASSERT leaves only this function; the caller runs on with the data sets not bound.
    ASSERT_TRUE(vxndb::WriteDatabaseFiles(database, directory, &error)) << error;
    ASSERT_EQ(InitialiseDatabase(), 0);
    for (int set = 0; set < 2; ++set) {
        buffers_[set].assign(TotalDataSet + 1u, 0xEE);
        descriptors_[set].assign(static_cast<size_t>(DataItemDatabase.NoOfItems) + 1, {});
        DataSet[set] = buffers_[set].data();
        DataSetInfo.Descriptors[set] = descriptors_[set].data();
    }
    InitialiseDataSetInfo();
}

uint32_t DataSetAccess::Word(int item, int set) const
{
    uint32_t value = 0;
    EXPECT_EQ(GetDataItemWord(item, set, &value), 0) << "item " << item;
    return value;
}

void DataSetAccess::SetWord(int item, uint32_t value, int set) const
{
    EXPECT_EQ(SetDataItemValue(item, set, &value, 1), 0) << "item " << item;
}

std::string DataSetAccess::Text(int item, int set) const
{
    // Text values must fit in 63 characters and their terminator.
    char text[64] = {};
    EXPECT_EQ(GetDataItemValue(item, set, text), 0) << "item " << item;
    return text;
}

void DataSetAccess::SetText(int item, const std::string& text, int set) const
{
    EXPECT_EQ(SetDataItemValue(item, set, text.c_str(), 1), 0) << "item " << item;
}
