/*
 * Turns the YAML text of a source into a Database, and finds the line and column behind a dotted
 * node path. ParseSource loads the YAML tree and hands its root to ReadRoot, which walks the
 * sections in an order that later ones depend on: products need the items and default-items
 * already read. A reader that meets a bad value throws SourceError through Fail; ParseSource
 * catches it and words it with its position. Where carries the path and the SourceMap down the
 * walk. The caller's database and map are assigned only once the whole source has been read.
 */
#include <yaml-cpp/yaml.h>

#include <optional>
#include <set>
#include <sstream>

#include "database/DataItems.h"
#include "tools/vxndb/DatabaseBuilder.h"
#include "tools/vxndb/DatabaseReader.h"
#include "tools/vxndb/SourceFormat.h"
#include "tools/vxndb/SourceNames.h"

namespace vxndb {

namespace {

// Thrown by Fail and caught in ParseSource. It is no YAML::Exception, so a wrong value and a YAML
// syntax error reach separate handlers there.
struct SourceError {
    // Counts lines and columns from 0, as yaml-cpp does; a negative line means no position is
    // known.
    YAML::Mark mark;
    std::string message;
};

// The dotted path of a node, and the map that records where it lies.
struct Where {
    // Null turns Note into a no-op.
    SourceMap* map = nullptr;
    std::string path;

