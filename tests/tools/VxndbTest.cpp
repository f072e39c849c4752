/*
 * Exercises the vxndb tool's library: reading a YAML source or a binary data file into a
 * `Database`, writing either form back, and checking the contents. The round-trip tests go from
 * source to bytes, back to a `Database`, out as source again, and compare the bytes of both
 * builds. The check tests plant one fault in a copy of the sample and look for its finding, while
 * others write a small source in place so that line and column can be tested too. Helpers compare
 * findings by part of their text or by the whole located line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "tests/support/DatabaseFixture.h"
#include "tools/vxndb/DatabaseBuilder.h"
#include "tools/vxndb/DatabaseCheck.h"
#include "tools/vxndb/DatabaseReader.h"
#include "tools/vxndb/SourceFormat.h"

namespace {

// The path is fixed at build time by VXN_SOURCE_DIR, so the tests run from any working directory.
// Tests index into this sample by position and by number, so changing its items, pages or products
// can change what they find.
const std::string kSample = std::string(VXN_SOURCE_DIR) + "/data/vxn48.yaml";

// Looks for the text anywhere inside a finding, so a case gives just the part that identifies its
// fault. Further findings caused by the same fault do not disturb it.
bool Mentions(const std::vector<vxndb::Finding>& findings, const std::string& text)
{
    return std::any_of(findings.begin(), findings.end(),
                       [&](const vxndb::Finding& f) { return f.text.find(text) != std::string::npos; });
}

TEST(Vxndb, SampleBuildDumpBuildIsByteIdentical)
{
    vxndb::Database source;
    std::string error;
    ASSERT_TRUE(vxndb::ReadSourceFile(kSample, &source, &error)) << error;
    const std::string data = vxndb::BuildDataFile(source);

    vxndb::Database read;
    ASSERT_TRUE(vxndb::ReadDataFile(data, &read, &error)) << error;
    // `ReadDataFile` is given only the bytes of the data file, so the prompts file is carried over
    // by hand. Without this the last expectation could not show that it gets through the dump.
    read.promptsFile = source.promptsFile;
    vxndb::Database again;
    ASSERT_TRUE(vxndb::ParseSource(vxndb::WriteSource(read), "dump", &again, &error)) << error;
    // Comparing the built bytes covers whatever the data file holds, without a field-by-field
    // comparison of two databases.
    EXPECT_EQ(vxndb::BuildDataFile(again), data);
    EXPECT_EQ(again.promptsFile, source.promptsFile);
}

TEST(Vxndb, OddLayoutsSurviveTheDump)
{
    vxndb::Database db = fixture::SmallDatabase();
    // The length 5 is needed because the block has a NUL at index 2: from the bare literal the
    // string would end after "ab". The layout is odd on purpose, with a repeated offset and a
    // block whose last byte is not a NUL.
    db.textLayout = vxndb::TextLayout{0x10005, {0, 0, 2}, std::string("ab\0c\xC9", 5)};
    // The count is set on its own, without touching the item's entries, so the dump has to carry
    // the number itself.
    db.items[0].enumCount = 3;
    db.items[0].reserved = 7;
    db.itemTrailer = 0xBEEF;
    // A name with a NUL inside; the length 3 keeps the "B" after it.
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
    // Each finding becomes a failure of its own and the loop goes on, so one run lists everything
    // that is wrong with the sample.
    for (const vxndb::Finding& finding : vxndb::CheckDatabase(db))
        ADD_FAILURE() << finding.node << ": " << finding.text;
}

TEST(Vxndb, CheckFindsPlantedFaults)
{
    vxndb::Database sample;
    std::string error;
    ASSERT_TRUE(vxndb::ReadSourceFile(kSample, &sample, &error)) << error;
    struct Case {
        const char* name;
        // A plain function pointer is enough here, as these lambdas capture nothing.
        void (*plant)(vxndb::Database&);
        const char* finding;
    };
    // The faults are planted by position in the sample. Findings count pages from 1, so `pages[0]`
    // is reported as page 1, and its first field must be the one for item 101 for that case to
    // work.
    const Case cases[] = {
        {"overlap", [](vxndb::Database& db) { db.items[1].eepromByte = 0; }, "overlaps item 101"},
        {"bad conversion", [](vxndb::Database& db) { db.messages[7] = "Database version %s"; },
         "message 7: conversions"},
        {"missing message", [](vxndb::Database& db) { db.messages[116].clear(); }, "message 116: missing"},
        {"outside a row", [](vxndb::Database& db) { db.items[2].eepromByte = 6; }, "leaves bytes 0 to 5"},
        {"fixed position",
         [](vxndb::Database& db) {
             // Byte and bit are moved together. The expected text is just "overlaps", so the case
             // does not depend on which neighbour the finding names.
             db.items[0].eepromByte = 58;
             db.items[0].firstBit = 3;
         },
         "overlaps"},
        {"page without 101", [](vxndb::Database& db) { db.pages[0].fields.erase(db.pages[0].fields.begin()); },
         "page 1: without item 101"},
        {"unknown map item", [](vxndb::Database& db) { db.svcMaps[0].related[0].item = 99; }, "unknown item 99"},
        {"enumerated without entries", [](vxndb::Database& db) { db.items[3].enums.clear(); }, "without entries"},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy; otherwise the faults would pile up and a finding
        // could come from an earlier case.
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
        // The word before the number and the colon after it pin the match to this message: a
        // finding for message 7 cannot pass for one on message 70.
        EXPECT_TRUE(Mentions(vxndb::CheckDatabase(db), "message " + std::to_string(number) + ": conversions"))
            << number;
    }
}

// The check accepts exactly the conversions that the station's formatter uses
// as a format; any other text the station shows as it stands.
TEST(Vxndb, ConversionsFit)
{
    // Each row holds the text, one letter per argument, and the expected answer: "%d %s" takes
    // "ds". "%%" uses up no argument, so "%d%%" fits "d", while "COM%d" asks for one that is not
    // given. "%*d" would take its width from a further argument, and "%n" would write through a
    // pointer. A width and precision of 160 still fit, a width of 161 does not.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"plain", "", true},         {"%d%%", "d", true},       {"COM%d", "", false},     {"%s", "d", false},
        {"%5.2ld items", "d", true}, {"%d %s", "ds", true},     {"%n", "d", false},       {"%*d", "d", false},
        {"50%", "", false},          {"%-160.160s", "s", true}, {"%161d", "d", false},    {"%.1000s", "s", false},
        {"%lld", "d", false},        {"%1.2.3d", "d", false},   {"%-+ #0-d", "d", false},
    };
    for (const auto& [text, arguments, fits] : cases)
        EXPECT_EQ(vxndb::ConversionsFit(text, arguments), fits) << text;
}

// What the station refuses or cannot hold, each planted in the sample.
TEST(Vxndb, CheckFindsWhatTheStationRefuses)
{
    vxndb::Database sample;
    std::string error;
    ASSERT_TRUE(vxndb::ReadSourceFile(kSample, &sample, &error)) << error;
    // Finds an item by number, so these cases do not depend on the order of the items. Casting
    // away const is allowed because the database passed in is itself not const. The number must be
    // one the sample defines, as the result is used without a test.
    auto item = [](vxndb::Database& db, int number) -> vxndb::ItemDefinition& {
        return *const_cast<vxndb::ItemDefinition*>(vxndb::FindItem(db, number));
    };
    struct Case {
        const char* name;
        // `std::function` is needed because several cases capture `item`, which a plain function
        // pointer cannot do.
        std::function<void(vxndb::Database&)> plant;
        const char* finding;
    };
    // Signed values are 32-bit two's complement: 0xFFFFFF80 is -128, one below the minimum of
    // -127. The width cases first widen the limits so that the width alone is exceeded: with a
    // maximum of 0xFFFF, 0x1000 is in range, but 4096 needs 13 bits. Likewise a minimum of
    // 0xFFFF8000 is -32768, which admits -256, though 8 signed bits end at -128. In a product's
    // defaults, `values` follows the order of the default items, here item 121 and then item 150.
    // The page case spells out 155 and 154, so its text must change along with `kMaxScreenPages`.
    const Case cases[] = {
        {"version", [](vxndb::Database& db) { db.version = 29; }, "version 29: the station accepts 30 or more"},
        {"default above maximum", [&](vxndb::Database& db) { item(db, 103).defaultValue = 256; },
         "item 103: default 256 is outside 0 to 255"},
        {"default wider than its field",
         [&](vxndb::Database& db) { item(db, 121).maximum = 0xFFFF, item(db, 121).defaultValue = 0x1000; },
         "item 121: default 4096 does not fit its 12-bit EEPROM field"},
        {"signed default below minimum", [&](vxndb::Database& db) { item(db, 106).defaultValue = 0xFFFFFF80; },
         "item 106: default -128 is outside -127 to 127"},
        {"signed default wider than its field",
         [&](vxndb::Database& db) { item(db, 106).minimum = 0xFFFF8000, item(db, 106).defaultValue = 0xFFFFFF00; },
         "item 106: default -256 does not fit its 8-bit"},
        {"enumerated default", [&](vxndb::Database& db) { item(db, 150).defaultValue = 2; },
         "item 150: default 2 is not one of the item's values"},
        {"product default", [](vxndb::Database& db) { db.defaults[5].values[1] = 1; },
         "product type 5 default of item 150 1 is not one of"},
        {"product default wider than its field", [](vxndb::Database& db) { db.defaults[18].values[0] = 0x1FFF; },
         "product type 18 default of item 121 8191 is outside 0 to 4095"},
        {"texts beyond 64 KB", [](vxndb::Database& db) { vxndb::SetMessage(db, 2000, std::string(0xFFFF, 'x')); },
         "messages: the texts take"},
        {"data set beyond 64 KB",
         [](vxndb::Database& db) {
             // All copies share one number, as only the size of the data set matters here. They
             // also exceed the 1524 item records allowed, so `Mentions` has to pick out the size
             // finding among others.
             vxndb::ItemDefinition text; // a text item, 2048 times
             text.number = 1;
             text.type = 6; // CHAR_STRING
             db.items.resize(db.items.size() + 2048, text);
         },
         "items: a data set takes"},
        {"pages beyond one block", [](vxndb::Database& db) { db.pages.resize(kMaxScreenPages + 1, db.pages.front()); },
         "pages: 155 pages, at most 154 are allowed"},
        {"prompts beyond PROMPTS.DB", [](vxndb::Database& db) { db.promptsFile.resize(db.promptsFile.size() - 1); },
         "of PROMPTS.DB, which holds"},
    };
    for (const Case& c : cases) {
        vxndb::Database db = sample;
        c.plant(db);
        EXPECT_TRUE(Mentions(vxndb::CheckDatabase(db), c.finding)) << c.name;
    }
}

// A finding names the line and column of its node, or of the nearest node
// around it that the source gives.
TEST(Vxndb, FindingsNameTheirNode)
{
    // The default of item 103 stands on a line of its own, so its position must come from the
    // value itself and not from the start of the item.
    const char* source = "version: 30\n"
                         "messages:\n"
                         "  0: x\n"
                         "items:\n"
                         "  - {number: 103, type: unsigned, maximum: 255,\n"
                         "     default: 300}\n"
                         "default-items: [103]\n"
                         "products:\n"
                         "  - {type: 2, name: A, defaults: {103: 999}}\n";
    vxndb::Database db;
    vxndb::SourceMap map;
    std::string error;
    ASSERT_TRUE(vxndb::ParseSource(source, "src", &db, &error, &map)) << error;
    std::map<std::string, std::string> where;
    // The key is the text up to the first colon. The product finding has none, so `find` gives
    // npos and `substr` keeps the whole text, which is why that key is a full sentence below. A
    // finding that is absent gives an empty position and fails its expectation.
    for (const vxndb::Finding& finding : vxndb::CheckDatabase(db))
        where[finding.text.substr(0, finding.text.find(':'))] = map.Locate("src", finding.node);
    EXPECT_EQ(where["item 103"], "src:6:15");
    EXPECT_EQ(where["product type 2 default of item 103 999 is outside 0 to 255"], "src:9:40");
    EXPECT_EQ(where["message 7"], "src:3:3"); // the messages, which lack it
    // An empty map knows no positions, so just the file's name comes back, as suits a binary file
    // without lines.
    EXPECT_EQ(vxndb::SourceMap().Locate("DATA.DB", "items.0"), "DATA.DB");
}

// The findings of a source as `vxndb check` prints them, in order:
// "NAME:LINE:COLUMN: text".
std::vector<std::string> LocatedFindings(const std::string& source)
{
    vxndb::Database db;
    vxndb::SourceMap map;
    std::string error;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(vxndb::ParseSource(source, "src", &db, &error, &map)) << error;
    std::vector<std::string> located;
    for (const vxndb::Finding& finding : vxndb::CheckDatabase(db))
        located.push_back(map.Locate("src", finding.node) + ": " + finding.text);
    return located;
}

// Compares the whole line, so a finding with the right text at the wrong position does not count.
bool Has(const std::vector<std::string>& findings, const std::string& finding)
{
    return std::find(findings.begin(), findings.end(), finding) != findings.end();
}

// A field is as wide as its picture's placeholders: a text field must not take
// more characters than its item holds (BitLength / 8), a code field takes its
// code's digits, a number field shows its item's smallest and largest value.
TEST(Vxndb, CheckFindsFieldsTheirItemCannotFill)
{
    const std::string source = "version: 30\n"
                               "messages: {0: XXXXXXXXXXXX, 1: XX, 2: XXX, 3: XXXX, 4: \"!!:!!!!!:!!!!!!:!!:!!\"}\n"
                               "items:\n"
                               "  - {number: 101, type: unsigned, maximum: 31}\n"
                               "  - {number: 212, type: string, eeprom: {byte: 48, bit: 0, length: 16}}\n"
                               "  - {number: 106, type: signed, minimum: -127, maximum: 127}\n"
                               "  - {number: 102, type: unsigned-long, maximum: 16777215}\n"
                               "  - {number: 121, type: hexadecimal, maximum: 4095}\n"
                               "  - {number: 108, type: svc}\n"
                               "pages:\n"
                               "  - fields:\n"
                               "      - {item: 101, picture: 1}\n"
                               "      - {item: 212, picture: 0}\n"
                               "      - {item: 212, picture: 1}\n"
                               "      - {item: 106, picture: 3}\n"
                               "      - {item: 106, picture: 2}\n"
                               "      - {item: 106, picture: 1}\n"
                               "      - {item: 102, picture: 3}\n"
                               "      - {item: 121, picture: 1}\n"
                               "      - {item: 121, picture: 2}\n"
                               "      - {item: 108, picture: 4}\n"
                               "      - {item: 108, picture: 0}\n";
    const std::vector<std::string> findings = LocatedFindings(source);
    // The number is the source line of the field. Item 106 runs from -127 to 127: four characters
    // hold both ends, three hold 127 but not -127, and two hold neither, in which case the largest
    // value is the one reported.
    const std::pair<int, const char*> faults[] = {
        {13, "page 1 item 212: the field takes 12 characters, the item holds 2"},
        {16, "page 1 item 106: the field takes 3 characters, too few for its smallest value -127"},
        {17, "page 1 item 106: the field takes 2 characters, too few for its largest value 127"},
        {18, "page 1 item 102: the field takes 4 characters, too few for its largest value 16777215"},
        {19, "page 1 item 121: the field takes 2 characters, too few for its largest value FFF"},
        {22, "page 1 item 108: the field takes 12 characters, the code has 17 digits"},
    };
    for (const auto& [line, text] : faults)
        EXPECT_TRUE(Has(findings, "src:" + std::to_string(line) + ":9: " + text)) << text;
    const size_t fieldFindings = std::count_if(findings.begin(), findings.end(), [](const std::string& f) {
        return f.find(": the field takes") != std::string::npos;
    });
    EXPECT_EQ(fieldFindings, std::size(faults)) << "the fields that fit are not found";
}

// Each count the station's tables hold is checked before anything else, with
// the count and the limit; the limit itself passes.
TEST(Vxndb, CheckReportsEachCountBeyondItsLimitFirst)
{
    struct Case {
        const char* section;
        size_t limit;
        std::string (*entries)(size_t count);
        const char* where; // the section's value, or its first entry
        // Serves as the format for snprintf, so it must hold exactly one conversion, for a size_t.
        // The limit is spelled out and has to agree with `limit`.
        const char* finding;
    };
    const Case cases[] = {
        {"messages", 16383,
         [](size_t n) {
             // All texts share offset 0 of one short block, so the number of messages grows while
             // the size of the texts does not.
             std::string offsets;
             for (size_t i = 0; i < n; ++i)
                 offsets += i ? ", 0" : "0";
             return "text-layout: {block: \"4100\", offsets: [" + offsets + "]}\n";
         },
         "src:2:14: ", "messages: %zu texts, at most 16383 are allowed"},
        {"items", 1524,
         [](size_t n) {
             // The repeated number 7 gets through the parser; other findings it may cause come
             // after the one for the count.
             std::string text = "items:\n";
             for (size_t i = 0; i < n; ++i)
                 text += "  - {number: 7, type: unsigned}\n";
             return text;
         },
         "src:3:3: ", "items: %zu item records, at most 1524 are allowed"},
        {"pages", 154,
         [](size_t n) {
             std::string text = "pages:\n";
             for (size_t i = 0; i < n; ++i)
                 text += "  - {fields: []}\n";
             return text;
         },
         "src:3:3: ", "pages: %zu pages, at most 154 are allowed"},
        {"POC masks", 2621,
         [](size_t n) {
             std::string text = "poc-masks:\n";
             for (size_t i = 0; i < n; ++i)
                 text += "  - \"-------------------------\"\n";
             return text;
         },
         "src:3:3: ", "POC masks: %zu masks, at most 2621 are allowed"},
        {"prompts", 3640,
         [](size_t n) {
             std::string text = "prompts:\n";
             for (size_t i = 0; i < n; ++i)
                 text += "  - {product: 0, prompts: 0, messages: 0, mask: 0, text: A}\n";
             return text;
         },
         "src:3:3: ", "prompts: %zu records, at most 3640 are allowed"},
        {"program masks", 20,
         [](size_t n) {
             std::string text = "program-masks:\n";
             for (size_t i = 0; i < n; ++i)
                 text += "  - {product: 0, build: 0, mask: 0}\n";
             return text;
         },
         "src:3:3: ", "program masks: %zu entries, at most 20 are allowed"},
    };
    for (const Case& c : cases) {
        for (size_t count : {c.limit, c.limit + 1}) {
            SCOPED_TRACE(testing::Message() << count << " " << c.section);
            // Version 29 is a deliberate second fault that marks the order. At the limit its
            // finding comes first; one entry more, and the count's finding must come before it.
            // For items, 1524 records give the version finding first and 1525 give "src:3:3:
            // items: 1525 item records, at most 1524 are allowed".
            const std::vector<std::string> findings = LocatedFindings("version: 29\n" + c.entries(count));
            // This has to stop the test, as `front()` on an empty vector is undefined.
            ASSERT_FALSE(findings.empty()) << "version 29 is always found";
            char text[100];
            std::snprintf(text, sizeof text, c.finding, count);
            if (count > c.limit)
                EXPECT_EQ(findings.front(), c.where + std::string(text));
            else
                EXPECT_EQ(findings.front(), "src:1:10: version 29: the station accepts 30 or more");
        }
    }
}

// Signed limits and defaults are written as negative numbers and come back
// as the same bytes.
TEST(Vxndb, NegativeSignedValuesRoundTrip)
{
    vxndb::Database db;
    std::string error;
    ASSERT_TRUE(vxndb::ParseSource("version: 30\nitems:\n  - {number: 106, type: signed, minimum: -127, maximum: 127, "
                                   "default: -5}\ndefault-items: [106]\nproducts:\n  - {type: 1, name: P, "
                                   "defaults: {106: -32768}}\n",
                                   "src", &db, &error))
        << error;
    EXPECT_EQ(db.items[0].minimum, 0xFFFFFF81u);
    // `defaults` is indexed by product type and `values` by position among the default items. The
    // parser takes -32768 although item 106 ends at -127, as comparing defaults with limits is
    // left to `CheckDatabase`, which is not run here.
    EXPECT_EQ(db.defaults[1].values[0], 0xFFFF8000u);
    const std::string data = vxndb::BuildDataFile(db);
    vxndb::Database read;
    ASSERT_TRUE(vxndb::ReadDataFile(data, &read, &error)) << error;
    const std::string dumped = vxndb::WriteSource(read);
    // The line break in the searched text makes sure that the number ends there, so that -1270
    // would not pass for -127.
    EXPECT_NE(dumped.find("minimum: -127\n"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("default: -5\n"), std::string::npos);
    EXPECT_NE(dumped.find("106: -32768"), std::string::npos);
    vxndb::Database again;
    ASSERT_TRUE(vxndb::ParseSource(dumped, "dump", &again, &error)) << error;
    EXPECT_EQ(vxndb::BuildDataFile(again), data);
}

TEST(Vxndb, SourceErrorsNameLineAndColumn)
{
    // Each expected text is the start of the error, with the column of the offending key or value.
    // Message number 16383 is refused because 16383 texts are numbered 0 to 16382. YAML lets
    // quoted text run over several lines, so without a rule of its own the missing quote in
    // message 1 would swallow the start of message 2. A negative minimum is refused for an
    // unsigned item, though a signed one takes it.
    const std::pair<const char*, const char*> cases[] = {
        {"version: 30\nitems:\n  - {number: 300, type: unsigned}\n", "src:3:14: value 300"},
        {"version: 30\nbogus: 1\n", "src:2:1: unknown key 'bogus'"},
        {"version: 30\nitems:\n  - {number: 1, type: 3, colour: 2}\n", "src:3:26: unknown key 'colour'"},
        {"version: 30\nproducts:\n  - {type: 2, name: VXN54700}\n", "src:3:21: a product code"},
        {"version: [\n", "src:"},
        {"version: 30\nmessages:\n  16383: x\n", "src:3:3: value 16383"},
        {"version: 30\nmessages:\n  1: \"abc\n  2: \"def\"\n", "src:3:6: quoted text not closed on its line"},
        {"version: 30\nitems:\n  - {number: 5, type: unsigned, minimum: -1}\n", "src:3:42: value -1 is outside 0"},
    };
    for (const auto& [text, expected] : cases) {
        vxndb::Database db;
        std::string error;
        EXPECT_FALSE(vxndb::ParseSource(text, "src", &db, &error));
        // `rfind` with position 0 can match only at the very start, which makes this a test for a
        // prefix.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
}

TEST(Vxndb, TextsAreCodePage437)
{
    vxndb::Database db;
    std::string error;
    // The source is UTF-8: C3 A9 is é, code 0x82 in code page 437, and E2 95 90 is the double
    // horizontal line, code 0xCD. The doubled backslash leaves \x1B for the YAML parser to
    // resolve.
    ASSERT_TRUE(vxndb::ParseSource("version: 30\nmessages:\n  2: \"\xC3\xA9\xE2\x95\x90\\x1B\"\n", "src", &db, &error))
        << error;
    EXPECT_EQ(db.messages[2], "\x82\xCD\x1B");
    // The euro sign has no place in code page 437, so the source is refused instead of losing a
    // character.
    EXPECT_FALSE(vxndb::ParseSource("version: 30\nmessages:\n  2: \"\xE2\x82\xAC\"\n", "src", &db, &error));
}

} // namespace

// A page count beyond the file's count byte is never written, even when forced:
// the count would wrap and the rest of the file be read out of step.
TEST(Vxndb, PagesBeyondTheCountByteAreNotWritten)
{
    vxndb::Database db;
    std::string error;
    ASSERT_TRUE(vxndb::ReadSourceFile(kSample, &db, &error)) << error;
    // 256 is the smallest count that does not fit, as a byte ends at 255 and would store it as 0.
    // `CheckDatabase` is not called, so the refusal has to come from the writer itself.
    db.pages.resize(256, db.pages.front());
    const std::string directory = ::testing::TempDir() + "vxndb_pages";
    EXPECT_FALSE(vxndb::WriteDatabaseFiles(db, directory, &error));
    EXPECT_NE(error.find("256 pages do not fit"), std::string::npos) << error;
}
