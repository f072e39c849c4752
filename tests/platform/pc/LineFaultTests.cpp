// Lines that misbehave: a pseudo-terminal that hangs up, RFC 2217 peers that
// stop reading, repeat their requests or flood. Each ends as a failed line
// (reported on standard error, modem lines off) or as overruns, never as a
// hang or unbounded memory. Runs on the host clock: the peers are real.
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "platform/pc/ComPorts.h"
#include "platform/pc/IoPorts.h"
#include "platform/pc/Rfc2217Protocol.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using pc::inp;
using pc::outp;
using namespace pc::rfc2217;

namespace {

constexpr unsigned kBase = 0x3F8;
constexpr unsigned kRbr = kBase, kIer = kBase + 1, kLcr = kBase + 3, kMcr = kBase + 4, kLsr = kBase + 5,
                   kMsr = kBase + 6;

// Standard error into a pipe, for the station's reports of failed lines.
class StderrCapture {
public:
    StderrCapture()
    {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
        read_ = fds[0];
        saved_ = dup(2);
        dup2(fds[1], 2);
        close(fds[1]);
    }
    ~StderrCapture()
    {
        dup2(saved_, 2);
        close(saved_);
        close(read_);
    }
    bool Has(const std::string& text)
    {
        char buffer[512];
        for (ssize_t n; (n = read(read_, buffer, sizeof buffer)) > 0;)
            text_.append(buffer, size_t(n));
        return text_.find(text) != std::string::npos;
    }
    // Waits up to timeoutMs for text to appear (a report wakes the waiters).
    bool WaitFor(const std::string& text, int timeoutMs)
    {
        return host::WaitUntil([&] { return Has(text); }, host::NowMs() + uint64_t(timeoutMs));
    }
    const std::string& Text() const { return text_; }

private:
    int read_ = -1, saved_ = -1;
    std::string text_;
};

void ProgramPort()
{
    outp(kLcr, 0x80); // 1200 baud 8N2
    outp(kRbr, 0x60);
    outp(kIer, 0x00);
    outp(kLcr, 0x07);
    outp(kMcr, 0x0B);
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long MaxResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class LineFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::test::UseHostClock();
        host::test::ClearSettings();
        pc::test::ResetHardware();
    }
    void TearDown() override
    {
        host::test::ClearSettings();
        pc::test::ResetHardware();
        pc::TellLineFailuresOnStandardError(true);
    }
};

TEST_F(LineFaultTest, PtyHangUpIsAGoneDeviceWithoutSpinningAndALaterOpenTriesAgain)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string slave = ptsname(master);
    host::test::SetSetting("VXN_COM1", slave);
    StderrCapture errors;
    ProgramPort();
    ASSERT_EQ(write(master, "A", 1), 1);
    ASSERT_TRUE(host::WaitUntil([] { return inp(kLsr) & 0x01; }, host::NowMs() + 2000)) << "line working";
    inp(kRbr);

    double cpuBefore = CpuSeconds();
    close(master);
    ASSERT_TRUE(errors.WaitFor("VXN_COM1=" + slave + ": the device has gone", 3000)) << errors.Text();
    EXPECT_LT(CpuSeconds() - cpuBefore, 0.2) << "the reader spun after the hang-up";
    EXPECT_EQ(inp(kMsr) & 0xB0, 0) << "CTS, DSR and DCD off";

    // The driver's release and a new initialisation open the device again
    // (gone with the master, unless another program's new pseudo-terminal
    // has taken its number meanwhile, as in parallel tests): the hang-up is
    // no longer the port's failure.
    const std::string gone = pc::LineFailure(0);
    ASSERT_EQ(gone, "VXN_COM1=" + slave + ": the device has gone");
    outp(kMcr, 0x0A);
    outp(kMcr, 0x0B);
    EXPECT_TRUE(host::WaitUntil([&] { return pc::LineFailure(0) != gone; }, host::NowMs() + 3000))
        << "the open is tried again: " << errors.Text();
}

// An RFC 2217 server not started yet: the refused connection is a failed
// line whose reason the station can ask for (and that is not told on
// standard error when it is not to be); once the server listens, the next
// initialisation connects.
TEST_F(LineFaultTest, ARefusedLineSaysWhyAndTheNextInitialisationConnects)
{
    int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0); // not listening yet
    socklen_t length = sizeof address;
    getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
    host::test::SetSetting("VXN_COM1", "rfc2217://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    pc::TellLineFailuresOnStandardError(false);
    StderrCapture errors;
    auto refused = [] { return pc::LineFailure(0).find(": Connection refused") != std::string::npos; };
    ProgramPort();
    ASSERT_TRUE(host::WaitUntil(refused, host::NowMs() + 3000)) << pc::LineFailure(0);
    EXPECT_FALSE(errors.Has("VXN_COM1"));

    ASSERT_EQ(listen(server, 1), 0);
    outp(kMcr, 0x0A); // the driver's release and a new initialisation
    outp(kMcr, 0x0B);
    pollfd connection{server, POLLIN, 0};
    EXPECT_EQ(poll(&connection, 1, 3000), 1) << "no new connection";
    EXPECT_EQ(pc::LineFailure(0), "");
    close(server);
}

