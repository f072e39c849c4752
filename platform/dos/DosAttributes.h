// The DOS attribute byte of host files. Read-only is the host write
// permission; the whole byte is also kept in the extended attribute
// user.DOSATTRIB in Samba's text form ("0x22") where the file system allows it.
#pragma once

#include <sys/stat.h>

#include <string>

namespace dos {

// Read-only: the owner may not write.
bool IsReadOnly(const struct stat& info);

// The attributes of an existing host file or directory.
unsigned AttributesOf(const std::string& hostPath, const struct stat& info);

// Sets read-only, hidden, system and archive; 0, or -1 with errno set.
int StoreAttributes(const std::string& hostPath, unsigned attrib);

} // namespace dos
