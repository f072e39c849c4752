// The readable YAML source of a product database (docs/database-source.md).
#pragma once

#include <string>

#include "tools/vxndb/DatabaseModel.h"

namespace vxndb {

// Parses a source; false with "NAME:LINE:COLUMN: reason" in *error.
bool ParseSource(const std::string& text, const std::string& name, Database* database, std::string* error);
bool ReadSourceFile(const std::string& path, Database* database, std::string* error);

// A source that parses back into the same database.
std::string WriteSource(const Database& database);

// Database texts are code page 437 bytes; the source holds them as UTF-8.
// Control bytes stay as they are. False for a character CP437 lacks.
std::string Cp437ToUtf8(const Bytes& text);
bool Utf8ToCp437(const std::string& text, Bytes* bytes);

} // namespace vxndb
