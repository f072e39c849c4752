// The machine the programs see. A setting that is not a valid value keeps the default.
#include <array>
#include <charconv>
#include <string_view>

#include "platform/host/Settings.h"

namespace host {
namespace {

// The whole text must be a decimal number from low to high. value is written only on success,
// which is how a missing or bad setting leaves the profile's default standing.
bool ParseNumber(std::string_view text, int low, int high, int& value)
{
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        return false;
    value = number;
    return true;
}

// "6.22", "5.0", "3.3" (= 3.30), "5" (= 5.00).
void ParseDosVersion(const std::string& text, MachineProfile& profile)
{
    size_t dot = text.find('.');
    std::string_view major = std::string_view(text).substr(0, dot);
    std::string minorText = dot == std::string::npos ? "0" : text.substr(dot + 1);
    // A single minor digit counts as tens: "3.3" becomes "30", and "5" goes through "0" to "00",
    // which is 0.
    if (minorText.size() == 1)
        minorText += '0';
    int majorValue, minorValue;
    // Both parts must be valid before either is stored, so "6.225" (three minor digits) changes
    // neither number.
    if (ParseNumber(major, 2, 9, majorValue) && minorText.size() == 2 && ParseNumber(minorText, 0, 99, minorValue)) {
        profile.dosMajor = majorValue;
        profile.dosMinor = minorValue;
    }
}

constexpr std::array<std::string_view, 9> kVideoAdapters = {
    "mda", "cga", "mcga-mono", "mcga-colour", "ega-mono", "ega-colour", "vga-mono", "vga-colour", "unknown"};

} // namespace

// Builds the profile afresh from the settings at each call. Numbers are checked against their
// ranges; the video name must equal a table entry exactly, in lower case, or the default adapter
// stays.
MachineProfile Machine()
{
    MachineProfile profile;
    if (HasSetting("VXN_DOS_VERSION"))
        ParseDosVersion(Setting("VXN_DOS_VERSION"), profile);
    ParseNumber(Setting("VXN_MEMORY_KB"), 64, 640, profile.memoryKb);
    ParseNumber(Setting("VXN_FLOPPIES"), 0, 4, profile.floppies);
    ParseNumber(Setting("VXN_CODEPAGE"), 1, 65535, profile.codePage);
    std::string video = Setting("VXN_VIDEO");
    for (std::string_view adapter : kVideoAdapters)
        if (video == adapter)
            profile.video = video;
    return profile;
}

} // namespace host
