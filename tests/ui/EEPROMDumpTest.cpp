// The EEPROM dump: the image as it stands, 8 rows of 8 bytes.
#include <cstring>

#include "comms/EEPROMImage.h"
#include "tests/ui/DialogFixture.h"
#include "ui/HelpWindow.h"

namespace {

// The image is a global that the tests overwrite, so it is saved before each test and put back
// before the interface is taken down.
class EEPROMDump : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        std::memcpy(saved_, EEPROMMap, sizeof saved_);
    }
    void TearDown() override
    {
        std::memcpy(EEPROMMap, saved_, sizeof saved_);
        DialogTest::TearDown();
    }
    uint8_t saved_[kEEPROMBytes];
};

TEST_F(EEPROMDump, RowsOfEightBytes)
{
    // Gives 64 different bytes: the first is 03 and the last 63 * 4 + 3 = 255, or FF.
    for (int i = 0; i < kEEPROMBytes; ++i)
        EEPROMMap[i] = uint8_t(i * 4 + 3);
    // Neither key closes the dump, so it is still waiting when the queue runs out.
    Keys({'x', kEnter});
    EXPECT_TRUE(StillWaiting([] { DumpEEPROM(); }));
    EXPECT_EQ(Screen(7, 27, 25), " 03 07 0B 0F 13 17 1B 1F ");
    EXPECT_EQ(Screen(14, 27, 25), " E3 E7 EB EF F3 F7 FB FF ");
    // No ninth row follows.
    EXPECT_EQ(Screen(15, 27, 25), std::string(25, ' '));
    EXPECT_EQ(bios::ScreenCell(7, 27).attribute, 0x17) << "colour entry 26";

    // The first dump was left through the program's exit, so the interface starts afresh.
    RestartInterface();
    Keys({kEscape});
    EXPECT_EQ(DumpEEPROM(), 0);
    EXPECT_EQ(Screen(7, 27, 25).find("03"), std::string::npos);
}

TEST_F(EEPROMDump, HelpThenTheDumpAgain)
{
    WriteHostFile("VXNHELP.HLP", std::string(20 * 79, 'H'));
    Keys({kF1, kEscape});
    EXPECT_TRUE(StillWaiting([] { DumpEEPROM(); }));
    EXPECT_TRUE(ScreenShows("HHHH"));
    // B3 is the vertical line of code page 437.
    EXPECT_EQ(Screen(7, 26, 1), "\xB3") << "the dump's frame on top";
}

} // namespace
