/*
 * Maps a pointer position over the stretched section image or the row chart to section rows and
 * columns and to the read-out texts of the window, and filters keys typed into the energy edits.
 * The index helpers scale a screen coordinate by Width or Rows and clamp it, so imageIntensityText
 * can index Displayed() directly. Picks and marks round to the nearest index, while read-outs
 * truncate.
 */
#include "readouts.h"

#include "rounding.h"
#include "xps_export.h"

#include <algorithm>

namespace pelisa {

namespace {

// Clamps into 0..count-1. With count 0 the top bound is also 0, so the result is 0, never -1.
int clampIndex(std::int64_t i, int count) {
    return static_cast<int>(std::clamp<std::int64_t>(i, 0, std::max(count - 1, 0)));
}

} // namespace

int pickColumnAt(double x, int w, int width) {
    // With w = 400 and width = 100 a column is 4 pixels wide: x = 10 gives nint(2.5) = 2 and x =
    // 14 gives nint(3.5) = 4, since halves go to the even neighbour.
    return clampIndex(nint(x / (static_cast<double>(w) / width)), width);
}

int markRowAt(double y, int h, int rows) {
    return clampIndex(nint(y / (static_cast<double>(h) / rows)), rows);
}

int readoutRowAt(double y, int h, int rows) {
    // Truncates instead of rounding: with h = 300 and rows = 10, y = 59 gives trunc(1.97) = 1, the
    // band the pointer is in, where markRowAt would give 2.
    return clampIndex(truncate(y * rows / h), rows);
}

int readoutColumnAt(double x, int w, int width) {
    return clampIndex(truncate(x * width / w), width);
}

std::string imageEnergyText(const TXPSdata& s, double x, int w) {
    return "Binding energy = " + formatG(s.EnergyFirst - (s.EnergyFirst - s.EnergyLast) * x / w, 6) + " eV";
}

std::string imageIntensityText(const TXPSdata& s, double x, double y, int w, int h) {
    const int row = readoutRowAt(y, h, s.Rows);
    const int column = readoutColumnAt(x, w, s.Width);
    return "Intensity = " + std::to_string(s.Displayed()[row][column]);
}

std::string rowFileText(const std::vector<std::string>& files, int row) {
    if (row < 0 || row >= static_cast<int>(files.size()))
        return "";
    return "#File = " + fileNameOf(files[row]);
}

std::string rowLegendName(int row, const std::vector<std::string>& files) {
    std::string name = std::to_string(row);
    if (row >= 0 && row < static_cast<int>(files.size()))
        name += ": " + fileNameOf(files[static_cast<std::size_t>(row)]);
    return name;
}

std::string rowChartTitle(int section, const std::vector<int>& rows, const std::vector<std::string>& files) {
    if (rows.empty())
        return "";
    std::string title = "Section " + std::to_string(section) + ", row";
    if (rows.size() == 1)
        return title + " " + rowLegendName(rows.front(), files);
    title += "s";
    for (std::size_t i = 0; i < rows.size(); ++i)
        title += (i ? ", " : " ") + std::to_string(rows[i]);
    return title;
}

std::optional<ChartReadout> chartReadout(const TXPSdata& s, double v, const std::vector<double>& rowValues) {
    // The test is written negated so a NaN v is refused too. With Width = 100 only 0 <= v < 99
    // reads out.
    if (!(v >= 0 && v < s.Width - 1))
        return std::nullopt;
    const auto point = static_cast<std::size_t>(truncate(v));
    if (point >= rowValues.size())
        return std::nullopt;
    ChartReadout out;
    out.energy =
        "Binding energy = " + formatG(s.EnergyFirst - v / (s.Width - 1) * (s.EnergyFirst - s.EnergyLast), 6) +
        " eV";
    out.intensity = "Intensity = " + std::to_string(truncate(rowValues[point]));
    return out;
}

std::optional<std::string> energyKeyMessage(const std::string& text, int cursor, char key,
                                            char decimalSeparator) {
    const bool digit = key >= '0' && key <= '9';
    if (key == '\b' || digit)
        return std::nullopt;
    if (key != '-' && key != decimalSeparator)
        return "Invalid key: " + std::string(1, key);
    // A sign or separator already anywhere in the text is refused, e.g. a second '.' in 1.5.
    if (text.find(key) != std::string::npos)
        return "Invalid Key: twice " + std::string(1, key);
    if (key == '-' && cursor != 0)
        return "Only allowed at beginning of number: " + std::string(1, key);
    return std::nullopt;
}

} // namespace pelisa
