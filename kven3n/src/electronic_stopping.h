// The electronic stopping models beside the classic one: ICRU Report 49 for hydrogen and
// helium ions, Lindhard-Scharff velocity-proportional stopping, and a user's table of stopping
// cross-sections. Each gives the stopping cross-section of one element for the projectile on
// the energy grid of the set-up; the layer table is their Bragg sum, as for the classic model.
#pragma once

#include "arrays.h"
#include "run_state.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kven3n {

// ---------------------------------------------------------------- ICRU Report 49
// The coefficients and tabulated values of data/icru49.dat (compiled into the program).
struct Icru49Data {
    struct Tabulated {
        std::vector<double> T; // keV, increasing
        std::vector<double> S; // eV/(1e15 atoms/cm2)
    };
    std::array<std::array<double, 5>, 93> proton{}; // [Z2] A1..A5
    std::array<std::array<double, 5>, 93> helium{};
    std::array<bool, 93> has_proton{}, has_helium{};
    std::array<Tabulated, 93> proton_table, helium_table;
};

// Reads the records of the data file; throws std::invalid_argument naming the line.
Icru49Data parse_icru49(std::string_view text);
// The table of the program (parsed once).
const Icru49Data& icru49_data();

// Highest energy per proton mass of the parametrisations, keV.
inline constexpr double kIcru49MaxKeVPerProton = 2000.0;
inline constexpr double kProtonMass = 1.007276; // amu
inline constexpr double kHeliumMass = 4.002603; // amu, of the 4He atom

// Stopping cross-sections in eV/(1e15 atoms/cm2): protons of energy T keV, helium ions of
// energy T keV, in element Z2 (1..92).
double icru49_proton(const Icru49Data& d, int Z2, double T);
double icru49_helium(const Icru49Data& d, int Z2, double T);

// ---------------------------------------------------------------- Lindhard-Scharff
// S = 1.212 Z1^(7/6) Z2 / ((Z1^(2/3) + Z2^(2/3))^(3/2) M1^(1/2)) E^(1/2), eV*Angstrom^2 for E
// in eV and M1 in amu (J. Lindhard, M. Scharff, Phys. Rev. 124 (1961) 128).
double lindhard_scharff(int Z1, double M1, int Z2, double E);

// ---------------------------------------------------------------- a user's table
struct StoppingCurve {
    int Z1 = 0, Z2 = 0;
    int first_line = 0, last_line = 0; // lines of the file, for messages
    std::vector<double> E;             // keV (or keV per amu, see StoppingTable), increasing
    std::vector<double> S;             // eV*Angstrom^2
};
struct StoppingTable {
    std::string file;     // the name in messages
    bool per_amu = false; // energies are per amu of the projectile mass
    std::string energy_unit, stopping_unit;
    std::vector<StoppingCurve> curves;
    const StoppingCurve* find(int Z1, int Z2) const;
};

// Header line (the first line that is not blank or a comment): Z1 Z2 E[unit] S[unit], the
// energy in eV, keV, MeV or keV/u, the stopping cross-section in eV/(1e15atoms/cm2),
// 1e-15eV*cm2 or eV*A2. Then one line per point: Z1 Z2 E S. '#' starts a comment. Throws
// InputError naming the file and line.
StoppingTable parse_stopping_table(std::string_view text, const std::string& file);
StoppingTable read_stopping_table(const std::filesystem::path& path, const std::string& file);
// Log-log interpolation; proportional to the velocity below the first point. E in the table's
// energy unit (keV or keV/u), within the curve's range or below it.
double table_stopping(const StoppingCurve& c, double E);

// ---------------------------------------------------------------- set-up
// Refuses a run the chosen model cannot serve (a heavy ion with icru49, energies beyond its
// range, a target element or energy the user's table lacks). Throws ValidationError.
void check_stopping_model(const RunState& s, const StoppingTable* table);

// The stopping cross-sections SE(i), eV*Angstrom^2, of projectile Z1 (mass M1, amu) in element
// Z2 at the energies i*EE/1000 keV, i = 1..1000, by the chosen model (not the classic one).
void model_stopping(const RunState& s, const StoppingTable* table, int Z1, float M1, int Z2, float EE,
                    Array1<float, 1, kGrid>& SE);

} // namespace kven3n
