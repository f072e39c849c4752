#include "tools/vxndb/DatabaseCheck.h"

#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "tools/vxndb/StationMessages.h"

namespace vxndb {

namespace {

constexpr int kImageBytes = 64;
constexpr int kRowBytes = 6; // positions 0 to 5 of each 8-byte row exist on the pager
constexpr int kProductTypeItem = 101;
constexpr int kMaxFlags = 5;   // of a conversion the station formats
constexpr int kMaxWidth = 160; // width or precision

struct Field {
    int byte, bit, length;
};

bool NewFamily(int productType) { return productType >= 16; }

bool SkippedInFamily(int item, bool newFamily)
{
    if (newFamily)
        return item == 145 || item == 186 || item == 187;
    return item == 194 || item == 195;
}

// The EEPROM bits an item takes when packed for a product of the family.
std::vector<Field> PackedFields(const ItemDefinition& item, bool newFamily)
{
    const int b = item.eepromByte, f = item.firstBit, l = item.bitLength;
    if (item.number >= 114 && item.number <= 119)
        return {{b, 0, 8}, {b + 8, 0, 8}, {b + 16, 3, 5}};
    if (item.number == 126)
        return {{58, 7, 1}, {b, f, l - 1}};
    if (item.number == 185)
        return {{59, 7, 1}, {b, f, l - 1}};
    if (newFamily && item.number >= 174 && item.number <= 177) {
        static constexpr Field kHigh[] = {{50, 3, 1}, {50, 7, 1}, {45, 4, 1}, {45, 7, 1}};
        const int n = item.number - 174;
        return {kHigh[n], {61, 2 * n, 2}};
    }
    return {{b, f, l}};
}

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

    std::vector<std::string> Run()
    {
        CheckEEPROM();
        CheckItems();
        CheckMaps("SVC", db_.svcMaps.data(), db_.svcMaps.size());
        CheckMaps("POC", db_.pocMaps.data(), db_.pocMaps.size());
        CheckPages();
        CheckDefaults();
        if (db_.programMasks.size() > kMaxProgramMasks)
            Report("program masks: " + std::to_string(db_.programMasks.size()) + " entries, at most 20 are allowed");
        CheckStationMessages();
        return findings_;
    }

private:
    void Report(const std::string& text) { findings_.push_back(text); }
    static std::string Item(int number) { return "item " + std::to_string(number); }

    void NeedMessage(int number, const std::string& user)
    {
        if (!MessageText(db_, number))
            Report(user + ": message " + std::to_string(number) + " is missing");
    }

    std::vector<int> ProductTypes() const
    {
        std::vector<int> types;
        for (int p = 0; p < kProductTypeCount; ++p)
            if (db_.products[p].valid)
                types.push_back(p);
        if (types.empty())
            for (int p = 0; p < kProductTypeCount; ++p)
                types.push_back(p);
        return types;
    }

    void CheckEEPROM()
    {
        std::set<int> outside;
        std::map<std::pair<int, int>, std::string> overlaps;
        for (int product : ProductTypes()) {
            std::array<int, kImageBytes * 8> owner;
            owner.fill(-1);
            const bool newFamily = NewFamily(product);
            for (const ItemDefinition& item : db_.items) {
                if (item.bitLength == 0 || !(item.productTypes & (1u << product)) ||
                    SkippedInFamily(item.number, newFamily))
                    continue;
                for (const Field& field : PackedFields(item, newFamily)) {
                    for (int i = 0; i < field.length; ++i) {
                        const int byte = field.byte + (field.bit + i) / 8;
                        const int bit = (field.bit + i) % 8;
                        if (field.bit > 7 || byte >= kImageBytes || byte % 8 >= kRowBytes) {
                            outside.insert(item.number);
                            break;
                        }
                        int& taken = owner[static_cast<size_t>(byte * 8 + bit)];
                        if (taken >= 0 && taken != item.number) {
                            const auto pair = std::make_pair(taken, static_cast<int>(item.number));
                            if (!overlaps.count(pair))
                                overlaps[pair] = "EEPROM byte " + std::to_string(byte) + " bit " +
                                                 std::to_string(bit) + " (product type " + std::to_string(product) +
                                                 ")";
                        } else {
                            taken = item.number;
                        }
                    }
                }
            }
        }
        for (int item : outside)
            Report(Item(item) + ": EEPROM field leaves bytes 0 to 5 of a row");
        for (const auto& [pair, where] : overlaps)
            Report(Item(pair.second) + ": EEPROM field overlaps " + Item(pair.first) + " at " + where);
    }

