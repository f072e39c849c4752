// vxndb: builds, dumps and checks product databases.
//   vxndb build SOURCE OUTDIR      writes OUTDIR/DATA.DB and OUTDIR/PROMPTS.DB
//   vxndb dump DATA.DB [PROMPTS.DB] writes the source to standard output
//   vxndb check SOURCE|DATA.DB      lists what would hurt operators
#include <cstdio>
#include <iostream>
#include <string>

#include "tools/vxndb/DatabaseBuilder.h"
#include "tools/vxndb/DatabaseCheck.h"
#include "tools/vxndb/DatabaseReader.h"
#include "tools/vxndb/SourceFormat.h"

namespace {

constexpr const char* kVersion = "vxndb 1.0";

int Usage(std::ostream& out = std::cerr)
{
    out << "usage: vxndb build SOURCE OUTDIR\n"
           "       vxndb dump DATA.DB [PROMPTS.DB]\n"
           "       vxndb check SOURCE|DATA.DB\n"
           "       vxndb --help | --version\n";
    return 2;
}

int Error(const std::string& message)
{
    std::cerr << "vxndb: " << message << "\n";
    return 1;
}

bool LoadDataFile(const std::string& path, vxndb::Database* db, std::string* error)
{
    vxndb::Bytes bytes;
    if (!vxndb::ReadHostFile(path, &bytes)) {
        *error = path + ": cannot be read";
        return false;
    }
    if (!vxndb::ReadDataFile(bytes, db, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

// A DATA.DB starts with the byte 1Ah; anything else is taken as a source.
bool IsDataFile(const std::string& path)
{
    vxndb::Bytes bytes;
    return vxndb::ReadHostFile(path, &bytes) && !bytes.empty() && bytes[0] == 0x1A;
}

void PrintFindings(const std::vector<std::string>& findings, const std::string& name, const char* kind)
{
    for (const std::string& finding : findings)
        std::cerr << name << ": " << kind << ": " << finding << "\n";
}

int Build(const std::string& source, const std::string& directory)
{
    vxndb::Database db;
    std::string error;
    if (!vxndb::ReadSourceFile(source, &db, &error))
        return Error(error);
    PrintFindings(vxndb::CheckDatabase(db), source, "warning");
    if (!vxndb::WriteDatabaseFiles(db, directory, &error))
        return Error(error);
    return 0;
}

int Dump(const std::string& dataFile, const std::string& promptsFile)
{
    vxndb::Database db;
    std::string error;
    if (!LoadDataFile(dataFile, &db, &error))
        return Error(error);
    if (!promptsFile.empty() && !vxndb::ReadHostFile(promptsFile, &db.promptsFile))
        return Error(promptsFile + ": cannot be read");
    std::cout << vxndb::WriteSource(db);
    return std::cout.good() ? 0 : 1;
}

int Check(const std::string& path)
{
    vxndb::Database db;
    std::string error;
    const bool loaded = IsDataFile(path) ? LoadDataFile(path, &db, &error) : vxndb::ReadSourceFile(path, &db, &error);
    if (!loaded)
        return Error(error);
    const std::vector<std::string> findings = vxndb::CheckDatabase(db);
    PrintFindings(findings, path, "error");
    return findings.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help")
        return Usage(std::cout), 0;
    if (command == "--version")
        return std::cout << kVersion << "\n", 0;
    if (command == "build" && argc == 4)
        return Build(argv[2], argv[3]);
    if (command == "dump" && (argc == 3 || argc == 4))
        return Dump(argv[2], argc == 4 ? argv[3] : "");
    if (command == "check" && argc == 3)
        return Check(argv[2]);
    return Usage();
}
