// A serial device taken for this station alone, as other Linux serial
// programs take theirs: a UUCP-style lock file (LCK..NAME in /run/lock or
// /var/lock, where writable, holding the process id), an advisory lock on the
// device (flock) and exclusive use of the terminal (TIOCEXCL: a later open
// fails, but for the superuser's). The lock file goes when the lock does.
#pragma once

#include <memory>
#include <string>

namespace pc {

class DeviceLock {
public:
    // Before the device is opened: its lock file, unless a live process holds
    // one. Null with *error set ("in use by process 1234 (...)") then.
    static std::unique_ptr<DeviceLock> Take(const std::string& path, std::string* error);
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Once it is open on fd: the advisory lock and exclusive use. False with
    // *error set when another program holds the advisory lock.
    bool Hold(int fd, std::string* error);

private:
    explicit DeviceLock(std::string lockFile) : lockFile_(std::move(lockFile)) {}
    std::string lockFile_; // empty where no lock directory is writable
};

} // namespace pc
