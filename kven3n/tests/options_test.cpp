// The command line (a table of argument lists and what they give) and the progress reports of
// a run in several streams.
#include "options.h"
#include "progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kven3n {
namespace {

using Action = CommandLine::Action;

struct CommandCase {
    std::vector<std::string> args;
    Action action;
    int threads;
    Generator generator;
    const char* json;
    const char* error; // a part of the message, for Action::Error
    bool unknown;
};

class CommandLines : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLines, ParseAsExpected) {
    const CommandCase& c = GetParam();
    const CommandLine cl = parse_command_line(c.args);
    ASSERT_EQ(cl.action, c.action) << cl.error;
    if (c.action == Action::Error) {
        EXPECT_NE(cl.error.find(c.error), std::string::npos) << cl.error;
        EXPECT_EQ(cl.unknown_option, c.unknown);
    }
    if (c.action != Action::Run) {
        return;
    }
    EXPECT_EQ(cl.options.threads, c.threads);
    EXPECT_EQ(cl.options.generator, c.generator);
    EXPECT_EQ(cl.options.json_path, c.json);
}

constexpr Generator kClassic = Generator::Classic;
constexpr Generator kCounter = Generator::Counter;

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLines,
    ::testing::Values(
        CommandCase{{}, Action::Run, 1, kClassic, "", "", false},
        CommandCase{{"--threads", "4", "--generator", "counter", "--json", "r.json"},
                    Action::Run,
                    4,
                    kCounter,
                    "r.json",
                    "",
                    false},
        CommandCase{{"--threads=2", "--generator=classic"}, Action::Run, 2, kClassic, "", "", false},
        CommandCase{{"--threads", "3", "--help"}, Action::Help, 0, kClassic, "", "", false},
        CommandCase{{"-h"}, Action::Help, 0, kClassic, "", "", false},
        CommandCase{{"--version"}, Action::Version, 0, kClassic, "", "", false},
        CommandCase{{"--threads", "0"},
                    Action::Error,
                    0,
                    kClassic,
                    "",
                    "--threads \"0\": give a whole number",
                    false},
        CommandCase{{"--threads", "abc"}, Action::Error, 0, kClassic, "", "--threads \"abc\"", false},
        CommandCase{{"--threads", "2x"}, Action::Error, 0, kClassic, "", "--threads \"2x\"", false},
        CommandCase{{"--threads", "-1"}, Action::Error, 0, kClassic, "", "--threads \"-1\"", false},
        CommandCase{{"--threads", "99999999999"}, Action::Error, 0, kClassic, "", "from 1 to 1024", false},
        CommandCase{{"--threads"}, Action::Error, 0, kClassic, "", "--threads needs a value", false},
        CommandCase{{"--generator", "mersenne"},
                    Action::Error,
                    0,
                    kClassic,
                    "",
                    "--generator \"mersenne\": unknown generator",
                    false},
        CommandCase{{"--json="}, Action::Error, 0, kClassic, "", "--json needs a file name", false},
        CommandCase{{"--thread", "2"}, Action::Error, 0, kClassic, "", "unknown option \"--thread\"", true},
        CommandCase{{"kven.in"}, Action::Error, 0, kClassic, "", "unknown option \"kven.in\"", true}));

TEST(StoppingOptions, ChooseTheModelOrTheTable) {
    struct Case {
        std::vector<std::string> args;
        StoppingModel model;
        const char* table;
        const char* error; // empty: parsed
    };
    const Case cases[] = {
        {{}, StoppingModel::Zbl85, "", ""},
        {{"--stopping", "zbl85"}, StoppingModel::Zbl85, "", ""},
        {{"--stopping=icru49"}, StoppingModel::Icru49, "", ""},
        {{"--stopping", "ls", "--threads", "2"}, StoppingModel::LindhardScharff, "", ""},
        {{"--stopping-table", "lab stopping.txt"}, StoppingModel::Zbl85, "lab stopping.txt", ""},
        {{"--stopping", "table"}, StoppingModel::Zbl85, "", "--stopping \"table\": unknown model"},
        {{"--stopping", "ICRU49"}, StoppingModel::Zbl85, "", "--stopping \"ICRU49\": unknown model"},
        {{"--stopping"}, StoppingModel::Zbl85, "", "--stopping needs a value"},
        {{"--stopping-table="}, StoppingModel::Zbl85, "", "--stopping-table needs a file name"},
        {{"--stopping-table", "t.txt", "--stopping", "zbl85"},
         StoppingModel::Zbl85,
         "",
         "exclude each other"},
    };
    for (const Case& c : cases) {
        const CommandLine cl = parse_command_line(c.args);
        if (*c.error != '\0') {
            ASSERT_EQ(cl.action, Action::Error) << c.error;
            EXPECT_NE(cl.error.find(c.error), std::string::npos) << cl.error;
            continue;
        }
        ASSERT_EQ(cl.action, Action::Run) << cl.error;
        EXPECT_EQ(cl.options.stopping, c.model);
        EXPECT_EQ(cl.options.stopping_table, c.table);
    }
}

TEST(Usage, NamesTheFilesAndTheInstalledTable) {
    const std::string text = usage_text("/opt/x/share/kven3n/scoef.dat");
    for (const char* part :
         {"Usage: kven3n", "--threads N", "--generator", "--json FILE", "kven.in", "kven.out", "scoef.dat",
          "working", "/opt/x/share/kven3n/scoef.dat", "Example:"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

// Adds `n` histories one at a time, as the streams report them.
void add_histories(Progress& p, int n, bool backscattered) {
    ProgressCounts d;
    d.done = 1;
    (backscattered ? d.IB : d.IS) = 1;
    (backscattered ? d.ICSUMB : d.ICSUMS) = 3;
    for (int k = 0; k < n; ++k) {
        p.add(d);
    }
}

TEST(Progress, LinesAtEveryThousandOfTheTotalButNotAtTheEnd) {
    std::ostringstream screen, file;
    Progress p(&screen, &file, nullptr, 3000);
    p.begin();
    add_histories(p, 1500, false);
    add_histories(p, 1500, true);
    p.end();
    EXPECT_EQ(screen.str(),
              " Ion #           0,back=        0,<coll>=   0.00,stop=       0,<coll>=     0.0\n"
              " Ion #        1000,back=        0,<coll>=   0.00,stop=    1000,<coll>=     3.0\n"
              " Ion #        2000,back=      500,<coll>=   3.00,stop=    1500,<coll>=     3.0\n");
    EXPECT_TRUE(file.str().empty());
}

TEST(Progress, RepeatMessageOnceOnScreenAndInTheFile) {
    std::ostringstream screen, file;
    Progress p(&screen, &file, nullptr, 10);
    p.repeat();
    p.repeat(); // a second stream
    const std::string msg = "\n VANK execution terminated prematurely. Random numbers started to repeat.\n"
                            " No new information is gained by repeating previous histories.\n\n";
    EXPECT_EQ(screen.str(), msg);
    EXPECT_EQ(file.str(), msg);
    EXPECT_TRUE(p.repeated());
}

TEST(Progress, TerminalLineIsRewrittenInPlaceAndEnded) {
    std::ostringstream tty;
    TerminalProgress t(tty, 5000);
    t.update(1000);
    t.finish(5000);
    const std::string text = tty.str();
    EXPECT_EQ(text.rfind("\r kven3n: 1000 of 5000 histories, ", 0), 0u) << text;
    EXPECT_NE(text.find("\r kven3n: 5000 of 5000 histories, "), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1); // one line, rewritten
}

} // namespace
} // namespace kven3n
