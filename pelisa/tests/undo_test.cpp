// Undo and Redo of the series: a session replayed, taken back to the start and done again.
#include "command_script.h"
#include "test_support.h"
#include "undo_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace pelisa;

namespace {

// The series and the picture shown.
std::pair<std::uint64_t, std::vector<std::uint8_t>> stateOf(const XpsSession& s) {
    // Two sessions match only when both the series fingerprint and every pixel of the shown image
    // are equal.
    return {seriesFingerprint(s), s.shownImage().pixels};
}

} // namespace

// Replays four steps, settling each under its name and keeping the state after it. Undo must then
// walk back through every state to the empty start, and redo must rebuild each state in order.
TEST(Undo, EveryStepOfASessionGoesBackToTheStartAndComesBackAgain) {
    XpsSession session;
    SessionUndo undo;
    undo.start(session);
    const std::string a = test::dataPath("two_sections_a.1"), b = test::dataPath("two_sections_b.1");
    const struct {
        const char* step;
        std::function<void(XpsSession&)> run;
    } steps[] = {
        {STEP_OPEN,
         [&](XpsSession& s) {
             s.open({a, b}, InputFormat::Sdp);
         }},
        {STEP_SMOOTH, [](XpsSession& s) { s.setSmooth(true); }},
        {STEP_STRAIGHT,
         [](XpsSession& s) {
             s.setMethod(PeakMethod::Maximum);
             s.pickColumn(2);
             s.pickColumn(4);
             s.straight();
         }},
        {STEP_OPEN, [&](XpsSession& s) { s.open({b}, InputFormat::Sdp); }},
    };
    // states[0] is the session before any step; states[i] is the state after step i-1.
    std::vector<decltype(stateOf(session))> states{stateOf(session)};
    for (const auto& step : steps) {
        step.run(session);
        // Each step changed the session, so settle must report a change and record the step under
        // that name.
        EXPECT_TRUE(undo.settle(session, step.step)) << step.step;
        states.push_back(stateOf(session));
    }
    EXPECT_FALSE(undo.settle(session, "print")); // nothing changed
    // i runs from the last step down to 0; undoing step i restores states[i], the state from
    // before that step.
    for (std::size_t i = std::size(steps); i-- > 0;) {
        EXPECT_EQ(undo.history().undoName(), steps[i].step);
        ASSERT_TRUE(undo.undo(session));
        EXPECT_EQ(stateOf(session), states[i]) << "undo back to step " << i;
    }
    // Once the first open is taken back, nothing is loaded and no undo step remains.
    EXPECT_FALSE(session.loaded());
    EXPECT_FALSE(undo.undo(session));
    // Redo starts from states[1] and replays the steps in their first order.
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(undo.redo(session));
        EXPECT_EQ(stateOf(session), states[i]) << "redo to step " << i;
    }
}

TEST(Undo, ScriptsTakeBackStraightAndNameTheSteps) {
    const std::string a = test::dataPath("two_sections_a.1"), b = test::dataPath("two_sections_b.1");
    std::istringstream in("open " + a + " " + b +
                          "\n"
                          "method maximum\npick 2 4\nprint shifts\nstraight\nprint undo\n"
                          "undo\nprint shifts\nprint undo\nredo\nundo\nundo\nundo\n");
    std::ostringstream out, err;
    XpsSession session;
    EXPECT_EQ(runScript(in, "job.txt", session, out, err), 1);
    const std::string unshifted = "row\tshift\tremainder\n";
    EXPECT_EQ(out.str(), unshifted + "undo: Straight, Open\nredo: (none)\n" + unshifted +
                             "undo: Open\nredo: Straight\n");
    EXPECT_EQ(err.str(), "job.txt:13: there is nothing to undo\n");
    EXPECT_FALSE(session.loaded());
}

// The check counts only an aligned series that differs from the given fingerprint. A fingerprint
// taken after straight clears it again.
TEST(UnsavedWork, OnlyAnAlignedSeriesChangedSinceItWasSavedCounts) {
    XpsSession s;
    s.open({test::dataPath("two_sections_a.1"), test::dataPath("two_sections_b.1")}, InputFormat::Sdp);
    const std::uint64_t opened = seriesFingerprint(s);
    s.setSmooth(true);
    EXPECT_FALSE(unsavedAlignment(s, opened)); // smoothing alone is redone in a moment
    s.setMethod(PeakMethod::Maximum);
    s.pickColumn(2);
    s.pickColumn(4);
    s.straight();
    EXPECT_TRUE(unsavedAlignment(s, opened));
    EXPECT_FALSE(unsavedAlignment(s, seriesFingerprint(s)));
}
