#include "platform/bios/Printer.h"
#include "platform/bios/Keyboard.h"
#include "platform/host/Clock.h"
#include "platform/host/ProgramExit.h"
#include "platform/host/Settings.h"
#include "tests/support/CommandSignal.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

using bios::_bios_printer;
using bios::_PRINTER_INIT;
using bios::_PRINTER_STATUS;
using bios::_PRINTER_WRITE;

// A pseudo-terminal in raw mode: path is its terminal side, a character
// device; Read takes what was written to it from the other side.
struct PseudoTerminal {
    int master = -1;
    std::string path;
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        termios raw{};
        if (terminal < 0 || tcgetattr(terminal, &raw) != 0)
            return;
        cfmakeraw(&raw);
        if (tcsetattr(terminal, TCSANOW, &raw) == 0)
            path = ptsname(master);
        close(terminal);
    }
    ~PseudoTerminal() { close(master); }
    bool Ready() const { return !path.empty(); }
    // Up to size bytes, as many as come within a second.
    std::string Read(size_t size) const
    {
        std::string bytes;
        pollfd input{master, POLLIN, 0};
        while (bytes.size() < size && poll(&input, 1, 1000) == 1) {
            char buffer[256];
            ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0)
                break;
            bytes.append(buffer, size_t(got));
        }
        return bytes;
    }
};

class Printer : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vxn-printer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        host::test::ClearSettings();
    }
    void TearDown() override
    {
        host::test::SetSetting("VXN_LPT1", "");
        _bios_printer(_PRINTER_INIT, 0, 0); // ends any job on the old setting
        host::test::ClearSettings();
        std::filesystem::remove_all(dir);
    }
    void Print(const std::string& text)
    {
        for (char c : text)
            ASSERT_EQ(_bios_printer(_PRINTER_WRITE, 0, static_cast<unsigned char>(c)), 0x90u);
    }
    // Ends the job and waits (up to 10 s) for its command: the job's status.
    static unsigned EndJob()
    {
        const uint64_t deadline = host::NowMs() + 10000;
        unsigned status;
        do
            status = bios::EndPrintJob(0, deadline);
        while (status == 0x10 && host::NowMs() < deadline);
        return status;
    }
    std::string Contents(const std::string& name) const
    {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string dir;
};

