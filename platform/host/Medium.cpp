#include "platform/host/Medium.h"

#include <filesystem>

#include "platform/host/Settings.h"

namespace host {

std::string InstallationMediumDirectory()
{
    // Both relative to the programs' directory: a package's bin and data
    // directories, and the build tree's bin directory and medium.
    for (const char* relative : {VXN_MEDIUM_FROM_BINDIR, VXN_MEDIUM_FROM_BUILD_BIN}) {
        std::error_code error;
        const std::filesystem::path medium = std::filesystem::weakly_canonical(
            std::filesystem::path(ProgramDirectory()) / relative, error);
        if (!error && std::filesystem::is_regular_file(medium / "VXNINST.EXE", error))
            return medium.string();
    }
    return "";
}

} // namespace host
