#include "tools/vxndb/DatabaseCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "core/MessageNumbers.h"
#include "database/DataItems.h"
#include "dataset/BodgeTable.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/kit/Picture.h"

namespace vxndb {

namespace {

constexpr int kImageBytes = 64;
constexpr int kRowBytes = 6;   // positions 0 to 5 of each 8-byte row exist on the pager
constexpr int kMaxFlags = 5;   // of a conversion the station formats
constexpr int kMaxWidth = 160; // width or precision

struct Field {
    int byte, bit, length;
};

bool NewFamily(int productType) { return productType >= kFirstNewFamilyType; }

bool SkippedInFamily(int item, bool newFamily)
{
    if (newFamily)
        return item == kOldOptionsItem || item == kBacklightItem || item == kKeyClickItem;
    return item == kContrastItem || item == kMemoryLockItem;
}

// The EEPROM bits an item takes when packed for a product of the family.
std::vector<Field> PackedFields(const ItemDefinition& item, bool newFamily)
{
    const int b = item.eepromByte, f = item.firstBit, l = item.bitLength;
    if (item.number >= kMasterRICItem && item.number <= kUPSWItem)
        return {{b, 0, 8}, {b + 8, 0, 8}, {b + 16, 3, 5}};
    if (item.number == kPromptsVariantItem)
        return {{58, 7, 1}, {b, f, l - 1}};
    if (item.number == kMessagesVariantItem)
        return {{59, 7, 1}, {b, f, l - 1}};
    if (newFamily && item.number >= kFirstAlertLevelItem && item.number <= kLastAlertLevelItem) {
        static constexpr Field kHigh[] = {{50, 3, 1}, {50, 7, 1}, {45, 4, 1}, {45, 7, 1}};
        const int n = item.number - kFirstAlertLevelItem;
        return {kHigh[n], {61, 2 * n, 2}};
    }
    return {{b, f, l}};
}

constexpr uint32_t kUnsetSerialNumber = 0xFFFFFFFF; // the serial number item's "not set"

constexpr size_t kMaxBlockBytes = 0xFFFF;

bool AddressCodeItem(int item) { return item >= kMasterRICItem && item <= kUPSWItem; }

// Reads the low 16 bits as a signed number: 0xFFFE prints as -2.
std::string SignedText(uint32_t value) { return std::to_string(static_cast<int16_t>(value)); }

std::string WiderThanField(const std::string& value, int length)
{
    return value + " does not fit its " + std::to_string(length) + "-bit EEPROM field";
}

// Why a default value cannot stand for the item, judged as the station's range
// check and EEPROM packing take it; empty when it can. Texts, codes and
// pseudo-enumerated digits take their values elsewhere and are not judged.
std::string DefaultFault(const ItemDefinition& item, uint32_t value, uint32_t minimum, uint32_t maximum)
{
    const int length = item.bitLength;
    const bool fieldBounds = length > 0 && !AddressCodeItem(item.number);
    switch (item.type) {
    case UNSIGNED_INT:
    case HEXADECIMAL:
    case ENUMERATED:
    case UNSIGNED_LONG: {
        if (item.type != UNSIGNED_LONG)
            value &= 0xFFFF;
        if (item.number == kSerialNumberItem && value == kUnsetSerialNumber)
            return "";
        if (item.type == ENUMERATED) {
            if (std::none_of(item.enums.begin(), item.enums.end(),
                             [&](const EnumEntry& e) { return e.value == value; }))
                return std::to_string(value) + " is not one of the item's values";
        } else if (value < minimum || value > maximum) {
            return std::to_string(value) + " is outside " + std::to_string(minimum) + " to " + std::to_string(maximum);
        }
        if (fieldBounds && length < 32 && (value >> length) != 0)
            return WiderThanField(std::to_string(value), length);
        return "";
    }
    case SIGNED_INT: {
        const int number = static_cast<int16_t>(value);
        if (number < static_cast<int16_t>(minimum) || number > static_cast<int16_t>(maximum))
            return SignedText(value) + " is outside " + SignedText(minimum) + " to " + SignedText(maximum);
        // Sign and magnitude: the top bit of the field is the sign.
        if (fieldBounds && length < 17 && std::abs(number) >= (1 << (length - 1)))
            return WiderThanField(SignedText(value), length);
        return "";
    }
    default: return "";
    }
}

std::string HexText(uint32_t value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do
        text.insert(text.begin(), kDigits[value % 16]);
    while (value /= 16);
    return text;
}

// The item's smallest and largest value as its field shows them.
std::pair<std::string, std::string> ShownLimits(const ItemDefinition& item)
{
    switch (item.type) {
    case SIGNED_INT: return {SignedText(item.minimum), SignedText(item.maximum)};
    case UNSIGNED_LONG: return {std::to_string(item.minimum), std::to_string(item.maximum)};
    case HEXADECIMAL: return {HexText(item.minimum & 0xFFFF), HexText(item.maximum & 0xFFFF)};
    default: return {std::to_string(item.minimum & 0xFFFF), std::to_string(item.maximum & 0xFFFF)};
    }
}

// Why a field whose picture has `places` placeholders cannot hold its item's
// values; empty when it can. A text holds BitLength / 8 characters, a code
// its digits; a number field must show the item's smallest and largest value.
std::string FieldFault(const ItemDefinition& item, size_t places)
{
    const std::string field = "the field takes " + std::to_string(places) + " characters";
    switch (item.type) {
    case CHAR_STRING: {
        const size_t holds = item.bitLength / 8u;
        return places > holds ? field + ", the item holds " + std::to_string(holds) : "";
    }
    case SVC:
    case POC: {
        const size_t digits = item.type == SVC ? kSVCDigitCount : kPOCDigitCount;
        return places != digits ? field + ", the code has " + std::to_string(digits) + " digits" : "";
    }
    case UNSIGNED_INT:
    case SIGNED_INT:
    case UNSIGNED_LONG:
    case HEXADECIMAL: {
        const auto [smallest, largest] = ShownLimits(item);
        if (places >= std::max(smallest.size(), largest.size()))
            return "";
        const std::string& wide = largest.size() > places ? largest : smallest;
        return field + ", too few for " + (&wide == &largest ? "its largest value " : "its smallest value ") + wide;
    }
    default: return ""; // a list is as wide as its longest text
    }
}

// Returns nothing for a number or offset out of range, which callers can tell from a text that
// exists but is empty. With a stored layout only the low 16 bits of the offset count: 0x10004
// reads from position 4. A text without a terminator runs to the end of the block.
std::optional<Bytes> MessageText(const Database& db, int number)
{
    if (db.textLayout) {
        const TextLayout& layout = *db.textLayout;
        if (number < 0 || static_cast<size_t>(number) >= layout.offsets.size())
            return std::nullopt;
        const size_t offset = layout.offsets[static_cast<size_t>(number)] & 0xFFFF;
        if (offset >= layout.block.size())
            return std::nullopt;
        const Bytes rest = layout.block.substr(offset);
        return rest.substr(0, rest.find('\0'));
    }
    if (number < 0 || static_cast<size_t>(number) >= db.messages.size())
        return std::nullopt;
    return db.messages[static_cast<size_t>(number)];
}

class Checker {
public:
    explicit Checker(const Database& db) : db_(db)
    {
        for (const ItemDefinition& item : db.items)
            known_.insert(item.number);
    }

