// Command scripts driving the depth-profile windows, the "Smooth/SUM" dialog and the LEIS map.
#include "script.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tofana;
using namespace tofana::testing;

namespace {

ScriptRun runScript(Workbench& wb, const std::string& text) {
    return runScriptText(wb, text, "series.tof");
}

// Spectrum s: a peak of height 10 (s + 1) over a flat background of 5 at channels 100 to 104.
std::int32_t peakRaw(int s, int channel) {
    return channel >= 100 && channel <= 104 ? 5 + (channel == 102 ? 10 * (s + 1) : 0) : 5;
}

} // namespace

TEST(WindowScripts, DepthProfilesFromOpeningToTheSavedTable) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 3, peakRaw);
    const ScriptRun run = runScript(wb, "pick 100\n"
                                        "pick 104\n"
                                        "depth-spectrum\n"
                                        "add-corrected-depth-profile\n"
                                        "arithmetical-average\n"
                                        "print depth-profiles\n"
                                        "depth-save-as profile.csv\n"
                                        "depth-close\n"
                                        "tick 0\n"
                                        "depth-spectrum\n"
                                        "untick 0\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "100 to 104 #0000FF: 8 11 13\n100 to 104 #FF0000: 2 5 7\n");
    EXPECT_EQ(run.err, "series.tof:11: \"the spectrum list\" is not available now\n");
    EXPECT_EQ(readFile(folder.file("profile.csv")),
              "Depth profile of structure:\r\nFilename/Interval,100 to 104,100 to 104\r\n"
              "s000,8,2\r\ns001,11,5\r\ns002,13,7\r\n");
    EXPECT_EQ(wb.main.depthWindowCount, 1);
}

// Two windows open: the commands go to the one chosen by number, and closing it renumbers the
// rest. Both windows share the table of interval widths, so the second window's add (width 2)
// set the width that averaging the first window divides by.
TEST(WindowScripts, DepthCommandsActOnTheWindowChosenByNumber) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 3, peakRaw);
    const ScriptRun run = runScript(wb, "print spectrum-list\n"
                                        "pick 100\n"
                                        "pick 104\n"
                                        "depth-spectrum\n"
                                        "pick 100\n"
                                        "pick 102\n"
                                        "depth-spectrum\n"
                                        "add-depth-profile\n"
                                        "print depth-windows\n"
                                        "print spectrum-list\n"
                                        "depth-window 1\n"
                                        "arithmetical-average\n"
                                        "print depth-profiles\n"
                                        "depth-window 2\n"
                                        "print depth-profiles\n"
                                        "depth-window 1\n"
                                        "depth-close\n"
                                        "print depth-windows\n"
                                        "depth-close\n"
                                        "print depth-windows\n"
                                        "print spectrum-list\n"
                                        "depth-window 1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "enabled\n"
                       "Depth profile windows: 2\n"
                       "1: 100 to 104\n"
                       "2 (current): 100 to 102, 100 to 102\n"
                       "disabled\n"
                       "100 to 104 #0000FF: 17 22 27\n"
                       "100 to 102 #0000FF: 25 35 45\n"
                       "100 to 102 #FF0000: 25 35 45\n"
                       "Depth profile windows: 1\n"
                       "1 (current): 100 to 102, 100 to 102\n"
                       "Depth profile windows: 0\n"
                       "enabled\n");
    EXPECT_EQ(run.err, "series.tof:22: no \"Depth profile\" window is open (command depth-spectrum)\n");
    EXPECT_EQ(wb.main.depthWindowCount, 0);
    EXPECT_TRUE(wb.controls.listPanelEnabled);
}

TEST(WindowScripts, AWindowNumberOutsideTheOpenOnesIsRefused) {
    ScratchFolder folder;
    for (const auto& [line, message] : std::vector<std::pair<std::string, std::string>>{
             {"depth-window 2", "there is no depth-profile window 2 (1 to 1 are open)"},
             {"depth-window 0", "there is no depth-profile window 0 (1 to 1 are open)"},
             {"depth-window first",
              "usage: depth-window N (an open depth-profile window, counted from 1 in the order opened)"}}) {
        Workbench wb = loadedWorkbench(folder, 2, peakRaw);
        const ScriptRun run = runScript(wb, "pick 100\npick 104\ndepth-spectrum\n" + line + "\n");
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_EQ(run.err, "series.tof:4: " + message + "\n");
    }
}

