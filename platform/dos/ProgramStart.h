// What the start-up code of a DOS program sets up before main's own work.
#pragma once

namespace dos {

// DOS knows no file size limit: a write beyond the host's (ulimit -f) fails
// with EFBIG like a write to a full disk, instead of SIGXFSZ ending the
// program with its temporaries left behind.
void StartProgram();

} // namespace dos
