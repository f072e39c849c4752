/*
 * Lists history records, shows or exports the pager state in one of them, or reports the damaged
 * ones. HistoryCommand parses the words, loads the station database if one is named, collects the
 * records and then takes one of these paths. Unpacking a state goes through the station's single
 * read-only data set, so each unpack replaces the one before, and its text or file must be taken
 * before the next. The database must be loaded before any unpack or product name lookup, which is
 * why `loaded` is passed along.
 */
#include "tools/vxndb/HistoryCommand.h"
#include "tools/vxndb/CsvField.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "tools/vxndb/HistoryState.h"
#include "tools/vxndb/LocalTime.h"
#include "tools/vxndb/LogOptions.h"

namespace vxndb {
namespace {

// Exit status for damaged records, apart from 1 for failures and 2 for usage errors.
constexpr int kDamaged = 3;

// One record file. A file that was read but did not decode is kept too, with readable false and
// the reason in error; its record must not be used then.
struct Entry {
    std::string id, path;
    bool readable = false;
    std::string error;
    HistoryRecord record;
};

// An empty string means the option was not given.
struct HistoryOptions {
    std::string show, exportId, exportState, output;
    bool binary = false, check = false;
    LogOptions log;
};

// Returns the exit status, so a caller can report and leave in one statement.
int UsageError(std::ostream& err, const std::string& text)
{
    err << "vxndb: history: " << text << " (vxndb --help shows the usage)\n";
    return 2;
}

// False only when the file cannot be opened. Contents that do not decode still give true, with
// entry->readable false, so that they count as damaged rather than unread.
bool ReadEntry(const std::filesystem::path& path, Entry* entry)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    entry->path = path.string();
    if (!file.is_open() && bytes.empty()) {
        entry->error = "cannot be read";
        return false;
    }
    entry->readable = DecodeHistoryRecord(bytes.data(), bytes.size(), &entry->record, &entry->error);
    return true;
}

// The records of each directory (in number order) or file given; ids are the
// record numbers, with "K/" before them (K the argument's place) when several
// were given.
bool CollectEntries(const std::vector<std::string>& paths, std::vector<Entry>* entries, std::ostream& err)
{
    // Turns false at the first failure, but the remaining paths and files are still read.
    bool all = true;
    for (size_t k = 0; k < paths.size(); ++k) {
        const std::string prefix = paths.size() > 1 ? std::to_string(k + 1) + "/" : "";
        // With an error code the filesystem calls report failure instead of throwing, so a missing
        // path reaches the message in the last branch.
        std::error_code failed;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(paths[k], failed)) {
            for (const auto& item : std::filesystem::directory_iterator(paths[k], failed)) {
                std::string extension = item.path().extension().string();
                // The comparison below is with an upper-case extension including its dot, so files
                // with lower-case names match as well. A file named directly as an argument is not
                // tested for its extension.
                std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
                if (extension == kHistoryRecordExtension && item.is_regular_file(failed))
                    files.push_back(item.path());
            }
            // The directory iterator promises no order. Paths compare as text, which is number
            // order for names with equally many digits.
            std::sort(files.begin(), files.end());
        } else if (std::filesystem::is_regular_file(paths[k], failed)) {
            files.push_back(paths[k]);
        } else {
            err << "vxndb: " << paths[k] << ": no history directory or record there\n";
            all = false;
        }
        for (const auto& file : files) {
            Entry entry;
            entry.id = prefix + file.stem().string();
            if (ReadEntry(file, &entry))
                entries->push_back(entry);
            else
                err << "vxndb: " << file.string() << ": " << entry.error << "\n", all = false;
        }
    }
    return all;
}

// The first readable entry with that id, or null. The pointer goes into `entries` and holds only
// while that vector is unchanged.
const Entry* FindEntry(const std::vector<Entry>& entries, const std::string& id)
{
    // The part up to the slash must be the same text, but numbers compare by value: 2/12 finds
    // 2/00000012, while 12 alone does not, since its prefix is empty.
    const auto same = [&](const std::string& candidate) {
        const size_t slash = candidate.find('/'), wantedSlash = id.find('/');
        const std::string prefix = slash == std::string::npos ? "" : candidate.substr(0, slash + 1);
        const std::string wantedPrefix = wantedSlash == std::string::npos ? "" : id.substr(0, wantedSlash + 1);
        const std::string number = candidate.substr(prefix.size()), wantedNumber = id.substr(wantedPrefix.size());
        // The digit test stands before std::stol, which throws on text without a number. An id
        // such as abc therefore finds nothing instead of ending the program.
        return prefix == wantedPrefix && !wantedNumber.empty() &&
               wantedNumber.find_first_not_of("0123456789") == std::string::npos &&
               std::stol(number) == std::stol(wantedNumber);
    };
    for (const Entry& entry : entries)
        if (entry.readable && same(entry.id))
            return &entry;
    return nullptr;
}

