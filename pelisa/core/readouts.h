// What the window shows for a mouse position, and the key filter of the energy edits.
// Image positions are in screen pixels of the stretched image of size w x h.
#pragma once

#include "xps_data.h"

#include <optional>
#include <string>

namespace pelisa {

// Column under image x for a pick: nint(x / (w / Width)), kept inside the section.
int pickColumnAt(double x, int w, int width);
// Row under image y for the row mark: nint(y / (h / Rows)), kept inside the section.
int markRowAt(double y, int h, int rows);
// Row and column read out under (x, y): trunc(y * Rows / h), trunc(x * Width / w).
int readoutRowAt(double y, int h, int rows);
int readoutColumnAt(double x, int w, int width);

// "Binding energy = <G6> eV" for image x.
std::string imageEnergyText(const TXPSdata& section, double x, int w);
// "Intensity = <value>" of the displayed rows under (x, y).
std::string imageIntensityText(const TXPSdata& section, double x, double y, int w, int h);
// "#File = <name>" for a row, or empty when no opened file belongs to the row.
std::string rowFileText(const std::vector<std::string>& files, int row);

// The title of the row chart: "Section 1, row 3: name.1" for one row, "Section 1, rows 3, 0"
// for several (the legend names their files); empty without rows.
std::string rowChartTitle(int section, const std::vector<int>& rows, const std::vector<std::string>& files);
// The legend's name of a row: "3: name.1" (the row alone when no file belongs to it).
std::string rowLegendName(int row, const std::vector<std::string>& files);

struct ChartReadout {
    std::string energy;    // "Binding energy = ... eV"
    std::string intensity; // "Intensity = ..."
};
// Read-out for the chart x value v over a row of the section; nothing outside 0 <= v < Width-1.
std::optional<ChartReadout> chartReadout(const TXPSdata& section, double v,
                                         const std::vector<double>& rowValues);

// Key filter of "EMin" and "Emax": the message for a refused key, or nothing when the
// key may go in. `cursor` is the position where the key would be inserted.
std::optional<std::string> energyKeyMessage(const std::string& text, int cursor, char key,
                                            char decimalSeparator = '.');

} // namespace pelisa
