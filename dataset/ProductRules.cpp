#include <initializer_list>

#include "core/Hooks.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"

namespace {

constexpr int kAddressCount = 5;

// Both ends belong to the range. It covers eight consecutive numbers that differ just in their low
// three bits.
constexpr uint32_t kReservedLow = 2007664;
constexpr uint32_t kReservedHigh = 2007671;
constexpr uint32_t kSpecialKind = 6;

constexpr int kSelectorMessages[3] = {MSG_STATUS_GROUP_NOT_GROUP, MSG_BROADCAST_GROUP_NOT_GROUP,
                                      MSG_ALARM_GROUP_NOT_GROUP};

bool InReservedRange(uint32_t value) { return value >= kReservedLow && value <= kReservedHigh; }

bool OneOf(uint32_t value, std::initializer_list<uint32_t> values)
{
    for (uint32_t v : values)
        if (v == value)
            return true;
    return false;
}

// Reads the items of the rules: a rule whose item the database does not hold
// does not apply; the first failed read of an item it holds ends the rules.
class Rules {
public:
    explicit Rules(int dataSet) : dataSet_(dataSet) {}

    // True means that value was filled. An absent item or an earlier error gives false and leaves
    // value alone, so callers chain reads with && and set a starting value where they need one.
    bool Read(int item, uint32_t& value)
    {
        // The lookup comes first because reading an absent item would record an exit code, and
        // here absence just means that the rule does not apply.
        if (result_ < 0 || !ItemInDatabase(item))
            return false;
        result_ = GetDataItemWord(item, dataSet_, &value);
        return result_ >= 0;
    }
    void Fail(int message, int item)
    {
        ReportItemError(message, item, ILLEGAL_DATA_ITEM, nullptr);
        failed_ = true;
    }
    void FailPlain(int message)
    {
        ReportError(message, ILLEGAL_DATA_ITEM);
        failed_ = true;
    }
    // A negative result makes later reads return false, which switches off the rules that depend
    // on them.
    void SetResult(int result) { result_ = result; }
    // An access error outranks a broken rule: negative for the error, 0 for at least one broken
    // rule, 1 when all applicable rules hold.
    int Result() const { return result_ < 0 ? result_ : failed_ ? 0 : 1; }
    bool Stopped() const { return result_ < 0; }
    int DataSet() const { return dataSet_; }

private:
    int dataSet_;
    int result_ = 0;
    bool failed_ = false;
};

void ReservedAddresses(Rules& rules)
{
    for (int k = 0; k < kAddressCount; ++k) {
        uint32_t kind = 0;
        uint32_t address = 0;
        if (rules.Read(kAddressKindItem + k, kind) && kind == kSpecialKind && rules.Read(kMasterRICItem + k, address) &&
            InReservedRange(address))
            rules.Fail(MSG_RESERVED_ADDRESS, kMasterRICItem + k);
    }
}

// The addresses of the special kind may use at most two values of their low
// three bits; false when the operator declines the warning for two.
bool KindLowBits(Rules& rules)
{
    uint32_t seen[2];
    int distinct = 0;
    bool third = false;
    for (int k = 0; k < kAddressCount && !third; ++k) {
        uint32_t kind = 0;
        uint32_t address = 0;
        if (!rules.Read(kAddressKindItem + k, kind) || kind != kSpecialKind || !rules.Read(kMasterRICItem + k, address))
            continue;
        const uint32_t bits = address & 0xFFFF & 7;
        if ((distinct >= 1 && seen[0] == bits) || (distinct == 2 && seen[1] == bits))
            continue;
        if (distinct == 2)
            third = true;
        else
            seen[distinct++] = bits;
    }
    if (rules.Stopped())
        return true;
    if (third) {
        rules.FailPlain(MSG_TOO_MANY_GROUP_FRAMES);
    } else if (distinct == 2) {
        const int confirmed = ReportWarning(MSG_TWO_GROUP_FRAMES, 1);
        if (OperatingMode == INTERACTIVE_MODE && confirmed != 1)
            return false;
    }
    return true;
}

void BatchNumber(Rules& rules)
{
    uint32_t value = 0;
    if (rules.Read(kUPSWItem, value) && InReservedRange(value))
        rules.Fail(MSG_RESERVED_ADDRESS, kUPSWItem);
    if (rules.Read(kBatchEntryItem, value) && value == 0) {
        const DataItem* batch = CheckedDataItem(kBatchNumberItem);
        const int result = batch ? SetDataItemWord(kBatchNumberItem, rules.DataSet(), batch->DefaultValue, 1)
                                 : static_cast<int>(RESULT_ITEM_NOT_IN_DATABASE);
        if (result < 0) {
            rules.SetResult(result);
            return;
        }
    }
    uint32_t batchNumber = 0;
    if (rules.Read(kExtendedBatchItem, value) && value == 0 && rules.Read(kBatchNumberItem, batchNumber) &&
        batchNumber > 4)
        rules.Fail(MSG_BATCH_NUMBER_ABOVE_4, kBatchNumberItem);
}

struct SubAddressRange {
    uint32_t mode;
    uint32_t lowest;
    uint32_t highest;
    int message;
};
constexpr SubAddressRange kSubAddressRanges[] = {
    {1, 0, 15, MSG_ADDRESS_CODE_0_TO_F},    {2, 32, 127, MSG_ADDRESS_CODE_20_TO_7F},
    {3, 0, 255, MSG_ADDRESS_CODE_0_TO_FF},  {4, 0, 4095, MSG_ADDRESS_CODE_0_TO_FFF},
    {5, 0, 15, MSG_ADDRESS_CODE_TOO_LARGE},
};
constexpr uint32_t kHexDigitsMode = 6;

void SubAddress(Rules& rules)
{
    uint32_t mode = 0;
    uint32_t value = 0;
    if (!rules.Read(kAddressFormatItem, mode))
        return;
    for (const SubAddressRange& range : kSubAddressRanges) {
        if (range.mode != mode)
            continue;
        if (rules.Read(kAddressCodeItem, value) && (value < range.lowest || value > range.highest))
            rules.Fail(range.message, kAddressCodeItem);
        return;
    }
    if (mode != kHexDigitsMode || !rules.Read(kAddressCodeItem, value))
        return;
    for (int shift = 0; shift < 12; shift += 4) {
        const uint32_t digit = value >> shift & 0xF;
        if (digit > 9 && digit != 0xF)
            rules.Fail(MSG_ONLY_DIGITS_AND_F, kAddressCodeItem);
    }
    if (value & ~uint32_t{0xFFF})
        rules.Fail(MSG_ADDRESS_CODE_TOO_LARGE, kAddressCodeItem);
}

// The address an item selects must be of the special kind.
void Selectors(Rules& rules)
{
    struct Selector {
        int item;
        uint32_t none;
        uint32_t divisor;
    };
    const Selector selectors[3] = {{kStatusGroupItem, 7, 1}, {kBroadcastGroupItem, 31, 4}, {kAlarmGroupItem, 7, 1}};
    for (int i = 0; i < 3; ++i) {
        uint32_t value = 0;
        if (!rules.Read(selectors[i].item, value) || value == selectors[i].none)
            continue;
        const uint32_t address = value / selectors[i].divisor;
        uint32_t kind = 0;
        if (address < kAddressCount && rules.Read(kAddressKindItem + static_cast<int>(address), kind) &&
            kind != kSpecialKind)
            rules.Fail(kSelectorMessages[i], kMasterRICItem + static_cast<int>(address));
    }
}

void ProductCombinations(Rules& rules, uint32_t p, int maskNumber)
{
    uint32_t value = 0;
    if (rules.Read(kRepeatAlertItem, value) && (value == 1 || value == 2) && !OneOf(p, {9, 10, 16, 17, 18, 19, 20}))
        rules.Fail(MSG_NOT_ON_PRODUCT, kRepeatAlertItem);
    uint32_t mode = 0;
    const bool hasMode = rules.Read(kAddressFormatItem, mode);
    if (hasMode && (mode == 1 || mode == 3) && OneOf(p, {9, 10, 16, 17, 19}))
        rules.FailPlain(MSG_ADDRESS_FORMATS_1_3_NOT_ALLOWED);
    if (hasMode && mode == 2 && OneOf(p, {0, 1, 2, 8}))
        rules.FailPlain(MSG_ADDRESS_FORMAT_2_NOT_ALLOWED);
    uint32_t switch156 = 0;
    if (rules.Read(kExtendedSubAddressItem, value) && value == 1 && OneOf(p, {0, 1, 2, 8}) &&
        rules.Read(kSubAddressDecoderItem, switch156) && switch156 == 0)
        rules.FailPlain(MSG_SUB_ADDRESS_NEEDS_DECODER);
    if (hasMode && mode == 6 && ((p == 2 && maskNumber < 6) || ((p == 16 || p == 19) && maskNumber < 7)))
        rules.FailPlain(MSG_FORMAT_NEEDS_LATER_BUILD);
}

} // namespace

int CheckProductRules(int dataSet)
{
    Rules rules(dataSet);
    uint32_t productType = 0;
    uint32_t buildId = 0;
    // Without a product type nothing can be judged; without a build id the
    // mask number is that of build 0.
    if (!rules.Read(kProductTypeItem, productType))
        return GetDataItemWord(kProductTypeItem, dataSet, &productType);
    rules.Read(kBuildIdItem, buildId);
    const int maskNumber = ConvertBuildidToMaskNum(static_cast<int>(productType), static_cast<int>(buildId));

    ReservedAddresses(rules);
    Hooks.Keepalive(0);
    if (rules.Stopped())
        return rules.Result();
    if (!KindLowBits(rules))
        return 0;
    Hooks.Keepalive(0);
    for (void (*group)(Rules&) : {BatchNumber, SubAddress, Selectors}) {
        if (rules.Stopped())
            return rules.Result();
        group(rules);
        Hooks.Keepalive(0);
    }
    if (!rules.Stopped())
        ProductCombinations(rules, productType, maskNumber);
    return rules.Result();
}
