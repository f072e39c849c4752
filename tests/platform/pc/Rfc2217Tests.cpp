// The RFC 2217 line against pyserial's RFC 2217 server (a peer we did not
// write) on a loopback port that echoes bytes and answers RTS on CTS. Runs on
// the host clock: the peer is a real process.
#include "platform/bios/Timer.h"
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "platform/pc/ComPorts.h"
#include "platform/pc/IoPorts.h"
#include "platform/pc/Rfc2217Protocol.h"
#include "platform/pc/Rfc2217Session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using pc::inp;
using pc::outp;

namespace {

constexpr unsigned kBase = 0x3F8;

std::string PythonWithSerial()
{
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        std::string probe = std::string(python) + " -c 'import serial.rfc2217' 2>/dev/null";
        if (std::system(probe.c_str()) == 0)
            return python;
    }
    return "";
}

class Rfc2217PeerTest : public ::testing::Test {
protected:
    void StartPeer(const std::string& arguments = "")
    {
        std::string python = PythonWithSerial();
        ASSERT_FALSE(python.empty()) << "python3-serial is needed for the RFC 2217 peer";
        std::string command = python + " " + VXN_SOURCE_DIR "/tests/platform/pc/rfc2217_loop_server.py " + arguments;
        peer_ = popen(command.c_str(), "r");
        ASSERT_NE(peer_, nullptr);
        char line[32] = {};
        ASSERT_NE(std::fgets(line, sizeof line, peer_), nullptr);
        host::test::UseHostClock();
        host::test::ClearSettings();
        host::test::SetSetting("VXN_COM1", "rfc2217://127.0.0.1:" + std::string(line, std::strlen(line) - 1));
        pc::test::ResetHardware();
        outp(kBase + 3, 0x80); // 1200 baud 8N2
        outp(kBase + 0, 0x60);
        outp(kBase + 1, 0x00);
        outp(kBase + 3, 0x07);
    }
    void TearDown() override
    {
        host::test::ClearSettings();
        pc::test::ResetHardware(); // closes the connection: the peer ends
        if (peer_)
            pclose(peer_);
    }
    bool Cts(int mcr)
    {
        outp(kBase + 4, mcr);
        bios::delay(100);
        return inp(kBase + 6) & 0x10;
    }
    FILE* peer_ = nullptr;
};

TEST_F(Rfc2217PeerTest, DataBothWaysWithTelnetBytes)
{
    StartPeer();
    const std::vector<uint8_t> sent = {0x02, 0xFF, 0xFF, 0x00, 0xF0, 0xFA, 0x41, 0xFF};
    std::vector<uint8_t> echoed;
    for (uint8_t b : sent) { // one at a time: with no interrupt routine a second echo would overrun RBR
        ASSERT_TRUE(host::WaitUntil([] { return inp(kBase + 5) & 0x20; }, host::NowMs() + 2000));
        outp(kBase, b);
        if (!host::WaitUntil([] { return inp(kBase + 5) & 0x01; }, host::NowMs() + 3000))
            break;
        echoed.push_back(uint8_t(inp(kBase)));
    }
    EXPECT_EQ(echoed, sent);
    EXPECT_EQ(inp(kBase + 5) & 0x1E, 0) << "no overrun or other line error";
}

// The server reports modem lines only when asked: every CTS read here comes
// from the modem-state query.
TEST_F(Rfc2217PeerTest, CtsFollowsRtsThroughTheModemStateQuery)
{
    StartPeer();
    EXPECT_FALSE(Cts(0x00));
    EXPECT_TRUE(Cts(0x02));
    EXPECT_FALSE(Cts(0x01));
    EXPECT_TRUE(Cts(0x03));
}

// Once the server has answered a change of RTS and reported the lines since,
// CTS shows the interface's answer to it without a further wait.
TEST_F(Rfc2217PeerTest, TheLinesFollowAChangeOfRtsOnceTheServerHasAnsweredIt)
{
    StartPeer();
    for (int mcr : {0x00, 0x02, 0x01, 0x03}) {
        outp(kBase + 4, mcr);
        ASSERT_TRUE(host::WaitUntil([] { return pc::ModemLinesFollowControl(0); }, host::NowMs() + 3000)) << mcr;
        EXPECT_EQ(bool(inp(kBase + 6) & 0x10), bool(mcr & 0x02)) << "MCR " << mcr;
    }
}

