/*
 * Division and square root that throw FpError instead of returning an infinite or NaN result, NaN
 * arguments counting as invalid operations.
 */
#include "float_checks.h"

#include <cmath>

namespace tofana {

double checkedDiv(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        throw FpError{FpFault::InvalidOperation};
    if (b == 0.0)
        throw FpError{a == 0.0 ? FpFault::InvalidOperation : FpFault::DivisionByZero};
    const double q = a / b;
    // A nonzero divisor can still overflow, as in 1e308 / 1e-10.
    if (!std::isfinite(q))
        throw FpError{FpFault::DivisionByZero};
    return q;
}

double checkedSqrt(double x) {
    if (std::isnan(x) || x < 0.0)
        throw FpError{FpFault::InvalidOperation};
    return std::sqrt(x);
}

} // namespace tofana
