// Command scripts: a session replayed without a window, its messages and its errors.
#include "script.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tofana;
using namespace tofana::testing;

namespace {

ScriptRun runScript(Workbench& wb, const std::string& text) {
    return runScriptText(wb, text, "session.tof");
}

void writeSpectra(const ScratchFolder& folder) {
    ChnContent c;
    for (int i = 0; i < 1024; ++i)
        c.raw[static_cast<std::size_t>(i)] = i % 10;
    writeChn(folder.file("a 1.chn"), c);
    c.liveTime = 0;
    writeChn(folder.file("dead.chn"), c);
    c.liveTime = 500;
    writeChn(folder.file("b.chn"), c);
}

} // namespace

TEST(Script, ReplaysASessionFromLoadingToSavedTables) {
    ScratchFolder folder;
    writeSpectra(folder);
    Workbench wb = workbenchIn(folder.path());
    // Saved by an editor that starts its files with a byte order mark.
    const ScriptRun run = runScript(wb, "\xEF\xBB\xBF# a whole session\r\n"
                                        "open \"a 1.chn\" dead.chn b.chn\r\n"
                                        "\r\n"
                                        "   # indented comment\n"
                                        "pick 3\n"
                                        "pick 5\n"
                                        "sum\n"
                                        "untick 0\n"
                                        "print list\n"
                                        "print status\n"
                                        "print value 2 3\n"
                                        "save-as out.csv\n"
                                        "save-creation-time\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Live time is zero! Wrong spectrum " + folder.file("dead.chn") + "\n");
    EXPECT_EQ(run.out, "0 [ ] a 1 #000000\n1 [x] b #FF0000\n2 [x] SUM 1 #000000\n"
                       "5\n0\nInterval choosen: 3 to 5\n9\n");
    const std::string csv = readFile(folder.file("out.csv"));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2) + 2), "Channel,b,SUM 1\r\n0,0,0\r\n");
    EXPECT_NE(csv.find("\r\n3,6,9\r\n"), std::string::npos);
    EXPECT_EQ(readFile(folder.file("CreationTimes.csv")), "a 1,14:05:33\r\nb,14:05:33\r\n,::\r\n");
}

TEST(Script, TimeOfFlightDialogFromFieldsToTheTimeAxis) {
    ScratchFolder folder;
    writeSpectra(folder);
    Workbench wb = workbenchIn(folder.path());
    const ScriptRun run = runScript(wb, "open b.chn\n"
                                        "time-energy-axis\n"
                                        "set time-axis 10\n"
                                        "calculate\n"
                                        "pick 500\n"
                                        "get-peak-position\n"
                                        "print dialog\n"
                                        "ok\n"
                                        "print x 1023\n"
                                        "show-mass-lines off\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        run.out,
        "E1: 1549\nToF: 4.500\nNumber of channel: 461\nPeak position: 500\nTime shift: 0.381\n-615.234\n");
    EXPECT_FALSE(wb.unit.showMassLines);
}

TEST(Script, FirstErrorStopsWithFileAndLine) {
    ScratchFolder folder;
    writeSpectra(folder);
    const struct {
        std::string script, err;
    } cases[] = {
        {"open b.chn\nfrobnicate\nsum\n", "session.tof:2: unknown command 'frobnicate'\n"},
        {"sum\n", "session.tof:1: At least one spectrum must be marked!!\n"},
        {"open b.chn\nsubtract\n", "session.tof:2: \"Subtract\" is not available now\n"},
        {"line-width 3\n", "session.tof:1: \"Line Width\" is not available now\n"}, // "Setting" hidden
        {"open b.chn\ntick 7\n",
         "session.tof:2: usage: tick ITEM (an item of the spectrum list, counted from 0)\n"},
        {"open \"b.chn\n", "session.tof:1: a double quote is not closed\n"},
        {"open b.chn\nopen b.chn\ncalculate\n",
         "session.tof:3: the \"Time of flight computation\" dialog is not open (command "
         "time-energy-axis)\n"},
        {"open b.chn\ntime-energy-axis\ncalculate\nprint list\n",
         "session.tof:3: Choose the range of the time axis!\n"},
        {"open missing.chn\n", "session.tof:1: Cannot open " + folder.file("missing.chn") + "\n"},
    };
    for (const auto& c : cases) {
        Workbench wb = workbenchIn(folder.path());
        const ScriptRun run = runScript(wb, c.script);
        EXPECT_EQ(run.status, 1) << c.script;
        EXPECT_EQ(run.err, c.err) << c.script;
        EXPECT_EQ(run.out, "") << c.script;
    }
}
