/*
 * Runs the station against a simulated pager on the virtual clock. A test shapes db_ with AddItem
 * and Item, then Load writes it to files and reads it back as the program would;
 * LoadSampleDatabase takes ready-built files instead. Both end in LoadDatabaseFiles, which binds
 * fresh data set buffers and restarts the interface state. OpenPager then puts a recording device
 * between the serial port and the pager, and Requests, CountRequests and RowWrites work on what it
 * recorded.
 */
#include "tests/support/PagerFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/Configuration.h"
#include "core/MessageNumbers.h"
#include "database/Database.h"
#include "database/DatabaseReading.h"
#include "dataset/DataItemValues.h"
#include "dataset/DataSet.h"
#include "dataset/FixedItems.h"
#include "platform/bios/Console.h"
#include "tests/support/InterfaceFixture.h"
#include "tests/support/LinkPeer.h"
#include "tools/vxndb/DatabaseBuilder.h"
#include "ui/Interface.h"

// The simulated pager, with every byte it receives kept.
class RecordingPager final : public pc::LineDevice {
public:
    explicit RecordingPager(std::shared_ptr<vxnsim::SimulatedPager> pager) : pager_(std::move(pager)) {}
    void Connected(pc::DeviceLine& line) override { pager_->Connected(line); }
    void Received(uint8_t byte) override
    {
        // The byte is kept before the pager sees it, so nothing the pager does with it alters the
        // record. The hook runs last and can already find a request that this byte completed.
        bytes.push_back(byte);
        pager_->Received(byte);
        if (afterByte)
            afterByte();
    }
    void ModemControl(bool dtr, bool rts) override { pager_->ModemControl(dtr, rts); }
    void Configured(const pc::LineSettings& settings) override { pager_->Configured(settings); }

    Bytes bytes;
    std::function<void()> afterByte; // runs after each byte the pager has taken

private:
    std::shared_ptr<vxnsim::SimulatedPager> pager_;
};

namespace {

constexpr int kItemNameBase = 400;
constexpr int kDefinedProducts[] = {0, 2, 3, 5, 8, 9, 16, 17, 18, 19, 31};

// Messages with the conversions their users pass.
const std::pair<int, const char*> kMessages[] = {
    {MSG_UNKNOWN_PRODUCT_READ, "Unknown type, shown as %s"},
    {MSG_VERIFICATION_FAILED_AT, "Differs at %s"},
    {MSG_READING, "Reading %d%%"},
    {MSG_VERIFYING, "Verifying %d%%"},
    {MSG_PROGRAMMING, "Programming %d%%"},
    {MSG_WRITING_PROMPTS, "Writing prompts %d%%"},
    {MSG_VERIFYING_PROMPTS, "Verifying prompts %d%%"},
    {MSG_WRITING_DETAILS, "Details %d%%"},
    {MSG_READING_DETAILS, "Details check %d%%"},
    {MSG_ITEM_HAS_UNKNOWN_TYPE, "Item %d type %d"},
    {MSG_PROGRAM_OTHER_TYPE, "Pager is %s - go on?"},
    {MSG_CANNOT_PROGRAM_TYPE, "Pager is %s - stop"},
    {MSG_MANUFACTURING_ONLY, "Manufacturing only"},
    {MSG_PORT_NOT_OPENED, "COM%d not opened"},
    {MSG_NO_INTERFACE_ON_PORT, "No interface on COM%d"},
    {MSG_LINE_FAULT_PUT_BACK, "Line fault: %d place(s) of the pager put back"},
};

} // namespace

