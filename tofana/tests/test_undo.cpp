// Undo and Redo: a session replayed, every step taken back to the start and done again.
#include "script.h"
#include "test_support.h"
#include "unsaved_work.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tofana;
using namespace tofana::testing;

namespace {

// What a step may change: the spectra with their axis and the controls the operations set.
std::string stateOf(const Workbench& wb) {
    // Leaves out the view settings such as the log axis, so the test can show that Undo does not
    // touch them.
    std::ostringstream s;
    s << storeFingerprint(wb.main) << ' ' << wb.main.axisConverted << ' ' << wb.controls.bottomAxisTitle
      << ' ' << wb.controls.timeEnergyEnabled << wb.controls.smoothEnabled << wb.controls.subtractVisible
      << ' ' << wb.unit.sumCounter << ' ' << wb.main.checkedCount;
    for (const Tspektrum& t : wb.main.spectra)
        s << ' ' << t.seriesTitle << (t.checked ? "+" : "-");
    return s.str();
}

std::int32_t peakRaw(int s, int channel) {
    // Channels 100 to 104 hold 5, except channel 102, which holds 15, 25 and 35 for spectra 0, 1
    // and 2. All other channels hold 5 + s.
    return channel >= 100 && channel <= 104 ? 5 + (channel == 102 ? 10 * (s + 1) : 0) : 5 + s;
}

struct Session {
    // The members are set up in the order they are declared: folder before wb (workbenchIn needs
    // its path), and wb and both streams before runner, which is built on them.
    ScratchFolder folder;
    Workbench wb;
    std::ostringstream out, err;
    ScriptRunner runner;
    Session() : wb(workbenchIn(folder.path())), runner(wb, nullptr, out, err) {
        for (int s = 0; s < 3; ++s) {
            ChnContent c;
            for (int i = 0; i < 1024; ++i)
                c.raw[static_cast<std::size_t>(i)] = peakRaw(s, i);
            writeChn(folder.file(std::string("s").append(std::to_string(s)).append(".chn")), c);
        }
    }
    // On failure the assertion shows the error stream. print empties out first, so it returns only
    // that print's text.
    void run(const std::string& line) { ASSERT_TRUE(runner.runLine(line, "session.tof")) << err.str(); }
    std::string print(const std::string& what) {
        out.str("");
        run("print " + what);
        return out.str();
    }
};

} // namespace

TEST(Undo, EveryStepOfASessionGoesBackToTheStartAndComesBackAgain) {
    Session s;
    // Each group of lines is one step; the lines that change no data make none.
    const std::vector<std::vector<std::string>> steps{
        {"open s0.chn s1.chn s2.chn"},
        {"pick 100", "pick 104", "sum"},
        {"pick 102", "normalize"},
        {"smooth-sum", "smooth on", "window-size 7", "smooth-ok"},
        {"time-energy-axis", "set time-axis 10", "calculate", "pick 500", "get-peak-position", "ok"},
    };
    // states[i] is the state after step i, and states[0] is the state before any step.
    std::vector<std::string> states{stateOf(s.wb)};
    for (const auto& lines : steps) {
        for (const std::string& line : lines)
            s.run(line);
        states.push_back(stateOf(s.wb));
        // Each step has to change the state, or undoing it could not be told apart.
        EXPECT_NE(states.back(), states[states.size() - 2]) << lines.back();
    }
    EXPECT_EQ(s.print("undo"), "undo: Time / Energy axis, Smooth, Normalize, SUM, Open\nredo: (none)\n");

    s.run("log-axis on"); // a view setting, which Undo leaves as it is
    // Counts i down from the last step to 0, so the k-th undo must bring back states[steps.size()
    // − k].
    for (std::size_t i = steps.size(); i-- > 0;) {
        s.run("undo");
        EXPECT_EQ(stateOf(s.wb), states[i]) << "undo back to step " << i;
    }
    EXPECT_TRUE(s.wb.controls.logAxis);
    // After all five steps are undone, one more undo fails and reports an error.
    EXPECT_FALSE(s.runner.runLine("undo", "session.tof"));
    EXPECT_NE(s.err.str().find("there is nothing to undo"), std::string::npos);
    EXPECT_EQ(s.print("undo"), "undo: (none)\nredo: Open, SUM, Normalize, Smooth, Time / Energy axis\n");
    for (std::size_t i = 1; i < states.size(); ++i) {
        s.run("redo");
        EXPECT_EQ(stateOf(s.wb), states[i]) << "redo to step " << i;
    }

    // A new step after an undo: what was taken back cannot be done again.
    s.run("undo");
    s.run("pick 102");
    s.run("normalize");
    EXPECT_EQ(s.print("undo"), "undo: Normalize, Smooth, Normalize, SUM, Open\nredo: (none)\n");
}

TEST(Undo, ADepthProfileWindowTakesBackItsOwnProfiles) {
    Session s;
    s.run("open s0.chn s1.chn s2.chn");
    s.run("pick 100");
    s.run("pick 104");
    s.run("depth-spectrum");
    const std::string opened = s.print("depth-profiles");
    s.run("add-corrected-depth-profile");
    const std::string added = s.print("depth-profiles");
    s.run("arithmetical-average");
    s.run("depth-normalize");
    const std::string end = s.print("depth-profiles");
    EXPECT_EQ(s.print("depth-undo"), "undo: Normalize, Arithmetical average, Add corrected depth profile\n"
                                     "redo: (none)\n");
    // These two undos take back Normalize and the average, which leaves the profiles as they were
    // after the corrected profile was added.
    for (const char* line : {"depth-undo", "depth-undo"})
        s.run(line);
    EXPECT_EQ(s.print("depth-profiles"), added);
    s.run("depth-undo");
    EXPECT_EQ(s.print("depth-profiles"), opened);
    for (const char* line : {"depth-redo", "depth-redo", "depth-redo"})
        s.run(line);
    EXPECT_EQ(s.print("depth-profiles"), end);
    // The store's history holds only the loading.
    EXPECT_EQ(s.print("undo"), "undo: Open\nredo: (none)\n");
}
