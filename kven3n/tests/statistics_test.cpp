// GAUSS, NDTR and EXPINT. References: the exact functions evaluated in double precision in this
// file (erfc, series and continued fraction for E1), held to the published accuracy of each
// approximation (Abramowitz & Stegun 26.2.23: 4.5e-4; 26.2.17: 7.5e-8; 5.1.56: 5e-5 relative;
// 5.1.53: 2e-7) plus single-precision rounding.
#include "ap.h"
#include "special_functions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kven3n {
namespace {

double phi_exact(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

double quantile_exact(double p) {
    double lo = -40.0, hi = 40.0;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (phi_exact(mid) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

double e1_exact(double x) {
    if (x < 2.0) { // power series
        double sum = 0.0, term = 1.0;
        for (int k = 1; k < 60; ++k) {
            term *= -x / k;
            sum += term / k;
        }
        return -0.5772156649015329 - std::log(x) - sum;
    }
    // continued fraction (modified Lentz)
    double b = x + 1.0, c = 1e300, d = 1.0 / b, h = d;
    for (int i = 1; i < 200; ++i) {
        const double an = -static_cast<double>(i) * i;
        b += 2.0;
        d = 1.0 / (an * d + b);
        c = b + an / c;
        const double del = c * d;
        h *= del;
        if (std::fabs(del - 1.0) < 1e-16)
            break;
    }
    return h * std::exp(-x);
}

TEST(Gauss, EndsOfTheRangeAndErrors) {
    EXPECT_EQ(GAUSS(0.0f).X, -1.0e30f);
    EXPECT_EQ(GAUSS(0.0f).IE, 0);
    EXPECT_EQ(GAUSS(1.0f).X, 1.0e30f);
    EXPECT_EQ(GAUSS(-0.1f).IE, -1);
    EXPECT_EQ(GAUSS(-0.1f).X, 1.0e30f);
    EXPECT_EQ(GAUSS(1.1f).IE, -1);
}

TEST(Gauss, MiddleAndTails) {
    const GaussResult half = GAUSS(0.5f);
    EXPECT_NEAR(half.X, 0.0f, 1.0e-4f); // the approximation is about 1e-4 off at 0.5
    // Step 7 flips the sign for P <= 0.5: the result is the negated rational formula.
    const float T2 = std::log(1.0f / (0.5f * 0.5f));
    const float T = std::sqrt(T2);
    const float X = T - (2.515517f + 0.802853f * T + 0.010328f * T2) /
                            (1.0f + 1.432788f * T + 0.189269f * T2 + 0.001308f * T * T2);
    EXPECT_EQ(half.X, -X);
    EXPECT_NEAR(GAUSS(0.975f).X, 1.959964f, 5.0e-4f);
    EXPECT_NEAR(GAUSS(0.025f).X, -1.959964f, 5.0e-4f);
}

TEST(Gauss, TableAgreesWithTheExactQuantile) {
    for (int i = 1; i < 1000; ++i) {
        const float p = static_cast<float>(i) / 1000.0f;
        const double exact = quantile_exact(static_cast<double>(p));
        EXPECT_NEAR(GAUSS(p).X, exact, 4.5e-4 + 2e-6) << "P = " << p;
    }
}

TEST(Ndtr, AtZero) {
    const NdtrResult r = NDTR(0.0f);
    EXPECT_EQ(r.D, 0.3989423f);
    EXPECT_NEAR(r.P, 0.5f, 3.0e-7f); // 7.5e-8 approximation error plus rounding
}

TEST(Ndtr, AgreesWithTheExactDistribution) {
    for (float x = -8.0f; x <= 8.0f; x += 0.0625f) {
        const NdtrResult r = NDTR(x);
        EXPECT_NEAR(r.P, phi_exact(x), 7.5e-8 + 2.5e-7) << x;
        EXPECT_NEAR(r.D, std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI), 1e-7) << x;
    }
}

TEST(Ndtr, NegativeArgumentIsTheComplement) {
    for (float x : {0.1f, 0.5f, 1.0f, 2.5f, 5.0f}) {
        EXPECT_EQ(NDTR(-x).P, 1.0f - NDTR(x).P) << x;
    }
}

float expint_first_branch(float X) { // A&S 5.1.56 written out here to identify the branch
    const float Y = 1.0f / X;
    const float U = (((Y + 3.377358f) * Y + 2.052156f) * Y + 0.2709479f) * Y;
    const float V = (((1.072553f * Y + 5.716943f) * Y + 6.945239f) * Y + 2.593888f) * Y + 0.2709496f;
    return std::exp(-X) * (1.0f - U / V) * Y;
}

TEST(Expint, BranchChoiceAtOne) {
    EXPECT_EQ(EXPINT(1.0f), expint_first_branch(1.0f));
    EXPECT_NE(EXPINT(0.999f), expint_first_branch(0.999f));
    EXPECT_NEAR(EXPINT(1.0f), 0.21938393f, 2e-5f);
    EXPECT_NEAR(EXPINT(0.999f), e1_exact(0.999f), 1e-6);
}

TEST(Expint, AgreesWithTheExactIntegral) {
    for (float x = 0.001f; x < 1.0f; x *= 1.3f) {
        EXPECT_NEAR(EXPINT(x), e1_exact(x), 1.0e-6) << x;
    }
    for (float x = 1.0f; x < 60.0f; x *= 1.2f) {
        const double exact = e1_exact(x);
        EXPECT_NEAR(EXPINT(x) / exact, 1.0, 6.0e-5) << x;
    }
}

} // namespace
} // namespace kven3n
