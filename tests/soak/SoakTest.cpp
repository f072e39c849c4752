// Command-mode PROGRAM, PROGRAM PROMPTS, RDVERIFY, READ and RESET on faulty
// lines, in virtual time: byte loss, byte corruption, both, replies late by a
// fixed time, and replies late by a random time up to a bound. A run may
// fail; it may never end 0 with a wrong pager or a wrong output file.
//
// VXN_SOAK_RUNS sets the runs per command and line (a few by default, for
// the test command; scripts/soak.sh runs thousands). Each line prints one
// "soak" line per command with its figures:
//   soak KIND RATE COMMAND runs N due N ok N failed 51:N 70:N other:N wrong N
//        config Z:N prompts Z:N time X
// RATE is the share of bytes lost or changed, or the delay (its bound) in ms.
// due counts the runs that should end 0 (RDVERIFY runs every other time on a
// pager that differs from its input file, which must not end 0). wrong
// counts runs that ended 0 with a wrong output file, or with the pager wrong
// where the command writes (the configuration rows, the prompt texts and
// details). config and prompts count the runs after which that EEPROM had
// changed where the command does not write (a corrupted request the pager
// took as a write elsewhere): Z of them ended 0, N in all. No run may end 0
// with the configuration EEPROM so changed; a stray write into prompt sets
// the command never wrote is beyond what the station can see. time is the
// mean run time of the successful runs over the clean line's.
#include "tests/soak/CommandModeStation.h"

#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/host/Clock.h"
#include "tests/support/LinkPeer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

struct Line {
    const char* kind;
    double rate;      // of lost or changed bytes
    unsigned delayMs; // before each reply: fixed ("delay") or up to it ("jitter")
    std::string name;
};

std::string Options(const Line& line, uint32_t seed)
{
    char text[96];
    const std::string kind = line.kind;
    const double rate = kind == "mixed" ? line.rate / 2 : line.rate;
    std::snprintf(text, sizeof text, "seed=%u,%s=%u,drop=%g,corrupt=%g", seed, kind == "jitter" ? "jitter" : "delay",
                  line.delayMs, kind == "drop" || kind == "mixed" ? rate : 0.0,
                  kind == "corrupt" || kind == "mixed" ? rate : 0.0);
    return text;
}

std::vector<Line> Lines()
{
    std::vector<Line> lines{{"clean", 0, 0, "clean"}};
    for (const char* kind : {"drop", "corrupt", "mixed"})
        for (double rate : {0.001, 0.005, 0.01, 0.02, 0.03, 0.05})
            lines.push_back({kind, rate, 0, std::string(kind) + "_" + std::to_string(int(rate * 1000)) + "permille"});
    for (unsigned delay : {50u, 100u, 150u, 200u, 300u, 320u, 350u, 370u, 450u, 600u})
        lines.push_back({"delay", 0, delay, "delay_" + std::to_string(delay) + "ms"});
    for (unsigned bound : {100u, 200u, 300u, 400u, 600u})
        lines.push_back({"jitter", 0, bound, "jitter_" + std::to_string(bound) + "ms"});
    return lines;
}

int RunsPerCommand()
{
    const char* text = std::getenv("VXN_SOAK_RUNS");
    const int runs = text ? std::atoi(text) : 0;
    return runs > 0 ? runs : 6;
}

// Runs after which an EEPROM had changed where the command does not write.
struct Strays {
    int ok = 0, all = 0;
    void Count(bool stray, bool endedOk)
    {
        all += stray;
        ok += stray && endedOk;
    }
};

struct Tally {
    int runs = 0, ok = 0, wrong = 0;
    int due = 0; // runs on a pager that holds what the command expects
    Strays config, prompts;
    std::map<int, int> failures; // by exit code
    double okMs = 0;
};

// Bytes of an EEPROM image, by whether a command writes them.
using Written = std::vector<bool>;

class SoakTest : public CommandModeStation, public ::testing::WithParamInterface<Line> {
protected:
    void SetUp() override
    {
        CommandModeStation::SetUp();
        erased_ = Images();
        cleanMs_[CMD_PROGRAM] = TimedRun(CMD_PROGRAM);
        programmed_ = Images();
        cleanMs_[CMD_READ] = TimedRun(CMD_READ);
        readFile_ = OutputFile();
        cleanMs_[CMD_RDVERIFY] = TimedRun(CMD_RDVERIFY);
        cleanMs_[CMD_RESET] = TimedRun(CMD_RESET);
        ASSERT_TRUE(Images() == programmed_);
        differing_ = programmed_;
        differing_.config[51] ^= 0x01; // item 107
        SetImages(erased_);
        cleanMs_[CMD_PROGRAM_PROMPTS] = TimedRun(CMD_PROGRAM_PROMPTS);
        prompted_ = Images();
        ASSERT_TRUE(prompted_.config == programmed_.config);
        ASSERT_EQ(DOSReturnCode, SUCCESSFUL_COMPLETION);
    }

    double TimedRun(int command)
    {
        const uint64_t start = host::NowMs();
        Run(command);
        return double(host::NowMs() - start);
    }

    static bool Programs(int command) { return command == CMD_PROGRAM || command == CMD_PROGRAM_PROMPTS; }

    // The configuration bytes the command writes: every row when it
    // programs; the rows of the reset sequence's flag bits, which it puts
    // back as it found them.
    Written ConfigWritten(int command) const
    {
        Written written(programmed_.config.size(), Programs(command));
        if (command == CMD_RESET)
            for (int item : {kTestModeItem, kResetFlagItem}) {
                int byte = 0, bit = 0, length = 0;
                GetDataItemEEPROMInfo(item, &byte, &bit, &length);
                std::fill_n(written.begin() + byte / 8 * 8, 8, true);
            }
        return written;
    }