    std::vector<Finding> Run()
    {
        CheckLimits();
        if (db_.version < kMinimumDatabaseVersion)
            Report("version", "version " + std::to_string(db_.version) + ": the station accepts " +
                                  std::to_string(kMinimumDatabaseVersion) + " or more");
        CheckEEPROM();
        CheckItems();
        CheckMaps("SVC", db_.svcMaps.data(), db_.svcMaps.size());
        CheckMaps("POC", db_.pocMaps.data(), db_.pocMaps.size());
        CheckPages();
        CheckDefaultItems();
        CheckProductDefaults();
        CheckPrompts();
        CheckStationMessages();
        return findings_;
    }

private:
    void Report(const std::string& node, const std::string& text) { findings_.push_back({node, text}); }
    static std::string Item(int number) { return "item " + std::to_string(number); }
    // The index counts from 0, whereas the texts for pages and prompt records count from 1: the
    // first page is node pages.0 but is called page 1.
    static std::string Node(const char* list, size_t index) { return std::string(list) + "." + std::to_string(index); }

    // Asks only that the message exists; an empty text passes here, unlike in
    // CheckStationMessages.
    void NeedMessage(int number, const std::string& node, const std::string& user)
    {
        if (!MessageText(db_, number))
            Report(node, user + ": message " + std::to_string(number) + " is missing");
    }

