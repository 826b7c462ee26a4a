// Undo and Redo of the main chart: a session replayed, taken back to the start and done again.
#include "script_commands.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vankimp;

namespace {

const std::string DATA = VANKIMP_TEST_DATA;

std::pair<std::uint64_t, bool> stateOf(const MainState& m) {
    return {chartFingerprint(m), m.SavedFlag};
}

} // namespace

TEST(Undo, EveryStepOfASessionGoesBackToTheStartAndComesBackAgain) {
    Session session;
    std::ostringstream out, err;
    VankimpScript script(session, {}, out, err);
    auto run = [&](const std::string& line) { return script.engine().runLine(line, "s.vks:1"); };
    const std::vector<std::vector<std::string>> steps{
        {"open \"" + DATA + "/b_rows_crlf.txt\""},
        {"energy-step 10", "energy-spectrum"},
        {"del-spec"},
        {"depth-profile"},
        {"chart-clear"},
    };
    std::vector<std::pair<std::uint64_t, bool>> states{stateOf(session.main)};
    for (const auto& lines : steps) {
        for (const std::string& line : lines)
            ASSERT_TRUE(run(line)) << err.str();
        states.push_back(stateOf(session.main));
    }
    ASSERT_TRUE(run("print undo"));
    EXPECT_EQ(out.str(),
              "undo: Clear chart, Depth profile, Delete spectrum, Energy spectrum, Open\nredo: (none)\n");
    for (std::size_t i = steps.size(); i-- > 0;) {
        ASSERT_TRUE(run("undo")) << err.str();
        EXPECT_EQ(stateOf(session.main), states[i]) << "undo back to step " << i;
    }
    EXPECT_TRUE(session.main.chart.series.empty());
    EXPECT_EQ(session.main.table.ParticleCount(), 26); // the particles stay loaded
    EXPECT_FALSE(run("undo"));
    EXPECT_EQ(err.str(), "s.vks:1: there is nothing to undo\n");
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(run("redo"));
        EXPECT_EQ(stateOf(session.main), states[i]) << "redo to step " << i;
    }
}
