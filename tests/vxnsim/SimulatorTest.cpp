// The simulated interface and pager: request handling, frames, images.
#include "comms/LinkRequests.h"
#include "tools/vxnsim/OpticalInterface.h"
#include "tools/vxnsim/PagerBus.h"
#include "tools/vxnsim/RequestReceiver.h"
#include "tools/vxnsim/SimOptions.h"
#include "tools/vxnsim/SimulatedPager.h"

#include "platform/host/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

namespace {

using Bytes = std::vector<uint8_t>;
using vxnsim::OpticalInterface;
using vxnsim::PagerBus;

const uint8_t kCode[4] = {0x5A, 0xA5, 0x3C, 0xC3};

// Runs one of the station's own request builders, which fills the buffer and returns the length
// used, so the simulator is tested against what the station sends. 21 bytes is the longest payload
// of a frame; a builder is not told the size and must stay within it.
template <class Build, class... Args>
Bytes Payload(Build build, Args... args)
{
    uint8_t payload[21];
    int length = build(payload, args...);
    return Bytes(payload, payload + length);
}

// The unused status byte, then count bytes of an erased EEPROM.
Bytes ReadReply(int count)
{
    Bytes reply(size_t(count) + 1, 0xFF);
    reply[0] = 0x00;
    return reply;
}

class InterfaceTest : public ::testing::Test {
protected:
    // The interface works on this bus, so bus_ has to be declared, and thereby constructed, before
    // interface_. Tests look into bus_ directly to see what a request has changed.
    PagerBus bus_{0xA0, 2048, "", ""};
    OpticalInterface interface_{bus_, kCode, false};
    std::optional<Bytes> Handle(const Bytes& payload) { return interface_.Handle(payload); }
};

// Three outcomes are told apart: nullopt is no answer at all, empty Bytes an answer without data,
// and filled Bytes an answer with data.
TEST_F(InterfaceTest, AnswersOnlyTheRequestsItTakes)
{
    // A payload starting with 0x05 is a script of segments closed by 0x00. A segment below 0x80
    // gives the number of bytes to write, the device address first; from 0x80 on, the low bits
    // give the number to read. In "reply of 21", 0x90 and 0x84 read 16 + 4 = 20 bytes, which with
    // the status byte make 21. With 0x85 it would be 22, one more than a payload holds, and
    // nothing is answered. Row addresses are multiples of 8 below 64, so 0x03 and 0x40 are both
    // refused.
    struct Case {
        const char* name;
        Bytes payload;
        std::optional<Bytes> reply;
    } cases[] = {
        {"programming mode", {0x00, 0x5A, 0xA5, 0x3C, 0xC3}, Bytes{}},
        {"wrong code", {0x00, 0x5A, 0xA5, 0x3C, 0xC4}, std::nullopt},
        {"short code", {0x00, 0x5A, 0xA5, 0x3C}, std::nullopt},
        {"interface command", {0x07, 0x00}, Bytes{}},
        {"interface command, other argument", {0x07, 0x01}, std::nullopt},
        {"release", {0x0F}, Bytes{}},
        {"release with a byte", {0x0F, 0x00}, std::nullopt},
        {"unknown command", {0x09}, std::nullopt},
        {"controller set-up", Payload(ControllerSetupRequest), Bytes{}},
        {"row address not a row", {0x05, 0x03, 0x4E, 0x07, 0x03, 0x00}, std::nullopt},
        {"row address past the end", {0x05, 0x03, 0x4E, 0x07, 0x40, 0x00}, std::nullopt},
        {"script without end byte", {0x05, 0x03, 0x4E, 0x00, 0x02}, std::nullopt},
        {"bytes after the end", {0x05, 0x03, 0x4E, 0x00, 0x02, 0x00, 0x00}, std::nullopt},
        {"read without address", {0x05, 0x86, 0x00}, std::nullopt},
        {"read past the window", {0x05, 0x02, 0x4E, 0x0A, 0x01, 0x4F, 0x87, 0x00}, std::nullopt},
        {"reply of 21", {0x05, 0x02, 0xA0, 0x00, 0x01, 0xA1, 0x90, 0x84, 0x00}, ReadReply(20)},
        {"reply too long", {0x05, 0x02, 0xA0, 0x00, 0x01, 0xA1, 0x90, 0x85, 0x00}, std::nullopt},
        {"no device there", {0x05, 0x03, 0x60, 0x00, 0x01, 0x00}, std::nullopt},
        {"segment past the payload", {0x05, 0x07, 0x4E, 0x00}, std::nullopt},
    };
    // The cases share one interface and run in order. The release comes before the scripts, so
    // these are answered outside programming mode too.
    for (const Case& c : cases)
        EXPECT_EQ(Handle(c.payload), c.reply) << c.name;
}

TEST_F(InterfaceTest, ProgrammingModeLastsUntilRelease)
{
    EXPECT_FALSE(interface_.InProgrammingMode());
    Handle(Payload(ProgrammingModeRequest, kCode));
    EXPECT_TRUE(interface_.InProgrammingMode());
    Handle(Payload(ReleaseRequest));
    EXPECT_FALSE(interface_.InProgrammingMode());
    EXPECT_EQ(interface_.Counts().releases, 1);
}

// A row is named by the offset of its first byte, 0 to 56 in steps of 8. Adding the row to the
// data gives each row its own bytes, 17 to 22 for row 16, and all rows are written before the
// first is read, so a write that landed in another row would show.
TEST_F(InterfaceTest, RowWriteThenRowReadGivesTheSixBytesAfterTheStatusByte)
{
    const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    for (int row = 0; row < 64; row += 8) {
        uint8_t shifted[6];
        for (int i = 0; i < 6; ++i)
            shifted[i] = uint8_t(data[i] + row);
        ASSERT_EQ(Handle(Payload(RowWriteRequest, row, shifted)), Bytes{}) << row;
    }
    for (int row = 0; row < 64; row += 8) {
        Bytes expected{0x00};
        for (int i = 0; i < 6; ++i)
            expected.push_back(uint8_t(data[i] + row));
        EXPECT_EQ(Handle(Payload(RowReadRequest, row)), expected) << row;
        EXPECT_EQ(bus_.Config()[size_t(row + 6)], 0xFF) << "positions 6 and 7 are not written";
    }
}

TEST_F(InterfaceTest, PromptTransfersAddressTheBlockByDeviceByte)
{
    Bytes block(16);
    for (int i = 0; i < 16; ++i)
        block[size_t(i)] = uint8_t(0x40 + i);
    // The EEPROM's 2048 bytes are more than one address byte can reach. 16 bytes from 250 run to
    // 265 and so cross the 256-byte boundary, 2047 is the last byte there is, and 0xA1 is 0xA0
    // with the I2C read bit set, which must make no difference.
    struct Case {
        int iic, address, count;
    } cases[] = {{0xA0, 0, 16}, {0xA0, 250, 16}, {0xA0, 1000, 4}, {0xA1, 300, 1}, {0xA0, 2047, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_EQ(Handle(Payload(PromptWriteRequest, c.iic, c.address, block.data(), c.count)), Bytes{});
        Bytes expected{0x00};
        expected.insert(expected.end(), block.begin(), block.begin() + c.count);
        EXPECT_EQ(Handle(Payload(PromptReadRequest, c.iic, c.address, c.count)), expected);
        // Reading back alone would also pass if write and read went to the same wrong place; this
        // checks the place itself.
        EXPECT_EQ(bus_.Prompts()[size_t(c.address)], 0x40);
    }
    EXPECT_EQ(Handle(Payload(PromptReadRequest, 0xA0, 2048, 1)), std::nullopt) << "past the EEPROM";
}

TEST(ReceiverTest, TakesOnlyWholeCheckedFrames)
{
    Bytes good = {0x02, 0x02, 0x02, 0x07, 0x00, 0xF8};
    // A request is 0x02, the marker 0x02, the length, the payload and a checksum, the inverted XOR
    // of everything from the marker on: 02^02^07^00 is 07, inverted F8. The frame with the reply
    // marker 0x00 has a fitting checksum, 00^02^07^00 = 05 and so FA, and is refused for its
    // marker alone.
    struct Case {
        const char* name;
        Bytes bytes;
        uint64_t gapAfterThird; // ms
        bool request;
    } cases[] = {
        {"good", good, 9, true},
        {"noise first", {0x55, 0x02, 0x02, 0x02, 0x07, 0x00, 0xF8}, 9, true},
        {"bad checksum", {0x02, 0x02, 0x02, 0x07, 0x00, 0xF9}, 9, false},
        {"length 0", {0x02, 0x02, 0x00, 0xFF}, 9, false},
        {"length 22", {0x02, 0x02, 0x16, 0x00}, 9, false},
        {"reply marker", {0x02, 0x00, 0x02, 0x07, 0x00, 0xFA}, 9, false},
        {"broken off", good, vxnsim::kFrameGapMs + 1, false},
    };
    for (const Case& c : cases) {
        vxnsim::RequestReceiver receiver;
        uint64_t at = 1000;
        bool got = false;
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            // Index 3 is the fourth byte, so the case's gap falls after the length, inside the
            // frame. The other bytes come 9 ms apart, about one character time at 1200 baud.
            at += i == 3 ? c.gapAfterThird : 9;
            // Overwritten for each byte: only the result of the last one counts, so the request
            // must be complete exactly there.
            got = receiver.Feed(c.bytes[i], at) == vxnsim::RequestReceiver::Result::Request;
        }
        EXPECT_EQ(got, c.request) << c.name;
        if (got) {
            EXPECT_EQ(receiver.Payload(), (Bytes{0x07, 0x00})) << c.name;
        }
    }
    // Replies carry the marker 0x00. The checksum follows the same rule: 00^01^FF is FE, inverted
    // 01, and an empty payload gives FF.
    EXPECT_EQ(vxnsim::ReplyFrame({0xFF}), (Bytes{0x02, 0x00, 0x01, 0xFF, 0x01}));
    EXPECT_EQ(vxnsim::ReplyFrame({}), (Bytes{0x02, 0x00, 0x00, 0xFF}));
}

TEST(OptionsTest, ParsesEveryOptionAndRejectsTheRest)
{
    vxnsim::SimOptions o;
    std::string error;
    // Codes, the bus address and the change of a twin are read as hexadecimal, delays and counts
    // as decimal. Parts left out get a default: badsum without a number lasts forever, and
    // twinreply without a third part takes kTwinCorruption.
    ASSERT_TRUE(
        vxnsim::ParseSimOptions("code=01020304,config=a.bin,prompts=p.bin,prompts-bus=A8,prompts-size=512,"
                                "ackff,seed=9,noanswer=2,badsum,lineerror=1,drop=0.5,corrupt=0.25,delay=30,cts=on,"
                                "twinrequest=3:4:0D,twinreply=2:1,late=5:400",
                                &o, &error))
        << error;
    EXPECT_EQ(Bytes(o.code, o.code + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(o.configFile, "a.bin");
    EXPECT_EQ(o.promptsFile, "p.bin");
    EXPECT_EQ(o.promptsBusAddress, 0xA8);
    EXPECT_EQ(o.promptsSize, 512);
    EXPECT_TRUE(o.answerFF);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.faults.noAnswer, 2);
    EXPECT_EQ(o.faults.badChecksum, vxnsim::kForever);
    EXPECT_EQ(o.faults.lineErrors, 1);
    EXPECT_EQ(o.faults.dropRate, 0.5);
    EXPECT_EQ(o.faults.corruptRate, 0.25);
    EXPECT_EQ(o.faults.delayMs, 30u);
    EXPECT_EQ(o.faults.cts, vxnsim::Faults::Cts::StuckOn);
    EXPECT_EQ(o.faults.twinRequest.in, 3);
    EXPECT_EQ(o.faults.twinRequest.argument, 4);
    EXPECT_EQ(o.faults.twinRequest.change, 0x0D);
    EXPECT_EQ(o.faults.twinReply.change, vxnsim::kTwinCorruption);
    EXPECT_EQ(o.faults.lateReply.argument, 400);
    // Among these are values just outside their range: a change of 0 would alter nothing, and 100
    // is hexadecimal, 256, too large for a byte. The message must repeat the option, so the user
    // can tell which one was refused.
    for (const char* bad : {"code=123", "drop=2", "prompts-size=300", "cts=maybe", "delay=-1", "frobnicate", "config",
                            "twinrequest=1:2:0", "twinrequest=1:2:100", "late=1:5:10"}) {
        vxnsim::SimOptions other;
        EXPECT_FALSE(vxnsim::ParseSimOptions(bad, &other, &error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

// The PC's end of the cable: the times the reply bytes go out.
class RecordingLine final : public pc::DeviceLine {
public:
    std::vector<uint64_t> sentAtMs;
    // Only the time matters here, so both arguments are dropped.
    void Send(uint8_t, uint8_t) override { sentAtMs.push_back(host::NowMs()); }
    void SetModemLines(uint8_t) override {}
    // Handed on to the host's scheduler, so that the pager's timers run on the same virtual clock
    // the test advances.
    void Schedule(uint64_t atMs, std::function<void()> fn) override { host::Schedule(atMs, std::move(fn)); }
};

// A client that need not pace its bytes (RFC 2217) may hand a request over in
// one burst; the pager still takes it at line speed.
TEST(LineTimingTest, ARequestIsTakenNoFasterThanTheLineCarriesIt)
{
    const Bytes request = {0x02, 0x02, 0x02, 0x07, 0x00, 0xF8};
    // 11 bits a character at 1200 baud, about 9.17 ms.
    const double characterMs = 11 * 1000.0 / 1200;
    struct Case {
        const char* name;
        double gapMs; // between the bytes handed over
    } cases[] = {{"burst", 0}, {"paced", characterMs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::test::UseVirtualClock();
        RecordingLine line;
        vxnsim::SimulatedPager pager{vxnsim::SimOptions()};
        pager.Connected(line);
        double at = 100;
        for (uint8_t byte : request) {
            // The sum is kept as a double and cut to whole milliseconds only here, so rounding
            // does not add up: paced bytes arrive at 100, 109, 118, 127, 136 and 145. In a burst
            // the clock stays at 100.
            host::test::Advance(uint64_t(at) - host::NowMs());
            pager.Received(byte);
            at += c.gapMs;
        }
        host::test::Advance(500);
        // The request 07 00 is answered without data, so the reply is the bare frame of four
        // bytes: start, marker, length 0 and checksum.
        ASSERT_EQ(line.sentAtMs.size(), 4u);
        // The last request byte is in five character times after the first
        // at the earliest; the first reply byte one character time later.
        double firstReplyMs = 100 + 6 * characterMs;
        // 100 + 6 * 9.17 is 155, for the burst as well as for the paced bytes. The 2 ms above it
        // leave room for rounding to whole milliseconds.
        EXPECT_GE(double(line.sentAtMs[0]), firstReplyMs);
        EXPECT_LE(double(line.sentAtMs[0]), firstReplyMs + 2);
    }
}

TEST(ImageFilesTest, APagerKeepsWhatWasProgrammedIntoIt)
{
    std::random_device random;
    // The random number keeps test runs that share the temporary directory out of each other's
    // files.
    auto dir = std::filesystem::temp_directory_path() / ("vxnsim-test-" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    std::string config = (dir / "config.bin").string(), prompts = (dir / "prompts.bin").string();
    const uint8_t row[6] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02};
    const uint8_t text[4] = {'T', 'E', 'X', 'T'};
    {
        // The block ends the first bus before the second one loads, so the bytes can reach it only
        // through the files. Load has to succeed here although neither file exists yet.
        PagerBus bus(0xA0, 2048, config, prompts);
        std::string error;
        ASSERT_TRUE(bus.Load(&error)) << error;
        OpticalInterface interface(bus, kCode, false);
        ASSERT_TRUE(interface.Handle(Payload(RowWriteRequest, 24, row)));
        ASSERT_TRUE(interface.Handle(Payload(PromptWriteRequest, 0xA0, 700, text, 4)));
    }
    PagerBus again(0xA0, 2048, config, prompts);
    std::string error;
    ASSERT_TRUE(again.Load(&error)) << error;
    EXPECT_EQ(Bytes(again.Config().begin() + 24, again.Config().begin() + 30), Bytes(row, row + 6));
    EXPECT_EQ(Bytes(again.Prompts().begin() + 700, again.Prompts().begin() + 704), Bytes(text, text + 4));
    // The whole image is saved, 8 rows of 8 bytes, not just the row written.
    EXPECT_EQ(std::filesystem::file_size(config), 64u);

    PagerBus smaller(0xA0, 256, config, prompts);
    EXPECT_FALSE(smaller.Load(&error)) << "a prompts image larger than the EEPROM";
    std::filesystem::remove_all(dir);
}

// A pager that cannot keep what it is sent is refused at start; one whose
// image stops being writable while it runs does not answer the write, so the
// station cannot take it as programmed.
TEST(ImageFilesTest, AnImageThatCannotBeWrittenIsAnError)
{
    std::random_device random;
    auto dir = std::filesystem::temp_directory_path() / ("vxnsim-test-" + std::to_string(random()));
    std::string error;
    // The directory does not exist yet, so the start fails. The message names config.bin.new
    // first, as a save writes to that file, and then the image it is meant for.
    EXPECT_EQ(vxnsim::SimulatedPager::Create("config=" + (dir / "config.bin").string(), &error), nullptr);
    EXPECT_EQ(error, "vxnsim: " + (dir / "config.bin.new").string() + ": No such file or directory (saving " +
                         (dir / "config.bin").string() + " writes it)");
    EXPECT_EQ(vxnsim::SimulatedPager::Create("drop=2", &error), nullptr);
    EXPECT_NE(error.find("drop takes a rate 0 to 1"), std::string::npos) << error;

    std::filesystem::create_directories(dir);
    PagerBus bus(0xA0, 2048, (dir / "config.bin").string(), (dir / "prompts.bin").string());
    ASSERT_TRUE(bus.Load(&error)) << error;
    OpticalInterface interface(bus, kCode, false);
    const uint8_t row[6] = {1, 2, 3, 4, 5, 6};
    const uint8_t text[4] = {'T', 'E', 'X', 'T'};
    // Taking the directory away after a good Load makes the next save fail. Both writes must then
    // give nullopt, since empty Bytes would tell the station they were done.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(interface.Handle(Payload(RowWriteRequest, 8, row)), std::nullopt);
    EXPECT_EQ(interface.Handle(Payload(PromptWriteRequest, 0xA0, 700, text, 4)), std::nullopt);
}

} // namespace
