// Single-precision helpers shared by all units. Every formula of the simulator is evaluated in
// float, in the order it is written; integer powers are products from the left (x**3 is
// x*x*x) and the two rounding rules each have one helper.
#pragma once

#include <cmath>
#include <cstdint>

namespace kven3n {

inline float pow2(float x) {
    return x * x;
}
inline float pow3(float x) {
    return x * x * x;
}
inline float pow4(float x) {
    return x * x * x * x;
}
inline float pow5(float x) {
    return x * x * x * x * x;
}

// Integer conversion of a real by truncation toward zero (Fortran INT).
inline std::int32_t trunc_int(float x) {
    return static_cast<std::int32_t>(x);
}

// round / nint: nearest whole number, halves to even.
inline std::int32_t nint_even(float x) {
    return static_cast<std::int32_t>(std::nearbyint(x));
}

// Nearest whole number, halves away from zero (the first-layer report's IE).
inline std::int32_t nint_away(float x) {
    return static_cast<std::int32_t>(std::lround(x));
}

// Fortran MIN/MAX of reals: the first argument wins ties; no NaN handling is needed here.
inline float fmin2(float a, float b) {
    return b < a ? b : a;
}
inline float fmax2(float a, float b) {
    return b > a ? b : a;
}

} // namespace kven3n
