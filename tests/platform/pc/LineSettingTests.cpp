// What a VXN_COMn value that opens no line is told: the reason once, and for
// a value of no known form the forms accepted.
#include "platform/pc/LineBackend.h"
#include "platform/pc/Uart.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineSetting, AFailedOpenSaysItsReasonOnceAndAnUnknownFormTheFormsAccepted)
{
    struct Case {
        const char* setting;
        const char* error;
    } cases[] = {
        {"/nonexistent/ttyUSB9", "No such file or directory"},
        {"bogus",
         "not a line; the forms accepted: a device path (/dev/ttyUSB0), rfc2217://HOST:PORT, sim, sim:OPTIONS"},
    };
    pc::Uart uart(4);
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(pc::OpenLine(c.setting, uart, &error), nullptr) << c.setting;
        EXPECT_EQ(error, c.error) << c.setting;
    }
}

} // namespace
