// Command-mode PROGRAM, RDVERIFY, READ and RESET on faulty lines, in virtual
// time: byte loss, byte corruption, both, replies late by a fixed time, and
// replies late by a random time up to a bound. A run may fail; it may never
// end 0 with a wrong pager or a wrong output file.
//
// VXN_SOAK_RUNS sets the runs per command and line (a few by default, for
// the test command; scripts/soak.sh runs thousands). Each line prints one
// "soak" line per command with its figures:
//   soak KIND RATE COMMAND runs N due N ok N failed 51:N 70:N other:N wrong N stray N time X
// RATE is the share of bytes lost or changed, or the delay (its bound) in ms.
// due counts the runs that should end 0 (RDVERIFY runs every other time on a
// pager that differs from its input file, which must not end 0). wrong
// counts runs that ended 0 with a wrong output file, a wrong configuration
// EEPROM or a wrong prompt detail byte. stray counts runs, however they
// ended, after which the pager had changed where the command does not
// write: a corrupted request the pager took as a write elsewhere, which the
// station has no copy to check against. time is the mean run time of the
// successful runs over the clean line's.
#include "tests/soak/CommandModeStation.h"

#include "platform/host/Clock.h"
#include "tests/support/LinkPeer.h"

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

struct Tally {
    int runs = 0, ok = 0, wrong = 0, stray = 0;
    int due = 0;                 // runs on a pager that holds what the command expects
    std::map<int, int> failures; // by exit code
    double okMs = 0;
};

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
        differing_ = programmed_;
        differing_.config[51] ^= 0x01; // item 107
        ASSERT_TRUE(Images() == programmed_);
        ASSERT_EQ(DOSReturnCode, SUCCESSFUL_COMPLETION);
    }

    double TimedRun(int command)
    {
        const uint64_t start = host::NowMs();
        Run(command);
        return double(host::NowMs() - start);
    }

    // One run on a fresh line; whether it ended 0 with a wrong result.
    void Soak(int command, int run, uint32_t seed, Tally* tally)
    {
        const bool rdverifyOnDifferingPager = command == CMD_RDVERIFY && run % 2 == 1;
        const PagerImages& before = command == CMD_PROGRAM     ? erased_
                                    : rdverifyOnDifferingPager ? differing_
                                                               : programmed_;
        CloseLinkPort();
        OpenPager(Options(GetParam(), seed));
        SetImages(before);
        const uint64_t start = host::NowMs();
        const int exitCode = Run(command);
        const double ms = double(host::NowMs() - start);
        const PagerImages after = Images();
        ++tally->runs;
        tally->due += !rdverifyOnDifferingPager;
        // PROGRAM and RESET write the configuration EEPROM and the prompt
        // details; READ and RDVERIFY write nothing.
        const bool writes = command == CMD_PROGRAM || command == CMD_RESET;
        const bool stray = writes ? PromptsChangedOutsideProgrammedBytes(after) : !(after == before);
        if (stray)
            std::printf("stray %s command %d exit %d seed %u\n", GetParam().name.c_str(), command, exitCode, seed);
        tally->stray += stray;
        if (exitCode != SUCCESSFUL_COMPLETION) {
            ++tally->failures[exitCode];
            return;
        }
        const bool pagerRight = after.config == programmed_.config && ProgrammedPromptBytesRight(after);
        const bool right = command == CMD_PROGRAM ? pagerRight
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

    // The prompts EEPROM bytes a clean PROGRAM changes: the prompt details.
    bool Programmed(size_t i) const { return erased_.prompts[i] != programmed_.prompts[i]; }
    bool ProgrammedPromptBytesRight(const PagerImages& after) const
    {
        for (size_t i = 0; i < after.prompts.size(); ++i)
            if (Programmed(i) && after.prompts[i] != programmed_.prompts[i])
                return false;
        return true;
    }
    bool PromptsChangedOutsideProgrammedBytes(const PagerImages& after) const
    {
        for (size_t i = 0; i < after.prompts.size(); ++i)
            if (!Programmed(i) && after.prompts[i] != erased_.prompts[i])
                return true;
        return false;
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
        std::printf("soak %s %g %s runs %d due %d ok %d failed 51:%d 70:%d other:%d wrong %d stray %d time %.2f\n",
                    GetParam().kind, GetParam().delayMs ? double(GetParam().delayMs) : GetParam().rate, command, t.runs,
                    t.due, t.ok, failed(PAGER_NOT_RESPONDING), failed(DATA_ITEM_MISMATCH), other, t.wrong, t.stray,
                    t.ok ? t.okMs / t.ok / cleanMs : 0.0);
    }

    PagerImages erased_, programmed_, differing_;
    std::string readFile_;
    std::map<int, double> cleanMs_;
};

TEST_P(SoakTest, NoRunEndsZeroWithAWrongPagerOrFile)
{
    const struct {
        int command;
        const char* name;
    } commands[] = {{CMD_PROGRAM, "PROGRAM"}, {CMD_RDVERIFY, "RDVERIFY"}, {CMD_READ, "READ"}, {CMD_RESET, "RESET"}};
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
            EXPECT_EQ(tally.stray, 0) << c.name << " on a clean line";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, SoakTest, ::testing::ValuesIn(Lines()),
                         [](const auto& info) { return info.param.name; });

} // namespace