// A hostile RFC 2217 peer on loopback: agrees to the COM-PORT-OPTION, then
// runs its script with the client's socket; with afterGo, only once Go() has
// been called (once the client's initialisation is done, so that a failure
// the script causes cannot come before the initialisation's DTR raise, which
// would open the line again).
class HostilePeer {
public:
    explicit HostilePeer(std::function<void(int)> script, bool afterGo = false) : script_(std::move(script))
    {
        if (!afterGo)
            Go();
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        listen(listen_, 1);
        socklen_t length = sizeof address;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0)
                return;
            client_ = fd;
            const uint8_t agree[] = {
                kIac, kDo, kOptionComPort, kIac, kSb, kOptionComPort, kNotifyModemstate + kServerOffset, 0x30,
                kIac, kSe};
            send(fd, agree, sizeof agree, MSG_NOSIGNAL);
            went_.wait();
            script_(fd);
        });
    }
    ~HostilePeer()
    {
        Go();
        shutdown(listen_, SHUT_RDWR);
        if (client_ >= 0)
            shutdown(client_, SHUT_RDWR);
        thread_.join();
        close(listen_);
        if (client_ >= 0)
            close(client_);
    }
    std::string Url() const { return "rfc2217://127.0.0.1:" + std::to_string(port_); }
    void Go()
    {
        std::call_once(goOnce_, [this] { go_.set_value(); });
    }

private:
    std::function<void(int)> script_;
    int listen_ = -1;
    std::atomic<int> client_{-1};
    int port_ = 0;
    std::promise<void> go_;
    std::shared_future<void> went_ = go_.get_future().share();
    std::once_flag goOnce_;
    std::thread thread_;
};

// Requests the client must refuse, sent without ever reading its answers:
// the line fails (as a flood, or when the answers fill the connection, if
// the flood is slow enough); meanwhile every register access returns.
TEST_F(LineFaultTest, PeerThatStopsReadingEndsAsAFailedLine)
{
    std::atomic<bool> done{false};
    HostilePeer peer(
        [&](int fd) {
            std::vector<uint8_t> requests;
            for (int i = 0; i < 4096; ++i)
                requests.insert(requests.end(), {kIac, kDo, uint8_t(100 + i % 100)});
            while (!done && send(fd, requests.data(), requests.size(), MSG_NOSIGNAL) > 0) {
            }
        },
        true);
    host::test::SetSetting("VXN_COM1", peer.Url());
    StderrCapture errors;
    ProgramPort();
    peer.Go();
    ASSERT_TRUE(host::WaitUntil([&] { return (inp(kMsr) & 0x10) || errors.Has("VXN_COM1="); }, host::NowMs() + 3000))
        << "negotiated (CTS on), or failed already";
    bool failed = host::WaitUntil(
        [&] {
            outp(kRbr, 0x55); // transmit, and read the modem status, while the peer does not read
            inp(kMsr);
            return errors.Has("VXN_COM1=");
        },
        host::NowMs() + 10000);
    done = true;
    EXPECT_TRUE(failed) << "the stuck connection is reported";
    EXPECT_TRUE(errors.Has("the server")) << errors.Text();
    EXPECT_EQ(inp(kMsr) & 0xB0, 0) << "modem lines off on the failed line";
}

// Repeated requests for what is agreed get no answer: the client's only
// WILL BINARY is its own first request.
TEST_F(LineFaultTest, EachNegotiationRequestAnsweredOnce)
{
    std::atomic<int> willBinary{0};
    std::atomic<bool> counted{false};
    HostilePeer peer([&](int fd) {
        std::vector<uint8_t> requests;
        for (int i = 0; i < 200; ++i)
            requests.insert(requests.end(), {kIac, kDo, kOptionBinary, kIac, kWill, kOptionBinary});
        send(fd, requests.data(), requests.size(), MSG_NOSIGNAL);
        std::vector<uint8_t> received;
        uint8_t buffer[4096];
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, 500) > 0) {
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            received.insert(received.end(), buffer, buffer + n);
        }
        const uint8_t pattern[] = {kIac, kWill, kOptionBinary};
        for (auto at = received.begin(); (at = std::search(at, received.end(), pattern, pattern + 3)) != received.end();
             ++at)
            ++willBinary;
        counted = true;
        host::Notify();
    });
    host::test::SetSetting("VXN_COM1", peer.Url());
    ProgramPort();
    ASSERT_TRUE(host::WaitUntil([&] { return counted.load(); }, host::NowMs() + 5000));
    EXPECT_EQ(willBinary, 1);
}

