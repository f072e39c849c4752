/*
 * Expands a compact table of number ranges into a list with one entry per message number. The list
 * is built on the first call and later calls share it.
 */
#include "tools/vxndb/StationMessages.h"

namespace vxndb {

namespace {

// Both ends are inclusive, and the arguments hold for each number between them.
struct Range {
    int first, last;
    const char* arguments;
};

// Grouped by the arguments their callers pass.
constexpr Range kRanges[] = {
    {0, 0, ""},     {1, 2, "d"},     {3, 5, ""},     {6, 6, "s"},     {7, 7, "d"},     {8, 16, ""},
    {17, 17, "s"},  {18, 19, ""},    {20, 20, "d"},  {21, 21, ""},    {22, 22, "d"},   {23, 35, ""},
    {36, 36, "d"},  {37, 40, ""},    {41, 41, "s"},  {42, 42, ""},    {43, 43, "d"},   {44, 45, ""},
    {46, 46, "d"},  {47, 50, ""},    {51, 51, "s"},  {52, 63, ""},    {64, 65, "s"},   {66, 66, ""},
    {67, 70, "sdd"}, {71, 71, "s"},  {72, 73, "ddd"}, {74, 75, "d"},  {76, 76, ""},    {77, 78, "d"},
    {79, 81, "s"},  {82, 82, ""},    {83, 92, "s"},  {93, 95, ""},    {96, 96, "s"},   {97, 97, ""},
    {98, 99, "s"},  {100, 101, "d"}, {102, 103, ""}, {104, 104, "s"}, {105, 115, ""},
    {116, 119, "d"}, {120, 120, ""}, {121, 123, "d"}, {124, 135, ""}, {136, 136, "dd"}, {137, 151, ""},
    {152, 153, "s"}, {154, 155, ""},
};

// Entries follow table order. The ranges ascend from 0 to 155 without gap or overlap, so an
// entry's index equals its number; keep that when editing the table.
std::vector<StationMessage> Expand()
{
    std::vector<StationMessage> messages;
    for (const Range& range : kRanges)
        for (int n = range.first; n <= range.last; ++n)
            messages.push_back({n, range.arguments});
    return messages;
}

} // namespace

const std::vector<StationMessage>& StationMessages()
{
    // Initialised once, even with several threads calling, and the reference stays valid until the
    // program ends.
    static const std::vector<StationMessage> messages = Expand();
    return messages;
}

} // namespace vxndb
