// Work run in several processes at once, as several stations would run it.
#pragma once

#include <functional>

// Runs body(0) ... body(count - 1) each in a child process of its own, all at
// once, each child ending with what its body returns; true when every child
// ended with 0.
bool RunInChildProcesses(int count, const std::function<int(int child)>& body);
