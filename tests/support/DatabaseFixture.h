// Product database fixtures: a small loadable database built in code with the
// database builder, written into a fresh directory that drive C: maps to.
#pragma once

#include <string>

#include "tools/vxndb/DatabaseBuilder.h"

namespace fixture {

// Products 0 ("VXN5470") and 5 defined, items 101 and 108, one page, texts
// 0 to 40. Every section present; tests change what they test.
vxndb::Database SmallDatabase();

class DatabaseDirectory {
public:
    // A new directory mapped as drive C:, DatabaseFileDirectory = "C:\".
    DatabaseDirectory();
    ~DatabaseDirectory();
    DatabaseDirectory(const DatabaseDirectory&) = delete;
    DatabaseDirectory& operator=(const DatabaseDirectory&) = delete;

    const std::string& Path() const { return path_; }
    void Write(const vxndb::Database& database);
    // DATA.DB as raw bytes (for truncated or damaged files).
    void WriteDataFile(const std::string& bytes);
    void WritePromptsFile(const std::string& bytes);

private:
    std::string path_;
};

// Resets the exit code, start-up state and operating mode (command mode by
// default, so that nothing is printed) before a load.
void ResetProgramState(int operatingMode = 1);

} // namespace fixture
