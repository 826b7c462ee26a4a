#pragma once
// What the charts and the direction map of the three windows show, and their pictures drawn
// without a window for the script mode.
#include "angle_window_state.h"
#include "hist_grid.h"
#include "line_chart.h"
#include "main_state.h"
#include "vank_chart.h"

#include <QImage>

#include <string>

namespace vankimp {

ChartContent mainChartContent(const MainState& s);
// The bottom-axis title of the depth profile on a chart.
inline constexpr char DEPTH_AXIS_TITLE[] = "Depth [\u00c5]";
ChartContent angleChartContent(const AngleWindowState& w);

// The charts drawn off screen at a fixed size and saved; false when the file cannot be written.
bool saveMainChartPicture(const MainState& s, const std::string& path, desktop::PictureType type);
bool saveAngleChartPicture(const AngleWindowState& w, const std::string& path, desktop::PictureType type);
// The charts as the windows show them (a legend once two spectra are drawn) at a given size.
bool saveMainChartView(const MainState& s, const std::string& path, desktop::PictureType type, int width,
                       int height);
bool saveAngleChartView(const AngleWindowState& w, const std::string& path, desktop::PictureType type,
                        int width, int height);
// The most series a legend is shown for by itself.
constexpr int LEGEND_SERIES = 12;

// The direction map as a grey picture, and saved as a BMP file.
QImage mapImage(const GreyMap& map);
bool saveMapPicture(const GreyMap& map, const std::string& path);

} // namespace vankimp
