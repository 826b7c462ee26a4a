#pragma once
// The backscattered-energy table of the simulator's "kven.out": the line
// " Energy [keV]  # of particles", a rule of dashes, then one line per energy class (energy in
// keV with a decimal point, blanks, a whole number of particles) up to the closing date line
// " month/day/year: ...", recognised by its second character 'm'.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tofana {

inline const std::string KVEN_TABLE_HEADER = " Energy [keV]  # of particles";

struct KvenTable {
    std::vector<std::int32_t> energies; // eV
    std::vector<double> counts;
};

// Number of lines from the table header (included) to the end of the file, less 4; -1 when
// the file cannot be read or has no table header.
std::int32_t CountKvenRows(const std::string& path);
// The table of one file, or the text of the error (naming the file and line).
std::variant<KvenTable, std::string> readKvenTable(const std::string& path);

} // namespace tofana
