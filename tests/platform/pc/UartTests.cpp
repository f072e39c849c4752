// The emulated 8250 and 8259 as a driver sees them through inp/outp.
#include "platform/host/Clock.h"
#include "platform/pc/ComPorts.h"
#include "platform/pc/Interrupts.h"
#include "platform/pc/IoPorts.h"
#include "tests/support/SerialLineDevice.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using pc::inp;
using pc::outp;

namespace {

constexpr unsigned kBase = 0x3F8;
constexpr unsigned kRbr = kBase, kIer = kBase + 1, kIir = kBase + 2, kLcr = kBase + 3, kMcr = kBase + 4,
                   kLsr = kBase + 5, kMsr = kBase + 6;

class UartTest : public ::testing::Test {
protected:
    void SetUp() override { device = vxntest::StartSerialLineDevice(0); }
    void TearDown() override { pc::test::ResetHardware(); }
    // 1200 baud 8N2, as the station programs it.
    void Program1200()
    {
        outp(kLcr, 0x80);
        outp(kRbr, 0x60);
        outp(kIer, 0x00);
        outp(kLcr, 0x07);
    }
    void AdvanceTo(uint64_t ms) { host::test::Advance(ms - host::NowMs()); }
    std::shared_ptr<vxntest::SerialLineDevice> device;
};

TEST_F(UartTest, DivisorLatchSharesTheDataAndInterruptEnableOffsets)
{
    outp(kIer, 0x05);
    Program1200();
    EXPECT_EQ(inp(kIer), 0x05) << "the divisor writes must not reach IER";
    outp(kLcr, 0x87);
    EXPECT_EQ(inp(kRbr), 0x60);
    EXPECT_EQ(inp(kIer), 0x00);
    outp(kLcr, 0x07);
    EXPECT_EQ(device->settings.baud, 1200u);
    EXPECT_EQ(device->settings.dataBits, 8);
    EXPECT_EQ(device->settings.parity, pc::Parity::None);
    EXPECT_EQ(device->settings.stopHalfBits, 4);
}

// All four sources pending at once: IIR names them in priority order, and each
// is cleared by its own register access.
TEST_F(UartTest, InterruptIdentificationPriorityAndClearing)
{
    Program1200();
    outp(kMcr, 0x03); // RTS on: the device raises CTS (modem status change)
    device->SendAt(0, {0x41}, pc::kLineFraming);
    host::test::Advance(1);
    outp(kIer, 0x0F); // THR is empty: enabling its interrupt makes it pending
    struct Step {
        unsigned clearBy;
        int iir;
    } steps[] = {{kLsr, 0x06}, {kRbr, 0x04}, {kIir, 0x02}, {kMsr, 0x00}};
    for (const Step& step : steps) {
        EXPECT_EQ(inp(kIir), step.iir);
        inp(step.clearBy);
    }
    EXPECT_EQ(inp(kIir), 0x01);
}

TEST_F(UartTest, LineStatusBits)
{
    Program1200();
    EXPECT_EQ(inp(kLsr), 0x60) << "idle: THRE and TEMT";
    device->SendAt(0, {0x11, 0x22});
    host::test::Advance(30);
    EXPECT_EQ(inp(kLsr), 0x63) << "second byte overran the unread first";
    EXPECT_EQ(inp(kLsr), 0x61) << "reading LSR clears the error bits";
    EXPECT_EQ(inp(kRbr), 0x22);
    EXPECT_EQ(inp(kLsr), 0x60);
    device->SendAt(host::NowMs(), {0x00}, pc::kLineBreak | pc::kLineParity);
    host::test::Advance(1);
    EXPECT_EQ(inp(kLsr), 0x75);
}

TEST_F(UartTest, ModemStatusFollowsTheLineWithDeltas)
{
    outp(kMcr, 0x02);
    host::test::Advance(1);
    EXPECT_EQ(inp(kMsr), 0x11) << "CTS on, delta CTS";
    EXPECT_EQ(inp(kMsr), 0x10) << "reading clears the delta";
    outp(kMcr, 0x00);
    host::test::Advance(1);
    EXPECT_EQ(inp(kMsr), 0x01);
    device->SetModemLinesAt(host::NowMs(), pc::kModemRi | pc::kModemDcd);
    host::test::Advance(1);
    EXPECT_EQ(inp(kMsr), 0xC8);
    device->SetModemLinesAt(host::NowMs(), pc::kModemDcd);
    host::test::Advance(1);
    EXPECT_EQ(inp(kMsr), 0x84) << "trailing edge of RI";
}

// A character takes 11 bits at 1200 baud (9.17 ms): THRE comes back only when
// it has left the line, and the device has it at that moment.
TEST_F(UartTest, TransmitterEmptyOnlyAfterTheWireTime)
{
    Program1200();
    outp(kRbr, 0x55);
    EXPECT_EQ(inp(kLsr) & 0x60, 0);
    AdvanceTo(9);
    EXPECT_EQ(inp(kLsr) & 0x60, 0) << "9 ms: the stop bits are still going out";
    EXPECT_TRUE(device->received.empty());
    AdvanceTo(10);
    EXPECT_EQ(inp(kLsr) & 0x60, 0x60);
    ASSERT_EQ(device->received, std::vector<uint8_t>{0x55});
    EXPECT_EQ(device->receivedAtMs[0], 10u);
}

// After the line has been idle a character starts when it is written, never
// earlier: THRE must not come back within 9.17 ms of the write.
TEST_F(UartTest, TransmitterEmptyAfterTheWireTimeFromAnIdleLine)
{
    Program1200();
    for (uint64_t writtenAtMs : {100u, 1005u, 5000u}) {
        AdvanceTo(writtenAtMs);
        outp(kRbr, 0x55);
        AdvanceTo(writtenAtMs + 9);
        EXPECT_EQ(inp(kLsr) & 0x60, 0) << "written at " << writtenAtMs << " ms, 9 ms later";
        AdvanceTo(writtenAtMs + 10);
        EXPECT_EQ(inp(kLsr) & 0x60, 0x60) << "written at " << writtenAtMs << " ms, 10 ms later";
    }
}

int handlerRuns = 0;
void CountingHandler()
{
    ++handlerRuns;
    inp(kIir); // clears THRE as the source
    outp(0x20, 0x20);
}

// The IRQ reaches the vector only with OUT2 on, the source enabled in IER and
// the 8259 mask bit clear.
TEST_F(UartTest, InterruptGating)
{
    struct Case {
        int mcr, ier, mask;
        int runs;
    } cases[] = {
        {0x08, 0x02, 0xA8, 1}, {0x00, 0x02, 0xA8, 0}, {0x08, 0x00, 0xA8, 0},
        {0x08, 0x02, 0xB8, 0}, {0x08, 0x01, 0xA8, 0},
    };
    for (const Case& c : cases) {
        pc::test::ResetHardware();
        pc::_dos_setvect(0x0C, CountingHandler);
        handlerRuns = 0;
        outp(0x21, c.mask);
        outp(kMcr, c.mcr);
        outp(kIer, c.ier); // THR empty: the THRE source becomes pending
        EXPECT_EQ(handlerRuns, c.runs) << "MCR " << c.mcr << " IER " << c.ier << " mask " << c.mask;
    }
}

TEST_F(UartTest, InterruptRequestedUnderDisableWaitsForEnable)
{
    pc::_dos_setvect(0x0C, CountingHandler);
    handlerRuns = 0;
    outp(0x21, 0xA8);
    outp(kMcr, 0x08);
    pc::_disable();
    outp(kIer, 0x02);
    EXPECT_EQ(handlerRuns, 0);
    pc::_enable();
    EXPECT_EQ(handlerRuns, 1);
}

void SilentHandler() { inp(kIir); }

TEST_F(UartTest, NoFurtherInterruptUntilEndOfInterrupt)
{
    pc::_dos_setvect(0x0C, SilentHandler);
    outp(0x21, 0xA8);
    outp(kMcr, 0x08);
    outp(kIer, 0x02);
    EXPECT_EQ(inp(0x20) & 0x10, 0);
    outp(kRbr, 0x01); // its THRE edge comes while IRQ 4 is still in service
    host::test::Advance(20);
    EXPECT_EQ(inp(0x20) & 0x10, 0x10) << "requested, not delivered";
    pc::_dos_setvect(0x0C, CountingHandler);
    handlerRuns = 0;
    outp(0x20, 0x20);
    EXPECT_EQ(handlerRuns, 1);
}

std::vector<std::pair<uint8_t, uint64_t>> taken; // byte, time

void ReceiveHandler()
{
    while (inp(kLsr) & 0x01)
        taken.emplace_back(inp(kRbr), host::NowMs());
    outp(0x20, 0x20);
}

// Characters that arrive together: with an interrupt routine taking each one
// from RBR, the first comes in at once and the rest together when the last
// of them is due, none lost; a driver that polls RBR gets them one character
// time (9.17 ms) apart. Either way the last is in at the same time.
TEST_F(UartTest, CharactersBehindOneTheInterruptTookComeInTogether)
{
    const std::vector<uint8_t> reply = {0x02, 0x0D, 0x03, 0x11, 0x22, 0x33, 0x1C};
    Program1200();
    pc::_dos_setvect(0x0C, ReceiveHandler);
    outp(0x21, 0xA8);
    outp(kMcr, 0x08);
    outp(kIer, 0x01);
    taken.clear();
    device->SendAt(100, reply);
    AdvanceTo(99);
    EXPECT_TRUE(taken.empty());
    AdvanceTo(100);
    ASSERT_EQ(taken.size(), 1u);
    AdvanceTo(154);
    EXPECT_EQ(taken.size(), 1u) << "the rest waits for the last one's time";
    AdvanceTo(155); // 100 + 6 x 9.17 ms
    ASSERT_EQ(taken.size(), reply.size());
    for (size_t i = 0; i < reply.size(); ++i)
        EXPECT_EQ(taken[i].first, reply[i]) << i;
    EXPECT_EQ(taken.back().second, 155u);
    EXPECT_EQ(inp(kLsr) & 0x02, 0) << "no overrun";

    device = vxntest::StartSerialLineDevice(0);
    Program1200();
    std::vector<uint64_t> polledAt;
    const uint64_t start = host::NowMs() + 100;
    device->SendAt(start, reply);
    while (polledAt.size() < reply.size() &&
           host::WaitUntil([] { return (inp(kLsr) & 0x01) != 0; }, host::NowMs() + 1000)) {
        inp(kRbr);
        polledAt.push_back(host::NowMs() - start);
    }
    EXPECT_EQ(polledAt, (std::vector<uint64_t>{0, 10, 19, 28, 37, 46, 55}));
}

// A character from a reader thread goes into RBR on that thread when the
// interrupt lock is free, with no hand-off to the timer thread (kept busy here
// to show it); while another thread holds the lock it is left to the timer,
// and the reader does not block.
TEST(UartReaderThread, TakesACharacterInUnlessTheInterruptLockIsHeld)
{
    host::test::UseHostClock();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    host::Schedule(host::NowMs(), [released] { released.wait(); });
    auto program = [] {
        pc::test::ResetHardware();
        outp(kLcr, 0x80);
        outp(kRbr, 0x60);
        outp(kLcr, 0x07);
    };

    program();
    pc::Uart& uart = pc::ComUart(0); // looked up here: the lookup takes the interrupt lock
    std::thread([&uart] { uart.Received(0x41, 0); }).join();
    EXPECT_TRUE(inp(kLsr) & 0x01);
    EXPECT_EQ(inp(kRbr), 0x41);

    program();
    pc::_disable();
    std::thread([&uart] { uart.Received(0x42, 0); }).join();
    EXPECT_FALSE(inp(kLsr) & 0x01);
    pc::_enable();
    release.set_value();
    EXPECT_TRUE(host::WaitUntil([] { return (inp(kLsr) & 0x01) != 0; }, host::NowMs() + 1000));
    EXPECT_EQ(inp(kRbr), 0x42);
    pc::test::ResetHardware();
}

// A line's failure counts for the line it comes from. One that fails while
// it is being opened, before it is behind the port (an RFC 2217 connection
// refused at once), is a failed line: told, and opened again when the driver
// next raises DTR. What the line taken away told before is void.
TEST(UartLineFailure, CountsForTheLineItComesFrom)
{
    class FailsAtOnce final : public pc::LineBackend {
    public:
        explicit FailsAtOnce(pc::LineSide& side) { side.LineFailed("refused"); }
        void Configure(const pc::LineSettings&) override {}
        void SetModemControl(bool, bool) override {}
        void Transmit(uint8_t, uint64_t) override {}
    };
    host::test::UseVirtualClock();
    pc::Uart uart(4);
    std::vector<std::string> told;
    int reopened = 0;
    uart.SetLineEvents([&told](const std::string& reason) { told.push_back(reason); }, [&reopened] { ++reopened; });

    uart.Attach(std::make_unique<FailsAtOnce>(uart));
    host::test::Advance(1);
    EXPECT_EQ(told, std::vector<std::string>{"refused"});
    uart.Write(4, 0x09); // DTR raised
    EXPECT_EQ(reopened, 1);

    // A DTR raise after the line reported its failure, before the failure's
    // event has run, opens it again as well.
    uart.Attach(nullptr);
    uart.Attach(std::make_unique<FailsAtOnce>(uart));
    uart.Write(4, 0x08);
    uart.Write(4, 0x09);
    EXPECT_EQ(reopened, 2);

    uart.LineFailed("told by the line taken away");
    uart.Attach(nullptr);
    host::test::Advance(1);
    EXPECT_EQ(told.size(), 1u);
    host::test::UseHostClock();
}

// A line that reports modem and line status without limit: the reports are
// merged while they wait, so memory stays flat however many come, and the
// driver sees the last modem lines with every change on the way (CTS toggled,
// RI's trailing edge) and every error reported.
TEST(UartNotifications, MergeIntoTheStateTheyDescribe)
{
    host::test::UseVirtualClock();
    pc::Uart uart(4);
    auto residentKb = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = residentKb();
    constexpr int kReports = 400000;
    uart.ModemLines(pc::kModemRi, 0);
    for (int i = 0; i < kReports; ++i) {
        uart.ModemLines(i % 2 ? pc::kModemCts : 0, 0);
        uart.LineErrors(i == kReports / 2 ? pc::kLineFraming : pc::kLineParity);
    }
    EXPECT_LT(residentKb() - before, 4 * 1024) << "one waiting event a report";
    host::test::Advance(1);
    EXPECT_EQ(uart.Read(6), pc::kModemCts | 0x01 | 0x04) << "CTS on, delta CTS, trailing edge of RI";
    EXPECT_EQ(uart.Read(5) & pc::kLineErrorBits, pc::kLineParity | pc::kLineFraming);
    uart.ModemLines(0, 0);
    host::test::Advance(1);
    EXPECT_EQ(uart.Read(6), 0x01) << "a later report is taken as before";
    host::test::UseHostClock();
}

} // namespace
