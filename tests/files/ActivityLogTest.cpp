#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/Configuration.h"
#include "core/FileAccess.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/MessageTexts.h"
#include "core/ResultCodes.h"
#include "files/ActivityLog.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/CriticalError.h"
#include "platform/dos/DosDate.h"
#include "platform/host/Settings.h"
#include "tests/support/DataFileFixture.h"
#include "tests/support/InterfaceFixture.h"
#include "ui/Interface.h"

namespace {

constexpr long kChristmas1993Noon = 756820800; // 25 December 1993 12:00 UTC: that day in every time zone
constexpr int kEscape = 0x001B;
constexpr int kPageUp = 0x4900;
constexpr int kPageDown = 0x5100;

class ActivityLogTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        LoggingEnabled = 1;
        dos::test::SetCalendarTime(kChristmas1993Noon);
        // The key legend the log window changes.
        OperatingMode = INTERACTIVE_MODE;
        ASSERT_EQ(InitialisePrompts(), 0);
        OperatingMode = COMMAND_MODE;
    }
    void TearDown() override
    {
        ResetInterfaceGlobals();
        DataFileTest::TearDown();
    }

    // A log of records whose serial numbers are 10000001, 10000002, ...
    static std::vector<uint8_t> Records(int count)
    {
        std::vector<uint8_t> bytes;
        for (int n = 1; n <= count; ++n) {
            LogRecord record{};
            record.time = static_cast<uint32_t>(kChristmas1993Noon);
            record.productType = 3;
            record.serialNumber = 10000000u + static_cast<uint32_t>(n);
            uint8_t packed[kLogRecordSize];
            PackLogRecord(record, packed);
            bytes.insert(bytes.end(), packed, packed + kLogRecordSize);
        }
        return bytes;
    }

    void WriteLog(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        WriteHostFile(name, bytes);
        if (name == "VXN48.LOG")
            LogCount = static_cast<int>(bytes.size() / kLogRecordSize);
    }

    size_t HostSize(const std::string& name) const { return std::filesystem::file_size(HostPath(name)); }

    // The record numbers on the log lines of the screen, top line first.
    static std::vector<int> ShownRecords()
    {
        std::vector<int> shown;
        static const std::regex serial("100/0/0(\\d\\d\\d)");
        for (int row = 0; row < bios::kScreenRows; ++row) {
            std::cmatch match;
            if (std::regex_search(bios::test::ScreenRowAtLastKey(row), match, serial))
                shown.push_back(std::stoi(match[1]));
        }
        return shown;
    }

    static std::vector<int> Range(int newest, int oldest)
    {
        std::vector<int> numbers;
        for (int n = newest; n >= oldest; --n)
            numbers.push_back(n);
        return numbers;
    }

    static bool ScreenShows(const std::string& text) { return bios::test::ScreenShowed(text.c_str()); }
};

