#pragma once
// The LEIS map: a whole sputter series as one grey-scale picture, one column per spectrum in
// list order and one row per channel (or, on an energy axis, per electronvolt), brightness in
// proportion to the counts. With the sputter coefficients of simulated runs each spectrum's
// column is widened in proportion to the amount sputtered in its step, so that the horizontal
// axis approximates depth.
#include "workbench.h"

#include <array>
#include <string>
#include <vector>

namespace tofana {

// One map window ("LEIS map").
struct MapWindow {
    bool energyMode = false;                   // the x axis holds particle energies
    bool sputter = false;                      // "With sputter coeficients"
    int SWidth = 1;                            // columns per unit of relative sputter coefficient
    std::vector<double> coefficientPoints;     // the points of the coefficient chart
    std::array<std::string, 4> statusPanels{}; // mouse column and row, scale, energy range
    int scrollPosition = 0;
};

// Grey level of a value on the full scale `maximum`: black for 0, white for the maximum.
std::uint8_t greyLevel(double value, double maximum);

// "LEIS map": a new window showing the plain map, or the energy map on an energy axis.
Outcome openMapWindow(Workbench& wb, MapWindow& window);
// Ticking or clearing "With sputter coeficients" rebuilds the map.
Outcome setSputterMap(Workbench& wb, MapWindow& window, bool ticked);

// The maps themselves, built into the shared tables.
Outcome buildPlainMap(Workbench& wb);
Outcome buildEnergyMap(Workbench& wb, MapWindow& window);
Outcome buildSputterMap(Workbench& wb, MapWindow& window);

// Mouse over the picture at (column, row): status panels 1 and 2.
void mapMouseMove(MapWindow& window, int column, int row);

// "Save as bitmap in its original size...": the whole picture as a Windows bitmap.
Outcome saveMapBitmap(const Workbench& wb, const std::string& path);
// "Save as CSV data file...": the values in the first free LEIS_map_data<n>.csv of the current
// folder; `written` receives its name.
Outcome saveMapCsv(const Workbench& wb, const MapWindow& window, std::string* written = nullptr);
std::vector<std::string> mapCsvTable(const Workbench& wb, const MapWindow& window);

// Writes a grey picture as a 24-bit Windows bitmap; false when the file cannot be written.
bool writeGreyBitmap(const GreyImage& image, const std::string& path);

} // namespace tofana