TEST(WindowScripts, CommandsOfAWindowThatIsNotOpenAreRefused) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, peakRaw);
    for (const auto& [line, message] : std::vector<std::pair<std::string, std::string>>{
             {"show-noise", "no \"Depth profile\" window is open (command depth-spectrum)"},
             {"try", "the \"Smooth/SUM\" dialog is not open (command smooth-sum)"},
             {"map-save-csv", "no \"LEIS map\" window is open (command leis-map)"},
             {"depth-spectrum", "Interval have not been chosen, please choose."}}) {
        const ScriptRun run = runScript(wb, line + "\n");
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_EQ(run.err, "series.tof:1: " + message + "\n");
    }
}

TEST(WindowScripts, SmoothWithPreviewThenSumGroups) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 4, peakRaw);
    const ScriptRun run = runScript(wb, "smooth-sum\n"
                                        "smooth on\n"
                                        "window-size 5\n"
                                        "try\n"
                                        "print preview 0 102\n"
                                        "print value 0 102\n"
                                        "sum-groups on\n"
                                        "sum-every 2\n"
                                        "print smooth\n"
                                        "smooth-ok\n"
                                        "print list\n"
                                        "print value 4 102\n"
                                        "smooth-sum\n"
                                        "sum-groups on\n"
                                        "sum-every 3\n");
    EXPECT_EQ(run.status, 1);
    // 5 + 10 x 17 / 35 = 9.857 rounds to 10; the sum at 102 is 10 + round(14.714).
    EXPECT_EQ(run.out, "10\n15\n"
                       "Smooth: on\nWindow size: 5\nSUM: on\nSum every 2 spectra (2..2)\n"
                       "0 [x] s000 #000000\n1 [x] s001 #FF0000\n2 [x] s002 #008000\n3 [x] s003 #FFFF00\n"
                       "4 [x] s000s001 #800080\n5 [x] s002s003 #008080\n"
                       "25\n");
    EXPECT_EQ(run.err, "series.tof:15: the group size must lie between 2 and 2\n");
}

TEST(WindowScripts, LeisMapReadOutsAndSaves) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, peakRaw);
    writeText(folder.file("KVEN0.IN"), "0 0 0\nsputter coefficient:    2\n");
    const ScriptRun run = runScript(wb, "leis-map\n"
                                        "map-scroll 900\n"
                                        "map-mouse 1 21\n"
                                        "print map\n"
                                        "print map-pixel 0 921\n"
                                        "map-save-csv\n"
                                        "map-save-csv\n"
                                        "with-sputter-coefficients on\n"
                                        "print map\n"
                                        "map-save-bitmap map.bmp\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Size: 2 x 1024\nMaximum: 25\n1\n921\n\n\n"
                       "153\n"
                       "LEIS_map_data0.csv\nLEIS_map_data1.csv\n"
                       "Size: 1 x 1024\nMaximum: 25\n1\n921\n\n\nSputter coeficients: 2.000\n");
    EXPECT_EQ(run.err, "File KVEN1.IN not found\n");
    EXPECT_EQ(readFile(folder.file("map.bmp")).substr(0, 2), "BM");
}

// A NUL byte cut the name short where the system read it: "s001.chn" was opened, its folder
// became "s001.chn<NUL>o/", and "map-save-csv" then looked for a free name for ever.
TEST(WindowScripts, AFileNameWithANulByteIsRefusedBeforeItIsOpened) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, peakRaw);
    const std::string folderBefore = wb.currentFolder;
    const std::string script = std::string("open s001.chn") + '\0' + "o/x.chn\nleis-map\nmap-save-csv\n";
    const ScriptRun run = runScript(wb, script);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "series.tof:1: the line holds a NUL byte (a script is plain text)\n");
    EXPECT_EQ(wb.currentFolder, folderBefore);
}
