// Nuclear scattering: PMAX, the element choice, the centre-of-mass deflection (closed formulas
// and MAGIC), the laboratory deflection and the direction update. The MAGIC reference is the
// classical scattering integral of the universal potential evaluated in double precision here.
#include "ap.h"
#include "test_support.h"
#include "trajectory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kven3n {
namespace {

TEST(Pmax, SwitchesToTheRutherfordFormAt1p3) {
    const float A = 0.12f, THETA2 = 0.05f;
    const float below = std::nextafter(1.3f, 0.0f);
    const float low = A / (below + std::sqrt(below) + 0.125f * std::pow(below, 0.1f));
    EXPECT_EQ(pmax_formula(A, THETA2, below), low);
    const float rutherford = 0.5f * A * std::sqrt(1.0f - THETA2 * THETA2) / 1.3f;
    EXPECT_EQ(pmax_formula(A, THETA2, 1.3f), rutherford);
    EXPECT_EQ(pmax_from(0.5f * A * std::sqrt(1.0f - THETA2 * THETA2), A, 2.0f),
              0.5f * A * std::sqrt(1.0f - THETA2 * THETA2) / 2.0f);
}

float s2_high(float EPS, float B) { // the closed formula used above EPS = 15, written out here
    const float t = 2.0f * EPS * B;
    return 1.0f / (1.0f + (1.0f + B * (0.693082f + B * (1.054096f + B * 0.013611f))) * (t * t));
}
float s2_mid(float EPS, float B) { // the closed formula used for 5 < EPS <= 15
    const float t = 2.0f * EPS * B;
    return 1.0f / (1.0f + (1.0f + B * (1.33513f + B * (0.021334f + B * 0.44867f))) * (t * t));
}

TEST(CmDeflection, ClosedFormulaBoundaries) {
    const float B = 0.05f;
    EXPECT_EQ(cm_deflection(15.0f, B).S2, s2_mid(15.0f, B));
    const float above15 = std::nextafter(15.0f, 100.0f);
    EXPECT_EQ(cm_deflection(above15, B).S2, s2_high(above15, B));
    const float above5 = std::nextafter(5.0f, 100.0f);
    EXPECT_EQ(cm_deflection(above5, B).S2, s2_mid(above5, B));
    const Deflection at5 = cm_deflection(5.0f, B);
    const Deflection magic = MAGIC(5.0f, B);
    EXPECT_EQ(at5.S2, magic.S2);
    EXPECT_EQ(at5.CT, magic.CT);
    const Deflection d = cm_deflection(20.0f, B);
    EXPECT_EQ(d.C2, 1.0f - d.S2);
    EXPECT_EQ(d.CT, 2.0f * d.C2 - 1.0f);
    EXPECT_EQ(d.ST, std::sqrt(std::max(0.0f, 1.0f - d.CT * d.CT)));
}

TEST(CmDeflection, HeadOnCollision) {
    for (float eps : {0.01f, 1.0f, 10.0f, 100.0f}) {
        const Deflection d = cm_deflection(eps, 0.0f);
        EXPECT_EQ(d.S2, 1.0f);
        EXPECT_EQ(d.C2, 0.0f);
        EXPECT_EQ(d.CT, -1.0f);
        EXPECT_EQ(d.ST, 0.0f);
    }
}

// sin^2(theta/2) from the scattering integral of the universal potential:
// theta = pi - 2 (B/R0) * integral_0^1 du / sqrt(g(R0/u)), g(R) = 1 - V(R)/EPS - B^2/R^2,
// with u = sin(phi) to remove the end-point singularity.
double phi_universal(double x) {
    return 0.18175 * std::exp(-3.1998 * x) + 0.50986 * std::exp(-0.94229 * x) +
           0.28022 * std::exp(-0.4029 * x) + 0.028171 * std::exp(-0.20162 * x);
}
double s2_exact(double eps, double b) {
    auto g = [&](double r) { return 1.0 - phi_universal(r) / (r * eps) - b * b / (r * r); };
    double lo = 1e-9, hi = b + 100.0;
    for (int k = 0; k < 300; ++k) { // closest approach: the root of g
        const double mid = 0.5 * (lo + hi);
        (g(mid) < 0.0 ? lo : hi) = mid;
    }
    const double r0 = hi;
    const int n = 200000;
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        const double ph = (k + 0.5) * (M_PI / 2) / n;
        const double u = std::sin(ph);
        const double gv = g(r0 / u);
        sum += std::cos(ph) / std::sqrt(std::max(gv, 1e-300));
    }
    const double integral = sum * (M_PI / 2) / n;
    const double theta = M_PI - 2.0 * b / r0 * integral;
    const double s = std::sin(theta / 2.0);
    return s * s;
}

