/*
 * Scans a log once and describes its good records as runs: stretches of adjacent records whose
 * times never go back, given by offset and count. ScanLogFile moves a RecordWindow through the
 * file, tests the record at its front with LogRecordDamage, and either extends the run or searches
 * byte by byte for the next good place. A later merge can then read each run in order without
 * sorting the file. The window must be refilled after each skip before a record is read from it.
 */
#include "tools/vxndb/LogScan.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "database/Database.h"

namespace vxndb {

namespace {

// 1 January 1980 00:00 UTC, the first time a DOS clock can show.
constexpr uint32_t kFirstDosTime = 315532800;
constexpr size_t kBlockBytes = 64 * kLogRecordSize;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The file's bytes through a window that always holds the next two records
// (fewer only at the end of the file).
class RecordWindow {
public:
    explicit RecordWindow(std::FILE* file) : file_(file) {}

    // False when the file cannot be read further.
    bool Fill()
    {
        // Drops the bytes already passed and appends a block, moving base_ by the same amount so
        // that Offset() stays true to the file.
        while (!ended_ && Left() < 2 * kLogRecordSize) {
            bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(at_));
            base_ += at_;
            at_ = 0;
            const size_t kept = bytes_.size();
            bytes_.resize(kept + kBlockBytes);
            const size_t got = std::fread(bytes_.data() + kept, 1, kBlockBytes, file_);
            bytes_.resize(kept + got);
            // A short read means the end or an error, and only ferror tells them apart. Both flags
            // stay set, so later calls read nothing more and repeat the same result.
            if (got < kBlockBytes) {
                ended_ = true;
                failed_ = std::ferror(file_) != 0;
            }
        }
        return !failed_;
    }
    size_t Left() const { return bytes_.size() - at_; }
    uint64_t Offset() const { return base_ + at_; }
    void Skip(size_t count) { at_ += count; }

    // The record `index` records on (0 or 1); Left() must hold it.
    LogRecord Record(size_t index) const
    {
        uint8_t raw[kLogRecordSize];
        std::memcpy(raw, bytes_.data() + at_ + index * kLogRecordSize, kLogRecordSize);
        return UnpackLogRecord(raw);
    }

    // An undamaged record here and after it another, or the end of the file.
    bool Resumes() const
    {
        // One plausible record could be chance among stray bytes, so the one behind it must be
        // good too, unless this one ends the file exactly. The caller ensures that a whole record
        // is left.
        return LogRecordDamage(Record(0)).empty() &&
               (Left() == kLogRecordSize || (Left() >= 2 * kLogRecordSize && LogRecordDamage(Record(1)).empty()));
    }

private:
    std::FILE* file_;
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
    uint64_t base_ = 0; // the file offset of bytes_[0]
    bool ended_ = false;
    bool failed_ = false;
};

} // namespace

std::string LogRecordDamage(const LogRecord& record)
{
    if (record.time < kFirstDosTime)
        return "time before 1980";
    if (record.productType >= kProductTypeCount)
        return "product type " + std::to_string(record.productType);
    for (const auto& [code, size] : {std::pair{record.serviceCode, sizeof record.serviceCode},
                                     std::pair{record.optionCode, sizeof record.optionCode}}) {
        const char* name = code == record.serviceCode ? "service code" : "option code";
        const size_t length = strnlen(code, size);
        // `length` is the place of the first zero, or `size` when the code fills its array. Bytes
        // before it must be printable ASCII and those after it zero.
        for (size_t i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(code[i]);
            if (i < length && (c < 0x20 || c > 0x7E))
                return std::string(name) + " byte " + std::to_string(c);
            if (i > length && c != 0)
                return std::string(name) + " byte " + std::to_string(c) + " after its end";
        }
    }
    return "";
}

LogScanResult ScanLogFile(const std::string& path, size_t file, std::ostream& err, std::vector<LogRun>* runs)
{
    LogScanResult result;
    const File handle(std::fopen(path.c_str(), "rb"), std::fclose);
    // The handle may still be null here; the window only stores it, and the test below comes
    // before the first read.
    RecordWindow window(handle.get());
    if (!handle || !window.Fill()) {
        err << "vxndb: " << path << ": " << std::strerror(errno) << "\n";
        return result;
    }
    LogRun run{file, 0, 0};
    uint32_t last = 0;
    auto endRun = [&] {
        if (run.count > 0)
            runs->push_back(run);
        run.count = 0;
    };
    while (window.Left() >= kLogRecordSize) {
        const LogRecord record = window.Record(0);
        const std::string damage = LogRecordDamage(record);
        if (damage.empty()) {
            // Times 100, 200, 150 give two runs, of two records and of one; equal times stay in
            // one run. After endRun the count is zero, so `last` from before a damaged stretch is
            // not consulted.
            if (run.count == 0 || record.time < last) {
                endRun();
                run.offset = window.Offset();
            }
            ++run.count;
            last = record.time;
            window.Skip(kLogRecordSize);
        } else {
            // A run is read back as adjacent records, so it can't reach across damaged bytes.
            endRun();
            const uint64_t start = window.Offset();
            do {
                window.Skip(1);
                if (!window.Fill())
                    break;
            } while (window.Left() >= kLogRecordSize && !window.Resumes());
            // Too few bytes for a record are counted as part of this damage, so the tail isn't
            // reported again as torn.
            if (window.Left() < kLogRecordSize)
                window.Skip(window.Left());
            err << "vxndb: " << path << ": offset " << start << ": damaged record (" << damage << "), "
                << window.Offset() - start << " bytes skipped\n";
            result.damaged = true;
        }
        // Also reached when the search above broke off on a read error, since Fill fails again.
        // `read` stays false, which marks the file as unreadable.
        if (!window.Fill()) {
            err << "vxndb: " << path << ": offset " << window.Offset() << ": " << std::strerror(errno) << "\n";
            return result;
        }
    }
    endRun();
    if (window.Left() > 0) {
        err << "vxndb: " << path << ": offset " << window.Offset() << ": torn record (" << window.Left()
            << " bytes), skipped\n";
        result.damaged = true;
    }
    result.read = true;
    return result;
}

} // namespace vxndb
