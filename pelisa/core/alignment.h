// Shifting the rows of sections so that the peak stands in one column.
#pragma once

#include "peak_search.h"
#include "xps_data.h"

namespace pelisa {

// The current section's result converted to a section with another energy step:
// q = currentStep / targetStep, shift = trunc(q * shift), and for "Least squares"
// remainder = q * (shift + remainder) - new shift. Throws XpsError for a step of 0, and
// when a row would move by more columns than the target section has (a shift found
// inside a section never does; only a mistyped energy step gets there).
PeakSearchResult convertShifts(const PeakSearchResult& current, double currentStep, double targetStep,
                               int targetSection, int targetWidth, bool leastSquares);

// Number of columns after shifting rows of `width` values: |smin| + width + |smax|.
std::int64_t alignedWidth(const Tposun& shifts, int width);

// Moves every row by the fraction remainders[i] of a column by linear interpolation:
// v[j] -= nint((v[j] - v[j+1]) * remainder), j = 0 .. width-2 from left to right; a
// result beyond the 32-bit range is held at its limit.
void correctSubColumn(Tpole& rows, const Tzbytekposunu& remainders, int width);

// Pads every row to |smin| + width + |smax| values with the old values starting at
// column shift - smin; returns the new width, which must fit an int32 (see alignedWidth).
int shiftRows(Tpole& rows, const Tposun& shifts, int width);

// Applies a search result to one section: sub-column correction (least squares only),
// shifting Smoothed (when computed) and Raw, new Width, picture redrawn from Displayed.
void applyAlignment(TXPSdata& section, const PeakSearchResult& result, bool leastSquares);

} // namespace pelisa