TEST_F(ActivityLogTest, AppendsOneRecordOfTheReadWriteSet)
{
    CurrentProductType = 3;
    SetWord(102, 0x04030201);
    SetText(108, "ABCDEFGHIJKLMNOPQ");
    SetText(109, "1234500000000000000000000");
    SetWord(113, 153212500);
    SetWord(114, 0x11223344);
    SetWord(119, 0x00ABCDEF);
    WriteLog("VXN48.LOG", Records(2));
    ASSERT_EQ(LogData(), 0);
    EXPECT_EQ(LogCount, 3);

    auto bytes = ReadHostFile("VXN48.LOG");
    ASSERT_EQ(bytes.size(), 3u * kLogRecordSize);
    std::vector<uint8_t> record(bytes.begin() + 2 * kLogRecordSize, bytes.end());
    std::vector<uint8_t> expected = {0x40, 0x2B, 0x1C, 0x2D, 3, 0x01, 0x02, 0x03, 0x04};
    expected.insert(expected.end(),
                    {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q'});
    expected.insert(expected.end(), {'1', '2', '3', '4', '5'});
    expected.insert(expected.end(), 20, '0');
    expected.insert(expected.end(), {0x54, 0xD6, 0x21, 0x09, 0x44, 0x33, 0x22});
    expected.insert(expected.end(), 12, 0);
    expected.insert(expected.end(), {0xEF, 0xCD, 0xAB});
    EXPECT_EQ(record, expected);
}

// A log on a write-protected disk asks its question once, whether the log is
// there or has to be started, and is not written.
TEST_F(ActivityLogTest, AWriteProtectedLogAsksOnce)
{
    static std::vector<std::string> asked;
    const auto savedWarning = Hooks.DisplayWarning;
    Hooks.DisplayWarning = [](const char* text, int) {
        asked.emplace_back(text);
        return 0; // Esc
    };
    dos::_harderr(CriticalErrorHandler);
    OperatingMode = INTERACTIVE_MODE;
    for (bool logThere : {true, false}) {
        SCOPED_TRACE(logThere ? "log there" : "no log yet");
        if (logThere)
            WriteLog("VXN48.LOG", Records(2));
        else
            std::filesystem::remove(HostPath("VXN48.LOG"));
        asked.clear();
        dos::test::SetDriveFault('C', dos::kWriteProtected);
        EXPECT_EQ(LogData(), RESULT_FILE_IO);
        dos::test::ClearDriveFaults();
        const char* question;
        ASSERT_EQ(GetTextString(MSG_DISK_WRITE_PROTECTED, &question), 0);
        EXPECT_EQ(asked, std::vector<std::string>{question});
        EXPECT_EQ(std::filesystem::exists(HostPath("VXN48.LOG")) ? HostSize("VXN48.LOG") : 0u,
                  logThere ? 2u * kLogRecordSize : 0u);
    }
    OperatingMode = COMMAND_MODE;
    dos::_harderr(nullptr);
    Hooks.DisplayWarning = savedWarning;
}

TEST_F(ActivityLogTest, LoggingOffWritesNothingAndRefusesTheDisplays)
{
    LoggingEnabled = 0;
    EXPECT_EQ(LogData(), 0);
    EXPECT_FALSE(std::filesystem::exists(HostPath("VXN48.LOG")));

    OperatingMode = INTERACTIVE_MODE;
    DOSReturnCode = SUCCESSFUL_BUT_WARNINGS_ISSUED;
    for (auto display : {LogFileDisplay, ArchiveFileDisplay}) {
        bios::test::PushKey(kEscape);
        EXPECT_EQ(display(), -1);
        EXPECT_TRUE(ScreenShows("Logging is off"));
        bios::clrscr();
    }
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
}

TEST_F(ActivityLogTest, The999thRecordArchivesTheLogUnderTodaysName)
{
    WriteLog("VXN48.LOG", Records(998));
    ASSERT_EQ(LogData(), 0);
    EXPECT_EQ(HostSize("P9312251.ARC"), 999u * kLogRecordSize);
    EXPECT_EQ(HostSize("VXN48.LOG"), 0u);
    EXPECT_EQ(LogCount, 0);

    ASSERT_EQ(LogData(), 0);
    EXPECT_EQ(HostSize("VXN48.LOG"), 1u * kLogRecordSize);
    EXPECT_EQ(LogCount, 1);

    WriteLog("VXN48.LOG", Records(998));
    ASSERT_EQ(LogData(), 0);
    EXPECT_EQ(HostSize("P9312252.ARC"), 999u * kLogRecordSize);
    EXPECT_EQ(HostSize("P9312251.ARC"), 999u * kLogRecordSize);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_COMPLETION);
}

TEST_F(ActivityLogTest, WithoutAFreeArchiveNameTheLogKeepsGrowing)
{
    for (char sequence = '1'; sequence <= '9'; ++sequence)
        WriteHostFile(std::string("P931225") + sequence + ".ARC", "taken");
    WriteLog("VXN48.LOG", Records(998));
    EXPECT_EQ(LogData(), -1);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
    EXPECT_EQ(HostSize("VXN48.LOG"), 999u * kLogRecordSize);
    EXPECT_EQ(LogData(), -1);
    EXPECT_EQ(HostSize("VXN48.LOG"), 1000u * kLogRecordSize);
    EXPECT_EQ(HostSize("P9312259.ARC"), 5u);
}

TEST_F(ActivityLogTest, ATornRecordIsReplacedAndNeverShown)
{
    auto torn = Records(3);
    torn.resize(2 * kLogRecordSize + 30);
    WriteLog("VXN48.LOG", torn);
    SetWord(102, 10000099);
    ASSERT_EQ(LogData(), 0);
    auto bytes = ReadHostFile("VXN48.LOG");
    ASSERT_EQ(bytes.size(), 3u * kLogRecordSize);
    uint8_t last[kLogRecordSize];
    std::memcpy(last, bytes.data() + 2 * kLogRecordSize, kLogRecordSize);
    EXPECT_EQ(UnpackLogRecord(last).serialNumber, 10000099u);
    EXPECT_EQ(LogCount, 3);

    OperatingMode = INTERACTIVE_MODE;
    WriteLog("VXN48.LOG", torn);
    bios::test::PushKey(kEscape);
    ASSERT_EQ(LogFileDisplay(), 0);
    EXPECT_EQ(ShownRecords(), Range(2, 1));
}

// A write that fails part way (here a file size limit ending it 1, 8 or 72
// bytes into the record, as a full disk would) is cut back: the log keeps
// its whole records only, and the failure is told (26).
TEST_F(ActivityLogTest, AFailedAppendLeavesTheLogAsItWas)
{
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto before = Records(3);
    for (rlim_t into : {1, 8, 72}) {
        SCOPED_TRACE(into);
        WriteLog("VXN48.LOG", before);
        DOSReturnCode = SUCCESSFUL_COMPLETION;
        rlimit limited = saved;
        limited.rlim_cur = before.size() + into;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const int result = LogData();
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_EQ(result, RESULT_FILE_IO);
        EXPECT_EQ(DOSReturnCode, FILE_IO_ERROR);
        EXPECT_EQ(ReadHostFile("VXN48.LOG"), before);
        EXPECT_EQ(LogCount, 3);
    }
    std::signal(SIGXFSZ, oldHandler);
}

// A log that a hard link also reaches (a file outside the drive) gets no
// record through it, unless the host setting allows it.
TEST_F(ActivityLogTest, AHardLinkedLogIsWrittenOnlyWhenAllowed)
{
    WriteLog("VXN48.LOG", Records(1));
    const auto outside = HostPath("VXN48.LOG").parent_path().parent_path() / "OUTSIDE.BIN";
    std::filesystem::remove(outside);
    std::filesystem::create_hard_link(HostPath("VXN48.LOG"), outside);
    EXPECT_EQ(LogData(), RESULT_FILE_IO);
    EXPECT_EQ(DOSReturnCode, FILE_IO_ERROR);
    EXPECT_EQ(std::filesystem::file_size(outside), 1u * kLogRecordSize);

    host::test::SetSetting(kLogHardLinksSetting, "1");
    EXPECT_EQ(LogData(), 0);
    host::test::SetSetting(kLogHardLinksSetting, "");
    EXPECT_EQ(std::filesystem::file_size(outside), 2u * kLogRecordSize);
    std::filesystem::remove(outside);
}

TEST_F(ActivityLogTest, PagesFromTheNewestRecord)
{
    struct Case {
        int records;
        std::vector<int> keys;
        int newest; // shown on the top line after the keys
        int oldest;
    };
    const Case cases[] = {
        {5, {}, 5, 1},
        {5, {kPageUp}, 5, 1},
        {5, {kPageDown}, 5, 1},
        {40, {}, 40, 24},
        {40, {kPageDown}, 23, 7},
        {40, {kPageDown, kPageDown}, 17, 1},
        {40, {kPageDown, kPageDown, kPageDown}, 17, 1},
        {40, {kPageDown, kPageDown, kPageUp}, 34, 18},
        {40, {kPageDown, kPageDown, kPageUp, kPageUp}, 40, 24},
        {40, {kPageUp}, 40, 24},
        {17, {kPageDown}, 17, 1},
        {18, {kPageDown}, 17, 1},
    };
    OperatingMode = INTERACTIVE_MODE;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records, " << c.keys.size() << " keys");
        WriteLog("VXN48.LOG", Records(c.records));
        for (int key : c.keys)
            bios::test::PushKey(key);
        bios::test::PushKey(kEscape);
        ASSERT_EQ(LogFileDisplay(), 0);
        EXPECT_EQ(ShownRecords(), Range(c.newest, c.oldest));
    }
}

