// The installation medium that came with the programs: in a package it lies
// in the package's data directory, in a build tree beside the programs'
// directory.
#pragma once

#include <string>

namespace host {

// The host directory of that medium (one that holds VXNINST.EXE), or the
// empty text when there is none.
std::string InstallationMediumDirectory();

} // namespace host
