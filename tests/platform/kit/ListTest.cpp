#include "KitFixture.h"

#include "platform/kit/KitErrors.h"
#include "platform/kit/List.h"
#include "platform/kit/Window.h"

#include <vector>

namespace {

using namespace kit;

constexpr int kEnter = 0x000D, kEsc = 0x001B, kHome = 0x4700, kUp = 0x4800, kPgUp = 0x4900, kEnd = 0x4F00;
constexpr int kDown = 0x5000, kPgDn = 0x5100;

// The screen rows of the list at the moment the keys ran out; then Enter.
std::vector<std::string> seen;
std::vector<int> seenAttributes; // of the entries' first column
int SeeTheListThenChoose(int)
{
    seen.clear();
    seenAttributes.clear();
    // Ten entries from row 8 fill rows 8 to 17, so 7 and 18 are the frame; index 0 is the top
    // border and index n the nth entry shown.
    for (int row = 7; row <= 18; ++row) {
        seen.push_back(std::string(bios::test::ScreenRowText(row) + 31, 16));
        seenAttributes.push_back(bios::ScreenCell(row, 32).attribute);
    }
    return kEnter;
}

class List : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        tblattr(23, 0x70);
        tblattr(29, 0x47);
        for (int i = 0; i < 15; ++i)
            names.push_back("FILE" + std::to_string(10 + i) + ".DAT  ");
        // The pointers are taken only after names is complete, because a push_back that
        // reallocates would move the strings and leave earlier pointers dangling.
        for (const std::string& name : names)
            entries.push_back(name.c_str());
        // The null pointer marks the end of the list for listsel, which is given no count.
        entries.push_back(nullptr);
    }
    int Select(std::initializer_list<int> keys, int maxVisible = 10)
    {
        Keys(keys);
        return listsel(8, 32, maxVisible, entries.data(), 23, 29, "Files", 23, SeeTheListThenChoose);
    }
    std::vector<std::string> names;
    std::vector<const char*> entries;
};

TEST_F(List, ScrollsToTheHighlightAndReturnsTheChoice)
{
    EXPECT_EQ(Select({}), 0);
    EXPECT_EQ(seen[0], "\xDA"
                       "Files" +
                           std::string(9, '\xC4') + "\xBF");
    EXPECT_EQ(seen[1], "\xB3"
                       "FILE10.DAT    \xB3");
    EXPECT_EQ(seen[10], "\xB3"
                        "FILE19.DAT   \x19\xB3")
        << "more below";
    EXPECT_EQ(seen[11], "\xC0" + std::string(14, '\xC4') + "\xD9");

    EXPECT_EQ(Select({kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown}), 12);
    EXPECT_EQ(seen[1], "\xB3"
                       "FILE13.DAT   \x18\xB3")
        << "scrolled by three, more above";
    EXPECT_EQ(seen[10], "\xB3"
                        "FILE22.DAT   \x19\xB3");
    EXPECT_EQ(seenAttributes[10], 0x47) << "the highlight on the last row shown";
    EXPECT_EQ(seenAttributes[9], 0x70);
    EXPECT_EQ(Screen(8, 31, 16), std::string(16, ' ')) << "the window is gone";

    struct Case {
        std::vector<int> keys;
        int chosen;
        const char* firstShown;
    } cases[] = {
        {{kUp}, 0, "FILE10"},          {{kPgDn}, 10, "FILE11"},      {{kPgDn, kPgDn}, 14, "FILE15"},
        {{kEnd}, 14, "FILE15"},        {{kEnd, kPgUp}, 4, "FILE14"}, {{kEnd, kHome}, 0, "FILE10"},
        {{kEnd, kDown}, 14, "FILE15"}, {{'x', 0x3B00}, 0, "FILE10"},
    };
    for (const Case& c : cases) {
        for (int key : c.keys)
            bios::test::PushKey(key);
        EXPECT_EQ(Select({}), c.chosen) << "case " << (&c - cases);
        EXPECT_EQ(seen[1].substr(1, 6), c.firstShown) << "case " << (&c - cases);
    }
}

TEST_F(List, AShortListHasNoScrollMarks)
{
    entries = {"COM1", "COM2", nullptr};
    EXPECT_EQ(Select({kDown}), 1);
    EXPECT_EQ(seen[1].substr(0, 6), "\xB3"
                                    "COM1\xB3");
    EXPECT_EQ(seen[3].substr(0, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
}

TEST_F(List, EscCancelsAndErrorsLeaveNoWindow)
{
    EXPECT_EQ(Select({kDown, kEsc}), KIT_ESCAPE);
    entries = {nullptr};
    EXPECT_EQ(Select({}), KIT_NO_ENTRIES);
    entries = {"a", nullptr};
    // The entries would start on row 0, which puts the top border on row -1.
    EXPECT_EQ(listsel(0, 5, 10, entries.data(), 23, 29, "t", 23, nullptr), KIT_BAD_POSITION) << "frame off the screen";
    EXPECT_EQ(Screen(1, 0, 10), std::string(10, ' '));
    EXPECT_EQ(listsel(5, 5, 0, entries.data(), 23, 29, "t", 23, nullptr), KIT_BAD_ARGUMENT);
    EXPECT_EQ(listsel(5, 5, 1, entries.data(), 23, 32, "t", 23, nullptr), KIT_BAD_ARGUMENT);
}

} // namespace
