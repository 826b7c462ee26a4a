// A series of XPS spectra from VAMAS files, and the shown series written back as one.
//
// Every distinct region (species and transition label, "C 1s") of the blocks read is a
// section, in the order the regions first appear; every block of a region is a row of its
// section, in file order and then in the order the files were given. The abscissa becomes a
// binding energy and the first corresponding variable a count (rules in blockSpectrum).
#pragma once

#include "vamas.h"
#include "xps_data.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace pelisa {

// Where one row of a section came from.
struct VamasRow {
    std::size_t file = 0;  // index into VamasSeries::paths and files
    std::size_t block = 0; // 0-based block of that file
};

struct VamasSeries {
    std::vector<std::string> paths;
    std::vector<vamas::File> files;          // headers and block parameters; the values are in the sections
    std::vector<std::vector<VamasRow>> rows; // per section, per row

    bool empty() const { return paths.empty(); }
    const vamas::Block& block(int section, int row) const {
        const VamasRow& r = rows[section][row];
        return files[r.file].blocks[r.block];
    }
};

// One block as a row of pelisa: binding energies and counts.
struct BlockSpectrum {
    double EnergyFirst = 0;
    double EnergyStep = 0;
    std::vector<std::int32_t> counts;
};

// The energy and intensity rules:
// - abscissa: a binding energy ("binding" in its label) is taken as it stands; a kinetic
//   energy ("kinetic") becomes E_B = hv - phi - E_K, with hv the analysis source characteristic
//   energy and phi the analyser work function (0 when the field is empty); units must be eV.
//   An IRREGULAR abscissa must lie on a grid of equal steps within half a unit of the last
//   digit written.
// - intensity: the first corresponding variable. Units "d", "counts", "c" or none are counts;
//   "c/s", "cps" or "counts/s" are a count rate, multiplied by the signal collection time and
//   the number of scans to compile this block. Either is rounded to the nearest whole number,
//   halves to even, and must fit a 32-bit integer.
// Throws XpsError naming the file, the block and the line.
BlockSpectrum blockSpectrum(const vamas::Block& block, const std::string& path, std::size_t blockNumber);

// Reads the files as one series into `series` and returns its sections. Rows of a section that
// differ in length or energies from its first row are refused. Throws XpsError; `series` is
// changed only on success.
TXPS readVamasFiles(const std::vector<std::string>& paths, VamasSeries& series);

// "#File = name, block 'identifier'" for a row of a section.
std::string vamasRowFileText(const VamasSeries& series, int section, int row);
// One line describing a row's block: sample, date and time, technique, source, comment.
std::string vamasRowDescription(const VamasSeries& series, int section, int row);

// print blocks: one line per row of the section with its block's metadata, tab-separated.
void printVamasBlocks(const VamasSeries& series, int section, std::ostream& out);

// The shown rows of every section as one VAMAS text (NORM, REGULAR, binding energy, counts),
// one block per row. Rows that came from VAMAS blocks keep their block's parameters; rows of
// other files get the identifiers of their section and file. `files` names the file of each
// row for the other forms.
std::string writeVamasSeries(const TXPS& xps, const VamasSeries& series,
                             const std::vector<std::string>& files);

} // namespace pelisa
