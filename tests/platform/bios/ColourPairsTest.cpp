#include "platform/bios/ColourPairs.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using bios::display::ColourOf;

// Every attribute gets a pair the terminal has (8 x foregroundCount pairs,
// pair 0 reserved) showing its own colours, or its background when the
// character cannot show.
TEST(ColourPairs, EveryAttributeHasAPairOfItsColours)
{
    for (int foregroundCount : {8, 16}) {
        for (int attribute = 0; attribute < 256; ++attribute) {
            bios::display::TerminalColour colour = ColourOf(uint8_t(attribute), foregroundCount);
            int foreground = attribute & 0x0F, background = (attribute >> 4) & 0x07;
            SCOPED_TRACE(::testing::Message() << foregroundCount << " colours, attribute " << attribute);
            ASSERT_GE(colour.pair, 1);
            ASSERT_LT(colour.pair, 8 * foregroundCount);
            EXPECT_EQ(bios::display::BackgroundOfPair(colour.pair, foregroundCount), background);
            EXPECT_EQ(colour.hidden, foreground == background);
            if (colour.hidden)
                continue;
            if (colour.dim) { // 8 colours have no pair left for dark grey on black
                EXPECT_EQ(foregroundCount, 8);
                EXPECT_EQ(attribute & 0x7F, 0x08);
                continue;
            }
            int shown = bios::display::ForegroundOfPair(colour.pair, foregroundCount) + (colour.bold ? 8 : 0);
            EXPECT_EQ(shown, foreground);
            EXPECT_EQ(colour.bold, foregroundCount == 8 && foreground >= 8);
        }
    }
}

TEST(ColourPairs, BlinkDoesNotChangeThePair)
{
    EXPECT_EQ(ColourOf(0x9E, 16).pair, ColourOf(0x1E, 16).pair);
    EXPECT_EQ(ColourOf(0xF0, 8).pair, ColourOf(0x70, 8).pair);
}

} // namespace
