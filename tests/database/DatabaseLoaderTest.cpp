/*
 * Checks how InitialiseDatabase reads the database files into the global tables, and how the
 * lookup functions answer from them. Tests start from SmallDatabase, change the part they are
 * about, and have the fixture write it and load it; LoadBytes takes raw bytes instead, for files
 * that the builder would not produce. Failures are judged by the return value together with
 * DOSReturnCode, so ResetProgramState runs before each case whose exit code is compared.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/Console.h"
#include "platform/dos/DosMemory.h"
#include "platform/host/ProgramExit.h"
#include "tests/support/DatabaseFixture.h"

namespace {

using fixture::DatabaseDirectory;
using fixture::SmallDatabase;

// The directory object belongs to the fixture, so the files stay available for the whole test,
// also for a second load.
class DatabaseLoader : public ::testing::Test {
protected:
    void SetUp() override { fixture::ResetProgramState(); }
    // Can be called more than once in a test: it rewrites the files and loads them again.
    int Load(const vxndb::Database& db)
    {
        directory.Write(db);
        return InitialiseDatabase();
    }
    // Replaces the data file only, with the bytes exactly as given.
    int LoadBytes(const std::string& bytes)
    {
        directory.WriteDataFile(bytes);
        return InitialiseDatabase();
    }
    DatabaseDirectory directory;
};

TEST_F(DatabaseLoader, LoadsTheSmallDatabase)
{
    ASSERT_EQ(Load(SmallDatabase()), 0);
    EXPECT_EQ(DOSReturnCode, 0);
    EXPECT_STREQ(ProductTypeDatabase[0].ProductName, "VXN5470");
    EXPECT_EQ(DataItemDatabase.NoOfItems, 2);
    EXPECT_EQ(TotalDataSet, 2 + 17);
    EXPECT_EQ(ScreenPageDatabase.NoOfPages, 1u);
    ASSERT_NE(DefaultValueDatabase.ProductDefaults[5], nullptr);
    EXPECT_STREQ(DefaultValueDatabase.ProductDefaults[5]->SVCDefault, "10000000000000000");
    EXPECT_EQ(DefaultValueDatabase.ProductDefaults[5]->DefaultValues[0], 5u);
    // A product without a definition has a null pointer here, so code that uses the defaults has
    // to check for it.
    EXPECT_EQ(DefaultValueDatabase.ProductDefaults[1], nullptr);
}

// The exit code is kept apart from the result because the cases share one result but differ in
// exit code.
struct HeaderCase {
    const char* name;
    std::string bytes;
    int exitCode;
    int result;
};

// A wrong or absent first byte counts as no database at all and gives DATABASE_FILE_NOT_FOUND.
// Once that byte is right, later damage gives FILE_IO_ERROR.
TEST_F(DatabaseLoader, RefusesBadHeaders)
{
    const std::string good = vxndb::BuildDataFile(SmallDatabase());
    std::string v29 = good, wrongMark = good;
    // Byte 0 is the mark and byte 1 the version; 29 is the highest version that is refused.
    v29[1] = 29;
    wrongMark[0] = 0x1B;
    const HeaderCase cases[] = {
        {"version 29", v29, FILE_IO_ERROR, RESULT_DATABASE_NOT_READ},
        {"first byte wrong", wrongMark, DATABASE_FILE_NOT_FOUND, RESULT_DATABASE_NOT_READ},
        {"ends after the mark", good.substr(0, 1), FILE_IO_ERROR, RESULT_DATABASE_NOT_READ},
        {"empty file", "", DATABASE_FILE_NOT_FOUND, RESULT_DATABASE_NOT_READ},
        {"text count missing", good.substr(0, 3), FILE_IO_ERROR, RESULT_DATABASE_NOT_READ},
        {"text block short", good.substr(0, 8 + 4 * 41 + 3), FILE_IO_ERROR, RESULT_DATABASE_NOT_READ},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::ResetProgramState();
        EXPECT_EQ(LoadBytes(c.bytes), c.result);
        EXPECT_EQ(DOSReturnCode, c.exitCode);
    }
}

// Nothing has been written to the directory yet, so opening fails. That has its own result, while
// the exit code is the one an empty file also gives.
TEST_F(DatabaseLoader, MissingFileIsExitCode23)
{
    EXPECT_EQ(InitialiseDatabase(), RESULT_DATABASE_NOT_OPENED);
    EXPECT_EQ(DOSReturnCode, DATABASE_FILE_NOT_FOUND);
}

TEST_F(DatabaseLoader, AcceptsEveryVersionFrom30)
{
    // The version is a single byte, so 255 is the highest value it can take.
    for (int version : {30, 31, 255}) {
        fixture::ResetProgramState();
        vxndb::Database db = SmallDatabase();
        db.version = static_cast<uint8_t>(version);
        EXPECT_EQ(Load(db), 0) << version;
    }
}

TEST_F(DatabaseLoader, RefusesATextOffsetOutsideTheBlock)
{
    vxndb::Database db = SmallDatabase();
    // The block has 4 bytes, with valid offsets 0 to 3, so 4 is the first one outside. The length
    // passed to std::string keeps the zero byte, which would otherwise end the literal.
    db.textLayout = vxndb::TextLayout{4, {0, 4}, std::string("abc\0", 4)};
    EXPECT_EQ(Load(db), RESULT_DATABASE_NOT_READ);
    EXPECT_EQ(DOSReturnCode, FILE_IO_ERROR);
}

TEST_F(DatabaseLoader, TerminatesAnUnterminatedLastText)
{
    vxndb::Database db = SmallDatabase();
    // The block is exactly abc with no zero after it. Text 1 starts at offset 1, and it can be
    // read as bc only if the loader adds the terminator itself.
    db.textLayout = vxndb::TextLayout{3, {0, 1}, "abc"};
    ASSERT_EQ(Load(db), 0);
    const char* text;
    ASSERT_EQ(GetTextString(1, &text), 0);
    EXPECT_STREQ(text, "bc");
}

TEST_F(DatabaseLoader, AcceptsEmptyTables)
{
    vxndb::Database db = SmallDatabase();
    db.messages.clear();
    db.prompts.clear();
    db.pocMasks.clear();
    db.defaultItems.clear();
    // The values are cleared along with the default items, so the products do not carry values for
    // items that are no longer listed.
    for (auto& defaults : db.defaults)
        defaults.values.clear();
    ASSERT_EQ(Load(db), 0);
    EXPECT_EQ(PromptsDatabase.NoOfPrompts, 0);
    const char* text;
    EXPECT_EQ(GetTextString(0, &text), RESULT_UNKNOWN_MESSAGE);
}

// SmallDatabase has texts 0 to 40, so 41 is the first unknown one. 65536 would become 0 if it were
// cut to 16 bits, and would then wrongly find text 0. A failed lookup still sets the pointer, to a
// placeholder that can be shown.
TEST_F(DatabaseLoader, TextLookups)
{
    ASSERT_EQ(Load(SmallDatabase()), 0);
    const char* text;
    EXPECT_EQ(GetTextString(40, &text), 0);
    EXPECT_STREQ(text, "text 40");
    EXPECT_EQ(DOSReturnCode, 0);
    for (int reference : {41, -1, 65536}) {
        // Clears the exit code of the lookup before; the loaded tables stay usable.
        fixture::ResetProgramState();
        EXPECT_EQ(GetTextString(reference, &text), RESULT_UNKNOWN_MESSAGE);
        EXPECT_STREQ(text, "!!!!UNKNOWN MESSAGE!!!");
        EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
    }
}

// For types 18 and 20 the lookup answers with a name other than the one in the file. Type 7 has a
// name but is marked as undefined, so it is refused like the numbers outside 0 to 31.
TEST_F(DatabaseLoader, ProductTypeNames)
{
    vxndb::Database db = SmallDatabase();
    db.products[18] = {1, "VXN5711"};
    db.products[20] = {1, "VXN5681"};
    db.products[7] = {0, "VXN5999"};
    ASSERT_EQ(Load(db), 0);
    const char* name;
    const std::pair<int, const char*> named[] = {{18, "5710QZT"}, {20, "5680QZT"}, {5, "VXN5520"}};
    for (const auto& [type, expected] : named) {
        ASSERT_EQ(GetProductTypeString(type, &name), 0);
        EXPECT_STREQ(name, expected);
    }
    for (int type : {7, 32, -1}) {
        fixture::ResetProgramState();
        EXPECT_EQ(GetProductTypeString(type, &name), RESULT_UNKNOWN_PRODUCT_TYPE);
        EXPECT_EQ(DOSReturnCode, UNKNOWN_PRODUCT_TYPE);
    }
    // The table does hold the name of an undefined type; it is the lookup that refuses it.
    EXPECT_STREQ(ProductTypeDatabase[7].ProductName, "VXN5999");
}

// Types 0, 5 and 31 are defined. The search wraps round at both ends, so 0 and 5 are each other's
// neighbours in both directions. Type 31 is never an answer but may be the starting point, while
// an undefined start such as 3 is an error.
TEST_F(DatabaseLoader, NextAndPreviousValidProductSkipType31)
{
    vxndb::Database db = SmallDatabase();
    db.products[31] = {1, "VXN5999"};
    db.defaults[31] = db.defaults[0];
    ASSERT_EQ(Load(db), 0);
    struct Step {
        int from, next, previous;
    };
    const Step steps[] = {
        {0, 5, 5}, {5, 0, 0}, {31, 0, 5}, {3, RESULT_UNKNOWN_PRODUCT_TYPE, RESULT_UNKNOWN_PRODUCT_TYPE}};
    for (const Step& step : steps) {
        EXPECT_EQ(GetNextValidProduct(step.from), step.next) << step.from;
        EXPECT_EQ(GetPreviousValidProduct(step.from), step.previous) << step.from;
    }
    // With 5 gone the search comes all the way round to its starting point.
    db.products[5] = {};
    ASSERT_EQ(Load(db), 0);
    EXPECT_EQ(GetPreviousValidProduct(0), 0) << "no other product but 31";
}

// SmallDatabase has two items, so the new records land at indexes 2 and 3. Both have number 7 and
// the lookup points to the later one. The earlier record still takes its 32 bytes in the data set,
// although the lookup no longer reaches it.
TEST_F(DatabaseLoader, LaterItemRecordWinsTheLookup)
{
    vxndb::Database db = SmallDatabase();
    vxndb::ItemDefinition first, second;
    first.number = second.number = 7;
    first.type = 6;  // string: 32 bytes whatever its length
    second.type = 5; // pseudo-enumerated: no storage
    second.enums = {{'1', 3}};
    db.items.push_back(first);
    db.items.push_back(second);
    ASSERT_EQ(Load(db), 0);
    EXPECT_EQ(DataItemLookupTable[7], 3);
    EXPECT_EQ(TotalDataSet, 2 + 17 + 32);
    // Enumeration values are stored as character codes, not as the numbers the digits stand for.
    EXPECT_EQ(DataItemDatabase.Items[3].EnumValues[0].Value, static_cast<unsigned>('1'));
    // A number without a record is marked by -1.
    EXPECT_EQ(DataItemLookupTable[8], -1);
}

TEST_F(DatabaseLoader, DigitMaps)
{
    vxndb::Database db = SmallDatabase();
    // Digits and related values are paired by position: 0 goes with 4 and 1 goes with 9. Index 1
    // must therefore hold the digit 1 and the value 9.
    db.svcMaps[0] = {200, "01", {{201, {4, 9}}}};
    ASSERT_EQ(Load(db), 0);
    EXPECT_EQ(SVCMapDatabase[0].AssociatedPseudoEnumItem, 200u);
    EXPECT_EQ(SVCMapDatabase[0].DataItemValues[1].DigitValue, '1');
    EXPECT_EQ(SVCMapDatabase[0].DataItemValues[1].DataItemValue[0], 9u);
    EXPECT_EQ(SVCMapDatabase[1].NoOfDigitValues, 0u);
    // An empty map has no array at all, so its count must be checked before the pointer is used.
    EXPECT_EQ(SVCMapDatabase[1].DataItemValues, nullptr);
}

// These counts can be written to the file but are refused on loading. The result is the same for
// each; the exit code differs between the digit maps and the other sections.
TEST_F(DatabaseLoader, SectionLimitsAreRefused)
{
    struct Case {
        const char* name;
        void (*change)(vxndb::Database&);
        int exitCode;
    };
    const Case cases[] = {
        {"SVC map with 11 related items",
         [](vxndb::Database& db) {
             db.svcMaps[3].related.assign(11, {101, {}});
         },
         RANGE_CHECK_FAILURE},
        {"POC map with 11 related items",
         [](vxndb::Database& db) {
             db.pocMaps[24].related.assign(11, {101, {}});
         },
         RANGE_CHECK_FAILURE},
        {"page with 31 fields", [](vxndb::Database& db) { db.pages[0].fields.resize(31); }, FILE_IO_ERROR},
        {"21 program masks", [](vxndb::Database& db) { db.programMasks.resize(21); }, FILE_IO_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::ResetProgramState();
        vxndb::Database db = SmallDatabase();
        c.change(db);
        EXPECT_EQ(Load(db), RESULT_FILE_IO);
        EXPECT_EQ(DOSReturnCode, c.exitCode);
    }
}

// The counts that one block below 64 KB holds load; one more is refused with
// the failure of its section (in interactive mode its message), exit code 26.
TEST_F(DatabaseLoader, CountsBeyondTheirBlockAreRefused)
{
    // The limit is the largest count that still loads; shown is the text that must be on the
    // screen after a refusal and must be missing after a good load.
    struct Case {
        const char* name;
        size_t limit;
        void (*resize)(vxndb::Database&, size_t);
        int result;
        const char* shown;
    };
    // The limits follow from the size of one entry. A POC mask has 25 characters, so 2621 masks
    // take 65525 bytes, while 2622 would take 65550 and pass 65536.
    const Case cases[] = {
        {"texts", 16383, [](vxndb::Database& db, size_t n) { db.messages.resize(n, "t"); }, RESULT_DATABASE_NOT_READ,
         "Error - Failure in reading database file"},
        {"item records", 1524, [](vxndb::Database& db, size_t n) { db.items.resize(n, db.items[0]); }, RESULT_FILE_IO,
         "text 23"},
        {"screen pages", 154, [](vxndb::Database& db, size_t n) { db.pages.resize(n, db.pages[0]); }, RESULT_FILE_IO,
         "text 26"},
        {"POC masks", 2621, [](vxndb::Database& db, size_t n) { db.pocMasks.assign(n, std::string(25, '-')); },
         RESULT_FILE_IO, "text 29"},
        {"prompt records", 3640, [](vxndb::Database& db, size_t n) { db.prompts.resize(n, vxndb::PromptRecord{}); },
         RESULT_FILE_IO, "text 30"},
    };
    bios::test::UseHeadlessScreen();
    for (const Case& c : cases) {
        for (size_t count : {c.limit, c.limit + 1}) {
            SCOPED_TRACE(testing::Message() << count << " " << c.name);
            // Interactive mode is needed here because the test looks for the message on the
            // screen.
            fixture::ResetProgramState(INTERACTIVE_MODE);
            // Without this, the message of an earlier refusal could be found after a load that
            // succeeds.
            bios::ResetTextScreen();
            vxndb::Database db = SmallDatabase();
            c.resize(db, count);
            const bool refused = count > c.limit;
            EXPECT_EQ(Load(db), refused ? c.result : 0);
            EXPECT_EQ(DOSReturnCode, refused ? FILE_IO_ERROR : 0);
            EXPECT_EQ(bios::test::ScreenShowed(c.shown), refused);
        }
    }
}

// Type 3 has defaults but is marked as undefined, so they must not be kept. Product 5 must still
// get its own defaults and not those of a neighbour.
TEST_F(DatabaseLoader, DefaultsOnlyForDefinedProducts)
{
    vxndb::Database db = SmallDatabase();
    db.products[3] = {0, "VXN5430"};
    db.defaults[3] = {"33333333333333333", "", {3}};
    ASSERT_EQ(Load(db), 0);
    EXPECT_EQ(DefaultValueDatabase.ProductDefaults[3], nullptr);
    EXPECT_STREQ(DefaultValueDatabase.ProductDefaults[5]->SVCDefault, "10000000000000000");
}

TEST_F(DatabaseLoader, ProgramMasksInFileOrder)
{
    vxndb::Database db = SmallDatabase();
    // Both entries are for product 3, so their order can be seen from the other two numbers: the
    // lowest build, then the mask.
    db.programMasks = {{3, 0, 2}, {3, 5, 4}};
    ASSERT_EQ(Load(db), 0);
    ASSERT_EQ(ProgramMasks.NoOfMasks, 2);
    EXPECT_EQ(ProgramMasks.Entries[0].MaskNumber, 2);
    EXPECT_EQ(ProgramMasks.Entries[1].LowestBuildId, 5);
}

// Sections that SmallDatabase may leave empty are filled first, so that cuts fall inside their
// records too. Each shorter length from 0 to one byte less than the whole file must give a
// negative result and a nonzero exit code.
TEST_F(DatabaseLoader, EveryTruncationFailsCleanly)
{
    vxndb::Database db = SmallDatabase();
    db.svcMaps[0] = {200, "01", {{201, {4, 9}}}};
    db.pocMasks = {"-------------------------"};
    db.programMasks = {{3, 0, 2}};
    vxndb::AddPrompt(db, {1, 2, 5, 0}, "AB");
    const std::string bytes = vxndb::BuildDataFile(db);
    for (size_t length = 0; length < bytes.size(); ++length) {
        fixture::ResetProgramState();
        ASSERT_LT(LoadBytes(bytes.substr(0, length)), 0) << length;
        EXPECT_NE(DOSReturnCode, 0) << length;
    }
}

TEST_F(DatabaseLoader, OutOfMemoryEndsTheProgram)
{
    directory.Write(SmallDatabase());
    // Turns the program's exit into a ProgramExited exception, without which the test process
    // itself would end.
    host::test::InterceptExit(true);
    // Text block and pointers are allocated first; the item table is the third.
    dos::test::FailAllocationsAfter(2);
    // Stays -1 if the loader returns normally, so a missing exit fails the comparison below.
    int status = -1;
    try {
        InitialiseDatabase();
    } catch (const host::test::ProgramExited& exited) {
        status = exited.status;
    }
    // Both switches are global and are put back before the checks.
    dos::test::FailAllocationsAfter(-1);
    host::test::InterceptExit(false);
    EXPECT_EQ(status, INTERNAL_FAILURE);
    EXPECT_EQ(DOSReturnCode, INTERNAL_FAILURE);
}

} // namespace
