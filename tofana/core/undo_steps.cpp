#include "undo_steps.h"

#include "unsaved_work.h"

#include <map>

namespace tofana {

namespace {

std::size_t textBytes(const std::string& s) {
    return sizeof(std::string) + s.capacity();
}

std::size_t snapshotBytes(const WorkbenchSnapshot& s) {
    const MainWindowState& m = s.main;
    std::size_t bytes = sizeof s + desktop::vectorBytes(m.xAxis) + desktop::vectorBytes(m.depthValues) +
                        desktop::vectorBytes(m.kvenEnergies);
    for (const Tspektrum& t : m.spectra)
        bytes += sizeof t + desktop::vectorBytes(t.counts) + textBytes(t.seriesTitle) + textBytes(t.title);
    return bytes;
}

std::size_t depthBytes(const DepthSnapshot& s) {
    std::size_t bytes = sizeof s + desktop::vectorBytes(s.profileWidths);
    for (const DepthProfile& p : s.profiles)
        bytes += sizeof p + desktop::vectorBytes(p.points) + textBytes(p.title);
    return bytes;
}

// The spectra, their axis and the settings that recompute counts.
std::uint64_t storeData(const Workbench& wb) {
    desktop::Fingerprint f;
    f.add(storeFingerprint(wb.main));
    f.add(wb.main.axisConverted);
    f.add(wb.controls.realtimeTicked);
    return f.value;
}

std::uint64_t depthData(const Workbench& wb, const DepthWindow& window) {
    desktop::Fingerprint f;
    f.add(profilesFingerprint(window));
    f.add(wb.tables.depth.profileWidths);
    return f.value;
}

void restore(Workbench& wb, const WorkbenchSnapshot& s) {
    // The windows that are open now and the user's view settings stay.
    const std::int32_t depthWindows = wb.main.depthWindowCount;
    const ControlState view = wb.controls;
    const UnitState unit = wb.unit;
    wb.main = s.main;
    wb.main.depthWindowCount = depthWindows;
    wb.controls = s.controls;
    wb.controls.logAxis = view.logAxis;
    wb.controls.legendVisible = view.legendVisible;
    wb.controls.lineWidth = view.lineWidth;
    wb.controls.listPanelEnabled = view.listPanelEnabled;
    wb.controls.gauge = view.gauge;
    wb.unit = s.unit;
    wb.unit.showMassLines = unit.showMassLines;
    wb.unit.autoCheck = unit.autoCheck;
    wb.unit.cursorX = unit.cursorX;
    wb.unit.cursorY = unit.cursorY;
    wb.unit.lastHintIndex = -1;
    // A preview made from other counts is no longer shown.
    wb.tables.smooth.previewShown = false;
    recountChecked(wb);
}

} // namespace

WorkbenchUndo::WorkbenchUndo(desktop::UndoLimits limits) : history_(snapshotBytes, limits) {}

void WorkbenchUndo::start(const Workbench& wb) {
    history_.start({wb.main, wb.unit, wb.controls}, storeData(wb));
}

bool WorkbenchUndo::settle(const Workbench& wb, const std::string& step) {
    return history_.settle(step, storeData(wb), [&wb] {
        return WorkbenchSnapshot{wb.main, wb.unit, wb.controls};
    });
}

bool WorkbenchUndo::undo(Workbench& wb) {
    const WorkbenchSnapshot* s = history_.undo();
    if (s)
        restore(wb, *s);
    return s != nullptr;
}

bool WorkbenchUndo::redo(Workbench& wb) {
    const WorkbenchSnapshot* s = history_.redo();
    if (s)
        restore(wb, *s);
    return s != nullptr;
}

DepthUndo::DepthUndo(desktop::UndoLimits limits) : history_(depthBytes, limits) {}

void DepthUndo::start(const Workbench& wb, const DepthWindow& window) {
    history_.start({window.profiles, wb.tables.depth.profileWidths}, depthData(wb, window));
}

bool DepthUndo::settle(const Workbench& wb, const DepthWindow& window, const std::string& step) {
    return history_.settle(step, depthData(wb, window), [&] {
        return DepthSnapshot{window.profiles, wb.tables.depth.profileWidths};
    });
}

namespace {

bool restoreDepth(Workbench& wb, DepthWindow& window, const DepthSnapshot* s) {
    if (!s)
        return false;
    window.profiles = s->profiles;
    wb.tables.depth.profileWidths = s->profileWidths;
    // The background lines belong to the profile that drew them.
    window.backgroundLines.clear();
    return true;
}

} // namespace

bool DepthUndo::undo(Workbench& wb, DepthWindow& window) {
    return restoreDepth(wb, window, history_.undo());
}

bool DepthUndo::redo(Workbench& wb, DepthWindow& window) {
    return restoreDepth(wb, window, history_.redo());
}

std::string stepOfCommand(const std::string& command) {
    static const std::map<std::string, std::string> steps{
        {"open", STEP_OPEN},
        {"open-kven", STEP_OPEN},
        {"reopen-all-in-dir", STEP_REOPEN},
        {"sum", STEP_SUM},
        {"subtract", STEP_SUBTRACT},
        {"normalize", STEP_NORMALIZE},
        {"multiply", STEP_MULTIPLY},
        {"realtime-correction", STEP_REALTIME},
        {"ok", STEP_AXIS},
        {"noise-correction", STEP_NOISE},
        {"add-depth-profile", STEP_ADD_PROFILE},
        {"add-corrected-depth-profile", STEP_ADD_CORRECTED},
        {"depth-normalize", STEP_DEPTH_NORMALIZE},
        {"arithmetical-average", STEP_AVERAGE},
        {"clear-graph", STEP_CLEAR},
        {"show-noise", STEP_SHOW_NOISE},
    };
    const auto it = steps.find(command);
    return it == steps.end() ? command : it->second;
}

std::string smoothStepName(const SmoothDialog& dialog) {
    if (dialog.Chsm && dialog.Chsum)
        return "Smooth and SUM groups";
    return dialog.Chsum ? "SUM groups" : "Smooth";
}

} // namespace tofana