    // The prompt bytes the command writes: those a clean run changes on an
    // erased pager (the details, and with PROGRAM PROMPTS the texts).
    Written PromptsWritten(int command) const
    {
        const PagerImages& done = command == CMD_PROGRAM_PROMPTS ? prompted_ : programmed_;
        Written written(erased_.prompts.size(), false);
        for (size_t i = 0; i < written.size() && command != CMD_READ && command != CMD_RDVERIFY; ++i)
            written[i] = erased_.prompts[i] != done.prompts[i];
        return written;
    }

    template <typename Image>
    static bool Differs(const Image& after, const Image& due, const Written& written, bool where)
    {
        for (size_t i = 0; i < written.size(); ++i)
            if (written[i] == where && after[i] != due[i])
                return true;
        return false;
    }

    // One run on a fresh line, tallied.
    void Soak(int command, int run, uint32_t seed, Tally* tally)
    {
        const bool rdverifyOnDifferingPager = command == CMD_RDVERIFY && run % 2 == 1;
        const PagerImages& before = Programs(command) ? erased_ : rdverifyOnDifferingPager ? differing_ : programmed_;
        const PagerImages& due = command == CMD_PROGRAM_PROMPTS ? prompted_ : Programs(command) ? programmed_ : before;
        CloseLinkPort();
        OpenPager(Options(GetParam(), seed));
        SetImages(before);
        const uint64_t start = host::NowMs();
        const int exitCode = Run(command);
        const double ms = double(host::NowMs() - start);
        const PagerImages after = Images();
        const bool endedOk = exitCode == SUCCESSFUL_COMPLETION;
        const Written config = ConfigWritten(command), prompts = PromptsWritten(command);
        const bool strayConfig = Differs(after.config, due.config, config, false);
        const bool strayPrompts = Differs(after.prompts, due.prompts, prompts, false);
        if (strayConfig || strayPrompts)
            std::printf("stray %s command %d exit %d seed %u%s%s\n", GetParam().name.c_str(), command, exitCode, seed,
                        strayConfig ? " config" : "", strayPrompts ? " prompts" : "");
        ++tally->runs;
        tally->due += !rdverifyOnDifferingPager;
        tally->config.Count(strayConfig, endedOk);
        tally->prompts.Count(strayPrompts, endedOk);
        if (strayConfig && endedOk)
            ADD_FAILURE() << GetParam().name << ": command " << command
                          << " ended 0 with the configuration EEPROM changed elsewhere, seed " << seed;
        if (!endedOk) {
            ++tally->failures[exitCode];
            return;
        }
        const bool pagerRight = !Differs(after.config, due.config, config, true) &&
                                !Differs(after.prompts, due.prompts, prompts, true);
        const bool right = Programs(command)      ? pagerRight
                           : command == CMD_RESET ? pagerRight && OutputFile() == readFile_
                           : command == CMD_READ  ? OutputFile() == readFile_
                                                  : !rdverifyOnDifferingPager;
        if (!right) {
            ++tally->wrong;
            ADD_FAILURE() << GetParam().name << ": command " << command << " ended 0 wrongly, seed " << seed;
            return;
        }
        ++tally->ok;
        tally->okMs += ms;
    }

    void Print(const char* command, double cleanMs, const Tally& t) const
    {
        const auto failed = [&](int code) {
            const auto found = t.failures.find(code);
            return found == t.failures.end() ? 0 : found->second;
        };
        int other = 0;
        for (const auto& [code, count] : t.failures)
            other += code == PAGER_NOT_RESPONDING || code == DATA_ITEM_MISMATCH ? 0 : count;
        std::printf("soak %s %g %s runs %d due %d ok %d failed 51:%d 70:%d other:%d wrong %d config %d:%d prompts "
                    "%d:%d time %.2f\n",
                    GetParam().kind, GetParam().delayMs ? double(GetParam().delayMs) : GetParam().rate, command, t.runs,
                    t.due, t.ok, failed(PAGER_NOT_RESPONDING), failed(DATA_ITEM_MISMATCH), other, t.wrong, t.config.ok,
                    t.config.all, t.prompts.ok, t.prompts.all, t.ok ? t.okMs / t.ok / cleanMs : 0.0);
    }

    PagerImages erased_, programmed_, prompted_, differing_;
    std::string readFile_;
    std::map<int, double> cleanMs_;
};

TEST_P(SoakTest, NoRunEndsZeroWithAWrongPagerOrFile)
{
    const struct {
        int command;
        const char* name;
    } commands[] = {{CMD_PROGRAM, "PROGRAM"},
                    {CMD_PROGRAM_PROMPTS, "PROMPTS"},
                    {CMD_RDVERIFY, "RDVERIFY"},
                    {CMD_READ, "READ"},
                    {CMD_RESET, "RESET"}};
    const int runs = RunsPerCommand();
    const uint32_t lineSeed = uint32_t(std::hash<std::string>{}(GetParam().name));
    for (const auto& c : commands) {
        Tally tally;
        for (int run = 0; run < runs; ++run)
            Soak(c.command, run, lineSeed + uint32_t(c.command * 1000003 + run), &tally);
        Print(c.name, cleanMs_[c.command], tally);
        EXPECT_EQ(tally.wrong, 0) << c.name;
        if (GetParam().rate == 0 && GetParam().delayMs == 0) {
            EXPECT_EQ(tally.ok, tally.due) << c.name << " on a clean line";
            EXPECT_EQ(tally.config.all + tally.prompts.all, 0) << c.name << " on a clean line";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, SoakTest, ::testing::ValuesIn(Lines()),
                         [](const auto& info) { return info.param.name; });

} // namespace
