// Unit OUTIMP3: the depth distribution of the stopped particles, as counted and folded with the
// electronic range straggling.
#pragma once

#include "run_state.h"

#include <ostream>

namespace kven3n {

// Folds IRP with the rms range straggling MRS (classes 1..100, width CW) into FOLD(1..100).
void fold_depth(const Comimp& imp, float CW, Array1<float, 1, 100>& FOLD);

// Writes the depth block to `out` (the results file).
void OUTIMP(const RunState& s, std::ostream& out, float CW);

} // namespace kven3n
