// Parsing the text of an ASCII data file into the read-write data set.
#include <cstring>

#include "core/Diagnostics.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/DataSet.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"
#include "files/DataFileItems.h"
#include "files/DataFiles.h"

namespace {

constexpr int kValueColumn = 39;
constexpr int kKeptLineLength = 73;
constexpr int kItemNumberDigits = 3;
constexpr int kServiceCodeWord = 21;
constexpr int kOptionCodeWord = 29;
constexpr int kWordSize = kKeptLineLength + 1;
constexpr int kContentsIncorrect = RESULT_DATA_FILE_INCORRECT;

// The kept part of an item line: it is never read beyond its length.
struct ItemLine {
    const char* text;
    int length;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int Incorrect()
{
    RecordExitCode(FILE_CONTENTS_INCORRECT);
    return kContentsIncorrect;
}

// The first run of non-blank characters at or after the value column; false
// when there is none.
bool ValueWord(const ItemLine& line, char (&word)[kWordSize])
{
    int at = kValueColumn;
    while (at < line.length && IsBlank(line.text[at]))
        ++at;
    int length = 0;
    while (at < line.length && !IsBlank(line.text[at]))
        word[length++] = line.text[at++];
    word[length] = '\0';
    return length > 0;
}

// Decimal digits from position at; stops at the first other character and at
// the end, and keeps the largest value on overflow (as strtoul).
uint32_t DecimalDigits(const char* text, int length, int at)
{
    uint64_t value = 0;
    for (; at < length && IsDigit(text[at]); ++at) {
        value = value * 10 + static_cast<uint64_t>(text[at] - '0');
        if (value > UINT32_MAX)
            value = UINT32_MAX + 1ull;
    }
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

int SkipBlanks(const ItemLine& line, int at)
{
    while (at < line.length && IsBlank(line.text[at]))
        ++at;
    return at;
}

// The decimal number from position at, which must run to the next blank or
// the line end: a typing error (12x456) is no number, never the digits before it.
bool DecimalWord(const char* text, int length, int at, uint32_t* value)
{
    int end = at;
    while (end < length && IsDigit(text[end]))
        ++end;
    if (end < length && !IsBlank(text[end]))
        return false;
    *value = DecimalDigits(text, end, at);
    return true;
}

bool UnsignedValue(const ItemLine& line, uint32_t* value)
{
    return DecimalWord(line.text, line.length, SkipBlanks(line, kValueColumn), value);
}

bool SignedValue(const ItemLine& line, uint32_t* value)
{
    int at = SkipBlanks(line, kValueColumn);
    bool negative = at < line.length && line.text[at] == '-';
    if (at < line.length && (line.text[at] == '-' || line.text[at] == '+'))
        ++at;
    uint32_t magnitude;
    if (!DecimalWord(line.text, line.length, at, &magnitude))
        return false;
    int64_t signedValue = negative ? -int64_t(magnitude) : int64_t(magnitude);
    signedValue = signedValue > INT32_MAX ? INT32_MAX : signedValue < INT32_MIN ? INT32_MIN : signedValue;
    *value = static_cast<uint32_t>(static_cast<int16_t>(signedValue & 0xFFFF));
    return true;
}

int StoreWord(int item, uint32_t value) { return SetDataItemValue(item, READ_WRITE_DATA_SET, &value, 1); }

// Selects the product of the Product Type line and initialises the set for it.
int ReadProductType(const ItemLine& line)
{
    char word[kWordSize];
    if (!ValueWord(line, word))
        return Incorrect();
    for (const ModelName& model : kModelNames)
        if (std::strncmp(word, model.modelName, 7) == 0)
            std::strcpy(word, model.productName);
    for (int type = 0; type < kProductTypeCount; ++type) {
        if (ProductTypeDatabase[type].Valid && std::strncmp(ProductTypeDatabase[type].ProductName, word, 7) == 0) {
            CurrentProductType = type;
            InitialiseDataSet(READ_WRITE_DATA_SET, type);
            return StoreWord(kProductTypeItem, static_cast<uint32_t>(type));
        }
    }
    RecordExitCode(UNKNOWN_PRODUCT_TYPE);
    return Incorrect();
}

// Brings the code's digit items in step; a character outside its digit map
// is left to the range check.
int UpdateFromCode(int (*update)(int, int, int), int digits)
{
    for (int digit = 1; digit <= digits; ++digit) {
        int result = update(READ_WRITE_DATA_SET, 1, digit);
        if (result < 0 && result != RESULT_OUT_OF_RANGE)
            return result;
    }
    return 0;
}

int ReadCode(const ItemLine& line, int item)
{
    char word[kWordSize];
    if (!ValueWord(line, word))
        return Incorrect();
    bool service = item == kSVCItem;
    char code[kWordSize];
    UnformatString(word, code, service ? kServiceCodeWord : kOptionCodeWord, kTemplateSeparators);
    int result = SetDataItemValue(item, READ_WRITE_DATA_SET, code, 1);
    if (result < 0)
        return result;
    return service ? UpdateFromCode(UpdateDataItemsFromSVC, kSVCDigitCount)
                   : UpdateFromCode(UpdateDataItemsFromPOC, kPOCDigitCount);
}

// The whole word, separators left out: a frequency of any length keeps its
// digits; positions of the template left unfilled ('-') may end it.
int ReadFrequency(int item, const ItemLine& line)
{
    char word[kWordSize];
    if (!ValueWord(line, word))
        return StoreWord(item, 0);
    char digits[kWordSize];
    UnformatString(word, digits, kWordSize, kTemplateSeparators);
    int length = static_cast<int>(std::strlen(digits));
    while (length > 0 && digits[length - 1] == '-')
        --length;
    uint32_t value;
    if (!DecimalWord(digits, length, 0, &value))
        return Incorrect();
    return StoreWord(item, value);
}

// A decimal item: its number, masked to the stored width.
int ReadDecimalItem(int item, bool (*read)(const ItemLine&, uint32_t*), uint32_t mask, const ItemLine& line)
{
    uint32_t value;
    if (!read(line, &value))
        return Incorrect();
    return StoreWord(item, value & mask);
}

int ReadItemValue(const DataFileItem& entry, const ItemLine& line)
{
    switch (entry.kind) {
    case ItemValueKind::ProductType: return ReadProductType(line);
    case ItemValueKind::Unsigned32:
    case ItemValueKind::Ric: return ReadDecimalItem(entry.item, UnsignedValue, 0xFFFFFFFF, line);
    case ItemValueKind::Unsigned16: return ReadDecimalItem(entry.item, UnsignedValue, 0xFFFF, line);
    case ItemValueKind::Signed16: return ReadDecimalItem(entry.item, SignedValue, 0xFFFFFFFF, line);
    case ItemValueKind::ServiceCode:
    case ItemValueKind::OptionCode: return ReadCode(line, entry.item);
    case ItemValueKind::Frequency: return ReadFrequency(entry.item, line);
    case ItemValueKind::None: return 0;
    }
    return 0;
}

// Moves to the first digit of the next item line; false at the end of the
// text, or with *result set when the text between lines is incorrect.
bool NextItemLine(const char* text, int32_t length, int32_t* position, int* result)
{
    int32_t at = *position;
    while (at < length && !IsDigit(text[at])) {
        if (text[at] == '*') {
            while (at < length && text[at] != '\n')
                ++at;
        } else if (text[at] == ' ') {
            while (at < length && text[at] == ' ')
                ++at;
            if (at < length && text[at] != '\n') {
                Diagnose("a line starts with spaces and then text");
                *result = Incorrect();
                return false;
            }
        } else {
            ++at;
        }
    }
    *position = at;
    return at < length;
}

} // namespace

int ReadData(const char* text, int32_t length)
{
    int accepted = 0;
    int32_t position = 0;
    while (position < length && accepted < kDataFileLines) {
        int result = 0;
        if (!NextItemLine(text, length, &position, &result)) {
            if (result < 0)
                return result;
            break;
        }
        int32_t end = position;
        while (end < length && text[end] != '\n')
            ++end;
        ItemLine line{text + position,
                      static_cast<int>(end - position < kKeptLineLength ? end - position : kKeptLineLength)};
        position = end;
        if (std::memchr(line.text, '\t', static_cast<size_t>(line.length))) {
            Diagnose("a TAB in the line \"%.*s\"", line.length, line.text);
            return Incorrect();
        }

        int item = 0;
        for (int i = 0; i < kItemNumberDigits && i < line.length && IsDigit(line.text[i]); ++i)
            item = item * 10 + (line.text[i] - '0');
        const DataFileItem* entry = FindDataFileItem(item);
        if (!entry) {
            Diagnose("no item of the data file in the line \"%.*s\"", line.length, line.text);
            return Incorrect();
        }
        result = ReadItemValue(*entry, line);
        if (result == kContentsIncorrect)
            Diagnose("item %03d: value not accepted in the line \"%.*s\"", item, line.length, line.text);
        if (result < 0)
            return result;
        ++accepted;
    }
    if (accepted < kDataFileLines) {
        Diagnose("%d item lines, %d needed", accepted, kDataFileLines);
        return Incorrect();
    }

    for (int digit = 1; digit <= kPOCDigitCount; ++digit) {
        int result = ForcePOCDigitToZ(READ_WRITE_DATA_SET, digit);
        if (result < 0)
            return result;
    }
    for (int digit = 1; digit <= kSVCDigitCount; ++digit) {
        int result = ForceSVCDigitToZ(READ_WRITE_DATA_SET, digit);
        if (result < 0)
            return result;
    }
    return RangeCheckAll(READ_WRITE_DATA_SET, 0);
}