TEST(Magic, AgreesWithTheScatteringIntegral) {
    // The magic formula reproduces the classical deflection to a few per cent.
    for (double eps : {0.01, 0.1, 1.0, 4.0}) {
        for (double b : {0.1, 0.5, 1.0, 2.0}) {
            const double exact = s2_exact(eps, b);
            if (exact < 1e-4) {
                continue; // deflections too weak to matter
            }
            const Deflection d = MAGIC(static_cast<float>(eps), static_cast<float>(b));
            EXPECT_NEAR(d.S2 / exact, 1.0, 0.05) << "eps " << eps << " b " << b;
            EXPECT_NEAR(d.C2 + d.S2, 1.0f, 1e-6f);
        }
    }
}

TEST(ElementChoice, SubtractsFractionsInOrder) {
    Main m;
    m.N(1) = 2;
    m.T(1, 1) = 0.25f;
    m.T(1, 2) = 0.75f;
    EXPECT_EQ(choose_element(m, 1, 0.3f), 2);
    EXPECT_EQ(choose_element(m, 1, 0.2f), 1);
    EXPECT_EQ(choose_element(m, 1, 0.0f), 1);
    EXPECT_EQ(choose_element(m, 1, 1.0f), 2); // none turns negative: the last element
    m.N(2) = 1;
    m.T(2, 1) = 1.0f;
    EXPECT_EQ(choose_element(m, 2, 0.999f), 1);
    EXPECT_EQ(choose_element(m, 2, 1.0f), 1);
}

TEST(LabDeflection, QuadrantsAndTheRightAngle) {
    // Light target atom (MY > 1): forward only.
    EXPECT_NEAR(lab_deflection(2.0f, 0.0f, 1.0f), std::atan(0.5f), 1e-7f);
    // MY < 1 and MY + CT < 0: between 90 and 180 degrees.
    const float psi = lab_deflection(0.5f, -0.8f, 0.6f);
    EXPECT_GT(psi, PI / 2.0f);
    EXPECT_LT(psi, PI);
    EXPECT_EQ(psi, std::atan(0.6f / (0.5f - 0.8f)) + PI);
    // MY + CT exactly 0: pi/2.
    EXPECT_EQ(lab_deflection(0.5f, -0.5f, std::sqrt(0.75f)), PI / 2.0f);
    // No deflection stays no deflection.
    EXPECT_EQ(lab_deflection(0.5f, 1.0f, 0.0f), 0.0f);
    // Head-on on a heavier atom: full reversal.
    EXPECT_EQ(lab_deflection(0.25f, -1.0f, 0.0f), PI);
}

TEST(Direction, RotationKeepsTheUnitCircle) {
    const Direction d0{1.0f, 0.0f};
    const Direction d1 = rotate(d0, 0.3f, 1.0f);
    EXPECT_EQ(d1.COSX, std::cos(0.3f) * 1.0f + std::sin(0.3f) * std::cos(1.0f) * 0.0f);
    EXPECT_NEAR(d1.COSX * d1.COSX + d1.SINX * d1.SINX, 1.0f, 1e-6f);
    const Direction back = rotate(d0, PI, 0.0f);
    EXPECT_NEAR(back.COSX, -1.0f, 1e-6f);
}

} // namespace
} // namespace kven3n