TEST_F(Printer, StatusForEachKindOfPrinter)
{
    struct Case {
        const char* setting; // "@" stands for the test directory
        unsigned port;
        unsigned status;
        std::string reason; // the host's, after the path
    } cases[] = {
        {"", 0, 0x01, ""},                                           // no parallel port: time-out
        {"@/out.prn", 1, 0x01, ""},                                  // only printer 0 exists
        {"@/out.prn", 0, 0x90, ""},                                  // ready
        {"@/missing/out.prn", 0, 0x08, "No such file or directory"}, // cannot be opened: offline
        {"@", 0, 0x08, "Is a directory"},
        {"|cat", 0, 0x90, ""},
        {"|", 0, 0x08, ""}, // no command
    };
    for (const Case& c : cases) {
        std::string setting = c.setting;
        if (!setting.empty() && setting[0] == '@')
            setting = dir + setting.substr(1);
        host::test::SetSetting("VXN_LPT1", setting);
        EXPECT_EQ(_bios_printer(_PRINTER_STATUS, c.port, 0), c.status) << c.setting;
        EXPECT_EQ(_bios_printer(_PRINTER_INIT, c.port, 0), c.status) << c.setting;
        EXPECT_EQ(bios::PrintJobReason(), c.reason.empty() ? "" : setting + ": " + c.reason) << c.setting;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.prn")); // made by printing, not by asking
}

TEST_F(Printer, FileJobsAppendAndWithTheRawSettingKeepEveryByte)
{
    std::ofstream(dir + "/out.prn") << "old\n";
    host::test::SetSetting("VXN_LPT1", dir + "/out.prn");
    host::test::SetSetting("VXN_LPT1_RAW", "1");
    Print("line 1\r\n");
    EXPECT_EQ(_bios_printer(_PRINTER_INIT, 0, 0), 0x90u);
    Print(std::string("\x0c\xb0\x00", 3));
    EXPECT_EQ(Contents("out.prn"), std::string("old\nline 1\r\n\x0c\xb0\x00", 15));
}

// What reaches the printer's target for the bytes printed: text for a file
// or a command, the bytes as printed for a printer device or with the raw
// setting.
TEST_F(Printer, CommandsAndFilesGetTextDevicesTheBytesAsPrinted)
{
    PseudoTerminal device; // a character device, read back at its other end
    ASSERT_TRUE(device.Ready());
    const std::string box = "\xc9\xcd\xbb\r\n\xc8\xcd\xbc\r\n"; // a frame's corners and line
    const std::string nuls("ab\0\0\0", 5);                      // a buffer's trailing NULs
    struct Case {
        const char* name;
        const char* target; // "file", "command" or "device"
        bool raw;
        std::string printed;
        std::string received;
    } cases[] = {
        {"box into a file", "file", false, box, "╔═╗\r\n╚═╝\r\n"},
        {"box into a command", "command", false, box, "╔═╗\r\n╚═╝\r\n"},
        {"box into a device", "device", false, box, box},
        {"box raw into a file", "file", true, box, box},
        {"box raw into a command", "command", true, box, box},
        {"NULs into a file", "file", false, nuls, "ab"},
        {"NULs into a command", "command", false, nuls, "ab"},
        {"NULs into a device", "device", false, nuls, nuls},
        {"NULs raw into a file", "file", true, nuls, nuls},
        {"letters and symbols", "file", false, "\x82t\x82 25\xf8 \x10\x19\x7f", "été 25° ►↓⌂"},
        {"tab and form feed", "command", false, "\ta\f", "\ta\f"},
    };
    for (const Case& c : cases) {
        std::string target = c.target;
        std::string out = dir + "/" + c.name;
        host::test::SetSetting("VXN_LPT1", target == "file"      ? out
                                           : target == "command" ? "|cat > '" + out + "'"
                                                                 : device.path);
        host::test::SetSetting("VXN_LPT1_RAW", c.raw ? "1" : "");
        Print(c.printed);
        ASSERT_EQ(EndJob(), 0x90u) << c.name; // the job ends with the print
        std::string received = target == "device" ? device.Read(c.received.size()) : Contents(c.name);
        EXPECT_EQ(received, c.received) << c.name;
    }
}

TEST_F(Printer, CommandJobEndsWithThePrintAtInitialiseOrAtExit)
{
    host::test::SetSetting("VXN_LPT1", "|cat > '" + dir + "/job1'");
    Print("first");
    EXPECT_EQ(EndJob(), 0x90u); // waits for the command
    EXPECT_EQ(Contents("job1"), "first");
    EXPECT_EQ(EndJob(), 0x90u) << "no job left to end";

    CommandSignal done(dir + "/done");
    host::test::SetSetting("VXN_LPT1", "|cat > '" + dir + "/job2'; echo 2 > '" + done.Path() + "'");
    Print("second");
    EXPECT_EQ(_bios_printer(_PRINTER_INIT, 0, 0), 0x90u); // ends it, the command runs on by itself
    EXPECT_EQ(done.NextLine(), "2");
    EXPECT_EQ(Contents("job2"), "second");

    host::test::SetSetting("VXN_LPT1", "|cat > '" + dir + "/job3'; echo 3 > '" + done.Path() + "'");
    Print("third");
    host::test::InterceptExit(true);
    EXPECT_THROW(host::exit(0), host::test::ProgramExited);
    host::test::InterceptExit(false);
    EXPECT_EQ(done.NextLine(), "3");
    EXPECT_EQ(Contents("job3"), "third");
}

// A command that fails is a printer error with its own reason; its output
// is kept (bounded) and only its last line is told.
TEST_F(Printer, FailedCommandIsAnIoErrorWithItsReason)
{
    struct Case {
        const char* command;
        unsigned status;
        std::string reason;
    } cases[] = {
        {"cat >/dev/null", 0x90, ""},
        {"cat >/dev/null; echo 'request id is PDF-3'", 0x90, ""},
        {"exit 3", 0x18, "exit status 3"}, // reads nothing: the rest is dropped
        {"cat >/dev/null; echo 'lp: Error - No default destination.' >&2; exit 1", 0x18,
         "lp: Error - No default destination. (exit status 1)"},
        {"printf 'first\\n\\tlast \\303\\251\\n\\n'; exit 2", 0x18, " last ?? (exit status 2)"},
        {"yes 'a long line of output' | head -c 100000; echo; echo the end; exit 1", 0x18, "the end (exit status 1)"},
        {"kill -9 $$", 0x18, "killed by signal 9 (Killed)"},
        {"no-such-printer-command", 0x18, "sh: 1: no-such-printer-command: not found (exit status 127)"},
        {"(sleep 5 &); exit 0", 0x90, ""}, // what it leaves behind does not hold the job
    };
    for (const Case& c : cases) {
        host::test::SetSetting("VXN_LPT1", std::string("|") + c.command);
        for (int i = 0; i < 3000; ++i)
            ASSERT_EQ(_bios_printer(_PRINTER_WRITE, 0, 'y'), 0x90u) << c.command;
        EXPECT_EQ(EndJob(), c.status) << c.command;
        EXPECT_EQ(bios::PrintJobReason(), c.reason) << c.command;
        EXPECT_EQ(_bios_printer(_PRINTER_INIT, 0, 0), 0x90u) << c.command;
        EXPECT_EQ(bios::PrintJobReason(), "") << "forgotten at initialise";
    }
}

// A command that hangs: a key gives the wait back, and giving the job up stops it.
TEST_F(Printer, HangingCommandIsWaitedForUntilAKeyAndCanBeGivenUp)
{
    CommandSignal started(dir + "/started");
    host::test::SetSetting("VXN_LPT1", "|echo $$ > '" + started.Path() + "'; exec sleep 60");
    Print("x");
    EXPECT_EQ(bios::EndPrintJob(0, host::NowMs() + 20), 0x10u) << "busy while it runs";
    bios::test::UseKeyQueue();
    bios::test::PushKey('a');
    EXPECT_EQ(bios::EndPrintJob(0, host::kForever), 0x10u) << "a key waiting ends the wait";
    const std::string pid = started.NextLine();
    ASSERT_FALSE(pid.empty());
    bios::CancelPrintJob(0);
    EXPECT_TRUE(ProcessEnds(std::stoi(pid)));
    EXPECT_EQ(EndJob(), 0x90u) << "nothing left to end";
    EXPECT_EQ(bios::PrintJobReason(), "");
    bios::test::UseKeyQueue();
}

TEST_F(Printer, WriteFailuresReportIoErrorOrOutOfPaperUntilInitialise)
{
    host::test::SetSetting("VXN_LPT1", "/dev/full");
    EXPECT_EQ(_bios_printer(_PRINTER_STATUS, 0, 0), 0x90u);
    EXPECT_EQ(_bios_printer(_PRINTER_WRITE, 0, 'x'), 0x38u);
    EXPECT_EQ(_bios_printer(_PRINTER_STATUS, 0, 0), 0x38u);
    EXPECT_EQ(_bios_printer(_PRINTER_INIT, 0, 0), 0x90u);

    // A file size limit (ulimit -f) on a printer file: the same as the full disk.
    host::test::SetSetting("VXN_LPT1", dir + "/limited");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit none = saved;
    none.rlim_cur = 0;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &none);
    unsigned limited = _bios_printer(_PRINTER_WRITE, 0, 'x');
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(limited, 0x38u);
    EXPECT_EQ(_bios_printer(_PRINTER_INIT, 0, 0), 0x90u);

    // The last byte's failure is the job's at its end, with the host's reason.
    host::test::SetSetting("VXN_LPT1", "/dev/full");
    EXPECT_EQ(_bios_printer(_PRINTER_WRITE, 0, 'x'), 0x38u);
    EXPECT_EQ(bios::EndPrintJob(0, host::kForever), 0x38u);
    EXPECT_EQ(bios::PrintJobReason(), "/dev/full: No space left on device");
}

} // namespace
