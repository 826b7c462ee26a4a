#pragma once
// Pictures of a QCustomPlot chart: a 24-bit BMP or an SVG drawing (QSvgGenerator), at an
// explicit size in pixels whatever the screen's device pixel ratio; and the chart as a picture
// on the clipboard.
#include "line_chart.h"

#include <QString>

#include <string>

class QCustomPlot;

namespace desktop {

// Saves `plot` drawn at `width` x `height` pixels; false when the file cannot be written.
// `title` is the SVG document's title.
bool saveChartPicture(QCustomPlot& plot, const std::string& path, PictureType type, int width, int height,
                      const QString& title = QString());
void copyChartToClipboard(QCustomPlot& plot);

} // namespace desktop
