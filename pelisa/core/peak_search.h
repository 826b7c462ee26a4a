// Finding the drifting peak in every row of a section.
#pragma once

#include "xps_data.h"

#include <functional>
#include <string>

namespace pelisa {

enum class PeakMethod { Maximum, StationaryPoint, LeastSquares };

struct PeakSearchResult {
    Tposun Shifts;            // PeakColumn minus the column found, per row
    Tzbytekposunu Remainders; // fractional part of the fitted position ("Least squares")
};

using Notify = std::function<void(const std::string&)>;

// Least-squares vertex of a Gaussian fitted to row[lo .. hi-1]: ln y = c0 + c1 u + c2 u^2
// with u = t - lo, solved by Cramer's rule, x = lo - D1 / (2 D2). Throws XpsError when a value is 0 or below
// or when the fit has no vertex (a flat window or fewer than three columns).
double leastSquaresPeak(const std::vector<std::int32_t>& row, int lo, int hi, int rowIndex);

// Searches rows of section.Displayed(), each around the column found in the row before,
// starting at PeakColumn within +-HalfWidth. Starts from the section's previous Shifts
// (rows without a candidate column keep them). "Peak out of interval!" is passed to
// `notify`; errors throw XpsError and leave the section untouched.
PeakSearchResult searchPeaks(const TXPSdata& section, PeakMethod method, const Notify& notify);

} // namespace pelisa
