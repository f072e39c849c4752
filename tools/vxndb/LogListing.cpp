#include "tools/vxndb/LogListing.h"
#include "tools/vxndb/CsvField.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <queue>

#include "database/Database.h"
#include "files/ActivityLog.h"
#include "tools/vxndb/LocalTime.h"
#include "tools/vxndb/LogScan.h"

namespace vxndb {

namespace {

constexpr char kCsvHeader[] =
    "time,product type,product,serial number,service code,option code,frequency,master ric,ric 1,ric 2,ric 3,ric 4,"
    "upsw/bzid";
constexpr uint64_t kBlockRecords = 64;

// The frequency as the station shows it, in MHz with six decimals.
std::string Frequency(uint32_t hertz)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%06u MHz", static_cast<unsigned>(hertz / 1000000),
                  static_cast<unsigned>(hertz % 1000000));
    return text;
}

// The codes as text with their separators, as the log line shows them, so
// that a spreadsheet does not take them for numbers.
std::string CsvLine(const LogRecord& record, const std::tm& local)
{
    char when[32] = "";
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    const char* product = "";
    if (ProductTypeDatabase[record.productType].Valid)
        GetProductTypeString(record.productType, &product);
    char serviceCode[kLogServiceCodeSize];
    char optionCode[kLogOptionCodeSize];
    FormatLogCodes(record, serviceCode, optionCode);
    std::string line = std::string(when) + "," + std::to_string(record.productType) + "," + CsvField(product) + "," +
                       std::to_string(record.serialNumber) + "," + CsvField(serviceCode) + "," + CsvField(optionCode) +
                       "," + Frequency(record.frequency);
    for (uint32_t ric : record.rics)
        line += "," + std::to_string(ric);
    return line;
}

// The records of one run, read a block at a time; the file is open only
// while a block is read, so any number of files and runs can be merged.
class RunReader {
public:
    RunReader(const std::string& path, const LogRun& run) : path_(path), run_(run) {}

    // The next record of the run, or false at its end or when the file can
    // no longer be read as it was (reported).
    bool Next(LogRecord* record, uint64_t* offset, std::ostream& err)
    {
        if (at_ == block_.size() && !Refill(err))
            return false;
        uint8_t raw[kLogRecordSize];
        std::memcpy(raw, block_.data() + at_, kLogRecordSize);
        *offset = run_.offset + returned_++ * kLogRecordSize;
        at_ += kLogRecordSize;
        *record = UnpackLogRecord(raw);
        return true;
    }

    bool Failed() const { return failed_; }

private:
    bool Refill(std::ostream& err)
    {
        if (taken_ == run_.count)
            return false;
        const uint64_t count = std::min(kBlockRecords, run_.count - taken_);
        block_.resize(count * kLogRecordSize);
        at_ = 0;
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path_.c_str(), "rb"), std::fclose);
        const bool read = file &&
                          std::fseek(file.get(), static_cast<long>(run_.offset + taken_ * kLogRecordSize), SEEK_SET) ==
                              0 &&
                          std::fread(block_.data(), 1, block_.size(), file.get()) == block_.size();
        if (!read) {
            err << "vxndb: " << path_ << ": "
                << (file && !std::ferror(file.get()) ? "shortened while it was listed" : std::strerror(errno)) << "\n";
            failed_ = true;
            taken_ = run_.count;
            return false;
        }
        taken_ += count;
        return true;
    }

    const std::string& path_;
    LogRun run_;
    std::vector<uint8_t> block_;
    size_t at_ = 0;
    uint64_t taken_ = 0; // records of the run read into blocks
    uint64_t returned_ = 0;
    bool failed_ = false;
};

// The next record of each run, earliest first; of one second, the file given
// first, and within a file the record that comes first in it.
struct Head {
    LogRecord record;
    size_t run;
    size_t file;
    uint64_t offset;
    bool operator>(const Head& other) const
    {
        if (record.time != other.record.time)
            return record.time > other.record.time;
        return file != other.file ? file > other.file : offset > other.offset;
    }
};

} // namespace

void UseProductNames(const Database* database)
{
    for (int p = 0; p < kProductTypeCount; ++p) {
        ProductTypes& entry = ProductTypeDatabase[p];
        // Clears the entry so that nothing of an earlier table stays.
        entry = {};
        if (database) {
            entry.Valid = database->products[p].valid;
            std::strncpy(entry.ProductName, database->products[p].name.c_str(), kProductNameLength);
        } else {
            entry.Valid = 1;
            // The number is padded to two places, so type 3 and type 12 both give seven
            // characters.
            std::snprintf(entry.ProductName, sizeof entry.ProductName, "type %-2d", p);
        }
    }
}

int ListLogFiles(const std::vector<std::string>& paths, bool csv, std::ostream& out, std::ostream& err,
                 const LogFilter& filter)
{
    std::vector<LogRun> runs;
    size_t opened = 0;
    bool damaged = false;
    for (size_t file = 0; file < paths.size(); ++file) {
        const LogScanResult scan = ScanLogFile(paths[file], file, err, &runs);
        opened += scan.read ? 1 : 0;
        damaged = damaged || scan.damaged;
    }
    const bool nameFiles = opened > 1;
    if (csv)
        out << (nameFiles ? "file," : "") << kCsvHeader << "\n";
    std::vector<RunReader> readers;
    readers.reserve(runs.size());
    for (const LogRun& run : runs)
        readers.emplace_back(paths[run.file], run);
    std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
    auto advance = [&](size_t run) {
        Head head{{}, run, runs[run].file, 0};
        while (readers[run].Next(&head.record, &head.offset, err))
            if (filter.Matches(head.record))
                return heads.push(head);
    };
    for (size_t run = 0; run < runs.size(); ++run)
        advance(run);
    LocalTimeConverter converter;
    while (!heads.empty()) {
        const Head head = heads.top();
        heads.pop();
        const std::tm local = converter.ToLocal(head.record.time);
        const std::string& path = paths[head.file];
        if (csv) {
            out << (nameFiles ? CsvField(path) + "," : "") << CsvLine(head.record, local) << "\n";
        } else {
            char line[kLogLineSize];
            FormatLogLine(head.record, local, line);
            out << (nameFiles ? path + ": " : "") << line << "\n";
        }
        advance(head.run);
    }
    bool failed = opened < paths.size();
    for (const RunReader& reader : readers)
        failed = failed || reader.Failed();
    return failed ? kLogUnreadable : damaged ? kLogDamaged : kListed;
}

} // namespace vxndb
