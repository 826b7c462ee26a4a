#include "alignment.h"

#include "rounding.h"
#include "xps_error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pelisa {

PeakSearchResult convertShifts(const PeakSearchResult& current, double currentStep, double targetStep,
                               int targetSection) {
    if (targetStep == 0 || !std::isfinite(currentStep / targetStep))
        throw XpsError("Section " + std::to_string(targetSection) +
                       " has an energy step of 0: the shifts cannot be converted to it. No row was shifted.");
    const double q = currentStep / targetStep;
    PeakSearchResult out;
    out.Shifts.resize(current.Shifts.size());
    out.Remainders.resize(current.Shifts.size());
    for (std::size_t i = 0; i < current.Shifts.size(); ++i) {
        out.Shifts[i] = static_cast<std::int32_t>(truncate(q * current.Shifts[i]));
        out.Remainders[i] = static_cast<float>(
            q * (current.Shifts[i] + static_cast<double>(current.Remainders[i])) - out.Shifts[i]);
    }
    return out;
}

void correctSubColumn(Tpole& rows, const Tzbytekposunu& remainders, int width) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& v = rows[i];
        const double rem = remainders[i];
        for (int j = 0; j + 1 < width; ++j)
            v[j] = static_cast<std::int32_t>(v[j] - nint((static_cast<double>(v[j]) - v[j + 1]) * rem));
    }
}

int shiftRows(Tpole& rows, const Tposun& shifts, int width) {
    const auto [minIt, maxIt] = std::minmax_element(shifts.begin(), shifts.end());
    const int smin = *minIt, smax = *maxIt;
    const int length = std::abs(smin) + width + std::abs(smax);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::int32_t> row(length, 0);
        std::copy_n(rows[r].begin(), width, row.begin() + (shifts[r] - smin));
        rows[r] = std::move(row);
    }
    return length;
}

void applyAlignment(TXPSdata& section, const PeakSearchResult& result, bool leastSquares) {
    section.Shifts = result.Shifts;
    if (leastSquares) {
        section.Remainders = result.Remainders;
        correctSubColumn(section.Raw, section.Remainders, section.Width);
        if (section.DisplaysSmoothed)
            correctSubColumn(section.Smoothed, section.Remainders, section.Width);
    }
    if (section.Shifts.empty())
        return;
    if (!section.Smoothed.empty())
        shiftRows(section.Smoothed, section.Shifts, section.Width);
    section.Width = shiftRows(section.Raw, section.Shifts, section.Width);
    RenderSection(section, section.Displayed());
}

} // namespace pelisa
