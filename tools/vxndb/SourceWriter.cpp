/*
 * Turns a Database in memory into the text of its source form. WriteSource opens one string stream
 * and passes it with the const Database through a writer for each section, in a fixed order;
 * nothing here changes the Database. The small helpers return finished text for quoted strings,
 * hex, packed bits and signed values, and the section writers splice it in. Several keys appear
 * just when their value departs from the usual case, so a missing key carries meaning. Prompt data
 * has two forms, picked by a trial rebuild before the section is written.
 */
#include <cstdio>
#include <sstream>

#include "database/DataItems.h"
#include "tools/vxndb/DatabaseBuilder.h"
#include "tools/vxndb/SourceFormat.h"
#include "tools/vxndb/SourceNames.h"

namespace vxndb {

namespace {

// Converts to UTF-8 before escaping, so the loop sees UTF-8 bytes and a character above 7Fh passes
// through as its whole sequence. Quotes and backslashes must be escaped or they would end or alter
// the quoted text.
std::string Quoted(const Bytes& text)
{
    std::string out = "\"";
    for (char c : Cp437ToUtf8(text)) {
        // Where char is signed, a UTF-8 byte such as C3h is negative and would pass a test for
        // less than 20h; the unsigned copy keeps it out of the escape branch.
        const auto byte = static_cast<uint8_t>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", byte);
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Two digits a byte, with a space between groups of 32 bytes: 33 bytes give 64 digits, a space and
// 2 digits. Empty input gives a pair of quotes.
std::string Hex(const Bytes& bytes)
{
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size(); ++i) {
        char digits[4];
        // Without the cast a negative char would be widened to int and print as eight digits such
        // as FFFFFF80, which the four-byte buffer would cut to FFF.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<uint8_t>(bytes[i]));
        if (i > 0 && i % 32 == 0)
            out += ' ';
        out += digits;
    }
    return out + "\"";
}

std::string HexNumber(unsigned long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", value);
    return text;
}

// Unpacks four 2-bit numbers, lowest bits first: E4h is 11 10 01 00 in binary and gives [0, 1, 2,
// 3].
std::string Protections(uint8_t value)
{
    std::ostringstream out;
    out << '[' << (value & 3) << ", " << (value >> 2 & 3) << ", " << (value >> 4 & 3) << ", " << (value >> 6 & 3)
        << ']';
    return out.str();
}

// Lists the numbers of the set bits, so 5 gives [0, 2] and 0 gives []. The word "all" stands for
// 32 set bits and nothing less.
std::string Products(uint32_t bitmap)
{
    if (bitmap == 0xFFFFFFFF)
        return "all";
    std::string out = "[";
    for (int p = 0; p < kProductTypeCount; ++p) {
        // The text starts as a lone bracket, so a size above 1 means a number is already there and
        // a comma is due.
        if (bitmap & (1u << p))
            out += (out.size() > 1 ? ", " : "") + std::to_string(p);
    }
    return out + "]";
}

// A limit or default of a signed item that is a sign-extended negative number
// is written as one.
std::string ItemValue(uint32_t value, uint8_t type)
{
    // The bound FFFF8000h is -32768 as a signed 32-bit number, so -32768 to -1 are written as
    // negatives. FFFFFFFFh gives -1, while FFFF7FFFh stays 4294934527, as does any value of an
    // item of another type.
    if (type == SIGNED_INT && value >= 0xFFFF8000u)
        return std::to_string(static_cast<int32_t>(value));
    return std::to_string(value);
}

void WriteMessages(std::ostream& out, const Database& db)
{
    // The text is written either as a raw layout or as numbered messages, not both. With a layout
    // present the return leaves out the messages section and its count.
    if (db.textLayout) {
        out << "text-layout:\n  size: " << db.textLayout->sizeField << "\n  offsets: [";
        for (size_t i = 0; i < db.textLayout->offsets.size(); ++i)
            out << (i ? ", " : "") << db.textLayout->offsets[i];
        out << "]\n  block: " << Hex(db.textLayout->block) << "\n";
        return;
    }
    out << "messages:\n";
    // One past the number of the last message that has text. Empty messages are skipped, and a gap
    // shows in the numbering, but empty ones at the end would vanish. Four messages of which just
    // 0 and 2 have text leave last at 3, so message-count: 4 is written; with no empty tail the
    // two agree and the key is left out.
    size_t last = 0;
    for (size_t n = 0; n < db.messages.size(); ++n) {
        if (db.messages[n].empty())
            continue;
        out << "  " << n << ": " << Quoted(db.messages[n]) << "\n";
        last = n + 1;
    }
    if (db.messages.size() != last)
        out << "message-count: " << db.messages.size() << "\n";
}

void WriteItem(std::ostream& out, const ItemDefinition& item)
{
    // The int() casts here and below make byte-sized fields print as numbers; a stream would write
    // them as characters.
    out << "  - number: " << int(item.number) << "\n";
    out << "    name: " << item.nameIndex << "\n";
    // An empty name means the type has none, and its number is written instead so that the value
    // is kept.
    const std::string type = ItemTypeName(item.type);
    out << "    type: " << (type.empty() ? std::to_string(item.type) : type) << "\n";
    out << "    protections: " << Protections(item.protections) << "\n";
    out << "    minimum: " << ItemValue(item.minimum, item.type) << "\n";
    out << "    maximum: " << ItemValue(item.maximum, item.type) << "\n";
    out << "    eeprom: {byte: " << int(item.eepromByte) << ", bit: " << int(item.firstBit)
        << ", length: " << int(item.bitLength) << "}\n";
    out << "    default: " << ItemValue(item.defaultValue, item.type) << "\n";
    out << "    products: " << Products(item.productTypes) << "\n";
    if (!item.enums.empty()) {
        out << "    enums:\n";
        for (const EnumEntry& entry : item.enums)
            out << "      - {value: " << int(entry.value) << ", text: " << entry.textIndex << "}\n";
    }
    // Tests whether a count is present, not its value, so a count of 0 is still written.
    if (item.enumCount)
        out << "    enum-count: " << int(*item.enumCount) << "\n";
    if (item.reserved)
        out << "    reserved: " << int(item.reserved) << "\n";
}

// A template because the array length is part of the type, which lets the svc and poc maps differ
// in size. Digits are numbered from 1 in the text but from 0 in the array. A pseudo-item of 0 and
// an empty related list are left out.
template <size_t N>
void WriteMaps(std::ostream& out, const char* key, const std::array<DigitMap, N>& maps)
{
    out << key << ":\n";
    for (size_t d = 0; d < N; ++d) {
        const DigitMap& map = maps[d];
        out << "  - digit: " << d + 1 << "\n";
        if (map.pseudoEnumItem)
            out << "    pseudo-item: " << int(map.pseudoEnumItem) << "\n";
        out << "    digits: " << Quoted(map.digits) << "\n";
        if (map.related.empty())
            continue;
        out << "    related:\n";
        for (const RelatedItem& related : map.related) {
            out << "      - item: " << int(related.item) << "\n        values: [";
            for (size_t k = 0; k < related.values.size(); ++k)
                out << (k ? ", " : "") << int(related.values[k]);
            out << "]\n";
        }
    }
}

void WritePages(std::ostream& out, const Database& db)
{
    out << "pages:\n";
    for (const Page& page : db.pages) {
        // The access byte is packed like an item's protections, so the same unpacking serves both.
        out << "  - access: " << Protections(page.access) << "\n    fields:\n";
        for (const PageField& f : page.fields)
            out << "      - {item: " << int(f.item) << ", row: " << int(f.row) << ", prompt-col: " << int(f.promptCol)
                << ", prompt-length: " << int(f.promptLength) << ", field-length: " << int(f.fieldLength)
                << ", picture: " << f.pictureIndex << ", prompt: " << f.promptIndex << "}\n";
    }
}

void WriteProducts(std::ostream& out, const Database& db)
{
    out << "default-items: [";
    for (size_t i = 0; i < db.defaultItems.size(); ++i)
        out << (i ? ", " : "") << int(db.defaultItems[i]);
    out << "]\nproducts:\n";
    for (int p = 0; p < kProductTypeCount; ++p) {
        const ProductType& product = db.products[p];
        // A slot with neither a valid mark nor a name is skipped; the type number written below
        // keeps the others identifiable. An invalid slot with a name is written as its name and
        // valid: 0, without defaults. A valid mark of 1 is implied, but 2, say, is written out and
        // the defaults follow.
        if (!product.valid && product.name.empty())
            continue;
        out << "  - type: " << p << "\n    name: " << Quoted(product.name) << "\n";
        if (product.valid != 1)
            out << "    valid: " << int(product.valid) << "\n";
        if (!product.valid)
            continue;
        const ProductDefaults& defaults = db.defaults[p];
        out << "    svc-default: " << Quoted(defaults.svc) << "\n";
        out << "    poc-default: " << Quoted(defaults.poc) << "\n";
        if (db.defaultItems.empty())
            continue;
        out << "    defaults: {";
        // defaults.values runs parallel to defaultItems: entry i is the value of the item numbered
        // defaultItems[i], so it needs at least as many entries. The item's type is looked up so
        // that a negative default of a signed item reads as one.
        for (size_t i = 0; i < db.defaultItems.size(); ++i)
            out << (i ? ", " : "") << int(db.defaultItems[i]) << ": "
                << ItemValue(defaults.values[i], ItemTypeOf(db, db.defaultItems[i]));
        out << "}\n";
    }
}

// True when adding the records' data in order reproduces PROMPTS.DB exactly.
bool PromptsLaidOutInOrder(const Database& db)
{
    Database rebuilt;
    for (const PromptRecord& record : db.prompts) {
        // The sum is formed in size_t so that it can't wrap in a narrower type. The check must
        // come before substr, which throws when the start is past the end and quietly shortens a
        // piece that runs over it.
        if (static_cast<size_t>(record.dataIndex) + record.dataLength > db.promptsFile.size())
            return false;
        AddPrompt(rebuilt, record, db.promptsFile.substr(record.dataIndex, record.dataLength));
    }
    // Both parts must match: the records carry their index and length, and the file could hold
    // bytes that no record covers.
    return rebuilt.prompts == db.prompts && rebuilt.promptsFile == db.promptsFile;
}

void WritePrompts(std::ostream& out, const Database& db)
{
    // In order, each record carries its own bytes, and index and length are left out because
    // adding the records again yields them. Otherwise the whole file is written once as hex, and
    // each record keeps its index and length into it.
    const bool inOrder = PromptsLaidOutInOrder(db);
    if (!inOrder)
        out << "prompts-file: " << Hex(db.promptsFile) << "\n";
    out << "prompts:\n";
    for (const PromptRecord& r : db.prompts) {
        out << "  - {product: " << int(r.product) << ", prompts: " << int(r.promptsVariant)
            << ", messages: " << int(r.messagesVariant) << ", mask: " << int(r.maskVariant)
            << ", iic-address: " << HexNumber(r.iicAddress) << ", eeprom-offset: " << HexNumber(r.eepromOffset);
        // substr can't throw here, since inOrder is true just when each record passed the bounds
        // check.
        if (inOrder)
            out << ",\n     bytes: " << Hex(db.promptsFile.substr(r.dataIndex, r.dataLength)) << "}\n";
        else
            out << ", data-index: " << r.dataIndex << ", data-length: " << r.dataLength << "}\n";
    }
}

} // namespace

std::string WriteSource(const Database& db)
{
    std::ostringstream out;
    out << "# Product database source (vxndb)\nversion: " << int(db.version) << "\n";
    WriteMessages(out, db);
    out << "items:\n";
    for (const ItemDefinition& item : db.items)
        WriteItem(out, item);
    // A trailer of 0 is left out, as are trailing bytes below when there are none.
    if (db.itemTrailer)
        out << "item-trailer: " << db.itemTrailer << "\n";
    WriteMaps(out, "svc-maps", db.svcMaps);
    WriteMaps(out, "poc-maps", db.pocMaps);
    WritePages(out, db);
    WriteProducts(out, db);
    out << "poc-masks:\n";
    for (const Bytes& mask : db.pocMasks)
        out << "  - " << Quoted(mask) << "\n";
    WritePrompts(out, db);
    out << "program-masks:\n";
    for (const ProgramMask& mask : db.programMasks)
        out << "  - {product: " << int(mask.productType) << ", build: " << int(mask.lowestBuildId)
            << ", mask: " << int(mask.maskNumber) << "}\n";
    if (!db.trailing.empty())
        out << "trailing: " << Hex(db.trailing) << "\n";
    return out.str();
}

} // namespace vxndb
