#include "tests/support/DataSetAccess.h"

#include <gtest/gtest.h>

#include "dataset/DataItemValues.h"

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
    char text[64] = {};
    EXPECT_EQ(GetDataItemValue(item, set, text), 0) << "item " << item;
    return text;
}

void DataSetAccess::SetText(int item, const std::string& text, int set) const
{
    EXPECT_EQ(SetDataItemValue(item, set, text.c_str(), 1), 0) << "item " << item;
}
