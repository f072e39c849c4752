/*
 * Simulates two EEPROMs on one bus and mirrors each to an image file. Load fills the memories and
 * checks that they can be saved. Write and Read route a transfer by its device address, to the
 * register controller of the configuration EEPROM or to the prompts memory. A write leaves a
 * position behind (register, row and window index, or the prompts pointer) from which the next
 * Read goes on. Writes that carry EEPROM data save the whole image at once.
 */
#include "tools/vxnsim/PagerBus.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vxnsim {
namespace {

constexpr uint8_t kRegisterSetup = 0x00;
constexpr uint8_t kRegisterRowAddress = 0x07;
constexpr uint8_t kRegisterDataWindow = 0x0A;
constexpr uint8_t kBlankByte = 0xFF; // an erased EEPROM

// Fills the front of bytes from the file. A missing or shorter file leaves the rest as it was,
// which is FFh from the constructor.
bool LoadImage(const std::string& file, uint8_t* bytes, size_t size, std::string* error)
{
    if (file.empty() || !std::filesystem::exists(file))
        return true;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        *error = "vxnsim: " + file + ": " + std::strerror(errno);
        return false;
    }
    if (content.size() > size) {
        *error = "vxnsim: " + file + " holds " + std::to_string(content.size()) + " bytes, more than the " +
                 std::to_string(size) + " of its EEPROM";
        return false;
    }
    std::copy(content.begin(), content.end(), bytes);
    return true;
}

// Whether a save can replace the file: its temporary can be made beside it.
bool Writable(const std::string& file, std::string* error)
{
    if (file.empty())
        return true;
    const std::string temporary = file + ".new";
    const bool existed = std::filesystem::exists(temporary);
    // Append mode creates the file if needed but keeps the content of one already there; it is
    // removed below when this check made it.
    if (!std::ofstream(temporary, std::ios::binary | std::ios::app)) {
        *error = "vxnsim: " + temporary + ": " + std::strerror(errno) + " (saving " + file + " writes it)";
        return false;
    }
    std::error_code ignored;
    if (!existed)
        std::filesystem::remove(temporary, ignored);
    return true;
}

} // namespace

PagerBus::PagerBus(int promptsBusAddress, int promptsSize, std::string configFile, std::string promptsFile)
    : prompts_(size_t(promptsSize), kBlankByte), promptsBusAddress_(promptsBusAddress & 0xFE),
      configFile_(std::move(configFile)), promptsFile_(std::move(promptsFile))
{
    config_.fill(kBlankByte);
}

bool PagerBus::Load(std::string* error)
{
    return LoadImage(configFile_, config_.data(), config_.size(), error) &&
           LoadImage(promptsFile_, prompts_.data(), prompts_.size(), error) && Writable(configFile_, error) &&
           Writable(promptsFile_, error);
}

// Written whole through a temporary file, so a save cut short leaves the
// previous image.
bool PagerBus::Save(const std::string& file, const uint8_t* bytes, size_t count)
{
    if (file.empty())
        return true;
    std::string temporary = file + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), std::streamsize(count));
        if (!out.good()) {
            std::fprintf(stderr, "vxnsim: %s: %s\n", temporary.c_str(), std::strerror(errno));
            return false;
        }
    }
    // The block above has ended, so the stream is closed before the rename puts the new image over
    // the old one.
    std::error_code failed;
    std::filesystem::rename(temporary, file, failed);
    if (failed)
        std::fprintf(stderr, "vxnsim: %s: cannot be replaced: %s\n", file.c_str(), failed.message().c_str());
    return !failed;
}

int PagerBus::PromptsBlock(uint8_t address) const
{
    // Each block of 256 bytes has its own even address. With base A0h and 1024 bytes, A5h gives 4
    // and so block 2, while A8h gives 8 and so block 4, past the last one, 3.
    int block = ((address & 0xFE) - promptsBusAddress_) & 0xFF;
    if (block % 2 != 0 || block / 2 >= int(prompts_.size() / 256))
        return -1;
    return block / 2;
}

bool PagerBus::Write(const uint8_t* bytes, int count)
{
    if (count < 1 || (bytes[0] & 1))
        return false;
    if ((bytes[0] & 0xFE) == kControllerAddress)
        return WriteController(bytes + 1, count - 1);
    int block = PromptsBlock(bytes[0]);
    if (block < 0 || count < 2)
        return false;
    int size = int(prompts_.size());
    promptsPointer_ = block * 256 + bytes[1];
    for (int i = 2; i < count; ++i) {
        prompts_[size_t(promptsPointer_)] = bytes[i];
        promptsPointer_ = (promptsPointer_ + 1) % size;
    }
    // Two bytes just set the pointer for a later Read. With data the image is saved; if that
    // fails, the memory still holds the new bytes.
    return count == 2 || Save(promptsFile_, prompts_.data(), prompts_.size());
}

bool PagerBus::Read(uint8_t address, uint8_t* out, int count)
{
    if (!(address & 1) || count < 1)
        return false;
    if ((address & 0xFE) == kControllerAddress)
        return ReadController(out, count);
    // The address just decides whether the device answers. The bytes come from where the last
    // transfer left the pointer, whatever block the address names.
    if (PromptsBlock(address) < 0)
        return false;
    int size = int(prompts_.size());
    for (int i = 0; i < count; ++i) {
        out[i] = prompts_[size_t(promptsPointer_)];
        promptsPointer_ = (promptsPointer_ + 1) % size;
    }
    return true;
}

// Register write: the register number, then its data. 00h set-up, 07h the
// row address (the row's first EEPROM byte), 0Ah the six-byte data window
// onto that row.
bool PagerBus::WriteController(const uint8_t* bytes, int count)
{
    if (count < 1)
        return false;
    selected_ = bytes[0];
    // Naming a register, even without data, rewinds the window, which is how a read from its first
    // byte is prepared.
    windowIndex_ = 0;
    const uint8_t* data = bytes + 1;
    int length = count - 1;
    switch (selected_) {
    case kRegisterSetup:
        if (length > 1)
            return false;
        if (length == 1)
            setup_ = data[0];
        return true;
    case kRegisterRowAddress:
        // Rows start at 0, 8 and so on to 56, so row address plus window index reaches at most 61,
        // inside the 64 bytes.
        if (length > 1 || (length == 1 && (data[0] >= kConfigBytes || data[0] % kRowSize != 0)))
            return false;
        if (length == 1)
            rowAddress_ = data[0];
        return true;
    case kRegisterDataWindow:
        if (length > kRowWindow)
            return false;
        for (int i = 0; i < length; ++i)
            config_[size_t(rowAddress_) + i] = data[i];
        windowIndex_ = length;
        return length == 0 || Save(configFile_, config_.data(), config_.size());
    default: return false;
    }
}

bool PagerBus::ReadController(uint8_t* out, int count)
{
    // Reads go on from the window index and may not pass the six bytes: after four, a read of
    // three is refused and leaves the index at 4, while two still fit.
    if (selected_ != kRegisterDataWindow || windowIndex_ + count > kRowWindow)
        return false;
    for (int i = 0; i < count; ++i)
        out[i] = config_[size_t(rowAddress_) + windowIndex_++];
    return true;
}

} // namespace vxnsim