void PagerTest::SetUp()
{
    StationFixture::SetUp();
    // Gives every number a text first; the messages with conversions must be set after this loop,
    // or it would overwrite them.
    for (int n = 0; n < kMessageCount; ++n)
        vxndb::SetMessage(db_, n, "message " + std::to_string(n));
    for (const auto& [number, text] : kMessages)
        vxndb::SetMessage(db_, number, text);
    for (int product : kDefinedProducts) {
        db_.products[product] = {1, "P" + std::to_string(product)};
        db_.defaults[product].svc = std::string(17, ' ');
    }
    // Three items share byte 0: the product type takes five bits from bit 0, which fits its
    // maximum of 31, item 105 has bit 5 and item 166 has bit 6.
    AddItem(kProductTypeItem, UNSIGNED_INT, 0, 0, 5, 31);
    AddItem(105, UNSIGNED_INT, 0, 5, 1, 1);
    AddItem(166, UNSIGNED_INT, 0, 6, 1, 1);
    AddItem(kBuildIdItem, UNSIGNED_INT, 4, 0, 8, 255);
    // The minimum is a 16-bit two's complement pattern: 0xFF81 is 65409, and 65409 - 65536 = -127.
    AddItem(106, SIGNED_INT, 5, 0, 8, 127).minimum = 0xFF81; // -127
    AddItem(kSVCItem, SVC, 0, 0, 0);
    AddItem(kPOCItem, POC, 0, 0, 0);
    vxndb::Page page; // the product type, for every group
    page.fields.push_back({kProductTypeItem, 4, 2, 20, 5, 0, 0});
    db_.pages.push_back(page);
}

void PagerTest::TearDown()
{
    // The driver is installed only by OpenPager, so a test without a pager has no port to release.
    if (pager_)
        CloseLinkPort();
    ResetInterfaceGlobals();
    StationFixture::TearDown();
}

// Use the returned reference before adding another item, as growing the list may move the items. A
// change to it reaches the station only with the next Load.
vxndb::ItemDefinition& PagerTest::AddItem(int number, int type, int byte, int bit, int length, uint32_t maximum)
{
    vxndb::ItemDefinition item;
    item.number = uint8_t(number);
    item.nameIndex = uint16_t(kItemNameBase + number);
    item.type = uint8_t(type);
    item.maximum = maximum;
    item.eepromByte = uint8_t(byte);
    item.firstBit = uint8_t(bit);
    item.bitLength = uint8_t(length);
    vxndb::SetMessage(db_, kItemNameBase + number, "ITEM" + std::to_string(number));
    db_.items.push_back(item);
    return db_.items.back();
}

vxndb::ItemDefinition& PagerTest::Item(int number)
{
    auto found = std::find_if(db_.items.begin(), db_.items.end(),
                              [&](const auto& item) { return item.number == number; });
    EXPECT_NE(found, db_.items.end()) << "no item " << number;
    return *found;
}

void PagerTest::Load(int productType)
{
    // Each product needs one value per default item. Padding here lets a test extend defaultItems
    // alone: with two items and one value given, the second value becomes 0.
    for (int product = 0; product < kProductTypeCount; ++product)
        db_.defaults[product].values.resize(db_.defaultItems.size());
    // A test may load more than once, so the tables of the previous load are released first.
    ReleaseDatabaseTables();
    std::string error;
    ASSERT_TRUE(vxndb::WriteDatabaseFiles(db_, root_.string(), &error)) << error;
    LoadDatabaseFiles(productType);
}

// Leaves db_ out of it: items added or changed there have no effect on the database loaded here.
void PagerTest::LoadSampleDatabase(int productType)
{
    ReleaseDatabaseTables();
    const std::filesystem::path built = std::filesystem::path(VXN_BIN_DIR) / ".." / "database";
    for (const char* name : {"DATA.DB", "PROMPTS.DB"})
        std::filesystem::copy_file(built / name, root_ / name, std::filesystem::copy_options::overwrite_existing);
    LoadDatabaseFiles(productType);
}

