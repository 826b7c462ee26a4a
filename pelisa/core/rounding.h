// The three rounding words of the program, each in one place:
//   nint  - nearest whole number, halves to the even neighbour;
//   trunc - cut toward zero;
//   div   - integer division cutting toward zero (C++ '/' on integers already does this).
// The first two are the desktop programs' shared rules (number_text.h).
#pragma once

#include "number_text.h"

#include <cstdint>

namespace pelisa {

inline std::int64_t nint(double x) {
    return desktop::roundToInt64(x);
}

inline std::int64_t truncate(double x) {
    return desktop::truncToInt64(x);
}

inline std::int64_t divTrunc(std::int64_t a, std::int64_t b) {
    return a / b;
}

} // namespace pelisa
