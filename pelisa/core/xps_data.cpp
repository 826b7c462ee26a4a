#include "xps_data.h"

#include "rounding.h"

#include <algorithm>
#include <limits>

namespace pelisa {

void findLowestHighest(TXPSdata& section) {
    std::int32_t lo = std::numeric_limits<std::int32_t>::max();
    std::int32_t hi = std::numeric_limits<std::int32_t>::min();
    for (const auto& row : section.Raw)
        for (std::int32_t v : row) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    section.Lowest = lo <= hi ? lo : 0;
    section.Highest = lo <= hi ? hi : 0;
}

namespace {

constexpr int UNIFORM_GREY = 128;

// Grey level 0..255 of value v; values outside Lowest..Highest (zeros padded in by the
// alignment, for example) are held at black or white.
int greyLevel(std::int32_t v, std::int32_t lowest, std::int32_t highest) {
    if (highest == lowest)
        return UNIFORM_GREY;
    double scaled = (static_cast<double>(v) - lowest) * 255.0 / (static_cast<double>(highest) - lowest);
    return static_cast<int>(std::clamp<std::int64_t>(nint(scaled), 0, 255));
}

} // namespace

void RenderSection(TXPSdata& section, const Tpole& rows) {
    section.Picture.resize(section.Width, section.Rows);
    const int bandFirst = section.PeakColumn - section.HalfWidth;
    const int bandLast = section.PeakColumn + section.HalfWidth - 1;
    for (int y = 0; y < section.Rows; ++y)
        for (int x = 0; x < section.Width; ++x) {
            auto a = static_cast<std::uint8_t>(greyLevel(rows[y][x], section.Lowest, section.Highest));
            bool inBand = x >= bandFirst && x <= bandLast;
            section.Picture.set(x, y, {a, static_cast<std::uint8_t>(inBand ? a / 2 : a), a});
        }
}

} // namespace pelisa
