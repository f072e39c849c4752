// The single exit path of a program, under the names of the DOS run-time: the
// host exit path (host/ProgramExit.h), whose last step closes and commits every
// open DOS stream (dos/StreamOpen.cpp).
#pragma once

#include "platform/host/ProgramExit.h"

namespace dos {

// exit(status) runs the registered exit handlers (last registered first; the
// terminal restore is one), flushes and closes open streams and ends the
// process with status. atexit registers a handler that runs at exit.
using host::atexit;
using host::exit;

} // namespace dos
