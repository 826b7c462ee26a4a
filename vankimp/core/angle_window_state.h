#pragma once
// The angle window's state: its settings and the series on its chart. Every window has its own;
// all read the particle table of the main window at the moment they compute.
#include "angle_spectra.h"
#include "series.h"

#include <vector>

namespace vankimp {

struct AngleWindowState {
    AngleWindowSettings settings;
    std::vector<Series> series; // in chart order
    bool legendVisible = false;
};

// "ANGLE SPECTRA": adds the five series and shows the legend.
Outcome angleSpectraCommand(const ParticleTable& table, AngleWindowState& w, const Progress& progress = {});
// "FILTERING": adds one series.
Outcome filteringCommand(const ParticleTable& table, AngleWindowState& w, const Progress& progress = {});
// "Clear Graph"
inline void clearGraph(AngleWindowState& w) {
    w.series.clear();
}

} // namespace vankimp
