// The port driver on the emulated UART of COM1, with a scripted device on the line.
#include "comms/Link.h"
#include "comms/SerialPort.h"
#include "core/Configuration.h"
#include "core/ResultCodes.h"
#include "platform/host/Clock.h"
#include "platform/pc/IoPorts.h"
#include "tests/support/SerialLineDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// Consecutive values from first, wrapping to 0 after 255, so lost or reordered bytes show up in a
// comparison.
std::vector<uint8_t> Bytes(int count, int first = 0)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    std::iota(bytes.begin(), bytes.end(), uint8_t(first));
    return bytes;
}

// Runs the real driver against a scripted device. The driver's queues and flags are globals that
// outlive a test, so they are cleared on both sides of it.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComPort = 0;
        // The device has to be on the line before the handler is installed, or it would miss the
        // line settings and modem signals that the first test checks.
        device = vxntest::StartSerialLineDevice(0);
        ClearState();
        ASSERT_EQ(InitialiseSerialPortHandler(), 0);
    }
    void TearDown() override
    {
        ClearState();
        ReleaseSerialPortHandler();
        // Last, because releasing the handler still works on the port and the interrupt
        // controller.
        pc::test::ResetHardware();
    }
    // Queued bytes, flags and the time of the last byte left by a test.
    void ClearState()
    {
        while (GetByteFromTxQueue() != -1) {
        }
        ClearRxBuffer();
        OverFlowedRxBuffer = 0;
        SerialError = 0;
        TimeReceivedRxByte = 0;
    }
    // Returns when the queue is empty, while the last byte may still be on the line. Tests that
    // look at what the device received therefore advance another 20 ms.
    void WaitTxEmpty()
    {
        ASSERT_TRUE(host::WaitUntil([] { return IsTxEmpty() == 1; }, host::NowMs() + 10000));
    }
    // Sends the bytes from the device and lets them all arrive.
    void Arrive(const std::vector<uint8_t>& bytes, uint8_t lineErrors = 0)
    {
        device->SendAt(host::NowMs(), bytes, lineErrors);
        // A character takes 9.17 ms at 1200 baud, so 10 ms for each and 10 more let the last one
        // arrive.
        host::test::Advance(uint64_t(bytes.size()) * 10 + 10);
    }
    std::vector<uint8_t> Read(int wanted, int* result = nullptr)
    {
        std::vector<uint8_t> buffer(size_t(wanted) + 1);
        // Goes in as the number wanted and comes back as the number read, to which the buffer is
        // then cut.
        int count = wanted;
        int r = ReadString(buffer.data(), &count);
        if (result)
            *result = r;
        buffer.resize(size_t(count));
        return buffer;
    }
    std::shared_ptr<vxntest::SerialLineDevice> device;
};

TEST_F(SerialPortTest, HandlerProgramsTheLineAndModemControl)
{
    EXPECT_EQ(device->settings.baud, 1200u);
    EXPECT_EQ(device->settings.dataBits, 8);
    // Counted in halves: 4 is two stop bits, which with the start bit and 8 data bits makes the 11
    // bits of a character.
    EXPECT_EQ(device->settings.stopHalfBits, 4);
    EXPECT_TRUE(device->dtr);
    EXPECT_TRUE(device->rts);
    EXPECT_EQ(pc::_dos_getvect(0x0C), comisr);
    // Bit 4 of the interrupt controller's mask belongs to IRQ 4, whose vector is 0Ch. A clear bit
    // lets the interrupt through; the release sets it again.
    EXPECT_EQ(pc::inp(0x21) & 0x10, 0);
    ReleaseSerialPortHandler();
    EXPECT_FALSE(device->rts);
    EXPECT_FALSE(device->dtr);
    EXPECT_EQ(pc::inp(0x21) & 0x10, 0x10);
    EXPECT_EQ(pc::_dos_getvect(0x0C), OldSerialPortHandler);
    EXPECT_NE(OldSerialPortHandler, nullptr);
}

TEST_F(SerialPortTest, DataBothWaysThroughTheQueues)
{
    std::vector<uint8_t> frame = {0x02, 0x02, 0x02, 0x07, 0x00, 0xF8};
    ASSERT_EQ(SendString(frame.data(), int(frame.size())), 0);
    WaitTxEmpty();
    host::test::Advance(20);
    EXPECT_EQ(device->received, frame);
    Arrive({0x02, 0x00, 0x00, 0xFF});
    EXPECT_EQ(Read(4), (std::vector<uint8_t>{0x02, 0x00, 0x00, 0xFF}));
}

