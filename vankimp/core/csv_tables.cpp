#include "csv_tables.h"

#include "rounding.h"
#include "text_pieces.h"

#include <cmath>

namespace vankimp {

std::string countText(double value) {
    return std::to_string(nint(value));
}

std::vector<std::string> spectrumCsvLines(const std::vector<Series>& series, std::int64_t lineCount,
                                          std::int32_t binStep) {
    std::vector<std::string> lines;
    for (std::int64_t k = 0; k < lineCount; ++k) {
        std::string line = std::to_string(k * binStep) + ",";
        for (const Series& s : series) {
            line += ',';
            if (k < static_cast<std::int64_t>(s.y.size()))
                line += countText(s.y[static_cast<std::size_t>(k)]);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> angleCsvLines(const std::vector<Series>& series) {
    std::vector<std::string> lines;
    std::string head = "Angle [deg],";
    for (const Series& s : series)
        head += concat({",", s.title, " count"});
    head += ",,";
    for (const Series& s : series) {
        const std::string& t = s.title;
        head += concat({",,(", t, " count)*cos(", t, "),(", t, " count)*sin(", t, ")"});
    }
    lines.push_back(std::move(head));
    for (std::size_t a = 0; a <= 360; ++a) {
        const auto y = [&](const Series& s) { return a < s.y.size() ? s.y[a] : 0.0; };
        std::string line = std::to_string(a) + ",";
        for (const Series& s : series)
            line += concat({",", countText(y(s))});
        line += ",,";
        const double radians = static_cast<double>(a) * PI / 180;
        for (const Series& s : series)
            line +=
                concat({",,", countText(std::cos(radians) * y(s)), ",", countText(std::sin(radians) * y(s))});
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> mapCsvLines(const HistGrid& grid) {
    const int s = grid.MapScale();
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(360 * s + 1));
    for (int row = 0; row <= 360 * s; ++row) {
        std::string line;
        for (int column = 0; column <= 90 * s; ++column) {
            line += std::to_string(grid.cell(row, column));
            line += ',';
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace vankimp
