/*
 * Takes a copied file from its temporary name to its destination, and reports the failures on that
 * way.
 */
#include "install/StagedFiles.h"

#include "install/InstallText.h"

#include <cctype>

void RemoveTemporary(const char* path)
{
    // Made normal first, since DOS does not delete a read-only file.
    dos::_dos_setfileattr(path, dos::_A_NORMAL);
    dos::remove(path);
}

dos::FILE* CreateTemporary(const char* path)
{
    RemoveTemporary(path);
    return dos::fopen(path, "wbx");
}

bool PutFileInPlace(const StagedFile& file)
{
    // Attributes are set before the replacement, so a failure to set them leaves the destination
    // as it was.
    return dos::_dos_setfileattr(file.temporary, file.attributes) == 0 &&
           dos::ReplaceFile(file.temporary, file.destination) == 0;
}

void ReportDestinationFailure(int message, const StagedFile& file)
{
    if (!file.config) {
        ReportPathFailure(message, file.destination);
        return;
    }
    char upper[kPathSize];
    size_t i = 0;
    for (; file.destination[i] && i + 1 < sizeof upper; ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(file.destination[i])));
    upper[i] = '\0';
    Beep();
    PrintError(InstallMessages[message], {upper});
    Print("\n");
}
