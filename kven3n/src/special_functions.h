// Unit MATH: the normal distribution function NDTR (used to fold the histograms) and the
// exponential integral EXPINT (used by the multiple-scattering table), both single precision.
#pragma once

namespace kven3n {

struct NdtrResult {
    float P; // Phi(X), the normal distribution function
    float D; // the normal density at X
};

// Polynomial approximation of the normal distribution function (Abramowitz & Stegun 26.2.17).
NdtrResult NDTR(float X);

// Exponential integral E1(X) for X > 0 (rational approximation for X >= 1, A&S 5.1.56;
// power series for 0 < X < 1, A&S 5.1.53).
float EXPINT(float X);

} // namespace kven3n
