#include "rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vankimp {

std::int64_t nint(double v) {
    if (std::isnan(v))
        return 0;
    // Halves to even: the fraction v - floor(v) is exact for every double.
    const double lower = std::floor(v);
    const double fraction = v - lower;
    double r = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        r = lower + 1.0;
    constexpr double LIMIT = 9.2e18;
    if (r >= LIMIT)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -LIMIT)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

double degrees(double radians) {
    return radians * 180 / PI;
}

double arcCos(double x) {
    x = std::clamp(x, -1.0, 1.0);
    return std::atan2(std::sqrt(1 - x * x), x);
}

} // namespace vankimp
