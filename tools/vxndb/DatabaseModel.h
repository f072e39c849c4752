// A product database as the files hold it: the model that the database
// builder writes to DATA.DB and PROMPTS.DB, that the reader fills from them,
// and that the source reader and writer turn into and out of YAML.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/DatabaseFormat.h"

namespace vxndb {

// Byte strings are code page 437, held as they stand in the files.
using Bytes = std::string;

struct EnumEntry {
    uint8_t value = 0;
    uint16_t textIndex = 0;
    bool operator==(const EnumEntry&) const = default;
};

struct ItemDefinition {
    uint8_t number = 0;
    uint16_t nameIndex = 0;
    uint8_t type = 0; // DataItemType
    uint8_t protections = 0xFF;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    uint8_t eepromByte = 0;
    uint8_t firstBit = 0;
    uint8_t bitLength = 0;
    uint32_t defaultValue = 0;
    uint32_t productTypes = 0xFFFFFFFF; // bit p: exists for product type p
    std::vector<EnumEntry> enums;       // read by the loader for types 4 and 5 only
    std::optional<uint8_t> enumCount;   // NoOfEnums when it is not enums.size()
    uint8_t reserved = 0;
    bool operator==(const ItemDefinition&) const = default;
};

struct RelatedItem {
    uint8_t item = 0;
    std::vector<uint8_t> values; // one per digit character of the map
    bool operator==(const RelatedItem&) const = default;
};

struct DigitMap {
    uint8_t pseudoEnumItem = 0; // 0 = none
    Bytes digits;               // the digit characters, one per value row
    std::vector<RelatedItem> related;
    bool operator==(const DigitMap&) const = default;
};

struct PageField {
    uint8_t item = 0;
    uint8_t row = 0;
    uint8_t promptCol = 0;
    uint8_t promptLength = 0;
    uint8_t fieldLength = 0;
    uint16_t pictureIndex = 0;
    uint16_t promptIndex = 0;
    bool operator==(const PageField&) const = default;
};

struct Page {
    uint8_t access = 0xFF;
    std::vector<PageField> fields;
    bool operator==(const Page&) const = default;
};

struct ProductType {
    uint8_t valid = 0;
    Bytes name; // at most 7 bytes; the file pads with zeros
    bool operator==(const ProductType&) const = default;
};

struct ProductDefaults {
    Bytes svc;                    // 17 bytes in the file (padded with zeros)
    Bytes poc;                    // 25 bytes
    std::vector<uint32_t> values; // one per default item
    bool operator==(const ProductDefaults&) const = default;
};

struct ProgramMask {
    uint8_t productType = 0;
    uint8_t lowestBuildId = 0;
    uint8_t maskNumber = 0;
    bool operator==(const ProgramMask&) const = default;
};

struct PromptRecord {
    int8_t promptsVariant = 0;
    int8_t messagesVariant = 0;
    int8_t product = 0;
    int8_t maskVariant = 0;
    uint16_t iicAddress = 0;
    uint16_t eepromOffset = 0;
    uint16_t dataLength = 0;
    uint32_t dataIndex = 0; // offset of the data in PROMPTS.DB
    bool operator==(const PromptRecord&) const = default;
};

// The text table as laid out in the file, for files whose texts are not
// simply one after another (shared or out-of-order offsets, gaps).
struct TextLayout {
    uint32_t sizeField = 0; // T as stored (only its low 16 bits are used)
    std::vector<uint32_t> offsets;
    Bytes block;
    bool operator==(const TextLayout&) const = default;
};

struct Database {
    uint8_t version = kMinimumDatabaseVersion;
    // Message texts by number, laid out one after another, each terminated.
    std::vector<Bytes> messages;
    // Replaces `messages` when set.
    std::optional<TextLayout> textLayout;
    std::vector<ItemDefinition> items;
    uint16_t itemTrailer = 0; // the unused word after the item records
    std::array<DigitMap, kSVCDigitCount> svcMaps;
    std::array<DigitMap, kPOCDigitCount> pocMaps;
    std::vector<Page> pages;
    std::array<ProductType, kProductTypeCount> products;
    std::vector<uint8_t> defaultItems;
    // Written for the product types whose `valid` is nonzero only.
    std::array<ProductDefaults, kProductTypeCount> defaults;
    std::vector<Bytes> pocMasks; // 25 bytes each
    std::vector<PromptRecord> prompts;
    std::vector<ProgramMask> programMasks;
    Bytes trailing; // bytes after the program masks (never read by the station)
    // The contents of PROMPTS.DB.
    Bytes promptsFile;
    bool operator==(const Database&) const = default;
};

// The item record the station finds for a number: the last one in file
// order; null when there is none.
inline const ItemDefinition* FindItem(const Database& database, int number)
{
    for (size_t i = database.items.size(); i-- > 0;)
        if (database.items[i].number == number)
            return &database.items[i];
    return nullptr;
}

// The type of that record; 0 (unsigned) when there is none.
inline uint8_t ItemTypeOf(const Database& database, int number)
{
    const ItemDefinition* item = FindItem(database, number);
    return item ? item->type : 0;
}

} // namespace vxndb
