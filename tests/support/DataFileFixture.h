// A station for the data file and log tests: a product database with the
// items of a data file, loaded, and both data sets initialised for product 0.
//
// Products: 0 "VXN5600", 3 "VXN5681", 4 "VXN5711", 7 "VXN5800". Items 107 and
// 120 have the defaults 42 and 3. Option code digits 1 to 5 have digit items
// 201-205 ("0"-"9") that set the items 211-215 to 0-9; the other option code
// digits have no items, so they are always "0". Service code digits have no
// items and take any printable character. Both codes default to zeros.
#pragma once

#include <cstdint>
#include <string>

#include "core/Station.h"
#include "dataset/DataSet.h"
#include "tests/support/DataSetAccess.h"
#include "tests/support/StationFixture.h"
#include "tools/vxndb/DatabaseModel.h"

class DataFileTest : public StationFixture, public DataSetAccess {
protected:
    void SetUp() override;
    void TearDown() override;

    // Initialises the data set for a product type.
    void Reset(int productType, int set = READ_WRITE_DATA_SET) const;

    vxndb::Database db_;
};
