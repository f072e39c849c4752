/*
 * Supplies a small database as a structure that a test can alter, and a temporary directory to
 * write it into. The directory object maps drive C: to itself, so it has to exist before a load
 * and outlive it. Write produces a whole database, after which the raw-byte writers can replace
 * single files with damaged ones.
 */
#include "tests/support/DatabaseFixture.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "core/Configuration.h"
#include "core/MessageFormat.h"
#include "core/Station.h"
#include "platform/host/DriveMap.h"

namespace fixture {

vxndb::Database SmallDatabase()
{
    vxndb::Database db;
    for (int n = 0; n <= 40; ++n)
        vxndb::SetMessage(db, n, "text " + std::to_string(n));
    vxndb::ItemDefinition productType;
    productType.number = 101;
    productType.type = 0;
    productType.maximum = 31;
    productType.bitLength = 5;
    vxndb::ItemDefinition svc;
    svc.number = 108;
    svc.type = 8;
    db.items = {productType, svc};
    db.pages.push_back({0xFF, {{101, 4, 2, 20, 8, 1, 2}}});
    db.products[0] = {1, "VXN5470"};
    db.products[5] = {1, "VXN5520"};
    db.defaultItems = {101};
    // The values in each product's defaults follow the order of this list: item 101 gets 0 for
    // product 0 and 5 for product 5.
    db.defaults[0] = {"00000000000000000", "0000000000000000000000000", {0}};
    db.defaults[5] = {"10000000000000000", "1000000000000000000000000", {5}};
    return db;
}

DatabaseDirectory::DatabaseDirectory()
{
    std::random_device random;
    for (;;) {
        const auto candidate = std::filesystem::temp_directory_path() / ("vxn-db-" + std::to_string(random()));
        // create_directory returns false when the name is taken, so the loop draws again until
        // this object has made a directory of its own.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate.string();
            break;
        }
    }
    host::test::MapDrive('C', path_);
    CopyText(DatabaseFileDirectory, "C:\\");
}

DatabaseDirectory::~DatabaseDirectory()
{
    std::error_code ignored;
    // The overload with an error code does not throw when removal fails, as a destructor must not.
    std::filesystem::remove_all(path_, ignored);
}

void DatabaseDirectory::Write(const vxndb::Database& database)
{
    std::string error;
    vxndb::WriteDatabaseFiles(database, path_, &error);
}

namespace {
void WriteBytes(const std::string& path, const std::string& bytes)
{
    // Opening truncates the file, so a shorter text leaves no tail of the old one, and binary mode
    // writes the bytes unchanged.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

void DatabaseDirectory::WriteDataFile(const std::string& bytes) { WriteBytes(path_ + "/DATA.DB", bytes); }
void DatabaseDirectory::WritePromptsFile(const std::string& bytes) { WriteBytes(path_ + "/PROMPTS.DB", bytes); }

void ResetProgramState(int operatingMode)
{
    DOSReturnCode = 0;
    InitErrors = 0;
    OperatingMode = operatingMode;
}

} // namespace fixture