TEST_F(Rfc2217PeerTest, CtsStuckOff)
{
    StartPeer("--cts-off");
    EXPECT_FALSE(Cts(0x00));
    EXPECT_FALSE(Cts(0x02));
}

// The decoder undoes IAC doubling and separates negotiation from data.
TEST(Rfc2217Decoder, SplitsDataNegotiationAndSubnegotiation)
{
    using namespace pc::rfc2217;
    std::vector<uint8_t> data;
    std::vector<std::pair<uint8_t, uint8_t>> negotiations;
    std::vector<std::vector<uint8_t>> subs;
    Decoder decoder({[&](uint8_t b) { data.push_back(b); },
                     [&](uint8_t v, uint8_t o) { negotiations.emplace_back(v, o); },
                     [&](const std::vector<uint8_t>& s) { subs.push_back(s); }});
    const std::vector<uint8_t> stream = {0x41, kIac, kIac, kIac,           kDo,           kOptionComPort,
                                         0x42, kIac, kSb,  kOptionComPort, 107,           kIac,
                                         kIac, kIac, kSe,  kIac,           241 /* NOP */, 0x43};
    for (uint8_t b : stream) // byte by byte: state kept across reads
        decoder.Feed(&b, 1);
    EXPECT_EQ(data, (std::vector<uint8_t>{0x41, 0xFF, 0x42, 0x43}));
    ASSERT_EQ(negotiations.size(), 1u);
    EXPECT_EQ(negotiations[0], std::make_pair(kDo, kOptionComPort));
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0], (std::vector<uint8_t>{kOptionComPort, 107, 0xFF}));

    std::vector<uint8_t> out;
    AppendData(out, 0xFF);
    AppendComPortCommand(out, kSetBaudrate, {0x00, 0x00, 0x04, 0xB0});
    EXPECT_EQ(out,
              (std::vector<uint8_t>{0xFF, 0xFF, kIac, kSb, kOptionComPort, kSetBaudrate, 0, 0, 4, 0xB0, kIac, kSe}));
}

// The lines follow the modem control only after the answer to every change
// sent and a report after that answer; the lines a change found are those
// reported before its first answer.
TEST(Rfc2217Session, TheModemLinesFollowTheControlAfterItsAnswersAndAReport)
{
    using namespace pc::rfc2217;
    Session session({});
    const auto feed = [&session](std::vector<uint8_t> bytes) { session.Feed(bytes.data(), bytes.size()); };
    const auto answer = [&feed](uint8_t command, uint8_t value) {
        feed({kIac, kSb, kOptionComPort, uint8_t(command + kServerOffset), value, kIac, kSe});
    };
    session.SetModemControl(true, false);
    feed({kIac, kDo, kOptionComPort}); // no flow control, DTR and RTS sent
    answer(kNotifyModemstate, 0x00);
    EXPECT_FALSE(session.ModemLinesFollowControl()) << "lines reported before the answers";
    answer(kSetControl, kControlNoFlowControl);
    answer(kSetControl, kControlDtrOn);
    answer(kSetControl, kControlRtsOff);
    EXPECT_FALSE(session.ModemLinesFollowControl()) << "answered, no report since";
    answer(kNotifyModemstate, 0x00);
    EXPECT_TRUE(session.ModemLinesFollowControl());
    session.SetModemControl(true, true);
    EXPECT_FALSE(session.ModemLinesFollowControl()) << "a new change";
    EXPECT_FALSE(session.LinesBeforeLastControl()) << "not answered yet";
    answer(kNotifyModemstate, 0x20); // the query sent before the change
    answer(kSetControl, kControlDtrOn);
    answer(kNotifyModemstate, 0x10);
    EXPECT_FALSE(session.ModemLinesFollowControl()) << "one of the two changes answered";
    EXPECT_EQ(session.LinesBeforeLastControl(), std::optional<uint8_t>(0x20)) << "the lines the change found";
    answer(kSetControl, kControlRtsOn);
    answer(kNotifyModemstate, 0x10);
    EXPECT_TRUE(session.ModemLinesFollowControl());
    EXPECT_EQ(session.LinesBeforeLastControl(), std::optional<uint8_t>(0x20));
}

} // namespace
