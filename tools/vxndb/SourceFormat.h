// The readable YAML source of a product database (docs/database-source.md).
#pragma once

#include <map>
#include <string>

#include "tools/vxndb/DatabaseModel.h"

namespace vxndb {

// Where the nodes of a source lie, by the dotted paths that findings name
// (DatabaseCheck.h).
class SourceMap {
public:
    struct Position {
        int line = 0, column = 0; // from 1
    };
    void Note(const std::string& node, Position position) { positions_[node] = position; }
    // "NAME:LINE:COLUMN" of the node, or of the nearest enclosing node noted;
    // just NAME when none is.
    std::string Locate(const std::string& name, const std::string& node) const;

private:
    std::map<std::string, Position> positions_;
};

// Parses a source; false with "NAME:LINE:COLUMN: reason" in *error. Fills
// *map, when given, with the positions of the nodes.
bool ParseSource(const std::string& text, const std::string& name, Database* database, std::string* error,
                 SourceMap* map = nullptr);
bool ReadSourceFile(const std::string& path, Database* database, std::string* error, SourceMap* map = nullptr);

// A source that parses back into the same database.
std::string WriteSource(const Database& database);

// Database texts are code page 437 bytes; the source holds them as UTF-8.
// Control bytes stay as they are. False for a character CP437 lacks.
std::string Cp437ToUtf8(const Bytes& text);
bool Utf8ToCp437(const std::string& text, Bytes* bytes);

} // namespace vxndb
