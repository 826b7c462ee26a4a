#pragma once
// Text tables of the checked spectra (.dat with blank-aligned columns, .csv with commas), the
// creation-time table CreationTimes.csv, and "Save as..." choosing among them and the pictures.
#include "workbench.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tofana {

enum class SaveType { Bitmap, Data, Csv, Svg };

// The type of a file name's extension (bmp, dat, csv, svg), if it is one of them.
std::optional<SaveType> saveTypeOfName(const std::string& path);
std::optional<SaveType> saveTypeOfWord(const std::string& word);

// Lines of the tables, without line ends; each data line advances the progress gauge.
std::vector<std::string> datTable(Workbench& wb);
std::vector<std::string> csvTable(Workbench& wb);
std::vector<std::string> creationTimesTable(const Workbench& wb);

// Draws the chart into a picture file of the given type; false when it cannot be written.
using PictureWriter = std::function<bool(const std::string& path, SaveType type)>;

// "Save as..." with a chosen name and type.
Outcome saveAs(Workbench& wb, const std::string& path, SaveType type, const PictureWriter& writePicture);
// Writes one chart file: the .dat or .csv lines that `dat` or `csv` make (only the one asked for is
// made), or the picture through `writePicture`; "Cannot write" and the path when it fails.
using TableMaker = std::function<std::vector<std::string>()>;
Outcome writeChartFile(const std::string& target, SaveType type, const TableMaker& dat, const TableMaker& csv,
                       const PictureWriter& writePicture);
// "Save creation time": CreationTimes.csv in the current folder.
Outcome saveCreationTime(const Workbench& wb);

} // namespace tofana
