// Builds the files of the installation medium:
//   medium_tool text SOURCE TARGET    UTF-8 text to code page 437 with CR LF line ends
//   medium_tool template GROUP TARGET the 271-byte configuration template of a user group
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The characters above 7Fh the medium's texts may use, as code page 437 bytes.
const std::map<char32_t, uint8_t> kCodePage437 = {
    {U'Ç', 0x80}, {U'ü', 0x81}, {U'é', 0x82}, {U'â', 0x83}, {U'ä', 0x84}, {U'à', 0x85}, {U'å', 0x86}, {U'ç', 0x87},
    {U'ê', 0x88}, {U'ë', 0x89}, {U'è', 0x8A}, {U'ï', 0x8B}, {U'î', 0x8C}, {U'ì', 0x8D}, {U'Ä', 0x8E}, {U'Å', 0x8F},
    {U'É', 0x90}, {U'æ', 0x91}, {U'Æ', 0x92}, {U'ô', 0x93}, {U'ö', 0x94}, {U'ò', 0x95}, {U'û', 0x96}, {U'ù', 0x97},
    {U'ÿ', 0x98}, {U'Ö', 0x99}, {U'Ü', 0x9A}, {U'á', 0xA0}, {U'í', 0xA1}, {U'ó', 0xA2}, {U'ú', 0xA3}, {U'ñ', 0xA4},
    {U'Ñ', 0xA5}, {U'¿', 0xA8}, {U'¡', 0xAD}, {U'«', 0xAE}, {U'»', 0xAF}, {U'ß', 0xE1}, {U'°', 0xF8},
};

bool ReadFile(const char* path, std::string* text)
{
    // Binary mode hands over the line ends as stored; ConvertText deals with them itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state that the write does not clear, so this one
    // test covers both.
    return static_cast<bool>(out);
}

// Decodes one UTF-8 sequence at text[i]; returns 0 for a malformed one.
char32_t Decode(const std::string& text, size_t& i)
{
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i);
    // The lead byte tells how many bytes follow: C0h and up one, E0h and up two, F0h and up three.
    // 80h to BFh cannot start a sequence and gives -1.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // The index of the last byte of the sequence must lie inside the text, otherwise the sequence
    // is cut off.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size())
        return 0;
    // The shifted mask strips the length bits of the lead byte: 1Fh, 0Fh or 07h for one, two or
    // three following bytes. For C3h A9h, C3h leaves 3, and (3 << 6) | 29h gives E9h, the
    // character é.
    char32_t value = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
        value = (value << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
    // Leaves i on the last byte of the sequence, as the loop in ConvertText steps past it.
    i += static_cast<size_t>(extra);
    return value;
}

// The target is opened only after the whole text has been converted, so an unmapped character
// leaves an existing target untouched.
int ConvertText(const char* source, const char* target)
{
    std::string text;
    if (!ReadFile(source, &text)) {
        std::cerr << "medium_tool: cannot read " << source << "\n";
        return 1;
    }
    std::vector<uint8_t> bytes;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        // Dropped here because each line feed writes its own CR LF; sources with LF and with CR LF
        // line ends give the same result.
        if (c == '\r')
            continue;
        if (c == '\n') {
            bytes.push_back('\r');
            bytes.push_back('\n');
            ++line;
        } else if (c < 0x80) {
            bytes.push_back(c);
        } else {
            // A malformed sequence decodes to 0, which is not in the table, so it is reported like
            // an unmapped character.
            auto found = kCodePage437.find(Decode(text, i));
            if (found == kCodePage437.end()) {
                std::cerr << source << ":" << line << ": character not in code page 437\n";
                return 1;
            }
            bytes.push_back(found->second);
        }
    }
    return WriteFile(target, bytes) ? 0 : 1;
}

void PutText(std::vector<uint8_t>& config, size_t offset, const char* text)
{
    // Copies no terminating zero and checks no bounds: the caller supplies a zero-filled buffer
    // and an offset that leaves room for the text.
    std::memcpy(config.data() + offset, text, std::strlen(text));
}

int WriteTemplate(const char* group, const char* target)
{
    static const char* const kGroups[] = {"POS", "SERVICING", "MANUFACTURING", "DEVELOPMENT"};
    int number = -1;
    for (int i = 0; i < 4; ++i) {
        // The position in kGroups is the number stored in the template, so the order of the names
        // matters: MANUFACTURING gives 2.
        if (std::strcmp(group, kGroups[i]) == 0)
            number = i;
    }
    if (number < 0) {
        std::cerr << "medium_tool: unknown user group " << group << "\n";
        return 1;
    }
    // A template is a complete configuration with the installer's defaults.
    std::vector<uint8_t> config(271, 0);
    config[0] = 0x1A;
    config[1] = static_cast<uint8_t>(number);
    // The three directories start 80 bytes apart, and the two file names 13 apart, enough for an
    // 8.3 name and its zero. The last name fills bytes 256 to 267, and the zero at 268 ends it.
    PutText(config, 3, "C:\\VXN48\\DATABASE\\");
    PutText(config, 83, "C:\\VXN48\\DATAFILE\\");
    PutText(config, 163, "C:\\VXN48\\LOG\\");
    PutText(config, 243, "VXN48IN.DAT");
    PutText(config, 256, "VXN48OUT.DAT");
    return WriteFile(target, config) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "text") == 0)
        return ConvertText(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "template") == 0)
        return WriteTemplate(argv[2], argv[3]);
    std::cerr << "usage: medium_tool text SOURCE TARGET | template GROUP TARGET\n";
    // Wrong usage returns 2, to tell it from a failed conversion or write, which returns 1.
    return 2;
}