// The command's words as the command line takes them.
std::string CommandName(int command)
{
    // An unknown command, or one without a word on the command line, comes out as "?".
    const CommandEntry* entry = FindCommand(command);
    if (!entry || !entry->word)
        return "?";
    return entry->secondWord ? std::string(entry->word) + " " + entry->secondWord : entry->word;
}

// Falls back to the type's number when no database is loaded or it lacks the type; FFh gives "?".
std::string ProductName(int type, bool loaded)
{
    const char* name = nullptr;
    if (loaded && type != 0xFF && GetProductTypeString(type, &name) == 0)
        return name;
    return type == 0xFF ? "?" : std::to_string(type);
}

// A log record with the identity of the record's pager, for the log's filter.
LogRecord AsLogRecord(const HistoryRecord& record, bool loaded)
{
    LogRecord log{};
    log.time = record.started;
    log.productType = record.productType;
    log.serialNumber = record.serialNumber;
    std::string error;
    // The RICs are in the pager image, not in the record's own fields, so they need the database.
    // Without it, or when the image cannot be unpacked, they stay as initialised and the rest of
    // the identity is still returned. The unpack overwrites the read-only data set.
    if (!loaded || !UnpackHistoryState(record, true, &error))
        return log;
    for (int i = 0; i < 6; ++i) {
        uint32_t ric = 0;
        // Keeps the low 24 bits: 01ABCDEFh becomes ABCDEFh. An item that cannot be read leaves its
        // place unchanged.
        if (GetDataItemWord(kMasterRICItem + i, READ_ONLY_DATA_SET, &ric) == 0)
            log.rics[i] = ric & 0xFFFFFF;
    }
    return log;
}

// The result has 19 characters, well within the buffer.
std::string LocalText(uint32_t time)
{
    LocalTimeConverter converter;
    const std::tm local = converter.ToLocal(time);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// One line per readable record that passes the filter, in the order collected. With a database
// loaded each filter test unpacks the record's state first.
void List(const std::vector<Entry>& entries, const HistoryOptions& o, bool loaded, std::ostream& out)
{
    // The heading is written even when no record matches.
    if (o.log.csv)
        out << "id,started,ended,command,mode,exit code,product type,product,serial number,build id,state\r\n";
    for (const Entry& entry : entries) {
        const HistoryRecord& r = entry.record;
        if (!entry.readable || !o.log.filter.Matches(AsLogRecord(r, loaded)))
            continue;
        // The end time and exit code are shown only for a closed record; the CSV leaves both
        // fields empty for an open one.
        const bool closed = r.state == HISTORY_CLOSED;
        const std::string serial = r.serialNumber == kHistoryUnknownSerial ? "?" : std::to_string(r.serialNumber);
        // Texts go through CsvField; numbers, times and the fixed words are written as they are.
        if (o.log.csv) {
            out << CsvField(entry.id) << ',' << LocalText(r.started) << ',' << (closed ? LocalText(r.ended) : "") << ','
                << CsvField(CommandName(r.command)) << ',' << (r.mode == COMMAND_MODE ? "command" : "interactive")
                << ',' << (closed ? std::to_string(r.exitCode) : "") << ',' << int(r.productType) << ','
                << CsvField(ProductName(r.productType, loaded)) << ',' << serial << ',' << r.buildId << ','
                << (closed ? "closed" : "open") << "\r\n";
            continue;
        }
        char line[200];
        // snprintf cuts an overlong line at the buffer's size. The temporary strings behind the
        // c_str() calls live until the end of this statement.
        std::snprintf(line, sizeof line, "%-10s %s  %-15s %-8s %-8s serial %-10s build %u", entry.id.c_str(),
                      LocalText(r.started).c_str(), CommandName(r.command).c_str(),
                      closed ? ("exit " + std::to_string(r.exitCode)).c_str() : "open",
                      ProductName(r.productType, loaded).c_str(), serial.c_str(), unsigned(r.buildId));
        out << line << "\n";
    }
}

// A newline at the end of the text adds no empty last line: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Returns the exit status. Without a completed after state the before lines are still printed,
// unmarked.
int Show(const Entry& entry, std::ostream& out, std::ostream& err)
{
    std::string error;
    if (!UnpackHistoryState(entry.record, true, &error))
        return err << "vxndb: " << entry.path << ": before: " << error << "\n", 1;
    // Copied into strings at once, because unpacking the after state replaces the data set these
    // lines come from.
    const std::vector<std::string> before = Lines(HistoryStateLines());
    const bool complete = entry.record.state == HISTORY_CLOSED && UnpackHistoryState(entry.record, false, &error);
    const std::vector<std::string> after = complete ? Lines(HistoryStateLines()) : std::vector<std::string>{};
    out << "record " << entry.id << ": " << CommandName(entry.record.command) << " of "
        << LocalText(entry.record.started)
        << (complete ? ", exit code " + std::to_string(entry.record.exitCode) : ", not completed (" + error + ")")
        << "\n- before, + after; a line without a mark is the same in both\n";
    // Lines are paired by position, not by item. Before lines A=1, B=2 and after lines A=1, B=3
    // print A=1 unmarked, then - B=2 and + B=3.
    for (size_t i = 0; i < before.size(); ++i) {
        if (!complete || (i < after.size() && after[i] == before[i]))
            out << "  " << before[i] << "\n";
        else
            out << "- " << before[i] << "\n+ " << (i < after.size() ? after[i] : "") << "\n";
    }
    return 0;
}

// Takes out the words that belong to this command and hands the others, paths included, to
// ParseLogOptions. On failure *error holds the text for UsageError.
bool ParseHistoryOptions(const std::vector<std::string>& arguments, HistoryOptions* o, std::string* error)
{
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // An option that stands last has no value; it misses its own branch and falls to the one
        // that reports what it takes.
        const bool more = i + 1 < arguments.size();
        if (word == "--show" && more)
            o->show = arguments[++i];
        else if (word == "--export" && i + 2 < arguments.size()) {
            // Two words are consumed, the state first and then the id.
            o->exportState = arguments[++i];
            o->exportId = arguments[++i];
            if (o->exportState != "before" && o->exportState != "after")
                return *error = "--export " + o->exportState + ": not before or after", false;
        } else if (word == "--output" && more)
            o->output = arguments[++i];
        else if (word == "--binary")
            o->binary = true;
        else if (word == "--check")
            o->check = true;
        else if (word == "--show" || word == "--export" || word == "--output")
            return *error = word + " takes " + (word == "--export" ? "before|after ID" : "a value"), false;
        else
            rest.push_back(word);
    }
    // The checks below need o->log filled in, so they come after this call.
    if (!ParseLogOptions(rest, &o->log, error))
        return false;
    if (o->log.files.empty())
        return *error = "no history directory or record given", false;
    if (!o->exportId.empty() && o->output.empty())
        return *error = "--export needs --output FILE", false;
    // Both unpack a pager image, which takes the database's item layout. Listing and checking do
    // without.
    if ((!o->show.empty() || !o->exportId.empty()) && o->log.database.empty())
        return *error = "--show and --export need --database DATA.DB", false;
    return true;
}

} // namespace

