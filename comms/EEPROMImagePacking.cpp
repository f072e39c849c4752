// Packing the read-write data set into the image and unpacking the image into
// the read-only data set, with the fields the program places itself.
#include "comms/EEPROMImage.h"

#include <cstring>

#include "comms/PagerMask.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"

namespace {

// Address formats of item 150 that move the nibbles of item 121.
constexpr uint32_t kFormatSwapped = 3, kFormatReversed = 4, kFormatOffset = 5, kFormatReversedB = 6;
constexpr uint32_t kAsciiOffset = 0x30;

// Fixed places of the variants' fifth bit and of the alert levels' parts.
struct Place {
    // Same meaning as the arguments of GetEEPROMBits and PutEEPROMBits: image byte, lowest bit
    // within it, number of bits.
    int byte, bit, length;
};
constexpr Place kPromptsVariantBit4{58, 7, 1};
constexpr Place kMessagesVariantBit4{59, 7, 1};
struct AlertLevelPlaces {
    Place bit2, bits01;
};
// Indexed by item number minus kAlertLevelFirst, so the entries must stay in item order without
// gaps.
constexpr AlertLevelPlaces kAlertLevelPlaces[] = {
    {{50, 3, 1}, {61, 0, 2}}, // 174
    {{50, 7, 1}, {61, 2, 2}}, // 175
    {{45, 4, 1}, {61, 4, 2}}, // 176
    {{45, 7, 1}, {61, 6, 2}}, // 177
};

// Packing and unpacking share this rule. A skipped item leaves its bits of the image clear when
// packing, and its read-only value unchanged when unpacking.
bool SkippedInFamily(int item, bool newFamily)
{
    if (newFamily)
        return item == kOldOptionsItem || item == kBacklightItem || item == kKeyClickItem;
    return item == kContrastItem || item == kMemoryLockItem;
}

bool IsAlertLevel(int item) { return item >= kFirstAlertLevelItem && item <= kLastAlertLevelItem; }
bool IsRic(int item) { return item >= kMasterRICItem && item <= kUPSWItem; }

int Put(int byte, int bit, int length, uint32_t value)
{
    // The bytes are split out by shifts so that their order does not depend on the machine. There
    // are four of them, so length must not exceed 32.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return PutEEPROMBits(byte, bit, length, bytes);
}
int Put(const Place& place, uint32_t value) { return Put(place.byte, place.bit, place.length, value); }

int Get(int byte, int bit, int length, uint32_t* value)
{
    uint8_t bytes[4] = {};
    // The length is capped at 32 because bytes has room for four. After a range failure bytes is
    // still zero, so *value becomes 0 along with the negative result.
    const int result = GetEEPROMBits(byte, bit, length > 32 ? 32 : length, bytes);
    *value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return result;
}
int Get(const Place& place, uint32_t* value) { return Get(place.byte, place.bit, place.length, value); }

// Two parts of a field: the high part shifted left by shift, ORed with the low part.
int GetParts(const Place& high, int shift, const Place& low, uint32_t* value)
{
    // Both parts start at zero, so a failed read still leaves a defined value. For item 174, a 1
    // in bit2 and a 2 in bits01 with shift 2 give 1 << 2 | 2 = 6.
    uint32_t upper = 0, lower = 0;
    int result = Get(high, &upper);
    if (result == 0)
        result = Get(low, &lower);
    *value = upper << shift | lower;
    return result;
}

// The caller shifts the high part down itself. The low part may be passed as the whole value,
// because Put stores only as many bits as the place has.
int PutParts(const Place& high, uint32_t upper, const Place& low, uint32_t lower)
{
    const int result = Put(high, upper);
    return result < 0 ? result : Put(low, lower);
}

int PackAddressCode(const DataItem& item, uint32_t v)
{
    const int b = int(item.EEPROMByte);
    const uint32_t format = uint32_t(ItemWord(kAddressFormatItem, READ_WRITE_DATA_SET));
    int result;
    switch (format) {
    case kFormatSwapped:
        if ((result = Put(b + 1, 0, 4, v >> 8)) < 0 || (result = Put(b, 0, 4, v >> 4)) < 0)
            return result;
        return Put(b, 4, 4, v);
    case kFormatReversed:
    case kFormatReversedB:
        if ((result = Put(b, 0, 4, v >> 8)) < 0 || (result = Put(b, 4, 4, v >> 4)) < 0)
            return result;
        return Put(b + 1, 0, 4, v);
    case kFormatOffset: return Put(b, int(item.FirstBit), int(item.BitLength), v + kAsciiOffset);
    default: return Put(b, int(item.FirstBit), int(item.BitLength), v);
    }
}

// setsDataSet: an item whose stored value the program sets is set in the
// read-write set too.
int PackItem(const DataItem& item, const uint8_t* value, bool newFamily, bool setsDataSet)
{
    const int n = item.ItemNumber, b = int(item.EEPROMByte), f = int(item.FirstBit), l = int(item.BitLength);
    uint32_t v;
    std::memcpy(&v, value, sizeof v);
    if (IsRic(n)) {
        int result;
        if ((result = Put(b, 0, 8, v >> 13)) < 0 || (result = Put(b + 8, 0, 8, v >> 5)) < 0)
            return result;
        return Put(b + 16, 3, 5, v);
    }
    if (n == kAddressCodeItem)
        return PackAddressCode(item, v);
    if (n == kPromptsVariantItem) {
        const bool cleared = !newFamily && IsEarlyMask(CurrentProductType, maskNum);
        return PutParts(kPromptsVariantBit4, cleared ? 0 : v >> 4, {b, f, l - 1}, v);
    }
    if (n == kMessagesVariantItem)
        return PutParts(kMessagesVariantBit4, v >> 4, {b, f, l - 1}, v);
    if (newFamily && IsAlertLevel(n)) {
        const AlertLevelPlaces& places = kAlertLevelPlaces[n - kFirstAlertLevelItem];
        return PutParts(places.bit2, v >> 2, places.bits01, v);
    }
    if (!newFamily && n == kDeferredAlertItem && HasAlternateInterface(CurrentProductType)) {
        const uint16_t on = 1;
        const int result = setsDataSet ? SetDataItemValue(n, READ_WRITE_DATA_SET, &on, 1) : 0;
        return result < 0 ? result : Put(b, f, l, on);
    }
    return PutEEPROMBits(b, f, l, value);
}

// The value of an item from the image by the unpacking rules.
int UnpackItem(const DataItem& item, bool newFamily, int productType, uint8_t* value)
{
    const int n = item.ItemNumber, b = int(item.EEPROMByte), f = int(item.FirstBit), l = int(item.BitLength);
    uint32_t v = 0;
    int result;
    if (IsRic(n)) {
        uint32_t middle = 0, low = 0;
        if ((result = Get(b, 0, 8, &v)) == 0 && (result = Get(b + 8, 0, 8, &middle)) == 0)
            result = Get(b + 16, 3, 5, &low);
        v = v << 13 | middle << 5 | low;
    } else if (n == kPromptsVariantItem)
        result = GetParts(kPromptsVariantBit4, 4, {b, f, l - 1}, &v);
    else if (n == kMessagesVariantItem)
        result = GetParts(kMessagesVariantBit4, 4, {b, f, l - 1}, &v);
    else if (newFamily && IsAlertLevel(n)) {
        const AlertLevelPlaces& places = kAlertLevelPlaces[n - kFirstAlertLevelItem];
        result = GetParts(places.bit2, 2, places.bits01, &v);
        if (n == kFirstAlertLevelItem + 2 && HasTwoBitThirdAlertLevel(productType))
            v &= 3;
    } else {
        return GetEEPROMBits(b, f, l, value);
    }
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::memcpy(value, bytes, sizeof bytes);
    return result;
}

// Item 121 as the pager holds it, back into its value by the address format.
uint32_t AddressCodeFromImage(uint32_t x, uint32_t format, unsigned bitLength)
{
    switch (format) {
    case kFormatSwapped: return (x >> 4 & 0xF) | (x & 0xF) << 4 | (x & 0xF00);
    case kFormatReversed:
    case kFormatReversedB: return (x >> 8 & 0xF) | (x & 0xF0) | (x & 0xF) << 8;
    case kFormatOffset:
        // Modulo the field, so that unpacking undoes the packing's offset.
        return (x - kAsciiOffset) & FieldMask(int(bitLength));
    default: return x;
    }
}

int UnpackAddressCode()
{
    if (!ItemInDatabase(kAddressCodeItem))
        return 0;
    const DataItem* item = CheckedDataItem(kAddressCodeItem);
    // Both items must already be in the read-only set. Until this point item 121 holds the raw
    // bits of the image, since UnpackItem has no case for it.
    const uint32_t format = uint32_t(ItemWord(kAddressFormatItem, READ_ONLY_DATA_SET));
    const uint32_t x = uint32_t(ItemWord(kAddressCodeItem, READ_ONLY_DATA_SET));
    const uint32_t value = AddressCodeFromImage(x, format, item->BitLength);
    // Most formats leave the value alone, and then nothing is stored again.
    if (value == x)
        return 0;
    return SetDataItemValue(kAddressCodeItem, READ_ONLY_DATA_SET, &value, 1);
}

// The product type the image holds, by the rules for unknown types; -1 after
// the warning for a type only manufacturing may program.
int ProductTypeFromImage(int* productType)
{
    const DataItem* item = CheckedDataItem(kProductTypeItem);
    if (!item)
        return RESULT_ITEM_NOT_IN_DATABASE;
    uint32_t p = 0;
    int result = Get(int(item->EEPROMByte), int(item->FirstBit), int(item->BitLength), &p);
    if (result < 0)
        return result;
    const char* text;
    if (p == kManufacturingOnlyType && (UserGroup == POS || UserGroup == SERVICING)) {
        if ((result = GetTextString(MSG_MANUFACTURING_ONLY, &text)) < 0)
            return result;
        ReportWarningString(text, 0);
        return RESULT_REPORTED;
    }
    if (p != kManufacturingOnlyType && (p >= kProductTypeCount || !ProductTypeDatabase[p].Valid)) {
        for (int type = 0; type < kProductTypeCount; ++type)
            if (ProductTypeDatabase[type].Valid) {
                p = uint32_t(type);
                break;
            }
        if (OperatingMode == INTERACTIVE_MODE && p < kProductTypeCount) {
            if ((result = GetTextString(MSG_UNKNOWN_PRODUCT_READ, &text)) < 0)
                return result;
            char warning[kAlertTextSize];
            FormatText(warning, text, {ProductTypeDatabase[p].ProductName});
            ReportWarningString(warning, 0);
        }
    }
    *productType = int(p);
    return 0;
}

int PackImage(bool setsDataSet)
{
    std::memset(EEPROMMap, 0, sizeof EEPROMMap);
    const bool newFamily = CurrentProductType >= kFirstNewFamilyType;
    for (int i = 0; i < DataItemDatabase.NoOfItems; ++i) {
        const DataItem& item = DataItemDatabase.Items[i];
        if (item.BitLength == 0 || SkippedInFamily(item.ItemNumber, newFamily))
            continue;
        uint8_t value[kEEPROMValueSize + 1] = {};
        int result = GetDataItemValue(item.ItemNumber, READ_WRITE_DATA_SET, value);
        if (result < 0)
            return result;
        if (item.ItemType == SIGNED_INT) {
            int16_t number;
            std::memcpy(&number, value, sizeof number);
            if (number < 0) {
                const uint32_t stored = uint32_t(-number) | FieldTopBit(item.BitLength);
                std::memcpy(value, &stored, sizeof stored);
            }
        }
        if ((result = PackItem(item, value, newFamily, setsDataSet)) < 0)
            return result;
    }
    return 0;
}

} // namespace

