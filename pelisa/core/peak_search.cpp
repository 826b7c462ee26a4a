#include "peak_search.h"

#include "rounding.h"
#include "xps_error.h"

#include <algorithm>
#include <cmath>

namespace pelisa {

namespace {

using Matrix3 = long double[3][3];

// Rule of Sarrus.
long double det3(const Matrix3& m) {
    return m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] + m[0][2] * m[1][0] * m[2][1] -
           m[0][2] * m[1][1] * m[2][0] - m[0][0] * m[1][2] * m[2][1] - m[0][1] * m[1][0] * m[2][2];
}

// Determinant of `a` with row k replaced by `b` (a is symmetric, so this is Cramer's D_k).
long double replacedDet(const Matrix3& a, const long double (&b)[3], int k) {
    Matrix3 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == k ? b[j] : a[i][j];
    return det3(m);
}

int findMaximum(const std::vector<std::int32_t>& v, int lo, int hi) {
    int best = lo + 1;
    for (int j = lo + 2; j <= hi - 1; ++j)
        if (v[j] > v[best])
            best = j;
    return best;
}

int findStationaryPoint(const std::vector<std::int32_t>& v, int lo, int hi) {
    auto second = [&v](int j) {
        return (static_cast<std::int64_t>(v[j + 1]) - v[j]) - (static_cast<std::int64_t>(v[j]) - v[j - 1]);
    };
    int best = lo + 1;
    for (int j = lo + 2; j <= hi - 1; ++j)
        if (second(j) < second(best))
            best = j;
    return best;
}

} // namespace

double leastSquaresPeak(const std::vector<std::int32_t>& row, int lo, int hi, int rowIndex) {
    Matrix3 a{};
    long double b[3]{};
    for (int t = lo; t < hi; ++t) {
        if (row[t] <= 0)
            throw XpsError("Least squares: row " + std::to_string(rowIndex) + " holds " +
                           std::to_string(row[t]) + " at column " + std::to_string(t) +
                           "; every value in the peak window must be above 0. No row was shifted.");
        // Columns are counted from the window's first one: the vertex does not depend on
        // the origin, and small powers keep the normal matrix well conditioned far out in
        // long rows (with t near 2000 the absolute powers already cost four digits of x).
        // The powers are whole numbers; in extended precision they stay exact up to 2^64,
        // where 64-bit integers would already overflow for windows of 55109 columns.
        const long double u = t - lo;
        const long double power[5] = {1, u, u * u, u * u * u, u * u * u * u};
        const long double lnY = std::log(static_cast<long double>(row[t]));
        for (int k = 0; k < 3; ++k) {
            for (int l = 0; l < 3; ++l)
                a[k][l] += power[k + l];
            b[k] += lnY * power[k];
        }
    }
    const long double d1 = replacedDet(a, b, 1);
    const long double d2 = replacedDet(a, b, 2);
    // A curvature that changes ln y by less than round-off over the window is no peak:
    // its vertex would be noise.
    const long double curvature = hi - lo < 3 ? 0 : d2 / det3(a);
    long double scale = 1;
    for (int t = lo; t < hi; ++t)
        scale = std::max(scale, std::fabs(std::log(static_cast<long double>(row[t]))));
    const long double span = hi - lo;
    if (hi - lo < 3 || std::fabs(curvature) * span * span <= 1e-9L * scale)
        throw XpsError("Least squares: no peak can be fitted in row " + std::to_string(rowIndex) +
                       " (the window is flat or narrower than three columns). No row was shifted.");
    return lo + static_cast<double>(-d1 / (2 * d2));
}

PeakSearchResult searchPeaks(const TXPSdata& section, PeakMethod method, const Notify& notify) {
    PeakSearchResult result{section.Shifts, section.Remainders};
    result.Shifts.resize(section.Rows, 0);
    result.Remainders.resize(section.Rows, 0.0f);
    const Tpole& rows = section.Displayed();
    int c = section.PeakColumn;
    for (int r = 0; r < section.Rows; ++r) {
        const int lo = std::max(c - section.HalfWidth, 0);
        const int hi = std::min(c + section.HalfWidth, section.Width - 1);
        if (method == PeakMethod::LeastSquares) {
            double x = leastSquaresPeak(rows[r], lo, hi, r);
            if (x < lo || x > hi) {
                if (notify)
                    notify("Peak out of interval!");
                x = section.PeakColumn;
            }
            const float xs = static_cast<float>(x);
            result.Remainders[r] = xs - std::trunc(xs);
            result.Shifts[r] = static_cast<std::int32_t>(section.PeakColumn - truncate(xs));
        } else if (hi - lo >= 2) {
            int j = method == PeakMethod::Maximum ? findMaximum(rows[r], lo, hi)
                                                  : findStationaryPoint(rows[r], lo, hi);
            result.Shifts[r] = section.PeakColumn - j;
        }
        c = section.PeakColumn - result.Shifts[r];
    }
    return result;
}

} // namespace pelisa
