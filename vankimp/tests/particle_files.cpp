/*
 * Builds particle-file text for the tests: `put` formats one number at a run-time width and
 * right-aligns it into a blank row, `bRow` and `sRow` fill fixed-length B and S rows field by
 * field through it, and `particleFile` joins header lines and rows with a chosen line end. `put`
 * throws when a formatted value is wider than its columns, so a test cannot silently write a value
 * that spills into the next field.
 */
#include "particle_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vankimp::testing {

namespace {

// Writes `value` right-aligned into the 1-based inclusive columns first..last of `row`.
void put(std::string& row, std::size_t first, std::size_t last, const char* format, double value) {
    char field[64];
    const std::size_t width = last - first + 1;
    // The `*` takes the width from the int argument, so snprintf pads on the left to the field's
    // width; columns 11..22 give width 12, and Energy 1000 with "%*.4f" becomes "   1000.0000".
    std::snprintf(field, sizeof field, format, static_cast<int>(width), value);
    std::string text(field);
    if (text.size() > width)
        throw std::runtime_error(std::string("a value does not fit its columns: ").append(text));
    // The start index is the last column minus the text length, which right-aligns the text; as
    // snprintf pads to at least `width` and longer text has thrown, the text fills columns
    // first..last, starting at index first - 1.
    row.replace(first - 1 + width - text.size(), text.size(), text);
}

} // namespace

std::string bRow(const TParticle& p, int number) {
    std::string row(90, ' ');
    row[0] = 'B';
    // The int row number goes through "%.0f" as a double, so it prints with no decimals.
    put(row, 2, 9, "%*.0f", number);
    put(row, 11, 22, "%*.4f", p.Energy);
    put(row, 27, 37, "%*.4f", p.Depth);
    put(row, 39, 48, "%*.3f", 12.5);
    put(row, 50, 59, "%*.3f", -3.25);
    put(row, 61, 70, "%*.6f", p.DirX);
    put(row, 71, 80, "%*.6f", p.DirY);
    put(row, 81, 90, "%*.6f", p.DirZ);
    return row;
}

std::string sRow(const TParticle& p, int number) {
    std::string row(89, ' ');
    row[0] = 'S';
    // Keeping the number below 1000 lets it fit the four columns 3..6.
    put(row, 3, 6, "%*.0f", number % 1000);
    put(row, 8, 9, "%*.0f", 2);
    put(row, 11, 22, "%*.4f", p.Energy);
    put(row, 26, 36, "%*.4f", p.Depth);
    put(row, 40, 48, "%*.3f", 7.5);
    put(row, 50, 58, "%*.3f", -1.5);
    put(row, 61, 69, "%*.5f", p.DirX);
    put(row, 71, 79, "%*.5f", p.DirY);
    put(row, 81, 89, "%*.5f", p.DirZ);
    return row;
}

std::vector<std::string> headerLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(std::string("header line ").append(std::to_string(i)));
    return lines;
}

std::string particleFile(const std::vector<std::string>& header, const std::vector<std::string>& rows,
                         const std::string& lineEnd) {
    std::string text;
    for (const auto& l : header)
        text += l + lineEnd;
    for (const auto& l : rows)
        text += l + lineEnd;
    return text;
}

TParticle particle(double energy, double depth, double x, double y, double z) {
    TParticle p;
    p.Energy = energy;
    p.Depth = depth;
    p.DirX = x;
    p.DirY = y;
    p.DirZ = z;
    return p;
}

} // namespace vankimp::testing
