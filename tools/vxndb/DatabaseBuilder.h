// Writes a database model to the bytes of DATA.DB and PROMPTS.DB. The same
// builder serves `vxndb build` and the tests' fixtures, so a fixture may hold
// what the station must refuse (use CheckDatabase to find such faults).
#pragma once

#include <string>

#include "tools/vxndb/DatabaseModel.h"

namespace vxndb {

// The bytes of DATA.DB. Every field is written as given (counts from the
// vectors' sizes); strings longer than their slot are cut.
Bytes BuildDataFile(const Database& database);

// Message text n in the canonical layout grows `messages` as needed.
void SetMessage(Database& database, int number, const Bytes& text);

// Appends data to PROMPTS.DB (an earlier identical run of bytes is reused) and
// the record pointing at it.
void AddPrompt(Database& database, PromptRecord record, const Bytes& data);

// Writes DATA.DB and PROMPTS.DB into a host directory: true on success, else
// false with the reason in *error.
bool WriteDatabaseFiles(const Database& database, const std::string& directory, std::string* error);

} // namespace vxndb
