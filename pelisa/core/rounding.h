// The three rounding words of the program, each in one place:
//   nint  - nearest whole number, halves to the even neighbour;
//   trunc - cut toward zero;
//   div   - integer division cutting toward zero (C++ '/' on integers already does this).
#pragma once

#include <cmath>
#include <cstdint>

namespace pelisa {

inline std::int64_t nint(double x) {
    double r = std::round(x); // halves away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5 && std::fmod(r, 2.0) != 0.0)
        r -= std::copysign(1.0, x);
    return static_cast<std::int64_t>(r);
}

inline std::int64_t truncate(double x) {
    return static_cast<std::int64_t>(std::trunc(x));
}

inline std::int64_t divTrunc(std::int64_t a, std::int64_t b) {
    return a / b;
}

} // namespace pelisa
