// The log files that the words given to `vxndb log` name.
#pragma once

#include <string>
#include <vector>

namespace vxndb {

// Each word as the file it names; a word that names no file and holds a
// wildcard ('*' or '?' in its last part) is matched against the names in its
// directory, as a shell does, and stands for the files matched in name order.
// A pattern that matches nothing (the shell passes it on unchanged) stands
// for no file and is put into `unmatched`.
std::vector<std::string> ExpandLogFiles(const std::vector<std::string>& words, std::vector<std::string>* unmatched);

} // namespace vxndb
