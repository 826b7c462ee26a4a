#include "angle_window_state.h"

namespace vankimp {

Outcome angleSpectraCommand(const ParticleTable& table, AngleWindowState& w, const Progress& progress) {
    std::vector<Series> added;
    Outcome out = angleSpectra(table, added, progress);
    if (!added.empty())
        w.saved = false;
    for (Series& s : added)
        w.series.push_back(std::move(s));
    w.legendVisible = true;
    return out;
}

Outcome filteringCommand(const ParticleTable& table, AngleWindowState& w, const Progress& progress) {
    Series added;
    Outcome out = filteredSpectrum(table, w.settings, static_cast<int>(w.series.size()) + 1, added, progress);
    w.series.push_back(std::move(added));
    w.saved = false;
    return out;
}

std::string angleCloseQuestion(const AngleWindowState& w) {
    const std::size_t n = w.series.size();
    return "Close the angle window? " +
           (n == 1 ? std::string("Its angle spectrum is")
                   : "Its " + std::to_string(n) + " angle spectra are") +
           " not saved yet.";
}

} // namespace vankimp
