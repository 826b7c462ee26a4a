#include "undo_steps.h"

#include "unsaved_work.h"

#include <map>

namespace tofana {

namespace {

std::size_t textBytes(const std::string& s) {
    return sizeof(std::string) + s.capacity();
}

} // namespace

std::size_t WorkbenchSteps::bytes(const WorkbenchSnapshot& s) {
    const MainWindowState& m = s.main;
    std::size_t bytes = sizeof s + desktop::vectorBytes(m.xAxis) + desktop::vectorBytes(m.depthValues) +
                        desktop::vectorBytes(m.kvenEnergies);
    for (const Tspektrum& t : m.spectra)
        bytes += sizeof t + desktop::vectorBytes(t.counts) + textBytes(t.seriesTitle) + textBytes(t.title);
    return bytes;
}

std::size_t DepthSteps::bytes(const DepthSnapshot& s) {
    std::size_t bytes = sizeof s + desktop::vectorBytes(s.profileWidths);
    for (const DepthProfile& p : s.profiles)
        bytes += sizeof p + desktop::vectorBytes(p.points) + textBytes(p.title);
    return bytes;
}

// The spectra, their axis and the settings that recompute counts.
std::uint64_t WorkbenchSteps::fingerprint(const Workbench& wb) {
    desktop::Fingerprint f;
    f.add(storeFingerprint(wb.main));
    f.add(wb.main.axisConverted);
    f.add(wb.controls.realtimeTicked);
    return f.value;
}

std::uint64_t DepthSteps::fingerprint(const Workbench& wb, const DepthWindow& window) {
    desktop::Fingerprint f;
    f.add(profilesFingerprint(window));
    f.add(wb.tables.depth.profileWidths);
    return f.value;
}

void WorkbenchSteps::restore(Workbench& wb, const WorkbenchSnapshot& s) {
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

void DepthSteps::restore(Workbench& wb, DepthWindow& window, const DepthSnapshot& s) {
    window.profiles = s.profiles;
    wb.tables.depth.profileWidths = s.profileWidths;
    // The background lines belong to the profile that drew them.
    window.backgroundLines.clear();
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
