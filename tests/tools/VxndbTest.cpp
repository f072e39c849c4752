#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/DatabaseFixture.h"
#include "tools/vxndb/DatabaseCheck.h"
#include "tools/vxndb/DatabaseReader.h"
#include "tools/vxndb/SourceFormat.h"

namespace {

const std::string kSample = std::string(VXN_SOURCE_DIR) + "/data/vxn48.yaml";

bool Mentions(const std::vector<std::string>& findings, const std::string& text)
{
    return std::any_of(findings.begin(), findings.end(),
                       [&](const std::string& f) { return f.find(text) != std::string::npos; });
}

TEST(Vxndb, SampleBuildDumpBuildIsByteIdentical)
{
    vxndb::Database source;
    std::string error;
    ASSERT_TRUE(vxndb::ReadSourceFile(kSample, &source, &error)) << error;
    const std::string data = vxndb::BuildDataFile(source);

    vxndb::Database read;
    ASSERT_TRUE(vxndb::ReadDataFile(data, &read, &error)) << error;
    read.promptsFile = source.promptsFile;
    vxndb::Database again;
    ASSERT_TRUE(vxndb::ParseSource(vxndb::WriteSource(read), "dump", &again, &error)) << error;
    EXPECT_EQ(vxndb::BuildDataFile(again), data);
    EXPECT_EQ(again.promptsFile, source.promptsFile);
}

TEST(Vxndb, OddLayoutsSurviveTheDump)
{
    vxndb::Database db = fixture::SmallDatabase();
    db.textLayout = vxndb::TextLayout{0x10005, {0, 0, 2}, std::string("ab\0c\xC9", 5)};
    db.items[0].enumCount = 3;
    db.items[0].reserved = 7;
    db.itemTrailer = 0xBEEF;
    db.products[9] = {0, std::string("A\0B", 3)};
    db.trailing = "tail";
    db.prompts = {{1, 2, 3, 4, 5, 6, 3, 1}};
    db.promptsFile = "XYZW";
    const std::string data = vxndb::BuildDataFile(db);
    vxndb::Database read;
    std::string error;
    ASSERT_TRUE(vxndb::ReadDataFile(data, &read, &error)) << error;
    read.promptsFile = db.promptsFile;
    vxndb::Database again;
    ASSERT_TRUE(vxndb::ParseSource(vxndb::WriteSource(read), "dump", &again, &error)) << error;
    EXPECT_EQ(vxndb::BuildDataFile(again), data);
    EXPECT_EQ(again.promptsFile, db.promptsFile);
}

TEST(Vxndb, SampleIsClean)
{
    vxndb::Database db;
    std::string error;
    ASSERT_TRUE(vxndb::ReadSourceFile(kSample, &db, &error)) << error;
    EXPECT_EQ(vxndb::CheckDatabase(db), std::vector<std::string>{});
}

TEST(Vxndb, CheckFindsPlantedFaults)
{
    vxndb::Database sample;
    std::string error;
    ASSERT_TRUE(vxndb::ReadSourceFile(kSample, &sample, &error)) << error;
    struct Case {
        const char* name;
        void (*plant)(vxndb::Database&);
        const char* finding;
    };
    const Case cases[] = {
        {"overlap", [](vxndb::Database& db) { db.items[1].eepromByte = 0; }, "overlaps item 101"},
        {"bad conversion", [](vxndb::Database& db) { db.messages[7] = "Database version %s"; }, "message 7: conversions"},
        {"missing message", [](vxndb::Database& db) { db.messages[116].clear(); }, "message 116: missing"},
        {"outside a row", [](vxndb::Database& db) { db.items[2].eepromByte = 6; }, "leaves bytes 0 to 5"},
        {"fixed position", [](vxndb::Database& db) { db.items[0].eepromByte = 58; db.items[0].firstBit = 3; },
         "overlaps"},
        {"page without 101", [](vxndb::Database& db) { db.pages[0].fields.erase(db.pages[0].fields.begin()); },
         "page 1: without item 101"},
        {"unknown map item", [](vxndb::Database& db) { db.svcMaps[0].related[0].item = 99; }, "unknown item 99"},
        {"enumerated without entries", [](vxndb::Database& db) { db.items[3].enums.clear(); }, "without entries"},
    };
    for (const Case& c : cases) {
        vxndb::Database db = sample;
        c.plant(db);
        EXPECT_TRUE(Mentions(vxndb::CheckDatabase(db), c.finding)) << c.name;
    }
}

// Messages the station formats with arguments or shows as they stand: a text
// with four integer conversions fits none of them.
TEST(Vxndb, CheckCoversEveryStationMessage)
{
    vxndb::Database sample;
    std::string error;
    ASSERT_TRUE(vxndb::ReadSourceFile(kSample, &sample, &error)) << error;
    for (int number : {63, 67, 68, 69, 70, 72, 73, 76, 93, 94, 95, 97}) {
        vxndb::Database db = sample;
        vxndb::SetMessage(db, number, "%d %d %d %d");
        EXPECT_TRUE(Mentions(vxndb::CheckDatabase(db), "message " + std::to_string(number) + ": conversions"))
            << number;
    }
}

// The check accepts exactly the conversions that the station's formatter uses
// as a format; any other text the station shows as it stands.
TEST(Vxndb, ConversionsFit)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"plain", "", true},         {"%d%%", "d", true},    {"COM%d", "", false}, {"%s", "d", false},
        {"%5.2ld items", "d", true}, {"%d %s", "ds", true},  {"%n", "d", false},   {"%*d", "d", false},
        {"50%", "", false},          {"%-160.160s", "s", true}, {"%161d", "d", false},
        {"%.1000s", "s", false},     {"%lld", "d", false},   {"%1.2.3d", "d", false}, {"%-+ #0-d", "d", false},
    };
    for (const auto& [text, arguments, fits] : cases)
        EXPECT_EQ(vxndb::ConversionsFit(text, arguments), fits) << text;
}

TEST(Vxndb, SourceErrorsNameLineAndColumn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"version: 30\nitems:\n  - {number: 300, type: unsigned}\n", "src:3:14: value 300"},
        {"version: 30\nbogus: 1\n", "src:2:1: unknown key 'bogus'"},
        {"version: 30\nitems:\n  - {number: 1, type: 3, colour: 2}\n", "src:3:26: unknown key 'colour'"},
        {"version: 30\nproducts:\n  - {type: 2, name: VXN54700}\n", "src:3:21: a product code"},
        {"version: [\n", "src:"},
        {"version: 30\nmessages:\n  16383: x\n", "src:3:3: value 16383"},
    };
    for (const auto& [text, expected] : cases) {
        vxndb::Database db;
        std::string error;
        EXPECT_FALSE(vxndb::ParseSource(text, "src", &db, &error));
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
}

TEST(Vxndb, TextsAreCodePage437)
{
    vxndb::Database db;
    std::string error;
    ASSERT_TRUE(vxndb::ParseSource("version: 30\nmessages:\n  2: \"\xC3\xA9\xE2\x95\x90\\x1B\"\n", "src", &db, &error))
        << error;
    EXPECT_EQ(db.messages[2], "\x82\xCD\x1B");
    EXPECT_FALSE(vxndb::ParseSource("version: 30\nmessages:\n  2: \"\xE2\x82\xAC\"\n", "src", &db, &error));
}

} // namespace
