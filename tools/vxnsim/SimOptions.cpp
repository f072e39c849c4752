/*
 * Turns a comma-separated option text into SimOptions. ParseSimOptions splits it into words and
 * each word into name and value; ApplyWord finds the name, checks the value and stores it.
 * kOptionForms lists the same names again for the usage text and the error messages, so an option
 * added to ApplyWord needs an entry there too. The constructor sets a programming-mode code, which
 * a code= word may replace.
 */
#include "tools/vxnsim/SimOptions.h"

#include "comms/Link.h"
#include "platform/host/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace vxnsim {
namespace {

bool ToLong(const std::string& text, int base, long* value)
{
    if (text.empty())
        return false;
    // The end pointer must reach the terminator, so "12" passes and "12x" does not. A number too
    // large for a long comes back as the largest long, not as an error.
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, base);
    return *end == '\0';
}

bool ToRate(const std::string& text, double* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // NaN, which strtod accepts, fails these comparisons.
    return *end == '\0' && *value >= 0 && *value <= 1;
}

// "name" alone means forever; "name=N" the next N.
bool ToCount(const std::string& text, bool bare, long* value)
{
    if (bare) {
        *value = kForever;
        return true;
    }
    return ToLong(text, 10, value) && *value >= 0;
}

// "N:A": the Nth frame from now (1 or more) and the fault's argument; with
// twin, "N:A:X" too, X the change (hexadecimal 1 to FF).
bool ToOneFrame(const std::string& text, long maximum, bool twin, OneFrameFault* fault)
{
    const size_t colon = text.find(':');
    // Without a second colon, second is npos and the length below runs to the end of the text. In
    // "3:5:1F" the colons are at 1 and 3, giving frame 3, argument 5 and change 1Fh.
    const size_t second = colon == std::string::npos ? colon : text.find(':', colon + 1);
    long in = 0, argument = 0, change = kTwinCorruption;
    if (colon == std::string::npos || !ToLong(text.substr(0, colon), 10, &in) ||
        !ToLong(text.substr(colon + 1, second - colon - 1), 10, &argument) || in < 1 || argument < 0 ||
        argument > maximum)
        return false;
    // A third part is refused for "late", which passes twin as false. The fault is stored after
    // this last check, so a refused text leaves it unchanged.
    if (second != std::string::npos &&
        (!twin || !ToLong(text.substr(second + 1), 16, &change) || change < 1 || change > 0xFF))
        return false;
    *fault = {in, int(argument), uint8_t(change)};
    return true;
}

bool ApplyWord(const std::string& name, const std::string& value, bool bare, SimOptions* o)
{
    long number = 0;
    Faults& f = o->faults;
    if (name == "code")
        return ParseProgModeCode(value.c_str(), o->code);
    // "config=" with nothing after it is accepted and gives an empty name, with which PagerBus
    // neither loads nor saves.
    if (name == "config" && !bare)
        return o->configFile = value, true;
    if (name == "prompts" && !bare)
        return o->promptsFile = value, true;
    // The number is stored after its checks have passed, and the comma expression yields true even
    // when the number is 0.
    if (name == "prompts-bus")
        return ToLong(value, 16, &number) && number >= 0 && number <= 0xFF &&
               (o->promptsBusAddress = int(number), true);
    // The prompts memory is addressed in blocks of 256 bytes, so 512 is taken and 300 is not.
    if (name == "prompts-size")
        return ToLong(value, 10, &number) && number >= 256 && number <= 32768 && number % 256 == 0 &&
               (o->promptsSize = int(number), true);
    if (name == "ackff" && bare)
        return o->answerFF = true;
    if (name == "seed")
        return ToLong(value, 10, &number) && number >= 0 && (o->seed = uint32_t(number), true);
    if (name == "noanswer")
        return ToCount(value, bare, &f.noAnswer);
    if (name == "badsum")
        return ToCount(value, bare, &f.badChecksum);
    if (name == "lineerror")
        return ToCount(value, bare, &f.lineErrors);
    if (name == "drop")
        return ToRate(value, &f.dropRate);
    if (name == "corrupt")
        return ToRate(value, &f.corruptRate);
    if (name == "delay")
        return ToLong(value, 10, &number) && number >= 0 && number <= 60000 && (f.delayMs = unsigned(number), true);
    if (name == "jitter")
        return ToLong(value, 10, &number) && number >= 0 && number <= 60000 && (f.jitterMs = unsigned(number), true);
    if (name == "twinrequest")
        return ToOneFrame(value, 20, true, &f.twinRequest);
    if (name == "twinreply")
        return ToOneFrame(value, 20, true, &f.twinReply);
    if (name == "late")
        return ToOneFrame(value, 60000, false, &f.lateReply);
    if (name == "cts") {
        if (value == "on")
            return f.cts = Faults::Cts::StuckOn, true;
        if (value == "off")
            return f.cts = Faults::Cts::StuckOff, true;
    }
    return false;
}

