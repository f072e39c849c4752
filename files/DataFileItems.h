// The items of a parameter data file, in file order: their labels, how their
// values are written, and their fields in the binary record.
#pragma once

enum class ItemValueKind {
    ProductType,
    Unsigned32,
    Unsigned16,
    Signed16,
    ServiceCode,
    OptionCode,
    None,
    Frequency,
    Ric,
};

struct DataFileItem {
    int item;
    const char* label;
    ItemValueKind kind;
    int binaryOffset; // 0 = not in the binary record
    int binarySize;
};

constexpr DataFileItem kDataFileItems[] = {
    {101, "Product Type", ItemValueKind::ProductType, 6, 1},
    {102, "Serial Number", ItemValueKind::Unsigned32, 7, 4},
    {103, "Manufacturing Information", ItemValueKind::Unsigned16, 11, 1},
    {105, "Test Mode Enable", ItemValueKind::Unsigned16, 12, 1},
    {106, "Clock Correction Factor", ItemValueKind::Signed16, 13, 1},
    {107, "Sensitivity Result", ItemValueKind::Unsigned16, 14, 1},
    {108, "Sales Variation Code", ItemValueKind::ServiceCode, 15, 17},
    {109, "Programming Option Code", ItemValueKind::OptionCode, 32, 25},
    {110, "Commercial QTNR", ItemValueKind::None, 0, 0},
    {111, "Technical QTNR", ItemValueKind::None, 0, 0},
    {112, "Process Number", ItemValueKind::None, 0, 0},
    {113, "Rx Frequency", ItemValueKind::Frequency, 57, 4},
    {114, "Master RIC", ItemValueKind::Ric, 61, 3},
    {115, "RIC 1", ItemValueKind::Ric, 64, 3},
    {116, "RIC 2", ItemValueKind::Ric, 67, 3},
    {117, "RIC 3", ItemValueKind::Ric, 70, 3},
    {118, "RIC 4", ItemValueKind::Ric, 73, 3},
    {119, "UPSW/BZID", ItemValueKind::Ric, 76, 3},
    {120, "Batch Number", ItemValueKind::Unsigned16, 79, 1},
    {121, "Sub Address", ItemValueKind::Unsigned16, 80, 2},
    {188, "Decoder Diffusion", ItemValueKind::Unsigned16, 82, 1},
};

// The entry of an item number, or null.
const DataFileItem* FindDataFileItem(int item);

// Templates of the code and frequency texts.
constexpr char kServiceCodeTemplate[] = "--:-----:------:--:--";
constexpr char kOptionCodeTemplate[] = "-----.-----.-----.-----.-----";
constexpr char kFrequencyTemplate[] = "---.------";
constexpr int kServiceCodeLength = 17;
constexpr int kOptionCodeLength = 25;

// The model names written for two product codes, in both directions.
struct ModelName {
    const char* productName;
    const char* modelName;
};
constexpr ModelName kModelNames[] = {{"VXN5681", "5680QZT"}, {"VXN5711", "5710QZT"}};
