#pragma once
// "Save as" of the three windows: a CSV table written with CR LF line ends, or a picture (BMP,
// or SVG as the vector drawing) that the window layer draws.
#include "angle_window_state.h"
#include "hist_grid.h"
#include "line_chart.h"
#include "main_state.h"

#include <functional>
#include <optional>
#include <string>

namespace vankimp {

enum class SaveKind { Csv, Bitmap, Svg };

// The kind a file name asks for by its extension (.csv, .bmp, .svg, any case); nullopt for others.
std::optional<SaveKind> saveKindOf(const std::string& path);
// Draws a chart into a picture file; false when the file cannot be written.
using ChartPicture = std::function<bool(const std::string& path, desktop::PictureType type)>;

// "Save as.." of the main window; the data count as saved only when the file was written.
Outcome saveMainChart(MainState& s, const std::string& path, SaveKind kind, const ChartPicture& picture);
// "Save as..." of an angle window.
Outcome saveAngleChart(const AngleWindowState& w, const std::string& path, SaveKind kind,
                       const ChartPicture& picture);
// "Save as CSV..." of a histogram window: the grid of the latest "OK" of any of them.
Outcome saveMapTable(const HistGrid& grid, const std::string& path);

} // namespace vankimp
