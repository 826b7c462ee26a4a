#pragma once
// Pictures of a QCustomPlot chart: a 24-bit BMP, a PNG, an SVG drawing (QSvgGenerator) or a
// one-page PDF, at an explicit size in pixels (PDF: points) whatever the screen's device pixel
// ratio; the vector pictures with the lines cut at the axes, the fonts as large as on the screen
// and images (maps) without lossy compression; the chart on the clipboard as a picture and as a
// table; and the file names the save dialogs propose.
#include "line_chart.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QCustomPlot;

namespace desktop {

// Saves `plot` drawn at `width` x `height` pixels; false when the file cannot be written.
// `title` is the SVG and PDF document's title.
bool saveChartPicture(QCustomPlot& plot, const std::string& path, PictureType type, int width, int height,
                      const QString& title = QString());
// The data shown as tab-separated text for a spreadsheet: a header line (the bottom axis title, then
// the series' names; `names[i]` stands for series i where it is not empty), then one line per
// point whose x lies in the range shown. Series on the same x values share one x column; otherwise
// each series has its own pair of columns, shorter ones left empty below.
QString chartDataText(const QCustomPlot& plot, const std::vector<QString>& names = {});
// Puts the chart on the clipboard as a picture and, beside it, as `chartDataText`.
void copyChartToClipboard(QCustomPlot& plot, const std::vector<QString>& names = {});

// The picture type of a file name's extension (.bmp, .png, .svg, .pdf in any case).
std::optional<PictureType> pictureTypeOfName(const QString& path);

// A file name made from the data shown: the base name of `dataName` (a file path, a series or
// a particle file; folder and extension dropped, characters awkward in file names replaced by
// '_'), then `suffix`, then `extension` (without the dot). `fallback` stands in for an empty
// data name.
QString proposedFileName(const QString& dataName, const QString& suffix, const QString& extension,
                         const QString& fallback = QStringLiteral("chart"));

} // namespace desktop
