/*
 * Describes a machine through settings and checks what the BIOS calls then report about it: ports,
 * floppy drives, memory, display adapter and video modes. A test names its settings with Set,
 * which replaces the earlier ones and resets the video state, and then queries the BIOS. Settings,
 * video state and screen are shared by the whole process, so the fixture clears the settings and
 * resets the video both before and after each test.
 */
#include "platform/bios/Console.h"
#include "platform/bios/Equipment.h"
#include "platform/bios/Video.h"
#include "platform/host/Settings.h"
#include "platform/kit/Kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Machine : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::test::ClearSettings();
        bios::test::ResetVideo();
        bios::test::UseHeadlessScreen();
    }
    void TearDown() override
    {
        host::test::ClearSettings();
        bios::test::ResetVideo();
    }
    static void Set(const std::vector<std::pair<std::string, std::string>>& settings)
    {
        // Clearing first keeps one case's settings out of the next. The video reset comes last, so
        // that the start mode is the one of the adapter just set.
        host::test::ClearSettings();
        for (const auto& [name, value] : settings)
            host::test::SetSetting(name, value);
        bios::test::ResetVideo();
    }
};

TEST_F(Machine, EquipmentWordFollowsTheSettings)
{
    // Bits 9 to 11 hold the serial port count and bits 14 and 15 the parallel one. Bit 0 says
    // there are floppy drives and bits 6 and 7 hold their number less one: four drives give 3 << 6
    // | 1 = 0xC1, one gives 0x01.
    struct Case {
        std::vector<std::pair<std::string, std::string>> settings;
        unsigned serial, parallel, floppyBits;
    } cases[] = {
        {{}, 0, 0, 0x41}, // two floppy drives by default
        {{{"VXN_COM1", "sim"}}, 1, 0, 0x41},
        {{{"VXN_COM1", "sim"}, {"VXN_COM2", "/dev/ttyS1"}}, 2, 0, 0x41},
        {{{"VXN_COM2", "sim"}}, 2, 0, 0x41}, // COM2 alone: two ports
        {{{"VXN_LPT1", "|lp"}}, 0, 1, 0x41},
        {{{"VXN_FLOPPIES", "0"}}, 0, 0, 0x00},
        {{{"VXN_FLOPPIES", "1"}}, 0, 0, 0x01},
        {{{"VXN_FLOPPIES", "4"}}, 0, 0, 0xC1},
    };
    for (const Case& c : cases) {
        Set(c.settings);
        unsigned word = bios::_bios_equiplist();
        std::string name = c.settings.empty() ? "defaults" : c.settings[0].first;
        EXPECT_EQ((word >> 9) & 7, c.serial) << name;
        EXPECT_EQ((word >> 14) & 3, c.parallel) << name;
        EXPECT_EQ(word & 0xC1, c.floppyBits) << name;
    }
}

TEST_F(Machine, MemorySizeFromTheProfile)
{
    // The fixture has cleared the settings, so this is the default size.
    EXPECT_EQ(bios::_bios_memsize(), 640u);
    Set({{"VXN_MEMORY_KB", "256"}});
    EXPECT_EQ(bios::_bios_memsize(), 256u);
}

TEST_F(Machine, VideoBiosAnswersAsTheProfileAdapter)
{
    // The equipment video bits are 3 for the adapters that start in mode 7, 0 for the colour EGA
    // and VGA, and 2 for the others.
    struct Case {
        const char* adapter;
        int displayCode;   // -1: function 1Ah not supported
        int egaMonochrome; // -1: function 12h/10h not answered
        int startMode;
        bool sets2, sets3, sets7;
        unsigned equipmentVideo;
    } cases[] = {
        {"mda", -1, -1, 7, false, false, true, 3},        {"cga", -1, -1, 3, true, true, false, 2},
        {"mcga-mono", 0x0B, -1, 2, true, true, false, 2}, {"mcga-colour", 0x0C, -1, 3, true, true, false, 2},
        {"ega-mono", -1, 1, 7, true, true, true, 3},      {"ega-colour", -1, 0, 3, true, true, true, 0},
        {"vga-mono", 0x07, 1, 7, true, true, true, 3},    {"vga-colour", 0x08, 0, 3, true, true, true, 0},
        {"unknown", 0xFF, -1, 3, true, true, true, 2},
    };
    for (const Case& c : cases) {
        Set({{"VXN_VIDEO", c.adapter}});
        // 0x55 is a value no check below accepts, so a field the call reports as answered but
        // leaves unfilled is noticed.
        bios::DisplayCombination combination{0x55, 0x55};
        bool hasCombination = bios::ReadDisplayCombination(&combination);
        EXPECT_EQ(hasCombination ? combination.active : -1, c.displayCode) << c.adapter;
        if (hasCombination) {
            EXPECT_EQ(combination.alternate, 0) << c.adapter;
        }
        bios::EgaInformation ega{0x55, 0x55, 0x55, 0x55};
        bool hasEga = bios::ReadEgaInformation(&ega);
        EXPECT_EQ(hasEga ? ega.monochrome : -1, c.egaMonochrome) << c.adapter;
        if (hasEga) {
            EXPECT_LE(ega.memorySize, 3) << c.adapter;
        }
        EXPECT_EQ((bios::_bios_equiplist() >> 4) & 3, c.equipmentVideo) << c.adapter;

        EXPECT_EQ(bios::GetVideoMode(), c.startMode) << c.adapter;
        for (auto [mode, sets] : {std::pair{2, c.sets2}, {3, c.sets3}, {7, c.sets7}}) {
            // Read anew for each mode, because an accepted mode becomes the one a refused mode
            // must leave in place: "cga" goes from 3 to 2 to 3 and stays there when 7 is refused.
            int before = bios::GetVideoMode();
            bios::SetVideoMode(mode);
            EXPECT_EQ(bios::GetVideoMode(), sets ? mode : before) << c.adapter << " mode " << mode;
        }
    }
}

TEST_F(Machine, SettingAModeClearsTheScreenAndMode7IsMonochrome)
{
    // A colour other than the default, to show that setting a mode clears to 0x07 and not to the
    // current attribute as clrscr does.
    bios::textattr(0x4E);
    bios::gotoxy(10, 10);
    bios::cputs("text");
    bios::SetVideoMode(7);
    EXPECT_TRUE(bios::IsMonochromeMode());
    EXPECT_EQ(bios::ScreenCell(9, 9).character, ' ');
    EXPECT_EQ(bios::ScreenCell(9, 9).attribute, 0x07);
    EXPECT_EQ(bios::wherex(), 1);
    EXPECT_EQ(bios::wherey(), 1);
    bios::SetVideoMode(3);
    EXPECT_FALSE(bios::IsMonochromeMode());

    // The kit's display set-up selects a mode; -1 keeps the current one.
    EXPECT_EQ(kit::setdwlib(-1, 2, -1, -1), 0);
    EXPECT_EQ(bios::GetVideoMode(), 2);
    kit::setdwlib(-1, -1, -1, -1);
    EXPECT_EQ(bios::GetVideoMode(), 2);
}

} // namespace
