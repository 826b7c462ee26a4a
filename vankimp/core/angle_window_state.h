#pragma once
// The angle window's state: its settings and the series on its chart. Every window has its own;
// all read the particle table of the main window at the moment they compute.
#include "angle_spectra.h"
#include "series.h"

#include <string>
#include <vector>

namespace vankimp {

struct AngleWindowState {
    AngleWindowSettings settings;
    std::vector<Series> series; // in chart order
    bool legendVisible = false;
    bool saved = true; // no series added since the chart was saved or cleared
};

// "ANGLE SPECTRA": adds the five series and shows the legend.
Outcome angleSpectraCommand(const ParticleTable& table, AngleWindowState& w, const Progress& progress = {});
// "FILTERING": adds one series.
Outcome filteringCommand(const ParticleTable& table, AngleWindowState& w, const Progress& progress = {});
// "Clear Graph"
inline void clearGraph(AngleWindowState& w) {
    w.series.clear();
    w.saved = true;
}
// True when closing the window would throw away series that were not saved.
inline bool angleCloseNeedsQuestion(const AngleWindowState& w) {
    return !w.saved && !w.series.empty();
}
// The question before closing: "Close the angle window? Its 5 angle spectra are not saved yet."
std::string angleCloseQuestion(const AngleWindowState& w);

} // namespace vankimp
