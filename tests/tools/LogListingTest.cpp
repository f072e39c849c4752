#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "files/ActivityLog.h"
#include "tests/support/DatabaseFixture.h"
#include "tools/vxndb/LogListing.h"

namespace {

class LogListing : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        return std::string(reinterpret_cast<char*>(bytes), kLogRecordSize);
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    int List(const std::vector<std::string>& paths, bool csv)
    {
        out_.str("");
        err_.str("");
        return vxndb::ListLogFiles(paths, csv, out_, err_);
    }

    std::filesystem::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(LogListing, TornTailIsReportedAndTheRecordsBeforeItListed)
{
    const std::string log = Write("VXN48.LOG", Record(5, 12345678) + Record(0, 42) + std::string(10, '\x01'));
    EXPECT_EQ(List({log}, false), 0);
    EXPECT_EQ(out_.str(), "25-12-93 12:00  VXN5520  123/4/5678  10:00000:000000:00:00  13---.-----.-----.-----.-----  "
                          "0000008 0000016 0000024 0000032 0000040 0000048\n"
                          "25-12-93 12:00  VXN5470     / /  42  10:00000:000000:00:00  13---.-----.-----.-----.-----  "
                          "0000008 0000016 0000024 0000032 0000040 0000048\n");
    EXPECT_EQ(err_.str(), log + ": 10 bytes after record 2 (a torn record), skipped\n");
}

TEST_F(LogListing, ArchiveAsCsvSkipsADamagedRecord)
{
    const std::string archive = Write("P9312251.ARC", Record(200, 1) + Record(5, 7));
    EXPECT_EQ(List({archive, (dir_ / "missing.ARC").string()}, true), 1);
    EXPECT_EQ(out_.str(), "time,product type,product,serial number,service code,option code,frequency,master ric,"
                          "ric 1,ric 2,ric 3,ric 4,upsw/bzid\n"
                          "1993-12-25 12:00:00,5,VXN5520,7,10000000000000000,13,459125000,8,16,24,32,40,48\n");
    EXPECT_NE(err_.str().find(archive + ": record 1: damaged (product type 200), skipped\n"), std::string::npos);
    EXPECT_NE(err_.str().find("missing.ARC: cannot be read"), std::string::npos);
}

} // namespace
