#include "hist_grid.h"

#include "rounding.h"
#include "text_pieces.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vankimp {

bool mapCell(double X, double Y, double Z, int s, int& row, int& column) {
    const std::int64_t z = nint((degrees(arcCos(X)) - 90) * s);
    const std::int64_t c = 90LL * s - z;
    if (Y == 0 || Z == 0 || c < 0 || c > 90LL * s)
        return false;
    const double a = degrees(std::atan(Z / Y));
    std::int64_t r = 0;
    if (Z < 0 && Y < 0)
        r = nint(a * s);
    else if (Y > 0)
        r = nint((a + 180) * s);
    else
        r = nint((a + 360) * s);
    if (r < 0 || r > 360LL * s)
        return false;
    row = static_cast<int>(r);
    column = static_cast<int>(c);
    return true;
}

std::int32_t HistGrid::compute(const ParticleTable& table, int size, int darkness) {
    MapScale_ = size;
    for (int row = 0; row <= 360 * size; ++row)
        std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0)), 90 * size + 1, 0);
    std::int32_t m = 0;
    for (const TParticle& p : table.Particles) {
        int row = 0, column = 0;
        if (!mapCell(p.DirX, p.DirY, p.DirZ, size, row, column))
            continue;
        std::int32_t& cell = cells_[index(row, column)];
        // A cell holds a 32-bit count; it stays at the largest one rather than wrapping.
        cell = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{cell} + darkness, std::numeric_limits<std::int32_t>::max()));
        m = std::max(m, cell);
    }
    return m;
}

GreyMap greyMap(const HistGrid& grid, std::int32_t maximum, int darkness) {
    const int s = grid.MapScale();
    GreyMap map;
    // The picture is 360 s by 90 s pixels: the cells of row 360 s (iota 360, the same direction
    // as iota 0) and of column 90 s (zeta 0) have no pixel. The CSV table keeps them.
    map.width = 360 * s;
    map.height = 90 * s;
    map.grey.assign(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height), 255);
    if (maximum <= 0)
        return map;
    for (int x = 0; x < map.width; ++x)
        for (int y = 0; y < map.height; ++y) {
            const std::int64_t v = grid.cell(x, y);
            const std::int64_t e = 255 - (v * 255 / maximum + darkness);
            map.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(map.width) +
                     static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::clamp<std::int64_t>(e, 0, 255));
        }
    return map;
}

std::string maximumText(std::int32_t maximum) {
    return concat({"Maximum = ", std::to_string(maximum)});
}

} // namespace vankimp
