// The keys tmux sends into a pane, as tmux send-keys delivers them, decoded
// into the station's BIOS key codes. The pane copies its raw input into a FIFO
// that the test reads with bounded polls.
#include "platform/bios/KeyDecoder.h"

#include "platform/bios/KeyCodes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kReplyWaitMs = 5000;

// Runs a program with arguments, its output discarded; its exit status, or -1.
int RunProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class TmuxPane {
public:
    // A private tmux server whose one pane has the terminal type term and
    // writes its raw input into a FIFO.
    explicit TmuxPane(const std::string& term)
        : socket_("vxn-keys-" + std::to_string(getpid())), directory_(std::filesystem::temp_directory_path() / socket_)
    {
        std::filesystem::create_directories(directory_);
        std::string fifo = (directory_ / "input").string();
        if (mkfifo(fifo.c_str(), 0600) != 0)
            return;
        fd_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        std::string command = "exec >'" + fifo + "'; stty raw -echo; printf R; exec cat";
        started_ = fd_ >= 0 &&
                   Tmux({"-f", "/dev/null", "start-server", ";", "set", "-g", "default-terminal", term, ";",
                         "new-session", "-d", "-x", "80", "-y", "25", command}) == 0 &&
                   ReadUntil('R').has_value();
    }
    ~TmuxPane()
    {
        Tmux({"kill-server"});
        if (fd_ >= 0)
            close(fd_);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    bool Started() const { return started_; }

    // The bytes the pane receives for the tmux key name.
    std::optional<std::string> BytesOfKey(const std::string& key)
    {
        if (Tmux({"send-keys", key, "|"}) != 0)
            return std::nullopt;
        return ReadUntil('|');
    }

private:
    int Tmux(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"tmux", "-L", socket_});
        return RunProgram(arguments);
    }
    // The bytes before the marker, or nothing if it does not come in time.
    std::optional<std::string> ReadUntil(char marker)
    {
        std::string bytes;
        for (;;) {
            pollfd input{fd_, POLLIN, 0};
            if (poll(&input, 1, kReplyWaitMs) <= 0)
                return std::nullopt;
            char byte;
            ssize_t got = read(fd_, &byte, 1);
            if (got < 0 && errno == EAGAIN)
                continue;
            if (got != 1)
                return std::nullopt;
            if (byte == marker)
                return bytes;
            bytes += byte;
        }
    }

    std::string socket_;
    std::filesystem::path directory_;
    int fd_ = -1;
    bool started_ = false;
};

// The keys the station uses, by tmux key name.
struct TmuxKey {
    const char* name;
    int key;
};
constexpr TmuxKey kStationKeys[] = {
    {"F1", 0x3B00},
    {"F2", 0x3C00},
    {"F3", 0x3D00},
    {"F4", 0x3E00},
    {"F5", 0x3F00},
    {"F6", 0x4000},
    {"F7", 0x4100},
    {"F8", 0x4200},
    {"F9", 0x4300},
    {"F10", 0x4400},
    {"F12", KEY_F12},
    {"S-F2", 0x5500},
    {"S-F3", 0x5600},
    {"S-F4", 0x5700},
    {"S-F5", 0x5800},
    {"S-F6", 0x5900},
    {"S-F7", 0x5A00},
    {"S-F8", 0x5B00},
    {"S-F9", 0x5C00},
    {"M-F8", 0x6F00},
    {"Up", 0x4800},
    {"Down", 0x5000},
    {"Left", 0x4B00},
    {"Right", 0x4D00},
    {"Home", 0x4700},
    {"End", 0x4F00},
    {"PPage", 0x4900},
    {"NPage", 0x5100},
    {"IC", 0x5200},
    {"DC", 0x5300},
    {"Tab", 0x0009},
    {"BTab", 0x0F00},
    {"Enter", 0x000D},
    {"Escape", 0x001B},
    {"BSpace", 0x0008},
    {"C-Left", 0x7300},
    {"C-Right", 0x7400},
    // Alt with a key: the Esc alternatives.
    {"M-1", 0x3B00},
    {"M-0", 0x4400},
    {"M-w", 0x5500},
    {"M-k", 0x6F00},
    {"M-=", KEY_F12},
};

// Every key in bytes, decoded as the terminal reader does once input pauses.
std::vector<int> DecodeAll(const std::string& bytes)
{
    std::vector<int> keys;
    auto data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t at = 0, used = 0; at < bytes.size(); at += used) {
        int key = bios::DecodeKey(data + at, bytes.size() - at, true, &used, bios::KeyDialect::Xterm);
        if (key != bios::kIgnored)
            keys.push_back(key);
    }
    return keys;
}

class TmuxKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(TmuxKeys, EveryStationKeyDecodesToItsBiosCode)
{
    if (RunProgram({"tmux", "-V"}) != 0)
        GTEST_SKIP() << "tmux is not installed";
    const char* term = GetParam();
    ASSERT_EQ(bios::DialectOfTerminal(term), bios::KeyDialect::Xterm);
    TmuxPane pane(term);
    ASSERT_TRUE(pane.Started()) << "the tmux pane did not start";
    for (const TmuxKey& key : kStationKeys) {
        std::optional<std::string> bytes = pane.BytesOfKey(key.name);
        ASSERT_TRUE(bytes.has_value()) << key.name << ": nothing arrived";
        EXPECT_EQ(DecodeAll(*bytes), std::vector<int>{key.key}) << key.name;
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TmuxKeys, ::testing::Values("screen", "tmux-256color"));

} // namespace
