#pragma once
// Import of VANK particle files: a counting pass that finds the number of lines and the layout,
// then a parse pass that reads the particle rows into a table sized once.
//
// Layout: line 37 decides. When it begins with 'B' the file holds B rows and the data start on
// line 13; otherwise it holds S rows and the data start on line 36.
//   B row: exactly 90 characters, first 'B'; fixed columns (1-based) Energy 11-22, Depth 27-37,
//          DirX 61-70, DirY 71-80, DirZ 81-90.
//   S row: exactly 89 characters, first 'S'; blank-separated tokens, Energy = token 3, Depth = 4,
//          DirX = 7, DirY = 8, DirZ = 9 (from 0), all moved left by the file's column shift.
// Numbers are always read with '.' as the decimal point: the files come from a simulation
// program, whatever the number format of the machine that reads them.
#include "particles.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vankimp {

enum class ImportPhase { Counting, Parsing };
// Called in strides of the file (not per line) so that a window can show progress and handle
// its events; `percent` is 1..100 during the parse pass, 0 while counting.
using ImportProgress = std::function<void(ImportPhase phase, int percent)>;

struct ImportOptions {
    // The tolerant reading of the multi-file mode: an unreadable field reads as 0, S rows are
    // read by fixed columns, and no per-row message is given.
    bool multiFile = false;
};

struct ImportResult {
    bool ok = false;
    std::string error; // the reason, naming the file and the line, when !ok
    ParticleTable table;
    std::int64_t lineCount = 0; // N, the lines of the file
    int HeaderSkip = 0;         // 11 for B-row files, 34 for S-row files
    double EnergySum = 0;
    // The same sum in a wider type: energies near the largest double run the double sum out of
    // range, while their average still is a double.
    long double wideEnergySum = 0;
    std::int64_t energyCount = 0;  // particles whose energy was added to EnergySum
    std::int64_t particleRows = 0; // B or S rows among the data lines; none refuses the file
    int ColumnShift = 0;           // the S-row token shift left at the end of the file
    // Messages about rows that were skipped; each kind is given once, with the number of rows
    // it concerned and their first line numbers.
    std::vector<std::string> messages;
};

// Reads one particle file. On failure the result carries only the error; the caller keeps
// its previous table.
ImportResult importParticleFile(const std::string& path, const ImportOptions& options = {},
                                const ImportProgress& progress = {});

// The average energy shown in the main window: EnergySum / count rounded to 4 decimals (halves
// to even) in its shortest form ("1012.5", "7", "0.0312"); "0" when nothing was added.
std::string averageEnergyText(double energySum, std::int64_t count);
// The same for an import, from the wider sum when the double sum has run out of range.
std::string averageEnergyText(const ImportResult& r);

} // namespace vankimp