void PagerTest::LoadDatabaseFiles(int productType)
{
    // Has to come first, because the buffer sizes below are taken from the loaded database.
    ASSERT_EQ(InitialiseDatabase(), 0);
    for (int set = 0; set < 2; ++set) {
        buffers_[set].assign(TotalDataSet + 1u, 0);
        descriptors_[set].assign((size_t(DataItemDatabase.NoOfItems) + 1) * sizeof(DataItemDescriptor), 0);
        // assign may move the storage, so the global pointers are set again on each load. The
        // buffers belong to the fixture and must outlive any use of the data sets.
        DataSet[set] = buffers_[set].data();
        DataSetInfo.Descriptors[set] = reinterpret_cast<DataItemDescriptor*>(descriptors_[set].data());
    }
    InitialiseDataSetInfo();
    CurrentProductType = productType;
    InitialiseDataSet(READ_ONLY_DATA_SET, productType);
    InitialiseDataSet(READ_WRITE_DATA_SET, productType);
    SetWord(kProductTypeItem, uint32_t(productType));
    // Interactive operations report through the main window and its dialogs.
    ResetInterfaceGlobals();
    if (OperatingMode == INTERACTIVE_MODE)
        InitialiseUserInterface();
    // Cleared last, so that a code left by the loading steps is not taken for the result of the
    // operation under test.
    DOSReturnCode = 0;
}

// Options are comma-separated settings such as "seed=7,delay=100,drop=0,corrupt=0". Each call
// makes a new recorder, so the record starts empty and a hook set earlier is gone.
void PagerTest::OpenPager(const std::string& options)
{
    std::string error;
    pager_ = vxnsim::SimulatedPager::Create(options, &error);
    ASSERT_TRUE(pager_) << error;
    line_ = std::make_shared<RecordingPager>(pager_);
    OpenLinkPort(line_);
}

uint32_t PagerTest::Word(int item, int set) const
{
    uint32_t value = 0;
    EXPECT_EQ(GetDataItemWord(item, set, &value), 0) << "item " << item;
    return value;
}

void PagerTest::SetWord(int item, uint32_t value, int set) const
{
    EXPECT_EQ(SetDataItemValue(item, set, &value, 1), 0) << "item " << item;
}

bool PagerTest::ScreenShows(const std::string& text) { return bios::test::ScreenShowed(text.c_str()); }

// A reference into the simulated pager itself: writing through it changes the pager without any
// traffic on the line. OpenPager must have run, since there is no pager before it.
std::array<uint8_t, 64>& PagerTest::PagerImage() { return pager_->Bus().Config(); }
std::vector<uint8_t>& PagerTest::PagerPrompts() { return pager_->Bus().Prompts(); }

// Finds the frames in the recorded bytes: 02 02, a length, the payload and one closing byte, which
// is not checked. With length 2, the payload is bytes 3 and 4 and the next frame starts 6 bytes
// on.
std::vector<Bytes> PagerTest::Requests() const
{
    std::vector<Bytes> payloads;
    const Bytes& in = line_->bytes;
    for (size_t at = 0; at + 3 < in.size();) {
        if (in[at] != 0x02 || in[at + 1] != 0x02) {
            // Bytes that do not start a frame are passed over one at a time, so the search falls
            // back into step after them.
            ++at;
            continue;
        }
        const size_t length = in[at + 2];
        // The last frame is still arriving, which a hook run between bytes can meet; it is left
        // out until complete.
        if (at + 4 + length > in.size())
            break;
        payloads.emplace_back(in.begin() + long(at + 3), in.begin() + long(at + 3 + length));
        at += 4 + length;
    }
    return payloads;
}

// Repeats count as well: a request sent three times adds three.
int PagerTest::CountRequests(uint8_t command) const
{
    int count = 0;
    for (const Bytes& payload : Requests())
        count += payload[0] == command;
    return count;
}

std::vector<int> PagerTest::RowWrites() const
{
    // 05 03 4E 07 row 08 4E 0A d0..d5 00
    std::vector<int> rows;
    // Eight leading bytes, six of data and a closing 00 make the 15 tested for. The size is
    // compared first, which keeps the indexing in range. Rows are listed in the order sent, and a
    // row written twice appears twice.
    for (const Bytes& payload : Requests())
        if (payload.size() == 15 && payload[0] == 0x05 && payload[3] == 0x07 && payload[5] == 0x08)
            rows.push_back(payload[4]);
    return rows;
}

// The hook belongs to the current recorder, so set it after OpenPager.
void PagerTest::AfterEachByte(std::function<void()> hook) { line_->afterByte = std::move(hook); }
