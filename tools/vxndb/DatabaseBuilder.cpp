#include "tools/vxndb/DatabaseBuilder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vxndb {

namespace {

class Writer {
public:
    void Byte(unsigned value) { bytes_.push_back(static_cast<char>(value & 0xFF)); }
    void Word(unsigned value)
    {
        Byte(value);
        Byte(value >> 8);
    }
    // Low word first, and Word puts the low byte first, so 0x12345678 becomes 78 56 34 12.
    void Long(uint32_t value)
    {
        Word(value & 0xFFFF);
        Word(value >> 16);
    }
    // Exactly `size` bytes: cut or padded with zeros.
    void Fixed(const Bytes& text, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            Byte(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
    void Raw(const Bytes& text) { bytes_ += text; }
    // Moves the buffer out, so this has to be the last call on a Writer.
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

// Packs the texts back to back, each cut at its first zero byte and then terminated. "AB", "" and
// "C" get offsets 0, 3 and 4 in a block of 6 bytes.
TextLayout CanonicalLayout(const std::vector<Bytes>& messages)
{
    TextLayout layout;
    for (const Bytes& text : messages) {
        layout.offsets.push_back(static_cast<uint32_t>(layout.block.size()));
        layout.block += text.substr(0, text.find('\0'));
        layout.block += '\0';
    }
    layout.sizeField = static_cast<uint32_t>(layout.block.size());
    return layout;
}

void WriteTexts(Writer& out, const Database& db)
{
    // A stored layout wins and is written as it stands; messages is then ignored.
    const TextLayout layout = db.textLayout ? *db.textLayout : CanonicalLayout(db.messages);
    out.Word(static_cast<unsigned>(layout.offsets.size()));
    out.Long(layout.sizeField);
    for (uint32_t offset : layout.offsets)
        out.Long(offset);
    out.Raw(layout.block);
}

bool HasEnumTable(const ItemDefinition& item) { return item.type == 4 || item.type == 5; }

void WriteItems(Writer& out, const Database& db)
{
    out.Word(static_cast<unsigned>(db.items.size()));
    for (const ItemDefinition& item : db.items) {
        out.Byte(item.number);
        out.Word(item.nameIndex);
        out.Byte(item.type);
        out.Byte(item.protections);
        out.Long(item.minimum);
        out.Long(item.maximum);
        out.Byte(item.eepromByte);
        out.Byte(item.firstBit);
        out.Byte(item.bitLength);
        out.Long(item.defaultValue);
        out.Long(item.productTypes);
        // An explicit enumCount replaces only this byte. The entries written further down still
        // follow the vector's size.
        out.Byte(item.enumCount.value_or(static_cast<uint8_t>(item.enums.size())));
        out.Byte(item.reserved);
    }
    out.Word(db.itemTrailer);
    // The value tables follow all the item records and the trailer, in item order and without
    // headers. Only the type and count in the records tell which entries belong to which item.
    for (const ItemDefinition& item : db.items) {
        if (!HasEnumTable(item))
            continue;
        for (const EnumEntry& entry : item.enums) {
            out.Byte(entry.value);
            out.Word(entry.textIndex);
        }
    }
}

void WriteMap(Writer& out, const DigitMap& map)
{
    out.Byte(map.pseudoEnumItem);
    out.Byte(static_cast<unsigned>(map.digits.size()));
    out.Raw(map.digits);
    out.Byte(static_cast<unsigned>(map.related.size()));
    for (const RelatedItem& related : map.related) {
        out.Byte(related.item);
        // Each row has as many values as the map has digits, since no row length is written. With
        // 3 digits, a row holding only 7 is written as 7, 0, 0.
        for (size_t k = 0; k < map.digits.size(); ++k)
            out.Byte(k < related.values.size() ? related.values[k] : 0);
    }
}

void WritePages(Writer& out, const Database& db)
{
    out.Byte(static_cast<unsigned>(db.pages.size()));
    for (const Page& page : db.pages) {
        out.Byte(page.access);
        out.Byte(static_cast<unsigned>(page.fields.size()));
        for (const PageField& field : page.fields) {
            out.Byte(field.item);
            out.Byte(field.row);
            out.Byte(field.promptCol);
            out.Byte(field.promptLength);
            out.Byte(field.fieldLength);
            out.Word(field.pictureIndex);
            out.Word(field.promptIndex);
        }
    }
}

void WriteDefaults(Writer& out, const Database& db)
{
    out.Byte(static_cast<unsigned>(db.defaultItems.size()));
    for (uint8_t item : db.defaultItems)
        out.Byte(item);
    // No product number is written: the records belong to the valid products in ascending order. A
    // reader needs the valid flags for this, which BuildDataFile writes before this section.
    for (int p = 0; p < kProductTypeCount; ++p) {
        if (!db.products[p].valid)
            continue;
        const ProductDefaults& defaults = db.defaults[p];
        out.Fixed(defaults.svc, kSVCDigitCount);
        out.Fixed(defaults.poc, kPOCDigitCount);
        for (size_t i = 0; i < db.defaultItems.size(); ++i)
            out.Long(i < defaults.values.size() ? defaults.values[i] : 0);
    }
}

void WritePrompts(Writer& out, const Database& db)
{
    out.Word(static_cast<unsigned>(db.prompts.size()));
    for (const PromptRecord& record : db.prompts) {
        out.Byte(static_cast<uint8_t>(record.promptsVariant));
        out.Byte(static_cast<uint8_t>(record.messagesVariant));
        out.Byte(static_cast<uint8_t>(record.product));
        out.Byte(static_cast<uint8_t>(record.maskVariant));
        out.Word(record.iicAddress);
        out.Word(record.eepromOffset);
        out.Word(record.dataLength);
        out.Long(record.dataIndex);
    }
}

bool WriteHostFile(const std::filesystem::path& path, const Bytes& bytes, std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int reason = errno;
    if (file && std::fclose(file) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (!written)
        *error = path.string() + ": " + std::strerror(reason);
    return written;
}

} // namespace

Bytes BuildDataFile(const Database& db)
{
    Writer out;
    out.Byte(kDatabaseFileMark);
    out.Byte(db.version);
    WriteTexts(out, db);
    WriteItems(out, db);
    // No count goes before the SVC or POC maps, so their numbers are part of the format.
    for (const DigitMap& map : db.svcMaps)
        WriteMap(out, map);
    for (const DigitMap& map : db.pocMaps)
        WriteMap(out, map);
    WritePages(out, db);
    for (const ProductType& product : db.products) {
        out.Byte(product.valid);
        out.Fixed(product.name, kProductNameLength);
    }
    WriteDefaults(out, db);
    out.Word(static_cast<unsigned>(db.pocMasks.size()));
    for (const Bytes& mask : db.pocMasks)
        out.Fixed(mask, kPOCMaskSize);
    WritePrompts(out, db);
    out.Word(static_cast<unsigned>(db.programMasks.size()));
    for (const ProgramMask& mask : db.programMasks) {
        out.Byte(mask.productType);
        out.Byte(mask.lowestBuildId);
        out.Byte(mask.maskNumber);
    }
    out.Raw(db.trailing);
    return out.Take();
}

void SetMessage(Database& db, int number, const Bytes& text)
{
    // Filling a gap creates empty messages: setting number 5 in an empty list makes six, with 0 to
    // 4 empty. The number must not be negative.
    if (db.messages.size() <= static_cast<size_t>(number))
        db.messages.resize(static_cast<size_t>(number) + 1);
    db.messages[static_cast<size_t>(number)] = text;
}

void AddPrompt(Database& db, PromptRecord record, const Bytes& data)
{
    // The match may lie anywhere, even across earlier prompts: with "ABCDE" stored, "CD" yields
    // index 2 and length 2 and appends nothing. Empty data skips the search and points at the end
    // of the file.
    size_t index = data.empty() ? Bytes::npos : db.promptsFile.find(data);
    if (index == Bytes::npos) {
        index = db.promptsFile.size();
        db.promptsFile += data;
    }
    record.dataIndex = static_cast<uint32_t>(index);
    record.dataLength = static_cast<uint16_t>(data.size());
    db.prompts.push_back(record);
}

bool WriteDatabaseFiles(const Database& db, const std::string& directory, std::string* error)
{
    // Even when forced: the count byte would wrap and the file end out of step.
    if (db.pages.size() > 0xFF) {
        *error = "pages: " + std::to_string(db.pages.size()) + " pages do not fit the file's count byte";
        return false;
    }
    std::error_code code;
    std::filesystem::create_directories(directory, code);
    const std::filesystem::path dir(directory);
    return WriteHostFile(dir / "DATA.DB", BuildDataFile(db), error) &&
           WriteHostFile(dir / "PROMPTS.DB", db.promptsFile, error);
}

} // namespace vxndb
