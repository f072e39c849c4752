// Options of the simulated optical interface and pager, as "sim:OPTIONS"
// and the vxnsim command line take them: comma-separated words, each
// "name=value" or a bare name (see docs/simulator.md).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vxnsim {

constexpr long kForever = -1;
// What a crafted fault changes unless told otherwise: a payload byte by this
// value (XOR), together with the checksum, which so still holds.
constexpr uint8_t kTwinCorruption = 0x10;

// A fault for one frame: the Nth from now (1 the next, 0 none), its
// argument, and for a twin fault the change.
struct OneFrameFault {
    long in = 0;
    int argument = 0;
    uint8_t change = kTwinCorruption;
};

// Faults on demand; counts are "next N" (kForever: always).
struct Faults {
    long noAnswer = 0;         // requests that get no reply
    long badChecksum = 0;      // replies sent with a wrong checksum
    long lineErrors = 0;       // replies whose first byte arrives with a framing error
    double dropRate = 0;       // chance that a byte on the line is lost (both directions)
    double corruptRate = 0;    // chance that a byte on the line is changed (both directions)
    unsigned delayMs = 0;      // extra time before each reply
    unsigned jitterMs = 0;     // and a random time up to this, drawn for each reply
    OneFrameFault twinRequest; // payload byte `argument` of a request changed unseen by `change`
    OneFrameFault twinReply;   // payload byte `argument` of a reply changed unseen by `change`
    OneFrameFault lateReply;   // a reply started `argument` ms late
    enum class Cts { FollowsRts, StuckOn, StuckOff } cts = Cts::FollowsRts;
};

struct SimOptions {
    uint8_t code[4];              // programming-mode code the interface accepts
    std::string configFile;       // configuration EEPROM image (64 bytes)
    std::string promptsFile;      // prompts EEPROM image
    int promptsBusAddress = 0xA0; // base bus address of the prompts EEPROM
    int promptsSize = 2048;       // bytes, a multiple of 256
    bool answerFF = false;        // answer the programming-mode request with payload FFh
    uint32_t seed = 1;            // of the byte faults
    Faults faults;

    SimOptions(); // code from VXN_PROGMODE_CODE, else the built-in code
};

// Adds the words of text to *options; false with *error for a word it does
// not take.
bool ParseSimOptions(const std::string& text, SimOptions* options, std::string* error);

// The options, one line each with its form and what it takes, for the usage text.
void PrintSimOptions(std::FILE* out);

} // namespace vxnsim
