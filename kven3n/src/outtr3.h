// Unit OUTTR3: the energy-angle tables of the transmitted particles, as counted and folded with
// the electronic energy straggling. Also holds the table layout and the folding of an
// energy-angle table, which OUTBS3 shares.
#pragma once

#include "run_state.h"

#include <cstdint>
#include <ostream>

namespace kven3n {

using CountTable = Array2<std::int32_t, 101, 10>;
using FoldTable = Array2<float, 101, 10>;

// Folds columns a = 1..9 of `count` with the rms straggling `rms` (classes 1..100 of width DE)
// into FOLD, then forms the row sums FOLD(i,10) and the column sums FOLD(101,a).
void fold_table(const CountTable& count, const FoldTable& rms, float DE, FoldTable& FOLD);

// The five-line table head with the upper angle edges of classes of width `width`.
void write_table_head(std::ostream& out, float width);
// 100 rows and the bottom (dashes and the sum row 101) of a table of integers.
void write_table_body(std::ostream& out, const CountTable& table);

// The printed form of a folded table: the truncation of each entry.
void truncate_fold_table(const FoldTable& FOLD, CountTable& out);

// Writes the transmitted blocks to `out` (the results file).
void OUTTR(const RunState& s, std::ostream& out, float DE, float DATR);

} // namespace kven3n