    std::vector<int> ProductTypes() const
    {
        std::vector<int> types;
        for (int p = 0; p < kProductTypeCount; ++p)
            if (db_.products[p].valid)
                types.push_back(p);
        // With no valid product every type is taken, so that the EEPROM layout is still checked.
        if (types.empty())
            for (int p = 0; p < kProductTypeCount; ++p)
                types.push_back(p);
        return types;
    }

    void Limit(const char* node, const char* section, const char* what, size_t count, size_t limit)
    {
        if (count > limit)
            Report(node, std::string(section) + ": " + std::to_string(count) + " " + what + ", at most " +
                             std::to_string(limit) + " are allowed");
    }

    // The counts and sizes the station's tables hold, each one block below
    // 64 KB: found before anything else.
    void CheckLimits()
    {
        const size_t texts = db_.textLayout ? db_.textLayout->offsets.size() : db_.messages.size();
        Limit(db_.textLayout ? "text-layout" : "messages", "messages", "texts", texts, kMaxMessageCount);
        Limit("items", "items", "item records", db_.items.size(), kMaxItemRecords);
        Limit("pages", "pages", "pages", db_.pages.size(), kMaxScreenPages);
        Limit("poc-masks", "POC masks", "masks", db_.pocMasks.size(), kMaxPOCMasks);
        Limit("prompts", "prompts", "records", db_.prompts.size(), kMaxPromptRecords);
        Limit("program-masks", "program masks", "entries", db_.programMasks.size(), kMaxProgramMasks);
        CheckSizes();
    }

    // What the station's 16-bit sizes hold: the text block and one data set.
    void CheckSizes()
    {
        // The sum equals the block CanonicalLayout builds from texts without zero bytes: texts of
        // 3 and 5 bytes take 4 + 6 = 10. With a stored layout it stays 0 and nothing is reported.
        size_t texts = 0;
        if (!db_.textLayout)
            for (const Bytes& text : db_.messages)
                texts += text.size() + 1;
        if (texts > kMaxBlockBytes)
            Report("messages", "messages: the texts take " + std::to_string(texts) + " bytes, at most " +
                                   std::to_string(kMaxBlockBytes) + " are allowed");
        size_t dataSet = 0;
        for (const ItemDefinition& item : db_.items)
            dataSet += static_cast<size_t>(DataItemStorageSize(item.type));
        if (dataSet > kMaxBlockBytes)
            Report("items", "items: a data set takes " + std::to_string(dataSet) + " bytes, at most " +
                                std::to_string(kMaxBlockBytes) + " are allowed");
    }

    void CheckEEPROM()
    {
        std::set<size_t> outside;
        std::map<std::pair<int, size_t>, std::string> overlaps; // (owner item, index of the later record)
        for (int product : ProductTypes()) {
            std::array<int, kImageBytes * 8> owner;
            owner.fill(-1);
            const bool newFamily = NewFamily(product);
            for (size_t index = 0; index < db_.items.size(); ++index) {
                const ItemDefinition& item = db_.items[index];
                if (item.bitLength == 0 || !(item.productTypes & (1u << product)) ||
                    SkippedInFamily(item.number, newFamily))
                    continue;
                for (const Field& field : PackedFields(item, newFamily)) {
                    for (int i = 0; i < field.length; ++i) {
                        const int byte = field.byte + (field.bit + i) / 8;
                        const int bit = (field.bit + i) % 8;
                        if (field.bit > 7 || byte >= kImageBytes || byte % 8 >= kRowBytes) {
                            outside.insert(index);
                            break;
                        }
                        int& taken = owner[static_cast<size_t>(byte) * 8 + bit];
                        if (taken >= 0 && taken != item.number) {
                            const auto pair = std::make_pair(taken, index);
                            if (!overlaps.count(pair))
                                overlaps[pair] = "EEPROM byte " + std::to_string(byte) + " bit " + std::to_string(bit) +
                                                 " (product type " + std::to_string(product) + ")";
                        } else {
                            taken = item.number;
                        }
                    }
                }
            }
        }
        for (size_t index : outside)
            Report(Node("items", index) + ".eeprom",
                   Item(db_.items[index].number) + ": EEPROM field leaves bytes 0 to 5 of a row");
        for (const auto& [pair, where] : overlaps)
            Report(Node("items", pair.second) + ".eeprom", Item(db_.items[pair.second].number) +
                                                               ": EEPROM field overlaps " + Item(pair.first) + " at " +
                                                               where);
    }

