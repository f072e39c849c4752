/*
 * Checks how activity logs are listed, filtered and searched for damage, and how local dates are
 * converted. Records are packed into bytes, joined into strings and written to files in a
 * temporary directory; ListLogFiles then fills two string streams, whose text is compared with the
 * expected text along with the returned status. The base fixture sets the zone, the directory and
 * the product names, and two derived ones add labelled records and a way to reduce a CSV listing
 * to those labels. The zone tests stand apart and set a zone of their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "files/ActivityLog.h"
#include "tests/support/DatabaseFixture.h"
#include "tools/vxndb/LocalTime.h"
#include "tools/vxndb/LogListing.h"
#include "tools/vxndb/LogOptions.h"

namespace {

class LogListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected listings hold clock times, so the zone is fixed before anything is listed;
        // tzset makes the C library take up the changed TZ.
        setenv("TZ", "UTC", 1);
        tzset();
        dir_ = std::filesystem::temp_directory_path() / ("vxn-log-" + std::to_string(std::random_device()()));
        std::filesystem::create_directory(dir_);
        const vxndb::Database db = fixture::SmallDatabase();
        vxndb::UseProductNames(&db);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string Record(uint8_t productType, uint32_t serial)
    {
        // The struct starts zeroed, so the option code is empty after "13" and the listing fills
        // the rest with dashes. The copies take 17 and 2 characters and leave out the terminator.
        // Time and frequency are the same in each record, so only the product type and serial
        // number tell them apart.
        LogRecord record{};
        record.time = 756820800; // 25 December 1993 12:00 UTC
        record.productType = productType;
        record.serialNumber = serial;
        std::memcpy(record.serviceCode, "10000000000000000", 17);
        std::memcpy(record.optionCode, "13", 2);
        record.frequency = 459125000;
        for (int i = 0; i < 6; ++i)
            record.rics[i] = 8 * (i + 1);
        uint8_t bytes[kLogRecordSize];
        PackLogRecord(record, bytes);
        // The length is given because a packed record can hold zero bytes, at which a plain C
        // string would end.
        return std::string(reinterpret_cast<char*>(bytes), kLogRecordSize);
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        // An existing file of that name is replaced. The stream is a temporary that closes at the
        // end of its statement, so the bytes are written out before a listing opens the path. A
        // directory in the name must exist already.
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    int List(const std::vector<std::string>& paths, bool csv)
    {
        // Both streams are emptied first, so after a call they hold the output of that call alone
        // and a test can list several times.
        out_.str("");
        err_.str("");
        return vxndb::ListLogFiles(paths, csv, out_, err_);
    }

    std::filesystem::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(LogListing, TornTailIsReportedAndTheRecordsBeforeItListed)
{
    // The two whole records take 2 * 73 = 146 bytes, which is the offset reported for the tail.
    // Its 10 bytes are too few for a record, so they are called torn rather than damaged.
    const std::string log = Write("VXN48.LOG", Record(5, 12345678) + Record(0, 42) + std::string(10, '\x01'));
    EXPECT_EQ(List({log}, false), vxndb::kLogDamaged);
    EXPECT_EQ(out_.str(), "25-12-93 12:00  VXN5520  123/4/5678  10:00000:000000:00:00  13---.-----.-----.-----.-----  "
                          "0000008 0000016 0000024 0000032 0000040 0000048\n"
                          "25-12-93 12:00  VXN5470     / /  42  10:00000:000000:00:00  13---.-----.-----.-----.-----  "
                          "0000008 0000016 0000024 0000032 0000040 0000048\n");
    EXPECT_EQ(err_.str(), "vxndb: " + log + ": offset 146: torn record (10 bytes), skipped\n");
}

TEST_F(LogListing, ArchiveAsCsvSkipsADamagedRecord)
{
    // Product type 200 is refused, yet the record after it is still found, 73 bytes on. Two paths
    // are given but only one can be opened: the header then has no file column, and the status for
    // an unreadable file wins over the one for damage.
    const std::string archive = Write("P9312251.ARC", Record(200, 1) + Record(5, 7));
    EXPECT_EQ(List({archive, (dir_ / "missing.ARC").string()}, true), vxndb::kLogUnreadable);
    EXPECT_EQ(out_.str(), "time,product type,product,serial number,service code,option code,frequency,master ric,"
                          "ric 1,ric 2,ric 3,ric 4,upsw/bzid\n"
                          "1993-12-25 12:00:00,5,VXN5520,7,10:00000:000000:00:00,13---.-----.-----.-----.-----,"
                          "459.125000 MHz,8,16,24,32,40,48\n");
    EXPECT_EQ(err_.str(), "vxndb: " + archive + ": offset 0: damaged record (product type 200), 73 bytes skipped\n" +
                              "vxndb: " + (dir_ / "missing.ARC").string() + ": No such file or directory\n");
}

TEST_F(LogListing, ManyFilesOfManyBlocksAreReadWhole)
{
    // More files than stay open at once, each longer than a block of records.
    constexpr int kFiles = 70, kRecords = 150;
    std::string records;
    for (int n = 0; n < kRecords; ++n)
        records += Record(5, static_cast<uint32_t>(n));
    std::vector<std::string> paths;
    // Only the first file gets a tail, after 150 * 73 = 10950 bytes, so a single report is
    // expected from all 70 files.
    for (int f = 0; f < kFiles; ++f)
        paths.push_back(Write("P" + std::to_string(f) + ".ARC", records + (f == 0 ? std::string(5, '\0') : "")));
    EXPECT_EQ(List(paths, false), vxndb::kLogDamaged);
    size_t lines = 0;
    for (char c : out_.str())
        lines += c == '\n' ? 1 : 0;
    // The plain listing has no header line, so the 70 * 150 = 10500 newlines are one for each
    // record.
    EXPECT_EQ(lines, size_t(kFiles * kRecords));
    EXPECT_EQ(err_.str(), "vxndb: " + paths[0] + ": offset 10950: torn record (5 bytes), skipped\n");
}

// Records as a station writes them, each told by its serial number, at
// times in minutes after t0 (25 December 1993 12:00 UTC).
class DamagedLog : public LogListing {
protected:
    static std::string At(uint32_t serial, uint32_t minutes)
    {
        LogRecord record{};
        // The minutes set the place in the listing and the serial number tells which record it is,
        // so a test can write records out of time order and see how they are sorted.
        record.time = 756820800 + 60 * minutes;
        record.productType = 5;
        record.serialNumber = 4000 + serial;
        std::memcpy(record.serviceCode, "20304050607080901", 17);
        std::snprintf(record.optionCode, sizeof record.optionCode, "1301%u", serial);
        record.frequency = 459125000;
        for (int i = 0; i < 6; ++i)
            record.rics[i] = 1000 * serial + uint32_t(i);
        uint8_t bytes[kLogRecordSize];
        PackLogRecord(record, bytes);
        return std::string(reinterpret_cast<char*>(bytes), kLogRecordSize);
    }

    // The serial numbers listed, less 4000, in the order listed.
    std::string Serials() const
    {
        std::istringstream lines(out_.str());
        std::string line, serials;
        std::getline(lines, line); // the header
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream columns(line);
            for (std::string field; std::getline(columns, field, ',');)
                fields.push_back(field);
            // The serial number is counted from the end of the line because a listing of several
            // files puts a file column in front: it is column 3 of 13 or column 4 of 14, and size
            // - 10 fits both. On a line with fewer than 10 fields the subtraction wraps round and
            // at() throws, which fails the test.
            serials += (serials.empty() ? "" : " ") + std::to_string(std::stoul(fields.at(fields.size() - 10)) - 4000);
        }
        return serials;
    }
};

TEST_F(DamagedLog, DamageIsReportedWhereItIsAndCostsNoGoodRecord)
{
    const std::string ff(10, '\xFF');
    const std::string zeros(kLogRecordSize, '\0');
    // The spoiled records carry serial 9, which no case expects, so one that was listed after all
    // would show up as a 9. Byte 4 of a packed record is its product type.
    std::string badType = At(9, 9);
    badType[4] = char(200);
    std::string badCode = At(9, 9);
    badCode[12] = '\x07';
    // The skipped lengths follow from the 73-byte record. Ten stray bytes after two records start
    // at 146, and byte 4 there is FFh, or 255; in the stray text it is '5', code 53. The record
    // cut to 40 bytes runs on into At(3, 3), whose time 756820980 is 256 * 2956331 + 244, so its
    // lowest byte 244 lands in the option code. Adjoining damage is reported once: 10 + 73 = 83
    // bytes. The last two cases are sorted by time, equal times keeping file order.
    const struct {
        const char* name;
        std::vector<std::string> files;
        int status;
        const char* listed;
        std::vector<std::string> reported; // after "vxndb: FILE: "
    } cases[] = {
        {"whole", {At(1, 1) + At(2, 2) + At(3, 3)}, vxndb::kListed, "1 2 3", {}},
        {"ten stray bytes between records",
         {At(1, 1) + At(2, 2) + ff + At(3, 3) + At(4, 4)},
         vxndb::kLogDamaged,
         "1 2 3 4",
         {"offset 146: damaged record (product type 255), 10 bytes skipped"}},
        {"stray text before the first record",
         {"1234567" + At(1, 1) + At(2, 2)},
         vxndb::kLogDamaged,
         "1 2",
         {"offset 0: damaged record (product type 53), 7 bytes skipped"}},
        {"an all-zero record",
         {At(1, 1) + zeros + At(2, 2)},
         vxndb::kLogDamaged,
         "1 2",
         {"offset 73: damaged record (time before 1980), 73 bytes skipped"}},
        {"a bad product type",
         {At(1, 1) + badType + At(2, 2)},
         vxndb::kLogDamaged,
         "1 2",
         {"offset 73: damaged record (product type 200), 73 bytes skipped"}},
        {"a control character in a code",
         {At(1, 1) + badCode + At(2, 2)},
         vxndb::kLogDamaged,
         "1 2",
         {"offset 73: damaged record (service code byte 7), 73 bytes skipped"}},
        {"a record cut short by a later one",
         {At(1, 1) + At(2, 2).substr(0, 40) + At(3, 3) + At(4, 4)},
         vxndb::kLogDamaged,
         "1 3 4",
         {"offset 73: damaged record (option code byte 244 after its end), 40 bytes skipped"}},
        {"stray bytes before the last record",
         {At(1, 1) + ff + At(2, 2)},
         vxndb::kLogDamaged,
         "1 2",
         {"offset 73: damaged record (product type 255), 10 bytes skipped"}},
        {"a torn tail",
         {At(1, 1) + At(2, 2).substr(0, 20)},
         vxndb::kLogDamaged,
         "1",
         {"offset 73: torn record (20 bytes), skipped"}},
        {"only damage",
         {ff + zeros},
         vxndb::kLogDamaged,
         "",
         {"offset 0: damaged record (product type 255), 83 bytes skipped"}},
        {"a clock stepped back",
         {At(1, 10) + At(2, 20) + At(3, 5) + At(4, 30) + At(5, 1)},
         vxndb::kListed,
         "5 3 1 2 4",
         {}},
        {"two files, equal times in file order",
         {At(1, 20) + At(2, 10) + At(3, 10), At(4, 10) + At(5, 5) + At(6, 20)},
         vxndb::kListed,
         "5 2 3 4 1 6",
         {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        // The names F0.LOG and F1.LOG are used again by each case. Writing replaces the old
        // contents, and a file left from an earlier case does no harm because only the paths
        // collected here are listed.
        for (size_t f = 0; f < c.files.size(); ++f)
            paths.push_back(Write("F" + std::to_string(f) + ".LOG", c.files[f]));
        EXPECT_EQ(List(paths, true), c.status) << c.name;
        EXPECT_EQ(Serials(), c.listed) << c.name;
        std::string reported;
        // Reports are expected for the first file alone, so a case with damage must put it there.
        for (const std::string& line : c.reported)
            reported += "vxndb: " + paths[0] + ": " + line + "\n";
        EXPECT_EQ(err_.str(), reported) << c.name;
    }
}

// Two stations' logs: station A's VXN48.LOG, station B's archive and log.
// Each record is labelled by its frequency field; t0 is 25 December 1993
// 12:00 UTC.
class LogQuery : public LogListing {
protected:
    struct Entry {
        const char* label;
        int file; // into files_
        uint32_t time;
        uint8_t productType;
        uint32_t serial;
        uint32_t ric1, upsw; // the master RIC is the serial number plus 100
    };
    static constexpr uint32_t t0 = 756820800;
    static constexpr uint32_t kDay = 86400;
    // The position in this table is what SetUp stores as the frequency and Query reads back, so
    // entries may be added anywhere. Within one file they must stand in the order in which they
    // are to be written.
    static constexpr Entry kEntries[] = {
        {"A1", 0, t0, 5, 1001, 0, 0},
        {"A2", 0, t0 + 3600, 0, 1002, 555, 0},
        {"A3", 0, t0 + 2 * kDay, 5, 1001, 0, 0},
        {"B1", 1, t0 + 60, 0, 2001, 0, 555},
        {"B3", 2, t0 + 3600, 0, 2002, 0, 0}, // the same second as A2
        {"B2", 2, t0 + kDay, 5, 1001, 0, 0},
    };

    void SetUp() override
    {
        LogListing::SetUp();
        // Both stations have a log called VXN48.LOG, so each needs a directory of its own, and
        // Write does not create one.
        std::filesystem::create_directories(dir_ / "a");
        std::filesystem::create_directories(dir_ / "b");
        files_ = {"a/VXN48.LOG", "b/P9312251.ARC", "b/VXN48.LOG"};
        std::vector<std::string> contents(files_.size());
        for (size_t n = 0; n < std::size(kEntries); ++n) {
            const Entry& entry = kEntries[n];
            LogRecord record{};
            record.time = entry.time;
            record.productType = entry.productType;
            record.serialNumber = entry.serial;
            // The index serves as a frequency in Hz, a field that no filter here looks at. The
            // service and option codes stay zero and are listed as dashes.
            record.frequency = static_cast<uint32_t>(n);
            record.rics[0] = entry.serial + 100;
            record.rics[1] = entry.ric1;
            record.rics[5] = entry.upsw;
            uint8_t bytes[kLogRecordSize];
            PackLogRecord(record, bytes);
            contents[entry.file].append(reinterpret_cast<char*>(bytes), kLogRecordSize);
        }
        for (size_t f = 0; f < files_.size(); ++f)
            paths_.push_back(Write(files_[f], contents[f]));
    }

    // The labels of the records listed with these options, in the order
    // listed; each line's file column must be the file of its record.
    std::string Query(const std::vector<std::string>& options)
    {
        vxndb::LogOptions parsed;
        std::string error;
        EXPECT_TRUE(vxndb::ParseLogOptions(options, &parsed, &error)) << error;
        // Parsing leaves products as the text given, so they are turned into type numbers here
        // before the filter is used. This needs the product names set by the base SetUp.
        for (const std::string& product : parsed.products)
            for (int type : vxndb::ProductTypesNamed(product))
                parsed.filter.productTypes.push_back(type);
        EXPECT_EQ(List(paths_, true, parsed.filter), 0);
        EXPECT_EQ(err_.str(), "");
        std::istringstream lines(out_.str());
        std::string line, labels;
        std::getline(lines, line);
        EXPECT_EQ(line.rfind("file,time,", 0), 0u) << line;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream columns(line);
            for (std::string field; std::getline(columns, field, ',');)
                fields.push_back(field);
            // The frequency in MHz with six decimals: its label in units of 1 Hz.
            const std::string frequency = fields.at(7);
            // Entry 3 is listed as 0.000003 MHz; the digits after the point, 000003, are read as
            // decimal and stop at the space, which gives index 3.
            const Entry& entry = kEntries[std::stoul(frequency.substr(frequency.find('.') + 1))];
            EXPECT_EQ(fields[0], paths_[entry.file]) << entry.label;
            labels += (labels.empty() ? "" : " ") + std::string(entry.label);
        }
        return labels;
    }

    int List(const std::vector<std::string>& paths, bool csv, const vxndb::LogFilter& filter)
    {
        // Declaring this overload hides the two-argument List of the base class, so the tests of
        // this fixture always pass a filter, if only an empty one.
        out_.str("");
        err_.str("");
        return vxndb::ListLogFiles(paths, csv, out_, err_, filter);
    }

    std::vector<std::string> files_, paths_;
};

TEST_F(LogQuery, FiltersOverTwoStationsMergedInTimeOrder)
{
    // Options of one kind widen the choice and different kinds narrow it. --until takes in all of
    // the day or minute it names: 1993-12-25 lists A2 and B3 at 13:00, and 12:00 lists A1 but not
    // B1 a minute later. --since includes its own start, so 12:01 keeps B1, while 13:00:01 misses
    // A2 and B3 by one second. --ric looks beyond the master RIC: 555 is ric1 of A2 and upsw of
    // B1. A filter that matches nothing still counts as success.
    const struct {
        std::vector<std::string> options;
        const char* listed;
    } cases[] = {
        {{}, "A1 B1 A2 B3 B2 A3"},
        {{"--serial", "1001"}, "A1 B2 A3"},
        {{"--serial", "1001", "--serial", "2001"}, "A1 B1 B2 A3"},
        {{"--serial", "999"}, ""},
        {{"--ric", "1101"}, "A1 B2 A3"},
        {{"--ric", "555"}, "B1 A2"},
        {{"--product", "VXN5520"}, "A1 B2 A3"},
        {{"--product", "vxn5470"}, "B1 A2 B3"},
        {{"--product", "5"}, "A1 B2 A3"},
        {{"--since", "1993-12-26"}, "B2 A3"},
        {{"--until", "1993-12-25"}, "A1 B1 A2 B3"},
        {{"--since", "1993-12-25 12:01", "--until", "1993-12-26"}, "B1 A2 B3 B2"},
        {{"--since", "1993-12-25 13:00:01"}, "B2 A3"},
        {{"--until", "1993-12-25T12:00"}, "A1"},
        {{"--serial", "1001", "--since", "1993-12-26"}, "B2 A3"},
        {{"--product", "VXN5520", "--ric", "1101", "--until", "1993-12-26"}, "A1 B2"},
    };
    for (const auto& c : cases) {
        std::string named;
        for (const std::string& option : c.options)
            named += option + " ";
        EXPECT_EQ(Query(c.options), c.listed) << named;
    }
}

TEST_F(LogQuery, EachLineNamesItsFileWhenSeveralAreListed)
{
    vxndb::LogFilter filter;
    filter.serialNumbers = {2001};
    ASSERT_EQ(List(paths_, false, filter), 0);
    // The file name is there because three files were listed, although just one of them holds a
    // match. The master RIC 0002101 is the serial number 2001 plus 100.
    EXPECT_EQ(out_.str(), paths_[1] +
                              ": 25-12-93 12:01  VXN5470     / /2001  --:-----:------:--:--  "
                              "-----.-----.-----.-----.-----  0002101 0000000 0000000 0000000 0000000 0000555\n");
    // With a single file the same line starts directly with its date; rfind from position 0 tests
    // for that prefix.
    ASSERT_EQ(List({paths_[1]}, false, filter), 0);
    EXPECT_EQ(out_.str().rfind("25-12-93 12:01  VXN5470", 0), 0u) << out_.str();
}

TEST_F(LogQuery, OptionsThatDoNotFitAreRefused)
{
    // The numbers lie one past their limits: 4294967296 is 2^32, too large for a 32-bit serial
    // number, and 16777216 is 2^24. An option without its value and one with an empty value get
    // different messages.
    const struct {
        std::vector<std::string> options;
        const char* error;
    } cases[] = {
        {{"--serial", "12x"}, "--serial 12x: not a serial number"},
        {{"--serial", "4294967296"}, "--serial 4294967296: not a serial number"},
        {{"--ric", "16777216"}, "--ric 16777216: not a RIC of 0 to 16777215"},
        {{"--since", "1993-02-30"}, "--since 1993-02-30: not a date of a form below"},
        {{"--until", "25.12.1993"}, "--until 25.12.1993: not a date of a form below"},
        {{"--since", "1993-12-25 24:00"}, "--since 1993-12-25 24:00: not a date of a form below"},
        {{"--until"}, "--until takes DATE"},
        {{"--serials", "1"}, "--serials: not an option of vxndb log"},
        {{"-s", "1"}, "-s: not an option of vxndb log (its options are long ones, such as --serial)"},
        {{"--product", ""}, "--product takes NAME, not an empty value"},
        {{"--database", ""}, "--database takes DATA.DB, not an empty value"},
    };
    for (const auto& c : cases) {
        vxndb::LogOptions options;
        std::string error;
        EXPECT_FALSE(vxndb::ParseLogOptions(c.options, &options, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(LogQuery, HelpAndTheEndOfOptions)
{
    vxndb::LogOptions options;
    std::string error;
    // After "--" everything is a file name, even "-s" and "--csv", so csv stays off. Before it, -h
    // is accepted although other short options are refused.
    ASSERT_TRUE(vxndb::ParseLogOptions({"-h", "LOG", "--", "-s", "--csv"}, &options, &error)) << error;
    EXPECT_TRUE(options.help);
    EXPECT_FALSE(options.csv);
    EXPECT_EQ(options.files, (std::vector<std::string>{"LOG", "-s", "--csv"}));
}

TEST_F(LogQuery, ProductNamesWithAndWithoutADatabase)
{
    EXPECT_EQ(vxndb::ProductTypesNamed("VXN5520"), std::vector<int>{5});
    EXPECT_TRUE(vxndb::ProductTypesNamed("VXN9999").empty());
    // Without a database a name such as VXN5520 no longer resolves, but a plain number and "type
    // 5" still do, and so does "5710qzt". The next test of this fixture gets its names back from
    // SetUp.
    vxndb::UseProductNames(nullptr);
    EXPECT_TRUE(vxndb::ProductTypesNamed("VXN5520").empty());
    EXPECT_EQ(vxndb::ProductTypesNamed("5"), std::vector<int>{5});
    EXPECT_EQ(vxndb::ProductTypesNamed("type 5"), std::vector<int>{5});
    EXPECT_EQ(vxndb::ProductTypesNamed("5710qzt"), std::vector<int>{18});
}

// A zone with summer time, given as a rule so that no zone file is needed:
// Central European Time, summer time from the last Sunday of March 02:00 to
// the last Sunday of October 03:00.
class LocalTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In a POSIX zone rule the sign counts westwards, so CET-1 is one hour ahead of UTC.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override
    {
        // TZ belongs to the whole process, so a zone left set here would shift the times of tests
        // that run later.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    static std::string Shown(const std::tm& tm)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d wday %d yday %d", tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday, tm.tm_yday);
        return text;
    }
};

TEST_F(LocalTime, AgreesWithTheZoneAcrossItsChangesOfOffset)
{
    // Around the changes of 31 March and 27 October 2024, every 7 minutes
    // in time order and then back again, and across a year boundary.
    std::vector<int64_t> times;
    // The starts are local midnight on the two days of change and noon on 31 December 2024. Each
    // is covered from one day before to two days after, which is 618 times at steps of 420
    // seconds.
    for (int64_t start : {1711839600LL, 1729980000LL, 1735686000LL - 43200})
        for (int64_t t = start - 86400; t < start + 2 * 86400; t += 420)
            times.push_back(t);
    // The reversed copy is made first because a vector must not be given its own elements as the
    // range to insert.
    std::vector<int64_t> backwards(times.rbegin(), times.rend());
    times.insert(times.end(), backwards.begin(), backwards.end());
    // One converter handles all the times, so anything it keeps between calls must also hold
    // across the jumps between the three ranges and while time runs backwards.
    vxndb::LocalTimeConverter converter;
    for (int64_t t : times) {
        const std::time_t time = static_cast<std::time_t>(t);
        EXPECT_EQ(Shown(converter.ToLocal(t)), Shown(*std::localtime(&time))) << t;
    }
}

TEST_F(LocalTime, DatesNameTheirDayMinuteOrSecond)
{
    // Each text stands for the span from first up to, but not including, after. 31 March lasts
    // 82800 seconds, or 23 hours, and 27 October 90000, or 25 hours. On 31 March 10:15 comes only
    // 33300 seconds, 9 hours and 15 minutes, after midnight, because the hour from 02:00 is left
    // out. A text with minutes spans 60 seconds and one with seconds spans 1.
    const struct {
        const char* text;
        int64_t first, after;
    } cases[] = {
        {"2024-03-30", 1711753200, 1711839600}, // 24 hours
        {"2024-03-31", 1711839600, 1711922400}, // 23 hours: summer time begins
        {"2024-10-27", 1729980000, 1730070000}, // 25 hours
        {"2024-03-31 10:15", 1711872900, 1711872960}, {"2024-03-31T10:15:30", 1711872930, 1711872931},
    };
    for (const auto& c : cases) {
        int64_t first = 0, after = 0;
        ASSERT_TRUE(vxndb::ParseLocalDate(c.text, &first, &after)) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(after, c.after) << c.text;
    }
}

} // namespace
