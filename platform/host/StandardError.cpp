/*
 * Compares the device and inode behind the two descriptors to see whether they lead to the same
 * place.
 */
#include "platform/host/StandardError.h"

#include <sys/stat.h>
#include <unistd.h>

namespace host {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool StandardErrorIsApart()
{
    if (StandardErrorIsTerminal())
        return false;
    struct stat error {
    }, output{};
    if (fstat(STDERR_FILENO, &error) != 0)
        return false;
    // A standard output that cannot be examined counts as a different place.
    return fstat(STDOUT_FILENO, &output) != 0 || error.st_dev != output.st_dev || error.st_ino != output.st_ino;
}

} // namespace host