TEST_F(ActivityLogTest, AnEmptyLogShowsItsMessageUntilEscape)
{
    OperatingMode = INTERACTIVE_MODE;
    CopyText(LogFileDirectory, "c:\\");
    WriteLog("VXN48.LOG", {});
    bios::test::PushKey(kPageDown);
    bios::test::PushKey(kEscape);
    EXPECT_EQ(LogFileDisplay(), -1);
    EXPECT_TRUE(ScreenShows("No records in C:\\VXN48.LOG"));
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
}

TEST_F(ActivityLogTest, DisplayedLineOfARecord)
{
    LogRecord record{};
    record.time = static_cast<uint32_t>(kChristmas1993Noon);
    record.productType = 3;
    record.serialNumber = 12345678;
    std::memcpy(record.serviceCode, "AB12345CDEFGH6789", 17);
    std::memcpy(record.optionCode, "1234567890123456789012345", 25);
    const uint32_t rics[6] = {1234567, 42, 0, 9999999, 16777, 2007664};
    std::memcpy(record.rics, rics, sizeof rics);
    char line[kLogLineSize];
    FormatLogLine(record, line);
    EXPECT_TRUE(std::regex_match(std::string(line, 14), std::regex(R"(\d\d-12-93 \d\d:\d\d)"))) << line;
    EXPECT_STREQ(line + 14, "  VXN5681  123/4/5678  AB:12345:CDEFGH:67:89  12345.67890.12345.67890.12345  "
                            "1234567 0000042 0000000 9999999 0016777 2007664");
    EXPECT_EQ(std::strlen(line), 138u);

    record.productType = 5;
    record.serialNumber = 42;
    std::memset(record.serviceCode, 0, 17);
    FormatLogLine(record, line);
    EXPECT_EQ(std::string(line + 14, 46), "  ???????     / /  42  --:-----:------:--:--  ");
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_COMPLETION);
}

} // namespace
