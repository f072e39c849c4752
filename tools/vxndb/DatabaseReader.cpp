/*
 * Decodes a whole DATA.DB image, already in memory, into a Database, and loads host files as raw
 * bytes. A Reader walks the image once from front to back, and the Read functions below must run
 * in file order, because the records carry no tags or addresses. Later parts also rest on earlier
 * ones: the default values can be sized only once the products and the default item list are
 * known. A short file makes the Reader fail for good, so the functions need few checks and
 * ReadDataFile tests for failure at its end. What the model cannot express plainly is kept in
 * separate fields, so nothing read is dropped.
 */
#include "tools/vxndb/DatabaseReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vxndb {

namespace {

// A forward cursor over the bytes with a sticky failure flag. After the first read past the end
// the position stays put and further reads give zeros, so counts read then are 0 and loops end.
class Reader {
public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

    void Section(const char* name) { section_ = name; }
    bool Failed() const { return failed_; }
    std::string Error() const { return "file ends at byte " + std::to_string(failedAt_) + " in the " + section_; }
    size_t Position() const { return position_; }
    Bytes Rest() { return Take(bytes_.size() - position_); }

    // Gives 0 after a failure, so a caller that must tell a real zero from a missing byte has to
    // ask Failed().
    unsigned Byte()
    {
        const Bytes b = Take(1);
        return b.empty() ? 0 : static_cast<uint8_t>(b[0]);
    }
    unsigned Word()
    {
        // The low byte comes first in the file and needs a statement of its own, because C++ does
        // not fix which operand of | is evaluated first. Bytes 34h 12h give 1234h.
        const unsigned low = Byte();
        return low | Byte() << 8;
    }
    uint32_t Long()
    {
        // Low word first, for the same reason as in Word: 78h 56h 34h 12h give 12345678h.
        const uint32_t low = Word();
        return low | static_cast<uint32_t>(Word()) << 16;
    }
    // Returns exactly size bytes even on failure, as zeros, so callers may index or count the
    // result without a check.
    Bytes Take(size_t size)
    {
        // position_ never passes the end, so the subtraction cannot wrap, whereas position_ + size
        // could for a huge size.
        if (failed_ || size > bytes_.size() - position_) {
            if (!failed_)
                failedAt_ = bytes_.size();
            failed_ = true;
            return Bytes(size, '\0');
        }
        Bytes taken = bytes_.substr(position_, size);
        position_ += size;
        return taken;
    }

private:
    // Held by reference: the bytes must outlive the reader.
    const Bytes& bytes_;
    size_t position_ = 0;
    bool failed_ = false;
    size_t failedAt_ = 0;
    const char* section_ = "header";
};

// Cuts at the first zero. With no zero, find gives npos and the whole text is returned.
Bytes UpToZero(const Bytes& text) { return text.substr(0, text.find('\0')); }

// Fixed-length slots are padded with zeros by the builder.
Bytes WithoutPadding(Bytes text)
{
    // Only zeros at the end go; one between other characters stays, unlike in UpToZero.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

// Reads the count, the size field, one offset per text and then the block. The texts go into
// `messages` when laying them out again gives the same table, and otherwise the raw table is kept
// in `textLayout`.
void ReadTexts(Reader& in, Database& db)
{
    in.Section("text table");
    TextLayout layout;
    const unsigned count = in.Word();
    layout.sizeField = in.Long();
    for (unsigned i = 0; i < count && !in.Failed(); ++i)
        layout.offsets.push_back(in.Long());
    // Only the low 16 bits give the block's length, while the stored field keeps all 32 for the
    // comparison below.
    layout.block = in.Take(layout.sizeField & 0xFFFF);
    if (in.Failed())
        return;

    std::vector<Bytes> messages;
    for (uint32_t offset : layout.offsets) {
        // Offsets too count by their low 16 bits. One at or past the end of the block gives an
        // empty text.
        const size_t start = offset & 0xFFFF;
        messages.push_back(start < layout.block.size() ? UpToZero(layout.block.substr(start)) : Bytes());
    }
    // The canonical layout is the one SetMessage/`messages` produce.
    TextLayout expected;
    // Texts "AB" and "" give offsets 0 and 3, the block AB 0 0 and the size 4. A shared offset, a
    // gap or a high bit set in the file makes the comparison below fail.
    for (const Bytes& text : messages) {
        expected.offsets.push_back(static_cast<uint32_t>(expected.block.size()));
        expected.block += text + '\0';
    }
    expected.sizeField = static_cast<uint32_t>(expected.block.size());
    if (expected == layout)
        db.messages = messages;
    else
        db.textLayout = layout;
}

// Item records are 26 bytes each. The enum entries do not follow their own record but stand
// together after the last record and the trailer word, hence the two passes.
void ReadItems(Reader& in, Database& db)
{
    in.Section("data item section");
    const unsigned count = in.Word();
    // Runs parallel to db.items and carries each record's count to the second pass.
    std::vector<unsigned> enumCounts;
    for (unsigned i = 0; i < count && !in.Failed(); ++i) {
        ItemDefinition item;
        item.number = static_cast<uint8_t>(in.Byte());
        item.nameIndex = static_cast<uint16_t>(in.Word());
        item.type = static_cast<uint8_t>(in.Byte());
        item.protections = static_cast<uint8_t>(in.Byte());
        item.minimum = in.Long();
        item.maximum = in.Long();
        item.eepromByte = static_cast<uint8_t>(in.Byte());
        item.firstBit = static_cast<uint8_t>(in.Byte());
        item.bitLength = static_cast<uint8_t>(in.Byte());
        item.defaultValue = in.Long();
        item.productTypes = in.Long();
        enumCounts.push_back(in.Byte());
        item.reserved = static_cast<uint8_t>(in.Byte());
        db.items.push_back(item);
    }
    db.itemTrailer = static_cast<uint16_t>(in.Word());
    for (size_t i = 0; i < db.items.size() && !in.Failed(); ++i) {
        ItemDefinition& item = db.items[i];
        // Only these types have entries in the file. A count on another type must not consume
        // bytes, or everything after it would be read out of place.
        if (item.type == 4 || item.type == 5) {
            for (unsigned e = 0; e < enumCounts[i]; ++e) {
                const uint8_t value = static_cast<uint8_t>(in.Byte());
                item.enums.push_back({value, static_cast<uint16_t>(in.Word())});
            }
        } else if (enumCounts[i] != 0) {
            // Kept because the empty enums vector would otherwise turn the stored count into 0.
            item.enumCount = static_cast<uint8_t>(enumCounts[i]);
        }
    }
}

// With 3 digits and 2 related items a map takes 1 + 1 + 3 + 1 + 2 * (1 + 3) = 14 bytes. The digits
// must be read first, since their number sets the length of each related row.
void ReadMap(Reader& in, DigitMap& map)
{
    map.pseudoEnumItem = static_cast<uint8_t>(in.Byte());
    map.digits = in.Take(in.Byte());
    const unsigned related = in.Byte();
    for (unsigned j = 0; j < related && !in.Failed(); ++j) {
        RelatedItem item;
        item.item = static_cast<uint8_t>(in.Byte());
        for (char value : in.Take(map.digits.size()))
            item.values.push_back(static_cast<uint8_t>(value));
        map.related.push_back(item);
    }
}

// A page is 2 bytes and then 9 for each field, so one with 3 fields takes 29 bytes.
void ReadPages(Reader& in, Database& db)
{
    in.Section("screen page section");
    const unsigned count = in.Byte();
    for (unsigned p = 0; p < count && !in.Failed(); ++p) {
        Page page;
        page.access = static_cast<uint8_t>(in.Byte());
        const unsigned fields = in.Byte();
        for (unsigned f = 0; f < fields && !in.Failed(); ++f) {
            PageField field;
            field.item = static_cast<uint8_t>(in.Byte());
            field.row = static_cast<uint8_t>(in.Byte());
            field.promptCol = static_cast<uint8_t>(in.Byte());
            field.promptLength = static_cast<uint8_t>(in.Byte());
            field.fieldLength = static_cast<uint8_t>(in.Byte());
            field.pictureIndex = static_cast<uint16_t>(in.Word());
            field.promptIndex = static_cast<uint16_t>(in.Word());
            page.fields.push_back(field);
        }
        db.pages.push_back(page);
    }
}

void ReadProducts(Reader& in, Database& db)
{
    in.Section("product type section");
    // There is no count in the file: every slot of the array is present, valid or not.
    for (ProductType& product : db.products) {
        product.valid = static_cast<uint8_t>(in.Byte());
        product.name = WithoutPadding(in.Take(kProductNameLength));
    }
}

void ReadDefaults(Reader& in, Database& db)
{
    in.Section("default value section");
    for (char item : in.Take(in.Byte()))
        db.defaultItems.push_back(static_cast<uint8_t>(item));
    for (int p = 0; p < kProductTypeCount && !in.Failed(); ++p) {
        // The file holds no block for such a type, so nothing may be read here. Its entry in
        // db.defaults stays empty.
        if (!db.products[p].valid)
            continue;
        ProductDefaults& defaults = db.defaults[p];
        defaults.svc = WithoutPadding(in.Take(kSVCDigitCount));
        defaults.poc = WithoutPadding(in.Take(kPOCDigitCount));
        for (size_t i = 0; i < db.defaultItems.size(); ++i)
            defaults.values.push_back(in.Long());
    }
}

void ReadPrompts(Reader& in, Database& db)
{
    in.Section("prompts index");
    const unsigned count = in.Word();
    for (unsigned i = 0; i < count && !in.Failed(); ++i) {
        PromptRecord record;
        // The cast to a signed byte turns FFh into -1.
        record.promptsVariant = static_cast<int8_t>(in.Byte());
        record.messagesVariant = static_cast<int8_t>(in.Byte());
        record.product = static_cast<int8_t>(in.Byte());
        record.maskVariant = static_cast<int8_t>(in.Byte());
        record.iicAddress = static_cast<uint16_t>(in.Word());
        record.eepromOffset = static_cast<uint16_t>(in.Word());
        record.dataLength = static_cast<uint16_t>(in.Word());
        record.dataIndex = in.Long();
        db.prompts.push_back(record);
    }
}

} // namespace

// *database is assigned only on success, so a failed read leaves the caller's model as it was.
// promptsFile is not filled here, as it comes from another file.
bool ReadDataFile(const Bytes& dataFile, Database* database, std::string* error)
{
    Database db;
    Reader in(dataFile);
    // An empty file also fails the comparison, because Byte gives 0. The second test lets it go on
    // to the end-of-file error below instead of being called a wrong format.
    if (in.Byte() != kDatabaseFileMark && !in.Failed()) {
        *error = "not a product database (the first byte is not 1Ah)";
        return false;
    }
    db.version = static_cast<uint8_t>(in.Byte());
    ReadTexts(in, db);
    ReadItems(in, db);
    in.Section("SVC digit maps");
    for (DigitMap& map : db.svcMaps)
        ReadMap(in, map);
    in.Section("POC digit maps");
    for (DigitMap& map : db.pocMaps)
        ReadMap(in, map);
    ReadPages(in, db);
    ReadProducts(in, db);
    ReadDefaults(in, db);
    in.Section("POC mask section");
    const unsigned masks = in.Word();
    for (unsigned i = 0; i < masks && !in.Failed(); ++i)
        db.pocMasks.push_back(in.Take(kPOCMaskSize));
    ReadPrompts(in, db);
    in.Section("program mask section");
    const unsigned programMasks = in.Word();
    for (unsigned i = 0; i < programMasks && !in.Failed(); ++i) {
        ProgramMask mask;
        mask.productType = static_cast<uint8_t>(in.Byte());
        mask.lowestBuildId = static_cast<uint8_t>(in.Byte());
        mask.maskNumber = static_cast<uint8_t>(in.Byte());
        db.programMasks.push_back(mask);
    }
    // One test is enough for all the sections above, since a failure is never cleared.
    if (in.Failed()) {
        *error = in.Error();
        return false;
    }
    // Extra bytes are no error; they are kept in the model.
    db.trailing = in.Rest();
    *database = std::move(db);
    return true;
}

// *contents changes only on success. The unique_ptr closes the file on each way out and does not
// call fclose for a null handle.
bool ReadHostFile(const std::string& path, Bytes* contents, std::string* reason)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    Bytes bytes;
    char block[4096];
    size_t got = 0;
    // A result of 0 means either the end or an error, which the ferror test below tells apart.
    while (file && (got = std::fread(block, 1, sizeof block, file.get())) > 0)
        bytes.append(block, got);
    // A directory opens but cannot be read.
    if (!file || std::ferror(file.get())) {
        if (reason)
            *reason = std::strerror(errno);
        return false;
    }
    *contents = std::move(bytes);
    return true;
}

} // namespace vxndb