void PrintHistoryUsage(std::ostream& out)
{
    out << "history lists pager history records (a station's HISTORY directory, or\n"
           "record files), one a line beginning with its id, filtered as log is;\n"
           "  --show ID                  the items before and after, differences marked\n"
           "  --export before|after ID   the state as a data file (--output FILE;\n"
           "                             --binary for the interactive load's form)\n"
           "  --check                    reports damaged records (exit status 3)\n";
}

// Problems go to err and results to out, so a listing can be redirected while the messages stay
// visible.
int HistoryCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    HistoryOptions o;
    std::string error;
    if (!ParseHistoryOptions(arguments, &o, &error))
        return UsageError(err, error);
    const bool loaded = !o.log.database.empty();
    if (loaded && !LoadStationDatabase(o.log.database, &error))
        return err << "vxndb: " << error << "\n", 1;
    for (const std::string& product : o.log.products) {
        const std::vector<int> types = ProductTypesNamed(product);
        if (types.empty())
            return UsageError(err, "--product " + product + ": no such product");
        // One name can stand for several product types, and repeated --product options add to the
        // same list.
        o.log.filter.productTypes.insert(o.log.filter.productTypes.end(), types.begin(), types.end());
    }
    std::vector<Entry> entries;
    const bool allRead = CollectEntries(o.log.files, &entries, err);
    int damaged = 0;
    // ++damaged is never zero here, so the condition only counts while it tests.
    for (const Entry& entry : entries)
        if (!entry.readable && ++damaged)
            err << "vxndb: " << entry.path << ": offset 0: " << entry.error << "; skipped\n";
    // Damage ranks above unread paths here, and the listing's status below ranks them the other
    // way: one damaged record and one missing path give 3 with --check and 1 without. --check also
    // takes precedence over --show and --export.
    if (o.check)
        return damaged ? kDamaged : allRead ? 0 : 1;
    // --show wins when both options are given.
    const std::string id = o.show.empty() ? o.exportId : o.show;
    if (!id.empty()) {
        const Entry* entry = FindEntry(entries, id);
        if (!entry)
            return err << "vxndb: history: no readable record " << id << "\n", 1;
        if (!o.show.empty())
            return Show(*entry, out, err);
        const bool before = o.exportState == "before";
        // The unpack must come first, since WriteHistoryState writes whatever the data set holds.
        // If it fails, || skips the write and the output file is not touched.
        if (!UnpackHistoryState(entry->record, before, &error) || !WriteHistoryState(o.output, o.binary, &error))
            return err << "vxndb: " << entry->path << ": " << o.exportState << ": " << error << "\n", 1;
        return 0;
    }
    List(entries, o, loaded, out);
    return !allRead ? 1 : damaged ? kDamaged : 0;
}

} // namespace vxndb
