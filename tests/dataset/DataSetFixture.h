// A station with a small product database built in code and loaded, and both
// data sets bound and initialised for a product type.
#pragma once

#include <cstdint>
#include <string>

#include "core/Station.h"
#include "dataset/DataSet.h"
#include "tests/support/DataSetAccess.h"
#include "tests/support/StationFixture.h"
#include "tools/vxndb/DatabaseModel.h"

class DataSetTest : public StationFixture, public DataSetAccess {
protected:
    // Products 0, 1, 2, 5, 8, 9, 16, 18 and 19 are defined, with an SVC default
    // of spaces and no other defaults;
    // items 101 (product type), 108 (SVC) and 109 (POC) exist.
    void SetUp() override;

    // Adds an item that exists for every product, editable by every group, and
    // named "ITEM<number>".
    vxndb::ItemDefinition& AddItem(int number, int type, uint32_t minimum = 0, uint32_t maximum = 0xFFFFFFFF);
    vxndb::ItemDefinition& Item(int number);
    // Map of SVC digit (1-17) or POC digit (1-25).
    vxndb::DigitMap& SVCMap(int digit) { return db_.svcMaps[digit - 1]; }
    vxndb::DigitMap& POCMap(int digit) { return db_.pocMaps[digit - 1]; }
    // Builds DATA.DB, loads it and initialises both data sets for the product.
    void Load(int productType = 0);

    // The item's whole slot as it stands, zero bytes included.
    std::string Slot(int item, int set = READ_WRITE_DATA_SET) const;
    // Whether any row of the text screen shows the text.
    static bool ScreenShows(const std::string& text);

    vxndb::Database db_;
};
