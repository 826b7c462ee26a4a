#pragma once
// Particle files for the vankimp fuzz targets: B rows (90 characters, fixed columns, data from
// line 13) and S rows (89 characters, blank-separated tokens, data from line 36).
#include <cstdio>
#include <string>

namespace vankimp::fuzz {

// Writes `value` right-aligned into the 1-based inclusive columns first..last of `row`.
inline void put(std::string& row, std::size_t first, std::size_t last, const char* format, double value) {
    char field[64];
    const int width = static_cast<int>(last - first + 1);
    const int length = std::snprintf(field, sizeof field, format, width, value);
    if (length > 0 && length <= width)
        row.replace(first - 1 + static_cast<std::size_t>(width - length), static_cast<std::size_t>(length),
                    field);
}

inline std::string bRow(int number, double energy, double depth, double x, double y, double z) {
    std::string row(90, ' ');
    row[0] = 'B';
    put(row, 2, 9, "%*.0f", number);
    put(row, 11, 22, "%*.4f", energy);
    put(row, 27, 37, "%*.4f", depth);
    put(row, 61, 70, "%*.6f", x);
    put(row, 71, 80, "%*.6f", y);
    put(row, 81, 90, "%*.6f", z);
    return row;
}

inline std::string sRow(int number, double energy, double depth, double x, double y, double z) {
    std::string row(89, ' ');
    row[0] = 'S';
    put(row, 3, 6, "%*.0f", number % 1000);
    put(row, 8, 9, "%*.0f", 2);
    put(row, 11, 22, "%*.4f", energy);
    put(row, 26, 36, "%*.4f", depth);
    put(row, 40, 48, "%*.3f", 7.5);
    put(row, 50, 58, "%*.3f", -1.5);
    put(row, 61, 69, "%*.5f", x);
    put(row, 71, 79, "%*.5f", y);
    put(row, 81, 89, "%*.5f", z);
    return row;
}

// A file of `rows` particles after the header its layout needs, lines ending in CR LF.
inline std::string particleFile(bool bRows, int rows) {
    std::string text;
    const int header = bRows ? 12 : 35;
    for (int i = 1; i <= header; ++i)
        text += "header line " + std::to_string(i) + "\r\n";
    for (int i = 1; i <= rows; ++i) {
        const double energy = 100.0 * i + 0.5, depth = 3.25 * i;
        const double x = -0.5 + 0.1 * (i % 7), y = 0.6 - 0.05 * (i % 5), z = 0.62;
        text += (bRows ? bRow(i, energy, depth, x, y, z) : sRow(i, energy, depth, x, y, z)) + "\r\n";
    }
    return text;
}

} // namespace vankimp::fuzz
