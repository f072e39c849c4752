// Layout constants of DATA.DB and PROMPTS.DB, shared by the loader and the
// database builder. All numbers in the files are little-endian; records are
// packed without gaps.
#pragma once

constexpr int kDatabaseFileMark = 0x1A;
constexpr int kMinimumDatabaseVersion = 30;

// The text pointers are one block below 64 KB.
constexpr unsigned kMaxMessageCount = 16383;

constexpr int kProductTypeCount = 32;
constexpr int kProductNameLength = 7; // bytes of a product code in the file
constexpr int kProductRecordSize = 8; // Valid byte and the code

constexpr int kItemNumberCount = 256;
constexpr int kItemRecordSize = 26;
// Item records of 43 bytes in one block below 64 KB.
constexpr unsigned kMaxItemRecords = 1524;
constexpr int kEnumEntrySize = 3; // Value (1), TextIndex (2)

constexpr int kSVCDigitCount = 17;
constexpr int kPOCDigitCount = 25;
constexpr int kMaxRelatedDataItems = 10;

// Page records of 423 bytes in one block below 64 KB; the file counts them in a byte.
constexpr int kMaxScreenPages = 154;
constexpr int kMaxFieldsOnPage = 30;
constexpr int kPageFieldRecordSize = 9;

constexpr int kPOCMaskSize = 25;
constexpr unsigned kMaxPOCMasks = 2621; // in one block below 64 KB
constexpr char kPOCMaskAnyCharacter = '-';

constexpr int kMaxProgramMasks = 20;
constexpr int kProgramMaskRecordSize = 3;

constexpr int kPromptsRecordSize = 14;
// Records of 18 bytes in memory, in one block below 64 KB.
constexpr unsigned kMaxPromptRecords = 3640;

// Storage of one value of each DataItemType in a data set buffer.
constexpr int kCharStringStorage = 32;
