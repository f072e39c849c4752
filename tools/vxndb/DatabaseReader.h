// Reads the bytes of DATA.DB (and PROMPTS.DB) into a database model without
// losing anything, so that building the model gives the same bytes again.
#pragma once

#include <string>

#include "tools/vxndb/DatabaseModel.h"

namespace vxndb {

// False with the reason (section and byte offset) in *error when the file is
// not a complete product database.
bool ReadDataFile(const Bytes& dataFile, Database* database, std::string* error);

// Reads a whole host file; false when it cannot be read, with the host's
// reason in *reason when one is given.
bool ReadHostFile(const std::string& path, Bytes* contents, std::string* reason = nullptr);

} // namespace vxndb
