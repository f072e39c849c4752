// INSTALL.DAT reader: any bytes as the control file (served from memory),
// then the messages of every language it declares.
#include "install/ControlFile.h"
#include "install/InstallText.h"
#include "platform/dos/DosFile.h"
#include "platform/host/DriveMap.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace {

// A drive A: of its own for the run, removed at exit.
struct FuzzDrive {
    FuzzDrive()
    {
        std::random_device random;
        path = std::filesystem::temp_directory_path() /
               ("fuzz_install_dat-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path);
        host::test::MapDrive('A', path.string());
    }
    ~FuzzDrive() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

std::string Directory()
{
    static const FuzzDrive drive;
    return drive.path.string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Directory();
    dos::test::SetMemoryFile("A:\\INSTALL.DAT", data, size);
    if (ReadControlFile("A:\\INSTALL.DAT") != ControlFileResult::OK)
        return 0;
    int languages = LanguageCount;
    for (int language = 0; language < languages; ++language) {
        if (ReadControlFile("A:\\INSTALL.DAT") != ControlFileResult::OK ||
            LoadLanguageMessages(language) != ControlFileResult::OK)
            break;
        for (int n = 0; n < kMessageCount; ++n) {
            char out[128];
            FormatInstallText(out, sizeof out, InstallMessages[n], {"C:\\VXN48\\", 100});
            FormatInstallText(out, sizeof out, InstallMessages[n], {2, 'A'});
        }
    }
    return 0;
}
