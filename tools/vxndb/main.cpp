// vxndb: builds, dumps and checks product databases, and lists activity logs.
//   vxndb build [--force] SOURCE OUTDIR  writes OUTDIR/DATA.DB and OUTDIR/PROMPTS.DB
//   vxndb dump DATA.DB [PROMPTS.DB]      writes the source to standard output
//   vxndb check SOURCE|DATA.DB           lists what the station refuses or would hurt operators
//   vxndb log [OPTION...] FILE...        lists log and archive records, merged and filtered
//   vxndb history [OPTION...] DIR|FILE... lists, shows, exports and checks pager history records
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/vxndb/DatabaseBuilder.h"
#include "tools/vxndb/DatabaseCheck.h"
#include "tools/vxndb/DatabaseReader.h"
#include "tools/vxndb/HistoryCommand.h"
#include "tools/vxndb/LogFiles.h"
#include "tools/vxndb/LogListing.h"
#include "tools/vxndb/LogOptions.h"
#include "tools/vxndb/SourceFormat.h"

namespace {

// VXN_VERSION must be a string literal, as the compiler joins it to the text before it.
constexpr const char* kVersion = "vxndb (vxn48) " VXN_VERSION;
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// The option lists of log and history are printed by their own modules, between the two parts of
// text held here.
void Usage(std::ostream& out)
{
    out << "usage: vxndb build [--force] SOURCE OUTDIR\n"
           "       vxndb dump DATA.DB [PROMPTS.DB]\n"
           "       vxndb check SOURCE|DATA.DB\n"
           "       vxndb log [OPTION...] FILE...\n"
           "       vxndb history [OPTION...] DIR|FILE...\n"
           "       vxndb --help | -h | --version\n"
           "build writes DATA.DB and PROMPTS.DB from a source (--force: despite errors);\n"
           "dump writes a DATA.DB back as source; check lists what the station refuses.\n"
           "log lists the records of log and archive files merged in time order, each\n"
           "line naming its file when there are several. Only records that match every\n"
           "option given are listed; an option given twice matches either value.\n";
    vxndb::PrintLogOptions(out);
    vxndb::PrintHistoryUsage(out);
    out << "DATE is local time: YYYY-MM-DD (the whole day), YYYY-MM-DD HH:MM (the whole\n"
           "minute) or YYYY-MM-DD HH:MM:SS.\n"
           "Exit status: 0 done; 1 a failure (a file that cannot be read or written, a\n"
           "database with errors); 2 a usage error; 3 (log) a log with damaged records,\n"
           "which were skipped.\n";
}

// Help that was asked for is a result, so it goes to standard output with status 0; usage errors
// go to standard error.
int Help()
{
    Usage(std::cout);
    return 0;
}

// One line naming the argument that is wrong, and where the usage is.
int UsageError(const std::string& message)
{
    std::cerr << "vxndb: " << message << " (vxndb --help shows the usage)\n";
    return kUsageError;
}

// Returns the exit status, so that a caller can report and leave in one statement.
int Error(const std::string& message)
{
    std::cerr << "vxndb: " << message << "\n";
    return kFailure;
}

// Fills *db from a DATA.DB. Both kinds of failure, reading the file and decoding it, come back
// with the path in front.
bool LoadDataFile(const std::string& path, vxndb::Database* db, std::string* error)
{
    vxndb::Bytes bytes;
    std::string reason;
    if (!vxndb::ReadHostFile(path, &bytes, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    if (!vxndb::ReadDataFile(bytes, db, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

// PROMPTS.DB from the path given, else from beside DATA.DB. Without it a
// prompts index with records cannot be followed: false with the reason.
bool LoadPromptsFile(const std::string& dataFile, const std::string& given, vxndb::Database* db, std::string* error)
{
    // For a bare "DATA.DB" the parent path is empty, which leaves "PROMPTS.DB" in the current
    // directory.
    const std::string path = given.empty() ? (std::filesystem::path(dataFile).parent_path() / "PROMPTS.DB").string()
                                           : given;
    std::string reason;
    if (vxndb::ReadHostFile(path, &db->promptsFile, &reason))
        return true;
    // Needs the DATA.DB loaded first, since its prompts index decides here: with no records
    // nothing refers to the file, and it may be absent. A path given by the user must be readable
    // in any case.
    if (given.empty() && db->prompts.empty())
        return true;
    *error = path + ": " + reason +
             (given.empty() ? " (the prompts index of " + dataFile + " has " + std::to_string(db->prompts.size()) +
                                  " records whose data it holds)"
                            : "");
    return false;
}

// A DATA.DB starts with the byte 1Ah; anything else is taken as a source.
bool IsDataFile(const std::string& path)
{
    // A file that cannot be read also answers false; reading it as a source then reports the
    // reason.
    vxndb::Bytes bytes;
    return vxndb::ReadHostFile(path, &bytes) && !bytes.empty() && bytes[0] == 0x1A;
}

// Each finding is placed by its node. With an empty map, as for a DATA.DB, the line starts with
// the file name alone.
void PrintFindings(const std::vector<vxndb::Finding>& findings, const vxndb::SourceMap& map, const std::string& name,
                   const char* kind)
{
    for (const vxndb::Finding& finding : findings)
        std::cerr << map.Locate(name, finding.node) << ": " << kind << ": " << finding.text << "\n";
}

// Findings are printed with or without force, which turns them from errors that stop the build
// into warnings. Nothing is written before the check is done.
int Build(const std::string& source, const std::string& directory, bool force)
{
    vxndb::Database db;
    vxndb::SourceMap map;
    std::string error;
    if (!vxndb::ReadSourceFile(source, &db, &error, &map))
        return Error(error);
    const std::vector<vxndb::Finding> findings = vxndb::CheckDatabase(db);
    PrintFindings(findings, map, source, force ? "warning" : "error");
    if (!findings.empty() && !force)
        return Error(source + ": not built (" + std::to_string(findings.size()) +
                     " errors; --force writes the files anyway)");
    if (!vxndb::WriteDatabaseFiles(db, directory, &error))
        return Error(error);
    return 0;
}

int Dump(const std::string& dataFile, const std::string& promptsFile)
{
    vxndb::Database db;
    std::string error;
    // The order matters: LoadPromptsFile looks at the prompts index that LoadDataFile has filled,
    // and is not reached when that fails.
    if (!LoadDataFile(dataFile, &db, &error) || !LoadPromptsFile(dataFile, promptsFile, &db, &error))
        return Error(error);
    std::cout << vxndb::WriteSource(db);
    return std::cout.good() ? 0 : 1;
}

int Check(const std::string& path)
{
    vxndb::Database db;
    vxndb::SourceMap map;
    std::string error;
    const bool dataFile = IsDataFile(path);
    const bool loaded = dataFile ? LoadDataFile(path, &db, &error) && LoadPromptsFile(path, "", &db, &error)
                                 : vxndb::ReadSourceFile(path, &db, &error, &map);
    if (!loaded)
        return Error(error);
    const std::vector<vxndb::Finding> findings = vxndb::CheckDatabase(db);
    PrintFindings(findings, map, path, "error");
    return findings.empty() ? 0 : 1;
}

// Settles options, files and product names before the listing starts, so a wrong argument is
// reported before any record is printed.
int Log(const std::vector<std::string>& arguments)
{
    vxndb::LogOptions options;
    std::string error;
    if (!vxndb::ParseLogOptions(arguments, &options, &error))
        return UsageError(error);
    // Comes before the test for files, so that asking for help needs none.
    if (options.help)
        return Help();
    if (options.files.empty())
        return UsageError("log takes at least one FILE");
    std::vector<std::string> unmatched;
    const std::vector<std::string> files = vxndb::ExpandLogFiles(options.files, &unmatched);
    // With nothing to list, each pattern that matched no file gets its own line.
    if (files.empty()) {
        for (const std::string& pattern : unmatched)
            Error(pattern + ": no file matches");
        return kFailure;
    }
    vxndb::Database db;
    if (!options.database.empty() && !LoadDataFile(options.database, &db, &error))
        return Error(error);
    // Must come before ProductTypesNamed is used below. It is handed a pointer to db, a local that
    // lives until the listing has returned.
    vxndb::UseProductNames(options.database.empty() ? nullptr : &db);
    // One name can stand for several product types; all of them are added to the filter.
    for (const std::string& product : options.products) {
        const std::vector<int> types = vxndb::ProductTypesNamed(product);
        if (types.empty())
            return UsageError(
                "--product " + product + ": no such product" +
                (options.database.empty() ? " (without --database a product is named by its type number)" : ""));
        options.filter.productTypes.insert(options.filter.productTypes.end(), types.begin(), types.end());
    }
    // The status of the listing becomes that of the program, including the 3 for damaged records.
    return vxndb::ListLogFiles(files, options.csv, std::cout, std::cerr, options.filter);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string command = arguments.empty() ? "" : arguments[0];
    if (command == "--help" || command == "-h")
        return Help();
    if (command == "--version")
        return std::cout << kVersion << "\n", 0;
    // The commands log and history receive their arguments whole and handle their options
    // themselves, so they branch off before the search for --help below.
    if (command == "log")
        return Log({arguments.begin() + 1, arguments.end()});
    if (command == "history")
        return vxndb::HistoryCommand({arguments.begin() + 1, arguments.end()}, std::cout, std::cerr);
    // For the other commands --help or -h counts in any position, even where a file name is
    // expected.
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "-h")
            return Help();
    // Counts the arguments after the command. Without a command the list is empty, and subtracting
    // 1 from its unsigned size would wrap around.
    const size_t operands = arguments.size() - (arguments.empty() ? 0 : 1);
    if (command == "build") {
        // The option is recognised only as the first of three operands. It shifts the others by
        // one: SOURCE is then arguments[2] and OUTDIR arguments[3], instead of 1 and 2.
        const bool force = operands == 3 && arguments[1] == "--force";
        if (operands != 2 && !force)
            return UsageError("build takes [--force] SOURCE OUTDIR");
        return Build(arguments[force ? 2 : 1], arguments[force ? 3 : 2], force);
    }
    if (command == "dump") {
        if (operands != 1 && operands != 2)
            return UsageError("dump takes DATA.DB [PROMPTS.DB]");
        // An empty path stands for the PROMPTS.DB beside the DATA.DB.
        return Dump(arguments[1], operands == 2 ? arguments[2] : "");
    }
    if (command == "check") {
        if (operands != 1)
            return UsageError("check takes SOURCE or DATA.DB");
        return Check(arguments[1]);
    }
    if (command.empty())
        return UsageError("a command is needed: build, dump, check, log or history");
    return UsageError(command + ": not a command of vxndb");
}
