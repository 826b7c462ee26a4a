#pragma once
// Undo and Redo of the workbench: what a step restores, how it is named and when it counts.
//
// The spectrum store with the state the operations set (axis, titles, menu availability,
// compound lines) is one history; each depth-profile window keeps its own history of its
// profiles. The user's view settings (logarithmic axis, legend, line width, mass lines,
// automatic ticks) and the windows that are open stay as they are when a step is undone.
#include "depth_profiles.h"
#include "smoothing.h"
#include "undo_history.h"
#include "workbench.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tofana {

struct WorkbenchSnapshot {
    MainWindowState main;
    UnitState unit;
    ControlState controls;
};

struct DepthSnapshot {
    std::vector<DepthProfile> profiles;
    std::vector<std::int32_t> profileWidths; // the shared widths, which "Arithmetical average" sets
};

// The steps of the spectrum store: a step counts when the spectra or the axis changed.
struct WorkbenchSteps {
    using Snapshot = WorkbenchSnapshot;
    static WorkbenchSnapshot take(const Workbench& wb) { return {wb.main, wb.unit, wb.controls}; }
    static void restore(Workbench& wb, const WorkbenchSnapshot& s);
    static std::uint64_t fingerprint(const Workbench& wb);
    static std::size_t bytes(const WorkbenchSnapshot& s);
};

// The steps of one depth-profile window: its profiles and the shared widths.
struct DepthSteps {
    using Snapshot = DepthSnapshot;
    static DepthSnapshot take(const Workbench& wb, const DepthWindow& window) {
        return {window.profiles, wb.tables.depth.profileWidths};
    }
    static void restore(Workbench& wb, DepthWindow& window, const DepthSnapshot& s);
    static std::uint64_t fingerprint(const Workbench& wb, const DepthWindow& window);
    static std::size_t bytes(const DepthSnapshot& s);
};

// The history of the spectrum store.
using WorkbenchUndo = desktop::StateUndo<WorkbenchSteps, Workbench>;
// The history of one depth-profile window.
using DepthUndo = desktop::StateUndo<DepthSteps, Workbench, DepthWindow>;

// The name of the step a script command makes, as the Edit menu shows it ("Normalize"); the
// command itself for a command that names no step.
std::string stepOfCommand(const std::string& command);
// "Smooth", "SUM groups" or both, as the dialog's OK does them.
std::string smoothStepName(const SmoothDialog& dialog);

// The step names the windows use for the same commands.
inline constexpr char STEP_OPEN[] = "Open";
inline constexpr char STEP_REOPEN[] = "Re-open all in dir";
inline constexpr char STEP_SUM[] = "SUM";
inline constexpr char STEP_SUBTRACT[] = "Subtract";
inline constexpr char STEP_NORMALIZE[] = "Normalize";
inline constexpr char STEP_MULTIPLY[] = "Multiply";
inline constexpr char STEP_REALTIME[] = "Realtime Correction";
inline constexpr char STEP_AXIS[] = "Time / Energy axis";
inline constexpr char STEP_NOISE[] = "Noise correction";
inline constexpr char STEP_ADD_PROFILE[] = "Add depth profile";
inline constexpr char STEP_ADD_CORRECTED[] = "Add corrected depth profile";
inline constexpr char STEP_DEPTH_NORMALIZE[] = "Normalize";
inline constexpr char STEP_AVERAGE[] = "Arithmetical average";
inline constexpr char STEP_CLEAR[] = "Clear graph";
inline constexpr char STEP_SHOW_NOISE[] = "Show Noise";

} // namespace tofana