// Sends bytes again and again until the station drops the connection,
// reading (and dropping) what the station sends meanwhile.
void SendUntilDropped(int fd, const std::vector<uint8_t>& bytes)
{
    uint8_t answers[4096];
    while (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0)
        while (recv(fd, answers, sizeof answers, MSG_DONTWAIT) > 0) {
        }
}

std::vector<uint8_t> Repeated(const std::vector<uint8_t>& unit, size_t count)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.insert(bytes.end(), unit.begin(), unit.end());
    return bytes;
}

std::vector<uint8_t> Notification(uint8_t command, uint8_t value)
{
    return {kIac, kSb, kOptionComPort, uint8_t(command + kServerOffset), value, kIac, kSe};
}

// Peers that flood with every kind of traffic, or hang up in every state:
// each ends as a failed line that says why, within a bounded amount of CPU
// time and memory, and drops the modem lines.
TEST_F(LineFaultTest, HostilePeersEndAsFailedLinesInBoundedCpuAndMemory)
{
    std::vector<uint8_t> toggling = Notification(kNotifyModemstate, 0x30);
    const std::vector<uint8_t> ctsOff = Notification(kNotifyModemstate, 0x20);
    toggling.insert(toggling.end(), ctsOff.begin(), ctsOff.end());
    std::vector<uint8_t> oversized = {kIac, kSb, kOptionComPort, kNotifyModemstate + kServerOffset};
    oversized.resize(100 * 1024, 0x30);
    oversized.insert(oversized.end(), {kIac, kSe});
    std::vector<uint8_t> requests;
    for (int option = 100; option < 200; ++option)
        requests.insert(requests.end(), {kIac, kDo, uint8_t(option), kIac, kWill, uint8_t(option)});
    struct Case {
        const char* name;
        std::function<void(int)> script;
        const char* reason;
        double cpuSeconds;
        bool overrun = false; // data was lost
    };
    const Case cases[] = {
        {"data flood", [](int fd) { SendUntilDropped(fd, std::vector<uint8_t>(1 << 16, 0x41)); },
         "the server floods the line with data faster than the line carries", 0.5, true},
        {"line-state flood", [](int fd) { SendUntilDropped(fd, Repeated(Notification(kNotifyLinestate, 0x0E), 2048)); },
         "the server floods the line with line-state notifications", 0.5},
        {"modem-state flood, CTS toggling", [&](int fd) { SendUntilDropped(fd, Repeated(toggling, 1024)); },
         "the server floods the line with modem-state notifications", 0.5},
        {"oversized subnegotiations", [&](int fd) { SendUntilDropped(fd, oversized); },
         "the server floods the line with oversized subnegotiations", 0.5},
        {"negotiation flood", [&](int fd) { SendUntilDropped(fd, Repeated(requests, 20)); },
         "the server floods the line with negotiation requests", 0.5},
        {"close mid-frame",
         [](int fd) {
             const uint8_t part[] = {0x02, 0x00, 0x05};
             send(fd, part, sizeof part, MSG_NOSIGNAL);
             shutdown(fd, SHUT_RDWR);
         },
         "the server closed the connection in the middle of a frame", 0.2},
        {"close mid-subnegotiation",
         [](int fd) {
             const uint8_t part[] = {kIac, kSb, kOptionComPort, kNotifyModemstate + kServerOffset};
             send(fd, part, sizeof part, MSG_NOSIGNAL);
             shutdown(fd, SHUT_RDWR);
         },
         "the server closed the connection in the middle of a subnegotiation", 0.2},
        {"close idle", [](int fd) { shutdown(fd, SHUT_RDWR); },
         "the server closed the connection while the line was idle", 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::test::ResetHardware();
        const long residentBefore = MaxResidentKb();
        const double cpuBefore = CpuSeconds();
        {
            HostilePeer peer(c.script, true);
            host::test::SetSetting("VXN_COM1", peer.Url());
            StderrCapture errors;
            ProgramPort();
            peer.Go();
            ASSERT_TRUE(errors.WaitFor("VXN_COM1=" + peer.Url() + ": ", 10000)) << "the line fails";
            EXPECT_TRUE(errors.Has(c.reason)) << errors.Text();
            EXPECT_EQ(inp(kMsr) & 0xB0, 0) << "modem lines off on the failed line";
            if (c.overrun) {
                EXPECT_TRUE(host::WaitUntil([] { return inp(kLsr) & 0x02; }, host::NowMs() + 3000)) << "overrun shown";
            }
        }
        EXPECT_LT(CpuSeconds() - cpuBefore, c.cpuSeconds);
        EXPECT_LT(MaxResidentKb() - residentBefore, 8 * 1024) << "memory grew with the peer's traffic";
    }
}

} // namespace
