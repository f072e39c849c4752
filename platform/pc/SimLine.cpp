/*
 * Connects a simulated device to a UART through a Cable instead of a real port. SimLine forwards
 * format, modem control and transmitted bytes to the device, and the device answers through the
 * same Cable into the LineSide. Calls toward the device go through Cable::Run, whose mutex and
 * closed_ flag decide whether they still happen once the line is being destroyed. OpenSimLine gets
 * its device from a replaceable factory, which starts out as the loopback device.
 */
#include "platform/host/Clock.h"
#include "platform/pc/ComPorts.h"
#include "platform/pc/LineDevice.h"

#include <mutex>
#include <sstream>

namespace pc {
namespace {

// The cable: serialises every call into the device and outlives the line
// for as long as an event of the device is still due.
class Cable final : public DeviceLine, public std::enable_shared_from_this<Cable> {
public:
    Cable(std::shared_ptr<LineDevice> device, LineSide& side) : device_(std::move(device)), side_(side) {}

    // closed_ is tested without taking the mutex, so the device has to call from inside a callback
    // that Run started. The test still matters there: a nested Close on the same thread can set
    // the flag halfway through a callback.
    void Send(uint8_t byte, uint8_t lineErrors) override
    {
        if (!closed_)
            side_.Received(byte, lineErrors);
    }
    void SetModemLines(uint8_t lines) override
    {
        if (!closed_)
            side_.ModemLines(lines, 0);
    }
    void Schedule(uint64_t atMs, std::function<void()> fn) override
    {
        // An event that is due holds no ownership of the cable, so it does nothing once the cable
        // is gone. While it runs, the locked pointer keeps the cable alive. shared_from_this needs
        // a cable that a shared_ptr already owns.
        std::weak_ptr<Cable> weak = shared_from_this();
        host::Schedule(atMs, [weak, fn = std::move(fn)] {
            if (auto cable = weak.lock())
                cable->Run(fn);
        });
    }

    void Run(const std::function<void()>& fn)
    {
        // Recursive because a device call can come back here on the same thread: a byte sent to
        // the UART may run the interrupt routine, and its MCR write arrives as SetModemControl. A
        // plain mutex would deadlock.
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        if (!closed_)
            fn();
    }
    void Close()
    {
        // Taking the mutex waits for a device call in progress on another thread, so after Close
        // returns no such call is still using side_.
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        closed_ = true;
    }
    LineDevice& Device() { return *device_; }

private:
    std::recursive_mutex mutex_;
    std::shared_ptr<LineDevice> device_;
    LineSide& side_;
    bool closed_ = false;
};

class SimLine final : public LineBackend {
public:
    explicit SimLine(std::shared_ptr<Cable> cable) : cable_(std::move(cable))
    {
        cable_->Run([this] { cable_->Device().Connected(*cable_); });
    }
    ~SimLine() override { cable_->Close(); }

    void Configure(const LineSettings& settings) override
    {
        cable_->Run([&] { cable_->Device().Configured(settings); });
    }
    void SetModemControl(bool dtr, bool rts) override
    {
        cable_->Run([&] { cable_->Device().ModemControl(dtr, rts); });
    }
    void Transmit(uint8_t byte, uint64_t doneAtMs) override
    {
        // The raw pointer is enough because the callback runs inside Run, while Schedule's locked
        // pointer holds the cable. The device gets the byte at doneAtMs, when its last bit has
        // left the wire.
        Cable* cable = cable_.get();
        cable_->Schedule(doneAtMs, [cable, byte] { cable->Device().Received(byte); });
    }

private:
    std::shared_ptr<Cable> cable_;
};

class LoopbackDevice final : public LineDevice {
public:
    enum class Cts { FollowsRts, On, Off };
    LoopbackDevice(Cts cts, bool echo) : cts_(cts), echo_(echo) {}

    void Connected(DeviceLine& line) override
    {
        // Must be set before ModemControl, which reports through line_.
        line_ = &line;
        ModemControl(false, false);
    }
    void Received(uint8_t byte) override
    {
        if (echo_)
            line_->Send(byte);
    }
    void ModemControl(bool dtr, bool rts) override
    {
        // DSR mirrors DTR in each mode, while CTS depends on cts_. With FollowsRts, dtr false and
        // rts true give kModemCts alone.
        bool cts = cts_ == Cts::On || (cts_ == Cts::FollowsRts && rts);
        line_->SetModemLines(uint8_t((cts ? kModemCts : 0) | (dtr ? kModemDsr : 0)));
    }

private:
    DeviceLine* line_ = nullptr;
    Cts cts_;
    bool echo_;
};

std::mutex factoryMutex;
LineDeviceFactory& Factory()
{
    // Allocated once and never destroyed, so it stays usable during program exit. Callers hold
    // factoryMutex while they use the reference.
    static LineDeviceFactory* factory = new LineDeviceFactory(MakeLoopbackDevice);
    return *factory;
}

} // namespace

std::shared_ptr<LineDevice> MakeLoopbackDevice(const std::string& options, std::string* error)
{
    auto cts = LoopbackDevice::Cts::FollowsRts;
    bool echo = true;
    std::istringstream words(options);
    // Words apply from left to right and a later one wins: "cts=on,cts=off,silent" ends with CTS
    // off and no echo. Empty words are skipped. An unknown word writes through error, which must
    // not be null then.
    for (std::string word; std::getline(words, word, ',');) {
        if (word == "cts=on")
            cts = LoopbackDevice::Cts::On;
        else if (word == "cts=off")
            cts = LoopbackDevice::Cts::Off;
        else if (word == "silent")
            echo = false;
        else if (!word.empty() && word != "loopback") {
            *error = "unknown sim option \"" + word + "\"";
            return nullptr;
        }
    }
    return std::make_shared<LoopbackDevice>(cts, echo);
}

void SetLineDeviceFactory(LineDeviceFactory factory)
{
    std::lock_guard<std::mutex> guard(factoryMutex);
    Factory() = std::move(factory);
}

std::unique_ptr<LineBackend> OpenSimLine(const std::string& options, LineSide& side, std::string* error)
{
    std::shared_ptr<LineDevice> device;
    {
        // Held while the factory runs, so a factory must not call SetLineDeviceFactory or
        // OpenSimLine itself.
        std::lock_guard<std::mutex> guard(factoryMutex);
        device = Factory()(options, error);
    }
    if (!device)
        return nullptr;
    return std::make_unique<SimLine>(std::make_shared<Cable>(std::move(device), side));
}

namespace test {
// Bypasses the factory. The device must not be null, since the SimLine constructor calls Connected
// on it at once.
void AttachDevice(int port, std::shared_ptr<LineDevice> device)
{
    pc::test::AttachLine(port, std::make_unique<SimLine>(std::make_shared<Cable>(std::move(device), ComUart(port))));
}
} // namespace test
} // namespace pc
