#include "rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vankimp {

std::int64_t nint(double v) {
    // Below 2^52 in magnitude, adding 2^52 leaves a unit in the last place of 1, so the sum is
    // rounded to a whole number by the processor's round-to-nearest-even; taking 2^52 away
    // again is exact. From 2^52 on every double is whole already.
    constexpr double TWO52 = 4503599627370496.0;
    if (std::fabs(v) < TWO52) {
        const double r = v >= 0 ? (v + TWO52) - TWO52 : (v - TWO52) + TWO52;
        return static_cast<std::int64_t>(r);
    }
    if (std::isnan(v))
        return 0;
    constexpr double LIMIT = 9.2e18;
    if (v >= LIMIT)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -LIMIT)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

double degrees(double radians) {
    return radians * 180 / PI;
}

double arcCos(double x) {
    x = std::clamp(x, -1.0, 1.0);
    return std::atan2(std::sqrt(1 - x * x), x);
}

} // namespace vankimp
