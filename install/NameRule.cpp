/*
 * Tests names against the DOS 8.3 rule and prepares the directories the operator types.
 * CheckAndCreateDirectory checks the text first and the drive next, and creates nothing until all
 * of that has passed. CreateLevels then makes the missing levels and adds each one to
 * DirectoriesMade, parent before child.
 */
#include "install/NameRule.h"

#include "install/Machine.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DosSystem.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr const char* kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._^$~!#%&-{}@`'()\"";
constexpr int kMaxDirectoryLength = 79;

// Message numbers of the refusals.
constexpr int kNoDrive = 69, kInvalidName = 70, kSourceDrive = 71, kOneFloppy = 72, kNoSuchDrive = 73,
              kCannotCreate = 74, kTooLong = 68, kRootOnly = 82;

bool IsFloppy(char drive) { return drive == 'A' || drive == 'B'; }

bool IsDirectory(const std::string& path)
{
    // The search also matches plain files, so the attribute of the entry found decides. Hidden and
    // system entries are included so that such a directory is not taken for a missing one.
    dos::find_t found;
    return dos::_dos_findfirst(path.c_str(), dos::_A_SUBDIR | dos::_A_HIDDEN | dos::_A_SYSTEM, &found) == 0 &&
           (found.attrib & dos::_A_SUBDIR);
}

// The components between backslashes after "X:\".
bool ComponentsValid(const char* directory)
{
    // Relies on the closing backslash the caller has appended: without it find returns npos, and
    // npos + 1 wraps start to 0. A doubled backslash gives an empty component, which
    // IsValidDosName refuses.
    std::string rest = directory + 3;
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('\\', start);
        if (!IsValidDosName(rest.substr(start, end - start).c_str()))
            return false;
        start = end + 1;
    }
    return true;
}

// Creates every missing level of "X:\A\B\" one after another.
bool CreateLevels(const char* directory)
{
    std::string path = directory;
    for (size_t end = path.find('\\', 3); end != std::string::npos; end = path.find('\\', end + 1)) {
        std::string level = path.substr(0, end);
        if (IsDirectory(level))
            continue;
        if (dos::mkdir(level.c_str()) != 0)
            return false;
        DirectoriesMade.push_back(level + "\\");
    }
    return true;
}

} // namespace

bool IsValidDosName(const char* name)
{
    if (name[0] == '\0' || name[0] == '.')
        return false;
    int before = 0, after = 0;
    bool point = false;
    for (const char* p = name; *p; ++p) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (!std::strchr(kNameCharacters, c))
            return false;
        // Only the first point separates; a later one counts towards the 3 characters after it.
        if (c == '.' && !point)
            point = true;
        else
            ++(point ? after : before);
    }
    if (before > 8 || after > 3)
        return false;
    dos::FcbName fcb;
    const char* end = nullptr;
    return dos::ParseFileName(name, 0, &fcb, &end) != 0xFF && *end == '\0';
}

std::vector<std::string> DirectoriesMade;

int CheckAndCreateDirectory(char* directory, bool dataDirectory)
{
    char drive = directory[0];
    if (drive < 'A' || drive > 'Z' || directory[1] != ':' || directory[2] != '\\')
        return kNoDrive;
    size_t length = std::strlen(directory);
    if (directory[length - 1] != '\\') {
        // The backslash counts too: 78 characters become 79, but 79 without one are refused. The
        // caller's buffer needs room for the appended character.
        if (length + 1 > kMaxDirectoryLength)
            return kTooLong;
        std::strcat(directory, "\\");
    }
    if (!ComponentsValid(directory))
        return kInvalidName;
    if (drive == SourceDrive)
        return kSourceDrive;
    if (IsFloppy(drive) && IsFloppy(SourceDrive) && FloppyDriveCount() < 2)
        return kOneFloppy;
    bool root = directory[3] == '\0';
    if (IsFloppy(drive) && dataDirectory && !root)
        return kRootOnly;
    dos::DriveData data;
    if (dos::GetDriveData(drive - 'A' + 1, &data) == dos::kInvalidDrive)
        return kNoSuchDrive;
    if (!root && !CreateLevels(directory))
        return kCannotCreate;
    return 0;
}
