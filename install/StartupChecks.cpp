/*
 * Ends the installation before any question when the machine or the medium will not do, and holds
 * the texts for missing and unreadable files. RunStartupChecks goes from DOS version, ports and
 * memory to the control file and the template, and stops at the first failure, so one run prints
 * one error. The adapter check in between only warns; it stores DisplayAdapter, which later limits
 * the display modes on offer.
 */
#include "install/StartupChecks.h"

#include "install/ControlFile.h"
#include "install/InstallSettings.h"
#include "install/InstallText.h"
#include "install/Machine.h"
#include "platform/bios/Equipment.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DosSystem.h"

#include <cstdio>

namespace {

constexpr const char* kStars = "*** ";
constexpr const char* kError = "ERROR - ";
constexpr const char* kWarning = "WARNING - ";
constexpr unsigned kMinimumMemoryKb = 512;

constexpr const char* kControlFileName = "INSTALL.DAT";
constexpr const char* kTemplateName = "CONFIG.VXN";

bool CheckDosVersion()
{
    dos::DosVersion version = dos::GetDosVersion();
    // The minor version has two digits: 3.2 is 3 and 20, so 3.10 is refused and 3.30 passes.
    if (version.major > 3 || (version.major == 3 && version.minor >= 20))
        return true;
    PrintError("\n%s%sWrong MSDOS version\n\n%sYou may only install this program on a machine which\n"
               "%sis running MSDOS version 3.2 or later\n",
               {kStars, kError, kStars, kStars});
    return false;
}

bool CheckSerialPorts()
{
    if (SerialPortCount() > 0)
        return true;
    PrintError("\n%s%sNo serial ports found\n\n%sYou may only install this program on a machine which\n"
               "%sis fitted with at least one serial port\n",
               {kStars, kError, kStars, kStars});
    return false;
}

bool CheckMemory()
{
    if (bios::_bios_memsize() >= kMinimumMemoryKb)
        return true;
    PrintError("\n%s%sInsufficient RAM found\n\n%sYou may only install this program on a machine which\n"
               "%sis fitted with at least %dKb of RAM",
               {kStars, kError, kStars, kStars, static_cast<int>(kMinimumMemoryKb)});
    return false;
}

void CheckDisplayAdapter()
{
    DisplayAdapter = ClassifyDisplayAdapter();
    if (DisplayAdapter == kDisplayAdapterUnknown)
        PrintFormatted("\n%s%scannot identify the display adapter in this machine\n", {kStars, kWarning});
}

// Joins the parts without a separator, so SourceDirectory must end with one. A path too long for
// the buffer is cut at size - 1 characters.
void SourcePath(char* path, size_t size, const char* name) { std::snprintf(path, size, "%s%s", SourceDirectory, name); }

bool CheckControlFile()
{
    char path[96];
    SourcePath(path, sizeof path, kControlFileName);
    switch (ReadControlFile(path)) {
    case ControlFileResult::OK: return true;
    case ControlFileResult::MISSING: ReportFileMissing(kControlFileName); return false;
    case ControlFileResult::TOO_MANY_LANGUAGES:
        PrintError("\n%s%sToo many languages found\n\n%sThis utility supports a maximum of %d languages\n",
                   {kStars, kError, kStars, kMaxLanguages});
        return false;
    // Leaves the switch for the read error below; the other results have returned with their own
    // text or none.
    case ControlFileResult::MALFORMED: break;
    }
    ReportReadError(kControlFileName);
    return false;
}

} // namespace

void ReportFileMissing(const char* name)
{
    PrintError("\n%s%sfile %s missing\n\n%sPlease check the drive and directory from which you started the\n"
               "%sinstallation utility\n\n%sIf the file is missing then please contact your supplier\n",
               {kStars, kError, name, kStars, kStars, kStars});
}

void ReportReadError(const char* name)
{
    PrintError("\n%s%swhile reading %s\n\n%sIf you are installing from a floppy disk, please ensure that the disk\n"
               "%sis correctly inserted and then re-start the installation procedure\n\n"
               "%sIf this error still occurs then please contact you supplier\n",
               {kStars, kError, name, kStars, kStars, kStars});
}

bool ReadConfigTemplate(const char* path)
{
    dos::FILE* file = dos::fopen(path, "rb");
    if (!file) {
        ReportFileMissing(kTemplateName);
        return false;
    }
    uint8_t extra;
    // The bytes go straight into ConfigTemplate, so its contents count only when true is returned.
    // After kConfigSize bytes one more is asked for: getting none proves that the file ends there,
    // so a longer file is refused like a short one. The marker and the user group are looked at
    // only after both reads.
    bool complete = dos::fread(ConfigTemplate, 1, kConfigSize, file) == kConfigSize &&
                    dos::fread(&extra, 1, 1, file) == 0 && ConfigTemplate[0] == kConfigMarker &&
                    ConfigTemplate[kConfigUserGroup] <= DEVELOPMENT;
    dos::fclose(file);
    if (!complete)
        ReportReadError(kTemplateName);
    return complete;
}

bool RunStartupChecks()
{
    if (!CheckDosVersion() || !CheckSerialPorts() || !CheckMemory())
        return false;
    CheckDisplayAdapter();
    if (!CheckControlFile())
        return false;
    char path[96];
    SourcePath(path, sizeof path, kTemplateName);
    if (!ReadConfigTemplate(path)) {
        // The control file has been read successfully by this point, so this failure has to close
        // it. When all checks pass, it is not closed here.
        CloseControlFile();
        return false;
    }
    return true;
}
