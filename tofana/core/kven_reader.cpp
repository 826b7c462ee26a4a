#include "kven_reader.h"

#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

using namespace desktop;

namespace tofana {

namespace {

// The next line without its line end (LF or CR LF).
bool nextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Reads up to and including the table header; the number of lines read, or 0 when there is none.
std::size_t skipToHeader(std::istream& in) {
    std::string line;
    for (std::size_t number = 1; nextLine(in, line); ++number)
        if (line == KVEN_TABLE_HEADER)
            return number;
    return 0;
}

bool endsTable(const std::string& line) {
    return line.size() >= 2 && line[1] == 'm';
}

} // namespace

// Both readers go through the file line by line and keep no more than the table, so a large
// file chosen by mistake costs time but not memory.
std::int32_t CountKvenRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in || skipToHeader(in) == 0)
        return -1;
    std::int64_t lines = 1;
    std::string line;
    while (nextLine(in, line))
        ++lines;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(lines - 4, std::numeric_limits<std::int32_t>::max()));
}

std::variant<KvenTable, std::string> readKvenTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "Cannot open " + path;
    std::size_t number = skipToHeader(in);
    if (number == 0)
        return path + ": no line \"" + KVEN_TABLE_HEADER + "\"; not a KVEN out file";
    KvenTable table;
    std::string line;
    if (nextLine(in, line)) // the rule of dashes
        ++number;
    while (nextLine(in, line) && !endsTable(line)) {
        ++number;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const std::string_view text = line;
        const auto start = text.find_first_not_of(' ');
        if (start == std::string_view::npos)
            return where + "empty line inside the energy table";
        const auto blank = text.find(' ', start);
        const std::string_view energyText =
            text.substr(start, blank == std::string_view::npos ? text.npos : blank - start);
        const auto energy = parseDecimal(energyText, '.');
        if (!energy)
            return where + "energy '" + std::string(energyText) + "' is not a number";
        // The axis holds whole eV in 32 bits; a larger energy would be silently capped.
        if (!(std::fabs(roundHalfEven(*energy * 1000.0)) <= std::numeric_limits<std::int32_t>::max()))
            return where + "energy '" + std::string(energyText) +
                   "' keV is beyond the range of the energy axis";
        const std::string_view rest =
            blank == std::string_view::npos ? std::string_view() : text.substr(blank);
        const auto particles = parseWhole(rest);
        if (!particles)
            return where + "particle number '" + std::string(trimBlanks(rest)) + "' is not a whole number";
        // The energy has three decimals in keV: rounding the product gives its exact value in eV.
        table.energies.push_back(roundToInt32(*energy * 1000.0));
        table.counts.push_back(static_cast<double>(*particles));
    }
    if (in.bad())
        return "Cannot read " + path;
    return table;
}

} // namespace tofana