// Each option, the form it is written in and what it takes: for the usage
// text and the message when its value does not fit.
struct OptionForm {
    const char* name;
    const char* form;
    const char* takes;
};
const OptionForm kOptionForms[] = {
    {"code", "=HHHHHHHH", "8 hexadecimal digits"},
    {"config", "=FILE", "a file name"},
    {"prompts", "=FILE", "a file name"},
    {"prompts-bus", "=HH", "a hexadecimal bus address 0 to FF"},
    {"prompts-size", "=N", "a size of 256 to 32768 bytes, a multiple of 256"},
    {"ackff", "", "no value"},
    {"seed", "=N", "a number 0 or more"},
    {"noanswer", "[=N]", "no value or a count 0 or more"},
    {"badsum", "[=N]", "no value or a count 0 or more"},
    {"lineerror", "[=N]", "no value or a count 0 or more"},
    {"drop", "=R", "a rate 0 to 1"},
    {"corrupt", "=R", "a rate 0 to 1"},
    {"delay", "=MS", "milliseconds 0 to 60000"},
    {"jitter", "=MS", "milliseconds 0 to 60000"},
    {"twinrequest", "=N:K[:X]", "FRAME:BYTE[:CHANGE], the frame 1 or more, the byte 0 to 20, the change 1 to FF"},
    {"twinreply", "=N:K[:X]", "FRAME:BYTE[:CHANGE], the frame 1 or more, the byte 0 to 20, the change 1 to FF"},
    {"late", "=N:MS", "FRAME:MS, the frame 1 or more and milliseconds 0 to 60000"},
    {"cts", "=on|off", "on or off"},
};

std::string Takes(const std::string& name)
{
    for (const OptionForm& option : kOptionForms)
        if (name == option.name)
            return std::string("takes ") + option.takes;
    return "is not an option";
}

} // namespace

SimOptions::SimOptions()
{
    // The default overwrites the whole code when the setting does not parse, so nothing of a bad
    // one stays.
    if (!ParseProgModeCode(host::Setting("VXN_PROGMODE_CODE").c_str(), code))
        std::memcpy(code, kDefaultProgModeCode, sizeof code);
}

bool ParseSimOptions(const std::string& text, SimOptions* options, std::string* error)
{
    std::istringstream words(text);
    // Words apply from left to right, so a repeated option takes its last value, and those before
    // a bad word stay applied. A file name cannot contain a comma.
    for (std::string word; std::getline(words, word, ',');) {
        if (word.empty())
            continue;
        // Split at the first equals sign, so a value may contain more of them.
        size_t equals = word.find('=');
        bool bare = equals == std::string::npos;
        std::string name = word.substr(0, equals);
        std::string value = bare ? "" : word.substr(equals + 1);
        if (!ApplyWord(name, value, bare, options)) {
            *error = "vxnsim: option \"" + word + "\" not understood: " + name + " " + Takes(name);
            return false;
        }
    }
    return true;
}

void PrintSimOptions(std::FILE* out)
{
    for (const OptionForm& option : kOptionForms) {
        const std::string written = std::string(option.name) + option.form;
        // The column is at least 16 wide; a longer form such as twinrequest=N:K[:X], 19
        // characters, is not cut but pushes its text to the right.
        std::fprintf(out, "  %-16s %s\n", written.c_str(), option.takes);
    }
}

} // namespace vxnsim