TEST_F(SerialPortTest, TransmitQueueHolds254Bytes)
{
    // One byte too many. The 254 that fitted stay queued despite the refusal, and go out while
    // WaitTxEmpty polls.
    auto data = Bytes(255);
    EXPECT_EQ(SendString(data.data(), 255), RESULT_TX_QUEUE_FULL);
    host::test::Advance(100);
    EXPECT_TRUE(device->received.empty()) << "a refused string does not start the transmitter";
    WaitTxEmpty();
    host::test::Advance(20);
    EXPECT_EQ(device->received, Bytes(254));

    auto more = Bytes(254, 1);
    EXPECT_EQ(SendString(more.data(), 254), 0);
}

// A character needs 11 bits at 1200 baud: the queue is empty once the last
// byte has started, which is when the one before it has left the line.
TEST_F(SerialPortTest, TransmitPacedAtTheWireRate)
{
    auto data = Bytes(5);
    uint64_t start = host::NowMs();
    ASSERT_EQ(SendString(data.data(), 5), 0);
    WaitTxEmpty();
    EXPECT_GE(host::NowMs() - start, 36u) << "4 bytes of 9.17 ms before the last one starts";
    host::test::Advance(20);
    // Arrival times are rounded up to whole milliseconds: 10, 19, 28, 37 and 46 after the start.
    ASSERT_EQ(device->receivedAtMs.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(device->receivedAtMs[i] - start, uint64_t(std::ceil((i + 1) * 11 * 1e3 / 1200))) << i;
}

TEST_F(SerialPortTest, OverflowLosesTheLastByteAndIsReportedOnce)
{
    Arrive(Bytes(255));
    int result = 0;
    // The overflow is reported without handing over or dropping any data; the next read gets the
    // 254 bytes that fitted.
    EXPECT_TRUE(Read(255, &result).empty());
    EXPECT_EQ(result, RESULT_RX_OVERFLOW);
    EXPECT_EQ(Read(254, &result), Bytes(254));
    EXPECT_EQ(result, 0);
}

TEST_F(SerialPortTest, ReadIndexWrapsAfterEntry254)
{
    // Moves the read index to 250 in a ring of 255 entries, so that the next ten bytes run across
    // its end.
    Arrive(Bytes(250));
    ASSERT_EQ(Read(250).size(), 250u);
    Arrive(Bytes(10, 100)); // entries 250 to 254, then 0 to 4
    EXPECT_EQ(Read(10), Bytes(10, 100));
}

TEST_F(SerialPortTest, LineErrorReportedOnceAndTheByteStillArrives)
{
    Arrive({0x5A}, pc::kLineFraming);
    // 08h is the framing error bit of the UART's line status register.
    EXPECT_EQ(SerialError, 0x08);
    int result = 0;
    EXPECT_TRUE(Read(1, &result).empty());
    EXPECT_EQ(result, RESULT_LINE_ERROR);
    EXPECT_EQ(Read(1, &result), std::vector<uint8_t>{0x5A});
    EXPECT_EQ(result, 0);
}

// Too few bytes: an error only when the line has been silent more than 3 ticks.
TEST_F(SerialPortTest, ShortReadTimesOutAfterThreeTicks)
{
    struct Case {
        uint32_t ticksSinceLastByte;
        int result;
    } cases[] = {{2, 0}, {3, 0}, {4, RESULT_LINE_ERROR}};
    for (const Case& c : cases) {
        Arrive({0x01, 0x02});
        // Set after Arrive, because arriving bytes set this time themselves. In all three cases
        // the two bytes are handed over, even along with the error.
        TimeReceivedRxByte = GetCurrentTime() - c.ticksSinceLastByte;
        // Starts as 1 so that a 0 found afterwards must have come from ReadString.
        int result = 1;
        EXPECT_EQ(Read(5, &result).size(), 2u);
        EXPECT_EQ(result, c.result) << c.ticksSinceLastByte << " ticks";
    }
    // Zero stands for no byte received yet, so a short read is not measured against it and gives
    // no error.
    TimeReceivedRxByte = 0;
    int result = 1;
    EXPECT_TRUE(Read(5, &result).empty());
    EXPECT_EQ(result, 0) << "nothing received since the link cleared the time";
}

TEST_F(SerialPortTest, ClearRxBufferDropsWhatWasQueued)
{
    Arrive({1, 2, 3});
    ClearRxBuffer();
    EXPECT_TRUE(Read(3).empty());
    Arrive({4});
    EXPECT_EQ(Read(1), std::vector<uint8_t>{4});
}

} // namespace
