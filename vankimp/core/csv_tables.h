#pragma once
// The comma-separated tables the windows save, as lines without their line ends (the writer
// ends each with CR LF).
#include "hist_grid.h"
#include "series.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vankimp {

// The main chart's table: L lines of "k*step," then ",count" for each series in chart order.
// A series without a point k leaves its field empty.
std::vector<std::string> spectrumCsvLines(const std::vector<Series>& series, std::int64_t lineCount,
                                          std::int32_t binStep);

// The angle window's table: a header and one line per degree 0..360 with the counts, then each
// count split into its components along cos and sin of the angle.
std::vector<std::string> angleCsvLines(const std::vector<Series>& series);

// The direction map's raw cells: one line per row 0..360 MapScale, each cell of columns
// 0..90 MapScale followed by ",". No header.
std::vector<std::string> mapCsvLines(const HistGrid& grid);

// A count as the tables write it: nint of the value, "0" for an absent one never "-0".
std::string countText(double value);

} // namespace vankimp
