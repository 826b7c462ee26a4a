#pragma once
// Builders of particle rows and particle files for the tests and the benchmark.
#include "particles.h"
#include "scratch_folder.h"

#include <string>
#include <vector>

namespace vankimp::testing {

// A B row of 90 characters: 'B', Energy in columns 11-22, Depth 27-37, DirX 61-70, DirY 71-80,
// DirZ 81-90, the rest filled with other numbers of the simulation.
std::string bRow(const TParticle& p, int number = 1);
// An S row of 89 characters with ten blank-separated tokens: Energy is token 3, Depth 4, DirX 7,
// DirY 8, DirZ 9; the same fields also stand in the columns the multi-file mode reads.
std::string sRow(const TParticle& p, int number = 1);
// `count` header lines ("B" rows start on line 13, "S" rows on line 36).
std::vector<std::string> headerLines(int count);
// Header, then the rows; every line ends with `lineEnd`.
std::string particleFile(const std::vector<std::string>& header, const std::vector<std::string>& rows,
                         const std::string& lineEnd = "\r\n");

TParticle particle(double energy, double depth, double x, double y, double z);

using desktop::testing::readFile;

// A scratch folder, removed with everything in it at the end of the test.
struct ScratchFolder : desktop::testing::ScratchFolder {
    ScratchFolder() : desktop::testing::ScratchFolder("vankimp-test") {}
};

} // namespace vankimp::testing
