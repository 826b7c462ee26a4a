// Unit OUTBS3: the energy-angle tables of the backscattered particles (all collision classes
// together), as counted and folded with the electronic energy straggling, and the backscattered
// energy spectrum inside the angle window, the block that the LEIS workbench imports.
#pragma once

#include "run_state.h"

#include <ostream>

namespace kven3n {

// Writes the backscattered blocks to `out` (the results file).
void OUTBS(const RunState& s, std::ostream& out, float DE, float DABS);

// The spectrum block alone (empty line, heads, 100 rows).
void write_backscattered_spectrum(const Combs& b, std::ostream& out);

} // namespace kven3n
