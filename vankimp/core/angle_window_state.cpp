#include "angle_window_state.h"

namespace vankimp {

Outcome angleSpectraCommand(const ParticleTable& table, AngleWindowState& w, const Progress& progress) {
    std::vector<Series> added;
    Outcome out = angleSpectra(table, added, progress);
    for (Series& s : added)
        w.series.push_back(std::move(s));
    w.legendVisible = true;
    return out;
}

Outcome filteringCommand(const ParticleTable& table, AngleWindowState& w, const Progress& progress) {
    Series added;
    Outcome out = filteredSpectrum(table, w.settings, static_cast<int>(w.series.size()) + 1, added, progress);
    w.series.push_back(std::move(added));
    return out;
}

} // namespace vankimp
