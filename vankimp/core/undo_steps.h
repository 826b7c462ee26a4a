#pragma once
// Undo and Redo of the main chart: a new spectrum, deleting the last one and clearing the chart
// are taken back.
//
// A step restores the chart with what it was computed with (step, ranges, mode) and whether it
// was saved. The particle table stays: an import that is undone takes its spectrum off the
// chart, and the particles of the file remain loaded, as the caption says.
#include "main_state.h"
#include "undo_history.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vankimp {

struct ChartSnapshot {
    MainChart chart;
    ChartMode mode = ChartMode::DepthMode;
    bool SavedFlag = true;
    bool ChartActive = false;
    std::int32_t BinStep = 0;
    std::int32_t MaxEnergy = 0;
    double MaxDepth = 0;
    std::string Xcor, Ycor;
};

// Changes with every point, title and legend of the chart and with its mode.
std::uint64_t chartFingerprint(const MainState& s);

// A step keeps the chart with what it was computed with; a step counts when the chart changed.
struct ChartSteps {
    using Snapshot = ChartSnapshot;
    static ChartSnapshot take(const MainState& s);
    static void restore(MainState& s, const ChartSnapshot& c);
    static std::uint64_t fingerprint(const MainState& s) { return chartFingerprint(s); }
    static std::size_t bytes(const ChartSnapshot& c);
};

using ChartUndo = desktop::StateUndo<ChartSteps, MainState>;

// The step a script command makes, as the Edit menu names it; the command itself for one that
// names no step.
std::string stepOfCommand(const std::string& command);

inline constexpr char STEP_OPEN[] = "Open";
inline constexpr char STEP_ENERGY_SPECTRUM[] = "Energy spectrum";
inline constexpr char STEP_DEPTH_PROFILE[] = "Depth profile";
inline constexpr char STEP_DELETE[] = "Delete spectrum";
inline constexpr char STEP_CLEAR[] = "Clear chart";

} // namespace vankimp
