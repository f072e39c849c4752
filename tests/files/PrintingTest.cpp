// Printing a data set and the screen on a file printer: what reaches the
// printer, the printer problems at the start, Esc and a missing port.
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "comms/Hardware.h"
#include "core/Hooks.h"
#include "core/Station.h"
#include "database/Database.h"
#include "files/DataFiles.h"
#include "files/Printing.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "platform/bios/Printer.h"
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "tests/support/CommandSignal.h"
#include "tests/support/InterfaceFixture.h"

namespace {

constexpr int kEnter = 0x000D, kEscape = 0x001B;

// The operator, who answers each warning as it appears with the next key.
std::vector<int> answers;
std::vector<std::string> warnings; // the texts shown
int (*shownWarning)(const char*, int) = nullptr;
int AnswerWarning(const char* text, int confirm)
{
    warnings.emplace_back(text);
    if (!answers.empty()) {
        bios::test::PushKey(answers.front());
        answers.erase(answers.begin());
    }
    return shownWarning(text, confirm);
}

class PrintingTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ParallelPortFitted = 1;
        host::test::SetSetting("VXN_LPT1", (root_ / "printer.prn").string());
        host::test::SetSetting("VXN_LPT1_RAW", "1"); // the bytes as sent, as a printer device gets them
    }
    void TearDown() override
    {
        if (shownWarning)
            Hooks.DisplayWarning = shownWarning;
        shownWarning = nullptr;
        bios::test::ClearPrinterStatus();
        ParallelPortFitted = 0;
        InterfaceTest::TearDown();
    }
    std::string Printed() const
    {
        if (!std::filesystem::exists(root_ / "printer.prn"))
            return {};
        auto bytes = ReadHostFile("printer.prn");
        return std::string(bytes.begin(), bytes.end());
    }
    // Each warning shown is recorded and answered with the next of keys.
    static void AnswerWarnings(std::vector<int> keys)
    {
        shownWarning = Hooks.DisplayWarning;
        Hooks.DisplayWarning = AnswerWarning;
        answers = std::move(keys);
        warnings.clear();
    }
    static std::string Text(int message)
    {
        const char* text;
        GetTextString(message, &text);
        return text;
    }
};

TEST_F(PrintingTest, DataSetIsPrintedAsTheWholeBuffer)
{
    // The bytes after the text are sent as they stand in the buffer.
    char expected[kASCIIDataBufferSize];
    std::memset(expected, '#', sizeof expected);
    // Both buffers get the same filling before they are formatted; otherwise the bytes behind the
    // text would differ and the comparison would fail.
    std::memset(ASCIIDataBuffer, '#', sizeof ASCIIDataBuffer);
    ASSERT_GE(FormatOutput(READ_WRITE_DATA_SET, expected), 0);
    EXPECT_EQ(DataOutputPrinter(READ_WRITE_DATA_SET), 0);
    EXPECT_EQ(Printed(), std::string(expected, sizeof expected));
    // 1533 is 21 times 73, and 73 bytes is also the piece after which Esc takes effect.
    EXPECT_EQ(Printed().size(), 1533u);
}

TEST_F(PrintingTest, ScreenRowsAre82BytesWithNulAsBlank)
{
    bios::gotoxy(1, 4);
    bios::cputs("ROW FOUR");
    // gotoxy counts from 1 and SetScreenCell from 0, so row 3, column 4 is the F of "ROW FOUR".
    // The zero byte put there must be printed as a blank, giving "ROW  OUR".
    bios::SetScreenCell(3, 4, bios::Cell{0, 0x70});
    std::string row = std::string(bios::test::ScreenRowText(3), 80);
    row[4] = ' ';
    EXPECT_EQ(PrintScreen(), 0);
    const std::string printed = Printed();
    // Each of the 25 rows is 80 characters and CR LF, the last row included.
    ASSERT_EQ(printed.size(), 25u * 82u);
    EXPECT_EQ(printed.substr(3 * 82, 82), row + "\r\n");
    EXPECT_EQ(printed.substr(3 * 82, 8), "ROW  OUR");
    EXPECT_NE(printed.substr(1 * 82, 80).find(Text(130)), std::string::npos) << "the status line while printing";
    EXPECT_EQ(printed.substr(24 * 82 + 80, 2), "\r\n");
}

TEST_F(PrintingTest, OutOfPaperAtTheStartIsRetriedOrGivenUp)
{
    // Out of paper for the first reset and its second look; loaded before the retry.
    bios::test::SetPrinterStatus(0x38, host::NowMs() + 3500);
    bios::test::PushKey(kEnter);
    EXPECT_EQ(DataOutputPrinter(READ_ONLY_DATA_SET), 0);
    EXPECT_TRUE(ScreenShows(Text(134)));
    EXPECT_EQ(Printed().size(), 1533u);

    bios::test::SetPrinterStatus(0x38);
    bios::test::PushKey(kEscape);
    EXPECT_EQ(PrintScreen(), -1);
    EXPECT_EQ(Printed().size(), 1533u) << "nothing more printed";
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
}

