#pragma once
// The arithmetic rules of the analyser's computations, one helper per rule: nint rounds to
// the nearest whole number with halves to even, div truncates toward zero, and the arc cosine
// is taken as atan2(sqrt(1 - x^2), x).
#include <cstdint>

namespace vankimp {

inline constexpr double PI = 3.14159265358979323846;

// Nearest whole number, halves to even, clamped to the 64-bit range (NaN gives 0).
std::int64_t nint(double v);
// Integer division truncating toward zero; `d` is never 0 here (steps are at least 1).
constexpr std::int64_t divTrunc(std::int64_t n, std::int64_t d) {
    return n / d;
}
double degrees(double radians);
// The arc cosine as atan2(sqrt(1 - x^2), x). A direction cosine beyond +-1 by the rounding of the
// file's digits is taken as +-1, so a particle along an axis keeps its angle 0 or 180.
double arcCos(double x);

} // namespace vankimp
