// A station with a product database built in code, both data sets bound, and
// the simulated pager behind COM1 on the virtual clock. Every request frame
// the pager receives is kept, so tests can see what was sent and in which
// order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Station.h"
#include "tests/support/StationFixture.h"
#include "tools/vxndb/DatabaseModel.h"
#include "tools/vxnsim/SimulatedPager.h"

using Bytes = std::vector<uint8_t>;

class RecordingPager;

class PagerTest : public StationFixture {
protected:
    // Products 0, 2, 3, 5, 8, 9, 16, 17, 18, 19 and 31 defined ("P<n>"); the
    // messages the operations use, with their conversions; items:
    //   101 product type (0, 0, 5)   105 test mode (0, 5, 1)   166 reset flag (0, 6, 1)
    //   103 build id (4, 0, 8)       106 clock correction, signed (5, 0, 8), -127 to 127
    //   108 SVC, 109 POC (not in the EEPROM)
    // One screen page, for every group, with item 101.
    void SetUp() override;
    void TearDown() override;

    // An item for every product, editable by every group, named "ITEM<n>".
    vxndb::ItemDefinition& AddItem(int number, int type, int byte, int bit, int length, uint32_t maximum = 0xFFFF);
    vxndb::ItemDefinition& Item(int number);
    // Builds and loads the database (again, after a change); both data sets
    // initialised for the product; in interactive mode the window system started.
    void Load(int productType);
    // The sample database of the build instead.
    void LoadSampleDatabase(int productType);
    // The simulated pager with vxnsim options; its EEPROM starts erased (FFh).
    void OpenPager(const std::string& options = "");

    uint32_t Word(int item, int set = READ_WRITE_DATA_SET) const;
    void SetWord(int item, uint32_t value, int set = READ_WRITE_DATA_SET) const;

    // Whether any row of the text screen shows the text.
    static bool ScreenShows(const std::string& text);

    std::array<uint8_t, 64>& PagerImage();
    std::vector<uint8_t>& PagerPrompts();
    // Payloads of the request frames received so far, in order.
    std::vector<Bytes> Requests() const;
    int CountRequests(uint8_t command) const;
    // Row write requests by row address, in order.
    std::vector<int> RowWrites() const;
    // Runs after each byte the pager has taken (to change its EEPROMs behind
    // the station's back).
    void AfterEachByte(std::function<void()> hook);

    vxndb::Database db_;
    std::shared_ptr<vxnsim::SimulatedPager> pager_;
    std::shared_ptr<RecordingPager> line_;

private:
    void LoadDatabaseFiles(int productType);

    std::vector<uint8_t> buffers_[2];
    std::vector<uint8_t> descriptors_[2];
};
