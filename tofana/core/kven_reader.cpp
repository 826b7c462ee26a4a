#include "kven_reader.h"

#include "numbers.h"
#include "text_io.h"

namespace tofana {

static std::size_t findHeader(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == KVEN_TABLE_HEADER)
            return i;
    return lines.size();
}

std::int32_t CountKvenRows(const std::string& path) {
    const auto lines = readTextLines(path);
    if (!lines)
        return -1;
    const std::size_t header = findHeader(*lines);
    if (header == lines->size())
        return -1;
    return static_cast<std::int32_t>(lines->size() - header) - 4;
}

static bool endsTable(const std::string& line) {
    return line.size() >= 2 && line[1] == 'm';
}

std::variant<KvenTable, std::string> readKvenTable(const std::string& path) {
    const auto lines = readTextLines(path);
    if (!lines)
        return "Cannot open " + path;
    const std::size_t header = findHeader(*lines);
    if (header == lines->size())
        return path + ": no line \"" + KVEN_TABLE_HEADER + "\"; not a KVEN out file";
    KvenTable table;
    for (std::size_t i = header + 2; i < lines->size() && !endsTable((*lines)[i]); ++i) {
        const std::string_view line = (*lines)[i];
        const std::string where = path + ":" + std::to_string(i + 1) + ": ";
        const auto start = line.find_first_not_of(' ');
        if (start == std::string_view::npos)
            return where + "empty line inside the energy table";
        const auto blank = line.find(' ', start);
        const std::string_view energyText =
            line.substr(start, blank == std::string_view::npos ? line.npos : blank - start);
        const auto energy = parseDecimal(energyText, '.');
        if (!energy)
            return where + "energy '" + std::string(energyText) + "' is not a number";
        const std::string_view rest =
            blank == std::string_view::npos ? std::string_view() : line.substr(blank);
        const auto particles = parseWhole(rest);
        if (!particles)
            return where + "particle number '" + std::string(trimBlanks(rest)) + "' is not a whole number";
        // The energy has three decimals in keV: rounding the product gives its exact value in eV.
        table.energies.push_back(roundToInt32(*energy * 1000.0));
        table.counts.push_back(static_cast<double>(*particles));
    }
    return table;
}

} // namespace tofana