TEST_F(PrintingTest, EscStopsAfterTheCurrentPiece)
{
    bios::test::PushKeys("ab");
    bios::test::PushKey(kEscape);
    EXPECT_EQ(DataOutputPrinter(READ_WRITE_DATA_SET), -1);
    // The keys are looked at between pieces: one line of 73 bytes is out before Esc stops the data
    // set. For the screen a piece is a row of 82 bytes, which makes the total 155.
    EXPECT_EQ(Printed().size(), 73u);
    EXPECT_TRUE(bios::test::KeyQueueEmpty()) << "every waiting key is taken";

    bios::test::PushKey(kEscape);
    EXPECT_EQ(PrintScreen(), -1);
    EXPECT_EQ(Printed().size(), 73u + 82u);
}

TEST_F(PrintingTest, PrinterFullWhilePrintingIsGivenUp)
{
    // Ready at the start; the first character written finds the device full.
    host::test::SetSetting("VXN_LPT1", "/dev/full");
    bios::test::PushKey(kEscape);
    EXPECT_EQ(DataOutputPrinter(READ_WRITE_DATA_SET), -1);
    EXPECT_TRUE(ScreenShows(Text(134)));
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
}

// A print into a command is one job that ends with the print: a command that
// fails is warned of with its reason; a retry runs the whole print again.
TEST_F(PrintingTest, FailedCommandIsWarnedOfAndRetriedAsAWhole)
{
    AnswerWarnings({kEnter, kEscape});
    const std::string out = (root_ / "out").string(), tries = (root_ / "tries").string();
    // Refuses the first job, takes the second.
    host::test::SetSetting("VXN_LPT1",
                           "|echo >> '" + tries + "'; if [ $(wc -l < '" + tries +
                               "') -lt 2 ]; then echo 'lp: Destination \"PDF\" is not accepting jobs.' >&2; "
                               "exit 1; fi; cat > '" +
                               out + "'");
    EXPECT_EQ(PrintScreen(), 0);
    EXPECT_EQ(std::filesystem::file_size(out), 25u * 82u) << "the whole screen, printed once";
    EXPECT_EQ(std::filesystem::file_size(tries), 2u);

    host::test::SetSetting("VXN_LPT1", "|cat >/dev/null; echo refused; exit 4");
    EXPECT_EQ(DataOutputPrinter(READ_WRITE_DATA_SET), -1) << "not printed";
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "lp: Destination \"PDF\" is not accepting jobs. (exit status 1)\n" + Text(132),
                            "refused (exit status 4)\n" + Text(132),
                        }));
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
}

// Esc while the print's command runs on gives the job up and stops the command.
TEST_F(PrintingTest, EscGivesUpAHangingCommand)
{
    const std::string got = (root_ / "got").string();
    CommandSignal reached((root_ / "reached").string());
    host::test::SetSetting("VXN_LPT1", "|echo $$ > '" + reached.Path() + "'; cat > '" + got + "'; echo read > '" +
                                           reached.Path() + "'; exec sleep 60");
    std::string pid, read;
    std::thread operatorAtTheKeys([&] { // Esc once the whole print has gone in
        pid = reached.NextLine();
        read = reached.NextLine();
        bios::test::PushKey(kEscape);
    });
    EXPECT_EQ(DataOutputPrinter(READ_ONLY_DATA_SET), -1);
    operatorAtTheKeys.join();
    ASSERT_EQ(read, "read");
    EXPECT_EQ(std::filesystem::file_size(got), 1533u);
    EXPECT_FALSE(ScreenShows(Text(132))) << "given up, not a failure";
    EXPECT_TRUE(ProcessEnds(std::stoi(pid))) << "the command is stopped";
}

// A printer file that cannot be opened is off line, with its path and the host's reason.
TEST_F(PrintingTest, OfflinePrinterFileIsWarnedOfWithItsReason)
{
    const std::string path = (root_ / "missing" / "printer.prn").string();
    host::test::SetSetting("VXN_LPT1", path);
    AnswerWarnings({kEscape});
    EXPECT_EQ(PrintScreen(), -1);
    EXPECT_EQ(warnings, std::vector<std::string>{path + ": No such file or directory\n" + Text(135)});
}

TEST_F(PrintingTest, NoParallelPort)
{
    ParallelPortFitted = 0;
    bios::test::PushKey(kEscape);
    EXPECT_EQ(DataOutputPrinter(READ_WRITE_DATA_SET), -1);
    EXPECT_TRUE(ScreenShows(Text(131)));
    EXPECT_EQ(Printed(), "");
}

TEST_F(PrintingTest, PrinterProblemWarnings)
{
    const struct {
        int problem, message;
    } cases[] = {{1, 132}, {2, 134}, {3, 135}, {4, 133}};
    for (const auto& c : cases) {
        // Clears the warning of the case before, so that ScreenShows can find only the new one.
        bios::ResetTextScreen();
        bios::test::PushKey(kEnter);
        EXPECT_EQ(ReportPrinterProblem(c.problem), 1) << c.problem;
        EXPECT_TRUE(ScreenShows(Text(c.message))) << c.problem;
    }
    // Numbers outside 1 to 4 return 0, and no key is queued for them, so they must not wait for
    // one.
    EXPECT_EQ(ReportPrinterProblem(0), 0);
    EXPECT_EQ(ReportPrinterProblem(5), 0);
}

} // namespace