    void CheckItems()
    {
        for (const ItemDefinition& item : db_.items) {
            const std::string name = Item(item.number);
            NeedMessage(item.nameIndex, name + " name");
            if ((item.type == 4 || item.type == 5) && item.enums.empty())
                Report(name + ": enumerated item without entries");
            for (const EnumEntry& entry : item.enums)
                NeedMessage(entry.textIndex, name + " value " + std::to_string(entry.value));
        }
    }

    void CheckMaps(const char* code, const DigitMap* maps, size_t count)
    {
        for (size_t d = 0; d < count; ++d) {
            const std::string name = std::string(code) + " digit " + std::to_string(d + 1);
            const DigitMap& map = maps[d];
            if (map.pseudoEnumItem && !known_.count(map.pseudoEnumItem))
                Report(name + ": names unknown " + Item(map.pseudoEnumItem));
            if (map.related.size() > kMaxRelatedDataItems)
                Report(name + ": " + std::to_string(map.related.size()) + " related items, at most 10 are allowed");
            for (const RelatedItem& related : map.related)
                if (!known_.count(related.item))
                    Report(name + ": names unknown " + Item(related.item));
        }
    }

    void CheckPages()
    {
        for (size_t p = 0; p < db_.pages.size(); ++p) {
            const Page& page = db_.pages[p];
            const std::string name = "page " + std::to_string(p + 1);
            if (page.fields.size() > kMaxFieldsOnPage)
                Report(name + ": " + std::to_string(page.fields.size()) + " fields, at most 30 are allowed");
            bool hasProductType = false;
            for (const PageField& field : page.fields) {
                hasProductType = hasProductType || field.item == kProductTypeItem;
                if (!known_.count(field.item))
                    Report(name + ": names unknown " + Item(field.item));
                NeedMessage(field.promptIndex, name + " " + Item(field.item) + " prompt");
                NeedMessage(field.pictureIndex, name + " " + Item(field.item) + " picture");
            }
            if (!hasProductType)
                Report(name + ": without item 101");
        }
    }

    void CheckDefaults()
    {
        for (uint8_t item : db_.defaultItems)
            if (!known_.count(item))
                Report("default items: unknown " + Item(item));
    }

    void CheckStationMessages()
    {
        for (const StationMessage& message : StationMessages()) {
            const std::optional<Bytes> text = MessageText(db_, message.number);
            const std::string name = "message " + std::to_string(message.number);
            if (!text || text->empty())
                Report(name + ": missing (the station uses it)");
            else if (!ConversionsFit(*text, message.arguments))
                Report(name + ": conversions do not fit the arguments (" +
                       (*message.arguments ? std::string(message.arguments) : std::string("none")) + ")");
        }
    }

    const Database& db_;
    std::set<int> known_;
    std::vector<std::string> findings_;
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

bool ConversionsFit(const Bytes& text, const std::string& arguments)
{
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (++i < text.size() && text[i] == '%')
            continue;
        for (int flags = 0; i < text.size() && std::string("-+ #0").find(text[i]) != std::string::npos; ++i)
            if (++flags > kMaxFlags)
                return false;
        if (!SkipNumber(text, i))
            return false;
        if (i < text.size() && text[i] == '.' && !SkipNumber(text, ++i))
            return false;
        if (i < text.size() && (text[i] == 'l' || text[i] == 'h'))
            ++i;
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

std::vector<std::string> CheckDatabase(const Database& database) { return Checker(database).Run(); }

} // namespace vxndb