bool IsEarlyMask(int productType, int mask)
{
    return (productType == 2 && mask < 6) || (productType == 8 && mask < 5) || (productType == 9 && mask < 6);
}

int PackEEPROMImage() { return PackImage(true); }

int PackExpectedImage() { return PackImage(false); }

int UnpackEEPROMImage()
{
    int p = 0;
    int result = ProductTypeFromImage(&p);
    if (result < 0)
        return result;
    const uint16_t productType = uint16_t(p);
    if ((result = SetDataItemValue(kProductTypeItem, READ_ONLY_DATA_SET, &productType, 1)) < 0)
        return result;
    // The manufacturing-only type is unpacked by the old family's rules, whatever its number.
    const bool newFamily = p >= kFirstNewFamilyType && p != kManufacturingOnlyType;
    for (int i = 0; i < DataItemDatabase.NoOfItems; ++i) {
        const DataItem& item = DataItemDatabase.Items[i];
        const int n = item.ItemNumber;
        // The product type was stored above, possibly as a replacement; unpacking it again would
        // bring back the raw type from the image.
        if (n == kProductTypeItem || item.BitLength == 0 || SkippedInFamily(n, newFamily))
            continue;
        uint8_t value[kEEPROMValueSize + 1] = {};
        if ((result = UnpackItem(item, newFamily, p, value)) < 0)
            return result;
        if (item.ItemType == SIGNED_INT) {
            uint16_t raw;
            std::memcpy(&raw, value, sizeof raw);
            // The cast leaves 0 for a field longer than 16 bits, so such a value is never negated.
            const uint16_t sign = uint16_t(FieldTopBit(item.BitLength));
            if (raw & sign) {
                // Undoes the packing: 83h in an 8-bit field loses its sign bit and becomes -3. A
                // sign bit with magnitude 0 gives plain 0.
                const int16_t number = int16_t(-int(raw & ~sign));
                std::memcpy(value, &number, sizeof number);
            }
        }
        if ((result = SetDataItemValue(n, READ_ONLY_DATA_SET, value, 1)) < 0 ||
            (result = UpdateSVCorPOCfromDataItem(n, READ_ONLY_DATA_SET, 1)) < 0)
            return result;
    }
    // Runs after the loop because the conversion needs item 150, which may be stored later than
    // item 121.
    return UnpackAddressCode();
}