    void CheckItems()
    {
        for (size_t index = 0; index < db_.items.size(); ++index) {
            const ItemDefinition& item = db_.items[index];
            const std::string node = Node("items", index);
            const std::string name = Item(item.number);
            NeedMessage(item.nameIndex, node + ".name", name + " name");
            // The entries are what a value is chosen from, so an empty list leaves the item
            // without a legal value.
            if ((item.type == ENUMERATED || item.type == PSEUDO_ENUMERATED) && item.enums.empty())
                Report(node, name + ": enumerated item without entries");
            for (size_t e = 0; e < item.enums.size(); ++e)
                NeedMessage(item.enums[e].textIndex, node + ".enums." + std::to_string(e),
                            name + " value " + std::to_string(item.enums[e].value));
            // Judged here by the item's own limits; the overrides per product type enter in
            // CheckProductDefaults.
            const std::string fault = DefaultFault(item, item.defaultValue, item.minimum, item.maximum);
            if (!fault.empty())
                Report(node + ".default", name + ": default " + fault);
        }
    }

    void CheckMaps(const char* code, const DigitMap* maps, size_t count)
    {
        for (size_t d = 0; d < count; ++d) {
            const std::string node = std::string(code == std::string("SVC") ? "svc-maps." : "poc-maps.") +
                                     std::to_string(d + 1);
            const std::string name = std::string(code) + " digit " + std::to_string(d + 1);
            const DigitMap& map = maps[d];
            if (map.pseudoEnumItem && !known_.count(map.pseudoEnumItem))
                Report(node + ".pseudo-item", name + ": names unknown " + Item(map.pseudoEnumItem));
            if (map.related.size() > kMaxRelatedDataItems)
                Report(node + ".related",
                       name + ": " + std::to_string(map.related.size()) + " related items, at most 10 are allowed");
            for (size_t r = 0; r < map.related.size(); ++r)
                if (!known_.count(map.related[r].item))
                    Report(node + ".related." + std::to_string(r),
                           name + ": names unknown " + Item(map.related[r].item));
        }
    }

    void CheckPages()
    {
        for (size_t p = 0; p < db_.pages.size(); ++p) {
            const Page& page = db_.pages[p];
            const std::string node = Node("pages", p);
            const std::string name = "page " + std::to_string(p + 1);
            if (page.fields.size() > kMaxFieldsOnPage)
                Report(node + ".fields",
                       name + ": " + std::to_string(page.fields.size()) + " fields, at most 30 are allowed");
            bool hasProductType = false;
            for (size_t f = 0; f < page.fields.size(); ++f) {
                const PageField& field = page.fields[f];
                const std::string fieldNode = node + ".fields." + std::to_string(f);
                hasProductType = hasProductType || field.item == kProductTypeItem;
                if (!known_.count(field.item))
                    Report(fieldNode, name + ": names unknown " + Item(field.item));
                NeedMessage(field.promptIndex, fieldNode, name + " " + Item(field.item) + " prompt");
                NeedMessage(field.pictureIndex, fieldNode, name + " " + Item(field.item) + " picture");
                const ItemDefinition* item = FindItem(db_, field.item);
                const std::optional<Bytes> picture = MessageText(db_, field.pictureIndex);
                if (item && picture) {
                    const std::string fault = FieldFault(*item, kit::PlaceholderPositions(*picture).size());
                    if (!fault.empty())
                        Report(fieldNode, name + " " + Item(field.item) + ": " + fault);
                }
            }
            if (!hasProductType)
                Report(node, name + ": without item 101");
        }
    }

    void CheckDefaultItems()
    {
        for (size_t i = 0; i < db_.defaultItems.size(); ++i)
            if (!known_.count(db_.defaultItems[i]))
                Report("default-items." + std::to_string(i), "default items: unknown " + Item(db_.defaultItems[i]));
    }

