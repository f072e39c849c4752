// The data items and product types with a fixed role in the station: their
// numbers are the same in every product database.
#pragma once

constexpr int kInterfaceTypeItem = 24; // prompted as the alternate interface on product types 2 and 3
constexpr int kProductTypeItem = 101;
constexpr int kSerialNumberItem = 102;
constexpr int kBuildIdItem = 103;
constexpr int kTestModeItem = 105;        // flag bit of the reset sequence
constexpr int kClockCorrectionItem = 106; // sign and magnitude
constexpr int kSVCItem = 108;
constexpr int kPOCItem = 109;
constexpr int kFrequencyItem = 113;
constexpr int kMasterRICItem = 114; // 114 to 118: master RIC and RIC 1 to 4
constexpr int kUPSWItem = 119;      // packed as the RICs are
constexpr int kBatchNumberItem = 120;
constexpr int kAddressCodeItem = 121;
constexpr int kPromptsVariantItem = 126;
constexpr int kStatusGroupItem = 128; // 128 to 130 select one of 114 to 118
constexpr int kBroadcastGroupItem = 129;
constexpr int kAlarmGroupItem = 130;
constexpr int kOldOptionsItem = 145;
constexpr int kRepeatAlertItem = 147;
constexpr int kAddressFormatItem = 150;
constexpr int kBatchEntryItem = 153;
constexpr int kExtendedBatchItem = 154;
constexpr int kSubAddressDecoderItem = 156;
constexpr int kDeferredAlertItem = 162;
constexpr int kFactoryLockItem = 165;
constexpr int kResetFlagItem = 166;   // second flag bit of the reset sequence
constexpr int kAddressKindItem = 168; // 168 to 172: kinds of 114 to 118
constexpr int kFirstAlertLevelItem = 174, kLastAlertLevelItem = 177;
constexpr int kFactoryTestItem = 183;
constexpr int kExtendedSubAddressItem = 184;
constexpr int kMessagesVariantItem = 185;
constexpr int kBacklightItem = 186;
constexpr int kKeyClickItem = 187;
constexpr int kPromptDetailItem = 189; // 189 to 192
constexpr int kContrastItem = 194;
constexpr int kMemoryLockItem = 195;

constexpr int kFirstNewFamilyType = 16; // product types from 16 on pack by the new rules
constexpr int kManufacturingOnlyType = 31;

// Product types 2 and 3 have the alternate interface (item 24) and, in the
// old family, always defer alerts (item 162).
constexpr bool HasAlternateInterface(int productType) { return productType == 2 || productType == 3; }
// On product types 16, 17 and 19 the third alert level (item 176) keeps only
// its bits 0 and 1.
constexpr bool HasTwoBitThirdAlertLevel(int productType)
{
    return productType == 16 || productType == 17 || productType == 19;
}
