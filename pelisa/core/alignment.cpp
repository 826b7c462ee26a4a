#include "alignment.h"

#include "rounding.h"
#include "xps_error.h"
#include "xps_export.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace pelisa {

PeakSearchResult convertShifts(const PeakSearchResult& current, double currentStep, double targetStep,
                               int targetSection, int targetWidth, bool leastSquares) {
    if (targetStep == 0 || !std::isfinite(currentStep / targetStep))
        throw XpsError("Section " + std::to_string(targetSection) +
                       " has an energy step of 0: the shifts cannot be converted to it. No row was shifted.");
    const double q = currentStep / targetStep;
    PeakSearchResult out;
    out.Shifts.resize(current.Shifts.size());
    out.Remainders.resize(current.Shifts.size());
    for (std::size_t i = 0; i < current.Shifts.size(); ++i) {
        const double whole = q * current.Shifts[i];
        const double moved =
            leastSquares ? q * (current.Shifts[i] + static_cast<double>(current.Remainders[i])) : whole;
        if (!(std::fabs(whole) <= targetWidth && std::fabs(moved) <= targetWidth))
            throw XpsError("Section " + std::to_string(targetSection) + ": with the energy steps " +
                           formatG(currentStep, 6) + " and " + formatG(targetStep, 6) + " row " +
                           std::to_string(i) + " would move by " + formatG(moved, 6) +
                           " columns, more than the section's " + std::to_string(targetWidth) +
                           ". No row was shifted.");
        out.Shifts[i] = static_cast<std::int32_t>(truncate(whole));
        out.Remainders[i] = leastSquares ? static_cast<float>(moved - out.Shifts[i]) : 0.0f;
    }
    return out;
}

void correctSubColumn(Tpole& rows, const Tzbytekposunu& remainders, int width) {
    constexpr double LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGHEST = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& v = rows[i];
        const double rem = remainders[i];
        for (int j = 0; j + 1 < width; ++j) {
            // Both sides are held within a range where nint stays exact and defined.
            const double step = std::clamp((static_cast<double>(v[j]) - v[j + 1]) * rem, -1e12, 1e12);
            const double moved = static_cast<double>(v[j]) - static_cast<double>(nint(step));
            v[j] = static_cast<std::int32_t>(std::clamp(moved, LOWEST, HIGHEST));
        }
    }
}

std::int64_t alignedWidth(const Tposun& shifts, int width) {
    if (shifts.empty())
        return width;
    const auto [minIt, maxIt] = std::minmax_element(shifts.begin(), shifts.end());
    return std::abs(static_cast<std::int64_t>(*minIt)) + width + std::abs(static_cast<std::int64_t>(*maxIt));
}

int shiftRows(Tpole& rows, const Tposun& shifts, int width) {
    const std::int64_t smin = *std::min_element(shifts.begin(), shifts.end());
    const auto length = static_cast<int>(alignedWidth(shifts, width));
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
