// The pager's IIC bus as the optical interface drives it: the configuration
// EEPROM behind its controller at 4Eh/4Fh, and the prompts EEPROM at its own
// bus addresses. Images load from and save to files, so a simulated pager
// keeps what was programmed into it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vxnsim {

constexpr int kConfigBytes = 64; // eight rows of eight, six of each exist
constexpr int kRowSize = 8;
constexpr int kRowWindow = 6;
constexpr uint8_t kControllerAddress = 0x4E;

class PagerBus {
public:
    PagerBus(int promptsBusAddress, int promptsSize, std::string configFile, std::string promptsFile);

    // Reads the image files that exist; false with *error for one that
    // cannot be read, is larger than its EEPROM or could not be saved.
    bool Load(std::string* error);

    // One bus transfer. Write: bytes[0] is the device address (bit 0 clear),
    // the rest are written. Read: n bytes from the device at address (bit 0
    // set). False when no device acknowledges, when the transfer is not one
    // the device takes, or when a write cannot be saved to its image file (the
    // station then gets no reply, as from a pager whose EEPROM failed).
    bool Write(const uint8_t* bytes, int count);
    bool Read(uint8_t address, uint8_t* out, int count);

    std::array<uint8_t, kConfigBytes>& Config() { return config_; }
    std::vector<uint8_t>& Prompts() { return prompts_; }
    uint8_t SetupRegister() const { return setup_; }

private:
    bool WriteController(const uint8_t* bytes, int count);
    bool ReadController(uint8_t* out, int count);
    // Block of a prompts EEPROM device byte, or -1 when it is not one.
    int PromptsBlock(uint8_t address) const;
    bool Save(const std::string& file, const uint8_t* bytes, size_t count);

    std::array<uint8_t, kConfigBytes> config_;
    std::vector<uint8_t> prompts_;
    int promptsBusAddress_;
    std::string configFile_, promptsFile_;
    uint8_t setup_ = 0, rowAddress_ = 0, selected_ = 0;
    int windowIndex_ = 0;
    int promptsPointer_ = 0;
};

} // namespace vxnsim
