/*
 * Builds the operator's message for a failed open: the errno decides how far it goes, and only a
 * refused permission leads on to the device's group and mode and this process's groups.
 */
#include "platform/pc/DeviceOpenFailure.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pc {

namespace {

// Asks about this process, not the group database: a user added since login still counts as
// outside, hence the advice to log in again.
bool UserIsInGroup(gid_t group)
{
    if (getegid() == group)
        return true;
    // The spare entry keeps the size above 0, with which getgroups would only count and fill
    // nothing.
    std::vector<gid_t> groups(static_cast<size_t>(getgroups(0, nullptr)) + 1);
    const int count = getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<size_t>(i)] == group)
            return true;
    return false;
}

} // namespace

std::string DeviceOpenFailure(const std::string& path, int error)
{
    if (error == EBUSY) // a program has the terminal for itself alone (TIOCEXCL)
        return path + ": in use by another program";
    std::string reason = path + ": " + std::strerror(error);
    struct stat info;
    if ((error != EACCES && error != EPERM) || ::stat(path.c_str(), &info) != 0)
        return reason;
    const group* owner = getgrgid(info.st_gid);
    const std::string group = owner ? owner->gr_name : std::to_string(info.st_gid);
    // Read and write are both needed: 0660 passes, 0640 does not.
    const bool groupMayOpen = (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    if (groupMayOpen && !UserIsInGroup(info.st_gid)) {
        const passwd* user = getpwuid(geteuid());
        const std::string name = user ? user->pw_name : "USER";
        return reason + " (group " + group + " opens it, and " + name + " is not in it: usermod -aG " + group + " " +
               name + ", then log in again)";
    }
    char mode[8];
    // The mask drops the file type: a character device's 020600 prints as 0600.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return reason + " (its mode is " + mode + ", group " + group + ")";
}

} // namespace pc
