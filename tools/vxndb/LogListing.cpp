#include "tools/vxndb/LogListing.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <queue>

#include "database/Database.h"
#include "files/ActivityLog.h"
#include "tools/vxndb/LocalTime.h"

namespace vxndb {

namespace {

constexpr char kCsvHeader[] =
    "time,product type,product,serial number,service code,option code,frequency,master ric,ric 1,ric 2,ric 3,ric 4,"
    "upsw/bzid";
constexpr size_t kBlockRecords = 64;
// Up to this many files stay open while they are merged; with more, each is
// opened again for each block, so any number of archives can be merged.
constexpr size_t kFilesKeptOpen = 64;

// Why the record cannot be one the station wrote, or empty: a product type
// beyond the table, or code characters that are neither printable nor the
// zero bytes that pad a short code.
std::string Damage(const LogRecord& record)
{
    if (record.productType >= kProductTypeCount)
        return "product type " + std::to_string(record.productType);
    for (const auto& [code, size] : {std::pair{record.serviceCode, sizeof record.serviceCode},
                                     std::pair{record.optionCode, sizeof record.optionCode}})
        for (size_t i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(code[i]);
            if (c != 0 && (c < 0x20 || c > 0x7E))
                return std::string(code == record.serviceCode ? "service" : "option") + " code byte " +
                       std::to_string(c);
        }
    return "";
}

// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Code(const char* code, size_t size) { return CsvField(std::string(code, strnlen(code, size))); }

std::string CsvLine(const LogRecord& record, const std::tm& local)
{
    char when[32] = "";
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    const char* product = "";
    if (ProductTypeDatabase[record.productType].Valid)
        GetProductTypeString(record.productType, &product);
    std::string line = std::string(when) + "," + std::to_string(record.productType) + "," + CsvField(product) + "," +
                       std::to_string(record.serialNumber) + "," + Code(record.serviceCode, sizeof record.serviceCode) +
                       "," + Code(record.optionCode, sizeof record.optionCode) + "," + std::to_string(record.frequency);
    for (uint32_t ric : record.rics)
        line += "," + std::to_string(ric);
    return line;
}

// One log or archive file, read a block of records at a time.
class LogFileReader {
public:
    LogFileReader(std::string path, bool keepOpen) : path_(std::move(path)), keepOpen_(keepOpen) {}

    const std::string& Path() const { return path_; }

    // False, reported, when the file cannot be read.
    bool Open(std::ostream& err)
    {
        std::error_code ignored;
        file_.open(path_, std::ios::binary);
        if (!file_ || std::filesystem::is_directory(path_, ignored)) {
            err << path_ << ": cannot be read\n";
            ended_ = true;
            return false;
        }
        if (!keepOpen_)
            file_.close();
        return true;
    }

    // The next record the station can have written, or false at the end.
    bool Next(LogRecord* record, std::ostream& err)
    {
        for (;;) {
            if (at_ == block_.size() && !Refill(err))
                return false;
            uint8_t raw[kLogRecordSize];
            std::memcpy(raw, block_.data() + at_, kLogRecordSize);
            at_ += kLogRecordSize;
            ++number_;
            *record = UnpackLogRecord(raw);
            const std::string damage = Damage(*record);
            if (damage.empty())
                return true;
            err << path_ << ": record " << number_ << ": damaged (" << damage << "), skipped\n";
        }
    }

private:
    // The next block; false at the end of the file, after reporting a torn tail.
    bool Refill(std::ostream& err)
    {
        if (ended_)
            return false;
        if (!file_.is_open()) {
            file_.open(path_, std::ios::binary);
            file_.seekg(static_cast<std::streamoff>(offset_));
        }
        block_.resize(kBlockRecords * kLogRecordSize);
        file_.read(reinterpret_cast<char*>(block_.data()), static_cast<std::streamsize>(block_.size()));
        const size_t got = static_cast<size_t>(file_.gcount());
        offset_ += got;
        block_.resize(got - got % kLogRecordSize);
        at_ = 0;
        if (got < kBlockRecords * kLogRecordSize) {
            ended_ = true;
            if (const size_t torn = got % kLogRecordSize)
                err << path_ << ": " << torn << " bytes after record " << offset_ / kLogRecordSize
                    << " (a torn record), skipped\n";
        }
        if (!keepOpen_ || ended_)
            file_.close();
        return !block_.empty();
    }

    std::string path_;
    bool keepOpen_;
    std::ifstream file_;
    uint64_t offset_ = 0; // bytes read so far
    std::vector<uint8_t> block_;
    size_t at_ = 0;
    size_t number_ = 0; // of the last record taken, from 1
    bool ended_ = false;
};

// The next record of each file, earliest first; of one second, the file given first.
struct Head {
    LogRecord record;
    size_t file;
    bool operator>(const Head& other) const
    {
        return record.time != other.record.time ? record.time > other.record.time : file > other.file;
    }
};

} // namespace

void UseProductNames(const Database* database)
{
    for (int p = 0; p < kProductTypeCount; ++p) {
        ProductTypes& entry = ProductTypeDatabase[p];
        entry = {};
        if (database) {
            entry.Valid = database->products[p].valid;
            std::strncpy(entry.ProductName, database->products[p].name.c_str(), kProductNameLength);
        } else {
            entry.Valid = 1;
            std::snprintf(entry.ProductName, sizeof entry.ProductName, "type %-2d", p);
        }
    }
}

int ListLogFiles(const std::vector<std::string>& paths, bool csv, std::ostream& out, std::ostream& err,
                 const LogFilter& filter)
{
    std::vector<LogFileReader> readers;
    for (const std::string& path : paths)
        readers.emplace_back(path, paths.size() <= kFilesKeptOpen);
    size_t opened = 0;
    for (LogFileReader& reader : readers)
        opened += reader.Open(err) ? 1 : 0;
    const bool nameFiles = opened > 1;
    if (csv)
        out << (nameFiles ? "file," : "") << kCsvHeader << "\n";
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    auto advance = [&](size_t file) {
        Head head{{}, file};
        while (readers[file].Next(&head.record, err))
            if (filter.Matches(head.record))
                return heads.push(head);
    };
    for (size_t file = 0; file < readers.size(); ++file)
        advance(file);
    LocalTimeConverter converter;
    while (!heads.empty()) {
        const Head head = heads.top();
        heads.pop();
        const std::tm local = converter.ToLocal(head.record.time);
        const std::string& path = readers[head.file].Path();
        if (csv) {
            out << (nameFiles ? CsvField(path) + "," : "") << CsvLine(head.record, local) << "\n";
        } else {
            char line[kLogLineSize];
            FormatLogLine(head.record, local, line);
            out << (nameFiles ? path + ": " : "") << line << "\n";
        }
        advance(head.file);
    }
    return opened == readers.size() ? 0 : 1;
}

} // namespace vxndb
