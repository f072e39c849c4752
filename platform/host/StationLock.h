// One running station per station home: an advisory lock on a file in the
// program's directory, held for the program's life.
#pragma once

#include <string>

namespace host {

struct StationLock {
    bool taken = false;   // this program holds the home now
    int holder = 0;       // when not taken: the process that holds it, if known
    std::string lockFile; // the lock file's host path
};

// Takes the home of the running program (the lock file VXNTOOL.LCK beside
// it, made when missing, with this process's id in it). Not taken when
// another program holds it. A home that cannot hold the lock (a read-only
// directory without the file, a file system without locks) counts as taken.
StationLock LockStationHome();

} // namespace host
