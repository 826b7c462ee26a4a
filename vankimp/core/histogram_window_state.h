#pragma once
// The histogram window's state: its settings, the maximum label and the painted map. The cells
// live in the program's one HistGrid.
#include "hist_grid.h"

#include <string>

namespace vankimp {

struct HistogramWindowState {
    int SSize = 4;     // "Size:", pixels per degree, 1..10
    int Contrast = 1;  // "Darkness:", 1..255
    int drawnSize = 0; // the Size and Darkness of the last "OK" (0 before it)
    int drawnContrast = 0;
    bool savesEnabled = false;
    std::string maximumLabel;
    std::int32_t maximum = 0;
    GreyMap map;
};

// "OK": counts the table into the shared grid, shows the maximum, paints the map and enables
// the saves.
void histogramOk(const ParticleTable& table, HistGrid& grid, HistogramWindowState& w);

} // namespace vankimp
