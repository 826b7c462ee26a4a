#pragma once
// Pictures of a QCustomPlot chart: a 24-bit BMP, a PNG, an SVG drawing (QSvgGenerator) or a
// one-page PDF, at an explicit size in pixels (PDF: points) whatever the screen's device pixel
// ratio; the chart as a picture on the clipboard; and the file names the save dialogs propose.
#include "line_chart.h"

#include <QString>

#include <optional>
#include <string>

class QCustomPlot;

namespace desktop {

// Saves `plot` drawn at `width` x `height` pixels; false when the file cannot be written.
// `title` is the SVG and PDF document's title.
bool saveChartPicture(QCustomPlot& plot, const std::string& path, PictureType type, int width, int height,
                      const QString& title = QString());
void copyChartToClipboard(QCustomPlot& plot);

// The picture type of a file name's extension (.bmp, .png, .svg, .pdf in any case).
std::optional<PictureType> pictureTypeOfName(const QString& path);

// A file name made from the data shown: the base name of `dataName` (a file path, a series or
// a particle file; folder and extension dropped, characters awkward in file names replaced by
// '_'), then `suffix`, then `extension` (without the dot). `fallback` stands in for an empty
// data name.
QString proposedFileName(const QString& dataName, const QString& suffix, const QString& extension,
                         const QString& fallback = QStringLiteral("chart"));

} // namespace desktop
