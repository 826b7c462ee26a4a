#pragma once
// The direction map: iota (0..360 degrees) across, zeta, the angle between the direction and the
// surface plane (0..90 degrees), down; each cell counts the particles of that direction, drawn
// as grey levels, darker for more particles.
#include "particles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vankimp {

// The map's cells [row 0..3600][column 0..900]: the row is iota times the scale, the column is
// (90 - zeta) times the scale. One grid serves every histogram window of the program: a save
// writes the result of the latest "OK" of any of them.
class HistGrid {
  public:
    static constexpr int ROWS = 3601;
    static constexpr int COLUMNS = 901;
    static constexpr int MAX_SCALE = 10;

    HistGrid() : cells_(static_cast<std::size_t>(ROWS) * COLUMNS, 0) {}

    std::int32_t cell(int row, int column) const { return cells_[index(row, column)]; }
    int MapScale() const { return MapScale_; }

    // Counts the particles of the table with weight `darkness` at scale `size` (pixels per
    // degree) and returns the fullest cell's value m.
    std::int32_t compute(const ParticleTable& table, int size, int darkness);

  private:
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>(row) * COLUMNS + static_cast<std::size_t>(column);
    }
    std::vector<std::int32_t> cells_;
    int MapScale_ = 0;
};

// Where one direction lands at scale s: false when it is not counted (Y or Z is 0, or the
// direction points into the target).
bool mapCell(double X, double Y, double Z, int s, int& row, int& column);

// The map picture of the latest compute: 360 s x 90 s grey values, row by row from the top
// (zeta 90) with iota across; the pixel (x, y) shows cell [x][y] as e = 255 - (v * 255 div m + w),
// limited to 0..255. The last row and column of the grid fall outside the picture. With no
// particle counted (m = 0) the map is white.
struct GreyMap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey; // width * height, index y * width + x
};
GreyMap greyMap(const HistGrid& grid, std::int32_t maximum, int darkness);

// "Maximum = m"
std::string maximumText(std::int32_t maximum);

} // namespace vankimp