    // A product's default values against the item's limits, or the built-in
    // override of them that applies to the product type.
    void CheckProductDefaults()
    {
        for (int p = 0; p < kProductTypeCount; ++p) {
            if (!db_.products[p].valid)
                continue;
            const std::vector<uint32_t>& values = db_.defaults[p].values;
            // The value at i belongs to the default item at i, so the loop ends with the shorter
            // of the two lists.
            for (size_t i = 0; i < db_.defaultItems.size() && i < values.size(); ++i) {
                // An unknown item has no limits to judge by, and CheckDefaultItems has already
                // reported it.
                const ItemDefinition* found = FindItem(db_, db_.defaultItems[i]);
                if (!found)
                    continue;
                const ItemDefinition& item = *found;
                uint32_t minimum = item.minimum, maximum = item.maximum;
                // The first row that names the item and has the product type's bit set replaces
                // both limits; later rows are not looked at. For product type 3 the bit is 1 << 3
                // = 8.
                for (int row = 1; row < kBodgeTableRows; ++row) {
                    const BodgeTableType& bodge = BodgeTable[row];
                    if (bodge.ItemNumber == item.number && (bodge.ProductTypeBitmap & (1u << p))) {
                        minimum = bodge.Minimum;
                        maximum = bodge.Maximum;
                        break;
                    }
                }
                const std::string fault = DefaultFault(item, values[i], minimum, maximum);
                if (!fault.empty())
                    Report("products." + std::to_string(p) + ".defaults." + std::to_string(item.number),
                           "product type " + std::to_string(p) + " default of " + Item(item.number) + " " + fault);
            }
        }
    }

    void CheckPrompts()
    {
        for (size_t r = 0; r < db_.prompts.size(); ++r) {
            const PromptRecord& record = db_.prompts[r];
            const uint64_t end = uint64_t(record.dataIndex) + record.dataLength;
            if (end > db_.promptsFile.size())
                Report(Node("prompts", r), "prompt record " + std::to_string(r + 1) + ": bytes " +
                                               std::to_string(record.dataIndex) + " to " + std::to_string(end) +
                                               " of PROMPTS.DB, which holds " + std::to_string(db_.promptsFile.size()));
        }
    }

    void CheckStationMessages()
    {
        for (int number = 0; number < kMessageCount; ++number) {
            const std::optional<Bytes> text = MessageText(db_, number);
            const std::string node = "messages." + std::to_string(number);
            const std::string name = "message " + std::to_string(number);
            const char* arguments = MessageArguments(number);
            if (!text || text->empty())
                Report(node, name + ": missing (the station uses it)");
            else if (!ConversionsFit(*text, arguments))
                Report(node, name + ": conversions do not fit the arguments (" +
                                 (*arguments ? std::string(arguments) : std::string("none")) + ")");
        }
    }

    const Database& db_;
    std::set<int> known_;
    std::vector<Finding> findings_;
};

// A width or precision as the station's formatter takes it: at most three
// digits and no more than 160.
bool SkipNumber(const Bytes& text, size_t& i)
{
    int value = 0;
    for (int digits = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++digits, ++i) {
        value = value * 10 + (text[i] - '0');
        if (digits == 3 || value > kMaxWidth)
            return false;
    }
    return true;
}

} // namespace

// Walks the conversions in step with the argument letters: 'd' needs an integer conversion, any
// other letter needs %s. The counts must match too: "%-5d %s" fits "ds", but fails with "d"
// because %s finds no letter left, and with "dss" because one is left over.
bool ConversionsFit(const Bytes& text, const std::string& arguments)
{
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        // Steps onto the character after the percent sign; a doubled one prints itself and uses no
        // argument.
        if (++i < text.size() && text[i] == '%')
            continue;
        // Flags, width, precision and length modifier are taken in this order. Whatever is not
        // recognized is left to stand as the conversion letter and fails there, as the '*' in
        // "%*d" does.
        for (int flags = 0; i < text.size() && std::string("-+ #0").find(text[i]) != std::string::npos; ++i)
            if (++flags > kMaxFlags)
                return false;
        if (!SkipNumber(text, i))
            return false;
        // The increment happens only once a point has been seen, so i then stands on the first
        // digit of the precision, if there is one.
        if (i < text.size() && text[i] == '.' && !SkipNumber(text, ++i))
            return false;
        // Accepts a single modifier, so "%ld" passes while "%lld" fails on its second l.
        if (i < text.size() && (text[i] == 'l' || text[i] == 'h'))
            ++i;
        // Also catches a text that ends inside a conversion, such as a lone percent sign at the
        // end.
        if (i >= text.size() || next >= arguments.size())
            return false;
        const char conversion = text[i];
        const char wanted = arguments[next++];
        const bool integer = std::string("diuxXoc").find(conversion) != std::string::npos;
        if (!(wanted == 'd' ? integer : conversion == 's'))
            return false;
    }
    return next == arguments.size();
}

std::vector<Finding> CheckDatabase(const Database& database) { return Checker(database).Run(); }

} // namespace vxndb
