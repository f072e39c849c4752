/*
 * Checks the notice that warns when a terminal multiplexer holds back Esc for too long. The
 * fixture makes the process look as if it ran under screen, with both screenrc files in a
 * directory of its own, and the tests write those files and compare the notice. The environment
 * variables are process-wide, so they are removed again after each test.
 */
#include "platform/bios/EscapeDelay.h"

#include "platform/bios/Console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// screen's delay from the screenrc files it reads: the system's, then the
// user's, the last maptimeout set winning; 300 ms when none sets it. tmux is
// asked of its server (the terminal tests).
class EscapeDelayUnderScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test processes running at the same time out of each other's
        // files.
        dir_ = std::filesystem::temp_directory_path() / ("escape-delay-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // The tests may themselves be started inside tmux, whose delay does not come from these
        // files.
        unsetenv("TMUX");
        setenv("STY", "1234.pts-0.host", 1);
        setenv("SYSSCREENRC", (dir_ / "system").c_str(), 1);
        setenv("SCREENRC", (dir_ / "user").c_str(), 1);
    }
    void TearDown() override
    {
        for (const char* name : {"STY", "SYSSCREENRC", "SCREENRC"})
            unsetenv(name);
        std::filesystem::remove_all(dir_);
    }
    // The stream is a temporary, so the file is written and closed when the statement ends.
    void Write(const char* name, const char* text) { std::ofstream(dir_ / name) << text; }
    std::filesystem::path dir_;
};

TEST_F(EscapeDelayUnderScreen, NamesTheDelayInEffectWhenLongerThanTheStations)
{
    // A null text means that the file does not exist. Commented, empty and non-numeric settings do
    // not count.
    struct Case {
        const char *system, *user;
        const char* delay; // in the notice; none when empty
    } cases[] = {
        {nullptr, nullptr, "300"},
        {"maptimeout 10\n", nullptr, ""},
        {"maptimeout 10\n", "# maptimeout 900\nmaptimeout 200\n", "200"},
        {"maptimeout 400\n", "startup_message off\n", "400"},
        {"maptimeout 400\n", "maptimeout 50\n", ""},
        {nullptr, "maptimeout 20\nmaptimeout 120\n", "120"},
        {nullptr, "maptimeout\nmaptimeout x\n", "300"},
    };
    for (const Case& c : cases) {
        // Files of the previous case would otherwise stand in for the ones this case leaves out.
        std::filesystem::remove(dir_ / "system");
        std::filesystem::remove(dir_ / "user");
        if (c.system)
            Write("system", c.system);
        if (c.user)
            Write("user", c.user);
        std::string notice = bios::test::EscapeDelayNoticeOnAnyDisplay();
        std::string what = std::string(c.system ? c.system : "-") + " / " + (c.user ? c.user : "-");
        if (*c.delay == 0) {
            EXPECT_EQ(notice, "") << what;
            continue;
        }
        EXPECT_EQ(notice,
                  std::string("Esc and a key within ") + c.delay + " ms are Alt with the key (screen: maptimeout 10)")
            << what;
        EXPECT_LE(notice.size(), 80u);
    }
}

TEST_F(EscapeDelayUnderScreen, NothingOutsideAMultiplexerNorOnAScreenThatIsNoTerminal)
{
    // STY is still set here, so it is the headless screen that silences the notice; the second
    // check is the reverse.
    bios::test::UseHeadlessScreen();
    EXPECT_EQ(bios::EscapeDelayNotice(), "") << "a headless screen";
    unsetenv("STY");
    EXPECT_EQ(bios::test::EscapeDelayNoticeOnAnyDisplay(), "");
}

} // namespace