    // The root has the empty path, so its children get no leading dot: "" / "items" / 3 becomes
    // "items.3".
    Where operator/(const std::string& key) const { return {map, path.empty() ? key : path + "." + key}; }
    Where operator/(size_t index) const { return *this / std::to_string(index); }
    void Note(const YAML::Node& node) const
    {
        // A missing key yields a node that tests false, and asking such a node for its mark would
        // throw, so the test has to come first. The mark counts from 0 and the map from 1, hence
        // the additions.
        if (map && node && node.Mark().line >= 0)
            map->Note(path, {node.Mark().line + 1, node.Mark().column + 1});
    }
};

// The position reported is that of the node passed, so callers hand over the innermost node at
// fault. As it never returns, the code after a failed check can rely on the check.
[[noreturn]] void Fail(const YAML::Node& node, const std::string& message) { throw SourceError{node.Mark(), message}; }

// Refuses a key that is not in the list. Without this a misspelled optional key would go unnoticed
// and its field would silently keep the default.
void AllowKeys(const YAML::Node& map, std::initializer_list<const char*> keys)
{
    if (!map.IsMap())
        Fail(map, "expected a mapping");
    for (const auto& entry : map) {
        const std::string key = entry.first.Scalar();
        bool known = false;
        for (const char* k : keys)
            known = known || key == k;
        // Points at the key itself rather than at the start of the mapping.
        if (!known)
            Fail(entry.first, "unknown key '" + key + "'");
    }
}

// Reads a whole number from minimum to maximum, both included. A negative value comes back wrapped
// to unsigned long, so a caller that allows one must cast it to a signed or 32-bit type to get it
// back.
unsigned long Number(const YAML::Node& node, unsigned long maximum, long minimum = 0)
{
    if (!node.IsScalar())
        Fail(node, "expected a number");
    const std::string& text = node.Scalar();
    size_t used = 0;
    long long value = 0;
    try {
        // Base 0 lets the prefix choose the base: "31" and "0x1F" are both 31, and "037" is octal
        // for the same. The count of characters used exposes trailing text: "12ab" stops after 2
        // of 4 and is refused below.
        value = std::stoll(text, &used, 0);
    } catch (...) {
        // Text without digits and a value too large for long long both throw; zero characters used
        // sends them to the same error.
        used = 0;
    }
    if (used == 0 || used != text.size())
        Fail(node, "'" + text + "' is not a number");
    // The cast keeps the comparison signed. Against an unsigned maximum, -1 would be converted to
    // a huge value and refused even where the minimum allows it.
    if (value < minimum || value > static_cast<long long>(maximum))
        Fail(node, "value " + text + " is outside " + std::to_string(minimum) + " to " + std::to_string(maximum));
    return static_cast<unsigned long>(value);
}

// The fallback applies only when the key is absent. A key written with an empty value is a null
// node, which counts as present, and Number refuses it. The maximum given must fit T, or the cast
// would cut the value.
template <typename T>
T Field(const YAML::Node& map, const char* key, T fallback, unsigned long maximum)
{
    const YAML::Node node = map[key];
    return node ? static_cast<T>(Number(node, maximum)) : fallback;
}

// An absent key has no position of its own, so the error points at the mapping that lacks it. A
// key with an empty value passes and is left to the reader of that value.
YAML::Node Required(const YAML::Node& map, const char* key)
{
    const YAML::Node node = map[key];
    if (!node)
        Fail(map, std::string("missing key '") + key + "'");
    return node;
}

// Returns code page 437 bytes, one per character, so the length checks of the callers count
// characters and not UTF-8 bytes.
Bytes Text(const YAML::Node& node)
{
    if (!node.IsScalar())
        Fail(node, "expected a text");
    Bytes bytes;
    if (!Utf8ToCp437(node.Scalar(), &bytes))
        Fail(node, "text holds a character that code page 437 lacks");
    return bytes;
}

// Spaces and line breaks are dropped before the digits are paired, so they may stand anywhere: "1A
// 2B" and "1A2 B" both give the bytes 1Ah and 2Bh.
Bytes Hex(const YAML::Node& node)
{
    if (!node.IsScalar())
        Fail(node, "expected hexadecimal bytes");
    Bytes bytes;
    std::string digits;
    for (char c : node.Scalar()) {
        if (c == ' ' || c == '\n')
            continue;
        // The cast matters for bytes of 80h and above: isxdigit is undefined for the negative
        // values that a signed char would give.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            Fail(node, std::string("'") + c + "' is not a hexadecimal digit");
        digits += c;
    }
    if (digits.size() % 2)
        Fail(node, "odd number of hexadecimal digits");
    // Each pair is known to be two hexadecimal digits by now, so stoi cannot throw.
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

// A list; an empty value stands for an empty list.
YAML::Node Sequence(const YAML::Node& node)
{
    if (node.IsNull())
        return YAML::Node(YAML::NodeType::Sequence);
    if (!node.IsSequence())
        Fail(node, "expected a list");
    return node;
}

// [POS, SERVICING, MANUFACTURING, DEVELOPMENT] access levels, or one byte.
uint8_t Protections(const YAML::Node& node)
{
    // The byte form takes all four levels at once, already packed as below.
    if (node.IsScalar())
        return static_cast<uint8_t>(Number(node, 0xFF));
    if (!node.IsSequence() || node.size() != 4)
        Fail(node, "expected four access levels (POS, SERVICING, MANUFACTURING, DEVELOPMENT)");
    unsigned value = 0;
    // Two bits for each level, the first in the lowest bits: [0, 1, 2, 3] gives 0 + 4 + 32 + 192 =
    // E4h.
    for (size_t g = 0; g < 4; ++g)
        value |= Number(node[g], 3) << (2 * g);
    return static_cast<uint8_t>(value);
}

// "all", a list of product types, or the bitmap as a number.
uint32_t ProductBitmap(const YAML::Node& node)
{
    // Sets all 32 bits, whereas a list can only name types below kProductTypeCount.
    if (node.IsScalar() && node.Scalar() == "all")
        return 0xFFFFFFFF;
    if (node.IsScalar())
        return static_cast<uint32_t>(Number(node, 0xFFFFFFFF));
    uint32_t bitmap = 0;
    // Type n is bit n, so [0, 3] gives 1 + 8 = 9. A type listed twice changes nothing, and an
    // empty list gives 0. The shift needs kProductTypeCount to be at most 32.
    for (const auto& type : Sequence(node))
        bitmap |= 1u << Number(type, kProductTypeCount - 1);
    return bitmap;
}

// A limit or default: for a signed item also -32768 to -1, held as the
// 32-bit two's complement.
uint32_t ItemValue(const YAML::Node& node, uint8_t type)
{
    // The step through long restores the sign before the value is cut to 32 bits: -1 becomes
    // FFFFFFFFh and -32768 becomes FFFF8000h. The maximum stays FFFFFFFFh, so a negative value may
    // also be written directly in its 32-bit form.
    if (type == SIGNED_INT)
        return static_cast<uint32_t>(static_cast<long>(Number(node, 0xFFFFFFFF, -32768)));
    return static_cast<uint32_t>(Number(node, 0xFFFFFFFF));
}

// An absent key counts as 0. The type must already be known, since it decides whether a negative
// value is accepted.
uint32_t ItemValueField(const YAML::Node& map, const char* key, uint8_t type)
{
    const YAML::Node node = map[key];
    return node ? ItemValue(node, type) : 0;
}

// Tries the names first and then a number up to 255, so a type without a name can still be
// written. A misspelled name therefore ends in the message that it is not a number.
uint8_t ItemType(const YAML::Node& node)
{
    const int type = ItemTypeFromName(node.Scalar());
    if (type >= 0)
        return static_cast<uint8_t>(type);
    return static_cast<uint8_t>(Number(node, 0xFF));
}

ItemDefinition ReadItem(const YAML::Node& node, const Where& where)
{
    where.Note(node);
    // These parts get positions of their own, as do the enums entries below; for any other part of
    // an item, Locate falls back to the item.
    for (const char* key : {"name", "default", "eeprom"})
        (where / key).Note(node[key]);
    AllowKeys(node, {"number", "name", "type", "protections", "minimum", "maximum", "eeprom", "default", "products",
                     "enums", "enum-count", "reserved"});
    ItemDefinition item;
    item.number = static_cast<uint8_t>(Number(Required(node, "number"), 255));
    item.nameIndex = Field<uint16_t>(node, "name", 0, 0xFFFF);
    // Read before minimum, maximum and default, which are interpreted by it.
    item.type = ItemType(Required(node, "type"));
    if (node["protections"])
        item.protections = Protections(node["protections"]);
    item.minimum = ItemValueField(node, "minimum", item.type);
    item.maximum = ItemValueField(node, "maximum", item.type);
    // Without this key the three fields keep the values that ItemDefinition starts with.
    if (const YAML::Node eeprom = node["eeprom"]) {
        AllowKeys(eeprom, {"byte", "bit", "length"});
        item.eepromByte = Field<uint8_t>(eeprom, "byte", 0, 255);
        item.firstBit = Field<uint8_t>(eeprom, "bit", 0, 255);
        item.bitLength = Field<uint8_t>(eeprom, "length", 0, 255);
    }
    item.defaultValue = ItemValueField(node, "default", item.type);
    if (node["products"])
        item.productTypes = ProductBitmap(node["products"]);
    if (const YAML::Node enums = node["enums"]) {
        // An entry is noted under the size of the list before it is added, which is its index from
        // 0; noting it after push_back would shift every position by one.
        for (const auto& entry : Sequence(enums)) {
            (where / "enums" / item.enums.size()).Note(entry);
            AllowKeys(entry, {"value", "text"});
            item.enums.push_back({static_cast<uint8_t>(Number(Required(entry, "value"), 255)),
                                  static_cast<uint16_t>(Number(Required(entry, "text"), 0xFFFF))});
        }
        if (item.enums.size() > 255)
            Fail(enums, "more than 255 entries");
    }
    // Taken as written and not compared with the enums listed, so the two may differ.
    if (const YAML::Node count = node["enum-count"])
        item.enumCount = static_cast<uint8_t>(Number(count, 255));
    item.reserved = Field<uint8_t>(node, "reserved", 0, 255);
    return item;
}

// Reads one digit's map. The digits come before the related items because each related item must
// give one value for each of them: with digits "ABC", a values list needs exactly three numbers.
DigitMap ReadMap(const YAML::Node& node, const Where& where)
{
    where.Note(node);
    (where / "pseudo-item").Note(node["pseudo-item"]);
    (where / "related").Note(node["related"]);
    AllowKeys(node, {"digit", "pseudo-item", "digits", "related"});
    DigitMap map;
    map.pseudoEnumItem = Field<uint8_t>(node, "pseudo-item", 0, 255);
    if (node["digits"])
        map.digits = Text(node["digits"]);
    if (map.digits.size() > 255)
        Fail(node["digits"], "more than 255 digit characters");
    if (const YAML::Node related = node["related"]) {
        for (const auto& entry : Sequence(related)) {
            (where / "related" / map.related.size()).Note(entry);
            AllowKeys(entry, {"item", "values"});
            RelatedItem item;
            item.item = static_cast<uint8_t>(Number(Required(entry, "item"), 255));
            const YAML::Node values = Sequence(Required(entry, "values"));
            // With no digits given the expected count is 0, so only an empty values list passes.
            if (values.size() != map.digits.size())
                Fail(values, "expected one value per digit character (" + std::to_string(map.digits.size()) + ")");
            for (const auto& value : values)
                item.values.push_back(static_cast<uint8_t>(Number(value, 255)));
            map.related.push_back(item);
        }
        if (map.related.size() > 255)
            Fail(related, "more than 255 related items");
    }
    return map;
}

// A list of maps, each with its digit number (1 to count); missing digits are empty.
template <size_t N>
void ReadMaps(const YAML::Node& node, std::array<DigitMap, N>& maps, const Where& where)
{
    std::set<unsigned long> seen;
    for (const auto& entry : Sequence(node)) {
        // Digits count from 1 and the array from 0: digit 3 fills maps[2], while its path keeps
        // the 3, as in "svc-maps.3".
        const unsigned long digit = Number(Required(entry, "digit"), N, 1);
        // Otherwise a repeated digit would silently replace the map read earlier.
        if (!seen.insert(digit).second)
            Fail(entry, "digit " + std::to_string(digit) + " given twice");
        maps[digit - 1] = ReadMap(entry, where / digit);
    }
}

// Pages and their fields are known by their place in the list, counted from 0, as in
// "pages.0.fields.2". The item number of a field is checked for its range only, not against the
// items of the database.
Page ReadPage(const YAML::Node& node, const Where& where)
{
    where.Note(node);
    (where / "fields").Note(node["fields"]);
    AllowKeys(node, {"access", "fields"});
    Page page;
    if (node["access"])
        page.access = Protections(node["access"]);
    if (const YAML::Node fields = node["fields"]) {
        for (const auto& entry : Sequence(fields)) {
            (where / "fields" / page.fields.size()).Note(entry);
            AllowKeys(entry, {"item", "row", "prompt-col", "prompt-length", "field-length", "picture", "prompt"});
            PageField field;
            field.item = static_cast<uint8_t>(Number(Required(entry, "item"), 255));
            field.row = Field<uint8_t>(entry, "row", 0, 255);
            field.promptCol = Field<uint8_t>(entry, "prompt-col", 0, 255);
            field.promptLength = Field<uint8_t>(entry, "prompt-length", 0, 255);
            field.fieldLength = Field<uint8_t>(entry, "field-length", 0, 255);
            field.pictureIndex = Field<uint16_t>(entry, "picture", 0, 0xFFFF);
            field.promptIndex = Field<uint16_t>(entry, "prompt", 0, 0xFFFF);
            page.fields.push_back(field);
        }
        if (page.fields.size() > 255)
            Fail(fields, "more than 255 fields");
    }
    return page;
}

// Needs db.items and db.defaultItems complete: the default items fix the number and order of the
// values, and the items give the type each value is read by. The entries may come in any order, as
// type is the index into both products and defaults.
void ReadProducts(const YAML::Node& node, Database& db, const Where& where)
{
    std::set<unsigned long> seen;
    for (const auto& entry : Sequence(node)) {
        AllowKeys(entry, {"type", "name", "valid", "svc-default", "poc-default", "defaults"});
        const unsigned long type = Number(Required(entry, "type"), kProductTypeCount - 1);
        if (!seen.insert(type).second)
            Fail(entry, "product type " + std::to_string(type) + " given twice");
        (where / type).Note(entry);
        ProductType& product = db.products[type];
        product.valid = Field<uint8_t>(entry, "valid", 1, 255);
        product.name = Text(Required(entry, "name"));
        if (product.name.size() > kProductNameLength)
            Fail(entry["name"], "a product code has at most 7 characters");
        ProductDefaults& defaults = db.defaults[type];
        if (entry["svc-default"])
            defaults.svc = Text(entry["svc-default"]);
        if (entry["poc-default"])
            defaults.poc = Text(entry["poc-default"]);
        // Only the upper limit is checked, so a shorter SVC passes here, as does a shorter POC
        // below.
        if (defaults.svc.size() > kSVCDigitCount)
            Fail(entry["svc-default"], "an SVC has 17 characters");
        if (defaults.poc.size() > kPOCDigitCount)
            Fail(entry["poc-default"], "a POC has 25 characters");
        // One value per default item, in the same order, and 0 where the product names none. With
        // default-items [5, 9] and the pair 9: 7, the values are 0 and 7. The slots are made even
        // for a product without a defaults key.
        defaults.values.assign(db.defaultItems.size(), 0);
        if (const YAML::Node values = entry["defaults"]) {
            if (!values.IsMap())
                Fail(values, "expected item: value pairs");
            for (const auto& pair : values) {
                const unsigned long item = Number(pair.first, 255);
                size_t index = 0;
                // Turns the item number into its place in default-items; an item listed there
                // twice resolves to the first.
                while (index < db.defaultItems.size() && db.defaultItems[index] != item)
                    ++index;
                if (index == db.defaultItems.size())
                    Fail(pair.first, "item " + std::to_string(item) + " is not in default-items");
                (where / type / "defaults" / item).Note(pair.second);
                // The item's own type decides whether a negative value is allowed here.
                defaults.values[index] = ItemValue(pair.second, ItemTypeOf(db, item));
            }
        }
    }
}

// Messages are keyed by number, so the source may give them in any order and leave gaps.
void ReadMessages(const YAML::Node& node, Database& db, const Where& where)
{
    if (node.IsNull())
        return;
    if (!node.IsMap())
        Fail(node, "expected number: text pairs");
    std::set<unsigned long> seen;
    for (const auto& pair : node) {
        const unsigned long number = Number(pair.first, kMaxMessageCount - 1);
        // The check is on the number and not on the key's spelling: 16 and 0x10 are different keys
        // to YAML but the same message.
        if (!seen.insert(number).second)
            Fail(pair.first, "message " + std::to_string(number) + " given twice");
        (where / number).Note(pair.second);
        const Bytes text = Text(pair.second);
        if (text.find('\0') != Bytes::npos)
            Fail(pair.second, "a message cannot hold a zero byte");
        SetMessage(db, static_cast<int>(number), text);
    }
}

// Reads the text block as raw bytes with its offsets, in place of single messages. The offsets are
// held to 32 bits but not compared with the block.
void ReadTextLayout(const YAML::Node& node, Database& db)
{
    AllowKeys(node, {"size", "offsets", "block"});
    TextLayout layout;
    layout.block = Hex(Required(node, "block"));
    layout.sizeField = node["size"] ? static_cast<uint32_t>(Number(node["size"], 0xFFFFFFFF))
                                    : static_cast<uint32_t>(layout.block.size());
    // Only the low 16 bits of the size must match the block, so 0x10005 is accepted for 5 bytes.
    // For the same reason a block above 65535 bytes always fails, even when the size is left out
    // and taken from it.
    if ((layout.sizeField & 0xFFFF) != layout.block.size())
        Fail(node, "the block does not have the size given");
    for (const auto& offset : Sequence(Required(node, "offsets")))
        layout.offsets.push_back(static_cast<uint32_t>(Number(offset, 0xFFFFFFFF)));
    db.textLayout = layout;
}

// Works in two ways. With rawFile the records point into db.promptsFile by the index and length
// given in the source; without it each record brings its own data, which goes to AddPrompt.
void ReadPrompts(const YAML::Node& node, Database& db, bool rawFile, const Where& where)
{
    for (const auto& entry : Sequence(node)) {
        (where / db.prompts.size()).Note(entry);
        AllowKeys(entry, {"product", "prompts", "messages", "mask", "iic-address", "eeprom-offset", "text", "bytes",
                          "data-index", "data-length"});
        PromptRecord record;
        // The four selectors are signed bytes; Number returns a negative one wrapped, and the cast
        // to int8_t restores it.
        record.product = static_cast<int8_t>(Number(Required(entry, "product"), 127, -128));
        record.promptsVariant = static_cast<int8_t>(Number(Required(entry, "prompts"), 127, -128));
        record.messagesVariant = static_cast<int8_t>(Number(Required(entry, "messages"), 127, -128));
        record.maskVariant = static_cast<int8_t>(Number(Required(entry, "mask"), 127, -128));
        record.iicAddress = Field<uint16_t>(entry, "iic-address", 0, 0xFFFF);
        record.eepromOffset = Field<uint16_t>(entry, "eeprom-offset", 0, 0xFFFF);
        if (rawFile) {
            record.dataIndex = static_cast<uint32_t>(Number(Required(entry, "data-index"), 0xFFFFFFFF));
            record.dataLength = static_cast<uint16_t>(Number(Required(entry, "data-length"), 0xFFFF));
            db.prompts.push_back(record);
            continue;
        }
        if (entry["data-index"] || entry["data-length"])
            Fail(entry, "data-index and data-length need prompts-file");
        Bytes data;
        if (entry["text"])
            data = Text(entry["text"]);
        else if (entry["bytes"])
            data = Hex(entry["bytes"]);
        // The length of a record's data is a 16-bit field.
        if (data.size() > 0xFFFF)
            Fail(entry, "prompt data longer than 65535 bytes");
        AddPrompt(db, record, data);
    }
}

// Reads the sections in an order of its own, whatever their order in the source. The sections that
// products and prompts build on must stay ahead of them.
void ReadRoot(const YAML::Node& root, Database& db, const Where& where)
{
    where.Note(root);
    for (const char* key : {"version", "messages", "text-layout", "items", "pages", "default-items", "poc-masks",
                            "prompts", "program-masks"})
        (where / key).Note(root[key]);
    AllowKeys(root, {"version", "messages", "message-count", "text-layout", "items", "item-trailer", "svc-maps",
                     "poc-maps", "pages", "products", "default-items", "poc-masks", "prompts", "prompts-file",
                     "program-masks", "trailing"});
    db.version = static_cast<uint8_t>(Number(Required(root, "version"), 255));
    if (root["messages"])
        ReadMessages(root["messages"], db, where / "messages");
    if (root["message-count"]) {
        const unsigned long count = Number(root["message-count"], kMaxMessageCount);
        // The count can only lengthen the list, with empty messages at its end; a smaller one
        // would drop texts that the source gives.
        if (count < db.messages.size())
            Fail(root["message-count"], "fewer than the messages given");
        db.messages.resize(count);
    }
    if (root["text-layout"]) {
        if (root["messages"])
            Fail(root["text-layout"], "give either messages or text-layout");
        ReadTextLayout(root["text-layout"], db);
    }
    // The size is taken before push_back adds the item, so it is the index of the item being read.
    if (root["items"])
        for (const auto& item : Sequence(root["items"]))
            db.items.push_back(ReadItem(item, where / "items" / db.items.size()));
    db.itemTrailer = Field<uint16_t>(root, "item-trailer", 0, 0xFFFF);
    if (root["svc-maps"])
        ReadMaps(root["svc-maps"], db.svcMaps, where / "svc-maps");
    if (root["poc-maps"])
        ReadMaps(root["poc-maps"], db.pocMaps, where / "poc-maps");
    if (root["pages"])
        for (const auto& page : Sequence(root["pages"]))
            db.pages.push_back(ReadPage(page, where / "pages" / db.pages.size()));
    // Must stay before products, whose values are laid out by this list.
    if (root["default-items"])
        for (const auto& item : Sequence(root["default-items"])) {
            (where / "default-items" / db.defaultItems.size()).Note(item);
            db.defaultItems.push_back(static_cast<uint8_t>(Number(item, 255)));
        }
    if (root["products"])
        ReadProducts(root["products"], db, where / "products");
    if (root["poc-masks"]) {
        for (const auto& mask : Sequence(root["poc-masks"])) {
            Bytes text = Text(mask);
            if (text.size() != kPOCMaskSize)
                Fail(mask, "a POC mask has 25 characters");
            db.pocMasks.push_back(text);
        }
    }
    // The mere presence of prompts-file selects the raw way of reading prompts, so it is settled
    // before them.
    const bool rawPrompts = static_cast<bool>(root["prompts-file"]);
    if (rawPrompts)
        db.promptsFile = Hex(root["prompts-file"]);
    if (root["prompts"])
        ReadPrompts(root["prompts"], db, rawPrompts, where / "prompts");
    if (root["program-masks"]) {
        for (const auto& entry : Sequence(root["program-masks"])) {
            AllowKeys(entry, {"product", "build", "mask"});
            db.programMasks.push_back({static_cast<uint8_t>(Number(Required(entry, "product"), 255)),
                                       static_cast<uint8_t>(Number(Required(entry, "build"), 255)),
                                       static_cast<uint8_t>(Number(Required(entry, "mask"), 255))});
        }
    }
    if (root["trailing"])
        db.trailing = Hex(root["trailing"]);
}

// The first quoted text before the given line (0-based) that its own line does
// not close. Source texts are one line each, so a syntax error further on
// starts there. A quote opens a text where a value can start.
std::optional<YAML::Mark> UnclosedQuote(const std::string& text, int beforeLine)
{
    std::istringstream lines(text);
    std::string line;
    // A negative line, from an error without a position, ends the loop at once and finds nothing.
    for (int number = 0; number < beforeLine && std::getline(lines, line); ++number) {
        char open = 0;
        size_t start = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if ((open == '"' && c == '\\') || (open == '\'' && c == '\'' && i + 1 < line.size() && line[i + 1] == '\''))
                ++i; // an escape or a doubled quote: the next character is text
            else if (open && c == open)
                open = 0;
            else if (!open && c == '#' && (i == 0 || line[i - 1] == ' '))
                break;
            else if (!open && (c == '"' || c == '\'') &&
                     (i == 0 || std::string(" \t:[{,-").find(line[i - 1]) != std::string::npos)) {
                // Only a quote at the line's start or after one of those characters gets here, so
                // the apostrophe in a plain don't opens nothing.
                open = c;
                start = i;
            }
        }
        if (open) {
            // Counts from 0 like the marks of yaml-cpp, because Located adds the 1.
            YAML::Mark mark;
            mark.line = number;
            mark.column = static_cast<int>(start);
            return mark;
        }
    }
    return std::nullopt;
}

std::string Located(const std::string& name, const YAML::Mark& mark, const std::string& message)
{
    if (mark.line < 0)
        return name + ": " + message;
    return name + ":" + std::to_string(mark.line + 1) + ":" + std::to_string(mark.column + 1) + ": " + message;
}

} // namespace

// Cuts the last part off the path until a noted node is found: "items.3.type" is not noted, so
// "items.3" answers for it. With an empty map, as for a database not read from a source, the
// result is just the name.
std::string SourceMap::Locate(const std::string& name, const std::string& node) const
{
    std::string path = node;
    while (true) {
        const auto found = positions_.find(path);
        if (found != positions_.end())
            return name + ":" + std::to_string(found->second.line) + ":" + std::to_string(found->second.column);
        // Tested after the lookup, so that the position of the root, noted under the empty path,
        // can still be found.
        if (path.empty())
            return name;
        const size_t dot = path.find_last_of('.');
        path.erase(dot == std::string::npos ? 0 : dot);
    }
}

// Reads into local objects and moves them out at the end, so on failure *database and *map stay as
// they were. Positions are collected even when no map is asked for.
bool ParseSource(const std::string& text, const std::string& name, Database* database, std::string* error,
                 SourceMap* map)
{
    Database db;
    SourceMap marks;
    try {
        ReadRoot(YAML::Load(text), db, Where{&marks, ""});
    } catch (const SourceError& e) {
        *error = Located(name, e.mark, e.message);
        return false;
    } catch (const YAML::Exception& e) {
        // An unclosed quote makes the parser swallow the following lines and fail further down. An
        // earlier line with such a quote is therefore reported as the place, with the parser's own
        // message and line added.
        const std::optional<YAML::Mark> quote = UnclosedQuote(text, e.mark.line);
        *error = quote ? Located(name, *quote,
                                 "quoted text not closed on its line (then " + e.msg + " at line " +
                                     std::to_string(e.mark.line + 1) + ")")
                       : Located(name, e.mark, e.msg);
        return false;
    }
    *database = std::move(db);
    if (map)
        *map = std::move(marks);
    return true;
}

// The path doubles as the name in error positions; a file that cannot be read has no position, so
// that error gives the path alone.
bool ReadSourceFile(const std::string& path, Database* database, std::string* error, SourceMap* map)
{
    Bytes text;
    std::string reason;
    if (!ReadHostFile(path, &text, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    return ParseSource(text, path, database, error, map);
}

} // namespace vxndb
