#pragma once
// Pictures of the chart without a window (command scripts): the store is drawn on an
// off-screen chart of a fixed size and saved as a bitmap or an SVG picture.
#include "depth_profiles.h"
#include "tables.h"
#include "workbench.h"

#include <string>

namespace tofana {

constexpr int PICTURE_WIDTH = 1200;
constexpr int PICTURE_HEIGHT = 800;

// Needs a QApplication (which may run on the off-screen platform).
bool writeChartPicture(const Workbench& wb, const std::string& path, SaveType type);
// The same for the chart of a depth-profile window.
bool writeDepthChartPicture(const DepthWindow& window, const std::string& path, SaveType type);
// The main chart (`depth` null) or a depth chart as the windows show it, legend names included,
// as a picture of any type at `width` x `height` ("Save picture...").
bool writeChartView(const Workbench& wb, const DepthWindow* depth, const std::string& path,
                    desktop::PictureType type, int width, int height);

} // namespace tofana
