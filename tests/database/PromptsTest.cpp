/*
 * Checks how a prompts record is chosen from the loaded table and how its data is then fetched
 * from PROMPTS.DB. WithRecords builds a database whose records differ in EEPROM offset, so the
 * offset returned tells which record was taken. The table is read by InitialiseDatabase, but the
 * data is read from the file at each request, so that file can still fail after a good load.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Station.h"
#include "database/Database.h"
#include "platform/dos/DosMemory.h"
#include "tests/support/DatabaseFixture.h"

namespace {

class Prompts : public ::testing::Test {
protected:
    void SetUp() override { fixture::ResetProgramState(); }
    // A failed assertion here leaves Load only; the test that called it goes on.
    void Load(const vxndb::Database& db)
    {
        directory.Write(db);
        ASSERT_EQ(InitialiseDatabase(), 0);
    }
    fixture::DatabaseDirectory directory;
};

// Records are (product, lowest mask) with a distinct EEPROM offset each.
vxndb::Database WithRecords(std::initializer_list<std::pair<int, int>> records)
{
    vxndb::Database db = fixture::SmallDatabase();
    uint16_t offset = 0x10;
    for (const auto& [product, mask] : records) {
        vxndb::PromptRecord record{1, 2, static_cast<int8_t>(product), static_cast<int8_t>(mask), 0xA0, offset};
        // The number in the text is decimal: the first record has offset 0x10 and the data DATA16,
        // the second 0x20 and DATA32.
        vxndb::AddPrompt(db, record, "DATA" + std::to_string(offset));
        offset += 0x10;
    }
    return db;
}

// The first record in file order whose lowest mask is not above the given one wins, even if a
// later one is closer. With lowest masks 5 then 0, mask 7 takes the first and mask 4 the second.
// With 0 then 5, mask 7 still takes the first.
TEST_F(Prompts, FirstRecordTheMaskReaches)
{
    struct Case {
        std::initializer_list<std::pair<int, int>> records;
        int mask, offset;
    };
    const Case cases[] = {
        {{{3, 5}, {3, 0}}, 7, 0x10}, {{{3, 5}, {3, 0}}, 4, 0x20}, {{{3, 5}, {3, 0}}, 0, 0x20},
        {{{3, 0}, {3, 5}}, 7, 0x10}, {{{3, 0}, {3, 5}}, 0, 0x10},
    };
    for (const Case& c : cases) {
        fixture::ResetProgramState();
        Load(WithRecords(c.records));
        int address, offset, length;
        ASSERT_EQ(GetPromptDetails(3, c.mask, &address, &offset, &length), 0);
        EXPECT_EQ(offset, c.offset) << "mask " << c.mask;
        EXPECT_EQ(address, 0xA0);
    }
}

TEST_F(Prompts, ReadsTheRecordData)
{
    Load(WithRecords({{3, 0}}));
    int address, offset, length;
    uint8_t* data = nullptr;
    ASSERT_EQ(GetPromptsData(3, 1, 2, 0, &address, &offset, &data, &length), 0);
    ASSERT_EQ(length, 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 6), "DATA16");
    // The data is allocated for the caller, who has to release it.
    dos::farfree(data);
}

TEST_F(Prompts, NoRecordForTheKeys)
{
    Load(WithRecords({{3, 0}}));
    int address, offset, length;
    uint8_t* data = nullptr;
    EXPECT_EQ(GetPromptDetails(4, 0, &address, &offset, &length), RESULT_NO_PROMPTS_RECORD);
    EXPECT_EQ(DOSReturnCode, NO_PROMPTS_INFO);
    EXPECT_EQ(GetPromptsData(3, 9, 2, 0, &address, &offset, &data, &length), RESULT_NO_PROMPTS_RECORD);
    // On failure no buffer is handed out, so there is nothing to release.
    EXPECT_EQ(data, nullptr);
}

TEST_F(Prompts, DataFileProblems)
{
    const std::pair<const char*, std::string> damaged[] = {{"record past the end", "DAT"}};
    Load(WithRecords({{3, 0}}));
    int address, offset, length;
    uint8_t* data = nullptr;
    for (const auto& [name, contents] : damaged) {
        fixture::ResetProgramState();
        // The record needs 6 bytes but the file now has 3. The table loaded earlier survives the
        // reset, so the record is still found and the failure comes from reading.
        directory.WritePromptsFile(contents);
        EXPECT_EQ(GetPromptsData(3, 1, 2, 0, &address, &offset, &data, &length), RESULT_PROMPTS_NOT_READ) << name;
        EXPECT_EQ(DOSReturnCode, INTERNAL_FAILURE);
        EXPECT_EQ(data, nullptr);
    }
    std::filesystem::remove(directory.Path() + "/PROMPTS.DB");
    fixture::ResetProgramState();
    EXPECT_EQ(GetPromptsData(3, 1, 2, 0, &address, &offset, &data, &length), RESULT_DATABASE_NOT_OPENED);
    EXPECT_EQ(DOSReturnCode, INTERNAL_FAILURE);
}

// The fields are single signed bytes in the file. Widened without the sign, -1 would arrive as 255
// and no longer compare as below 0.
TEST_F(Prompts, SignedFieldsAreWidenedWithTheirSign)
{
    vxndb::Database db = fixture::SmallDatabase();
    vxndb::AddPrompt(db, {-1, -2, 3, -1, 0xA0, 0}, "X");
    Load(db);
    EXPECT_EQ(PromptsDatabase.Prompts[0].PromptsVariant, -1);
    EXPECT_EQ(PromptsDatabase.Prompts[0].MessagesVariant, -2);
    EXPECT_EQ(PromptsDatabase.Prompts[0].MaskVariant, -1);
    EXPECT_EQ(PromptsDatabase.Prompts[0].Product, 3);
}

} // namespace
