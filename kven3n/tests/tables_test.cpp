// The straggling and multiple-scattering tables. References: the same formulas evaluated in
// double precision here (tolerance suiting single precision) and the branch rules.
#include "ap.h"
#include "special_functions.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kven3n {
namespace {

// Target lines shared by every test here: one layer of elements 14 and 8 in the proportion 1:2,
// which is why the prefactor test weighs them by one third and two thirds.
const std::string kSiO2 = "0.5 5 0 90\n1000 2.2 1\n14 0 1\n8 0 2\n0 0 0\n0 0 0\n";

TEST(Straggling, HeliumUsesTheFermiVelocityFormBelowBohr) {
    auto s = test::built_state("500 0 2 0 10 0 0 0 0.05\n" + kSiO2);
    const Main& m = s->main;
    bool low = false, high = false;
    for (int i = 1; i <= kGrid; ++i) {
        // Grid point i stands for the energy i * E0KEV, so the loop covers E0KEV up to kGrid *
        // E0KEV.
        const float E = static_cast<float>(i) * m.E0KEV;
        // Exact equality holds because the expected value repeats the table's own single-precision
        // expression. The table is the smaller of a term linear in E and the constant QBOHR.
        ASSERT_EQ(m.QE(1, i), std::min(m.QCHU(1) * E, m.QBOHR(1))) << i;
        // Both flags must end up set, so the grid has to reach past the crossover energy QBOHR /
        // QCHU.
        low = low || m.QE(1, i) < m.QBOHR(1);
        high = high || m.QE(1, i) == m.QBOHR(1);
    }
    EXPECT_TRUE(low);  // proportional to E at low energy
    EXPECT_TRUE(high); // Bohr's constant above QBOHR/QCHU
}

TEST(Straggling, RealProjectileNumberAboveTwoUsesFirsov) {
    auto s = test::built_state("50 0 2.5 4 10 0 0 0 0.05\n" + kSiO2);
    const Main& m = s->main;
    for (int i = 1; i <= kGrid; i += 7) {
        const float E = static_cast<float>(i) * m.E0KEV;
        // With this projectile line, the slope below the Bohr constant is QFIRS, not QCHU. Every
        // seventh grid point is sampled.
        ASSERT_EQ(m.QE(1, i), std::min(m.QFIRS(1) * E, m.QBOHR(1))) << i;
    }
}

TEST(Straggling, PrefactorsAgreeWithDoublePrecision) {
    auto s = test::built_state("5 0 2 0 10 0 0 0 0.05\n" + kSiO2);
    const Main& m = s->main;
    const double z1 = 2.0, m1 = m.M1, arho = m.ARHO(1);
    // This is the per-electron Bohr term. The loop scales it by each element's number and its
    // fraction in the layer.
    const double bohr = z1 * z1 * arho * M_PI * 4.0 * 14.4 * 14.4;
    const double t[2] = {1.0 / 3.0, 2.0 / 3.0};
    const double zt[2] = {14.0, 8.0};
    const double vf[2] = {s->coef.SCOEF(14, 7), s->coef.SCOEF(8, 7)};
    double qbohr = 0, qfirs = 0, qchu = 0;
    for (int j = 0; j < 2; ++j) {
        qbohr += zt[j] * bohr * t[j];
        qfirs += std::pow(zt[j] + z1, 8.0 / 3.0) * 0.0032 * arho / m1 * t[j];
        qchu +=
            4.0344e-5 / (m1 * vf[j] * vf[j] * std::sqrt(1.0 + 13.0 / (M_PI * vf[j]))) * zt[j] * bohr * t[j];
    }
    // Ratios are compared at 1e-5 because the tables are single precision and the reference is
    // double.
    EXPECT_NEAR(m.QBOHR(1) / qbohr, 1.0, 1e-5);
    EXPECT_NEAR(m.QFIRS(1) / qfirs, 1.0, 1e-5);
    EXPECT_NEAR(m.QCHU(1) / qchu, 1.0, 1e-5);
    for (int i = 1; i <= kGrid; i += 37) {
        // SE is widened before squaring, so the reference RS = QE / SE² does not pick up a float
        // rounding of the square.
        EXPECT_NEAR(m.RS(1, i) / (m.QE(1, i) / (double(m.SE(1, i)) * m.SE(1, i))), 1.0, 1e-6);
    }
}

TEST(MultipleScattering, AgreesWithDoublePrecisionAndFallsWithEnergy) {
    auto s = test::built_state("5 0 2 0 10 0 0 0 0.05\n" + kSiO2);
    const Main& m = s->main;
    const double a = m.A(1), f = m.F(1), th = m.THETA2;
    // scon1 = 2π·ARHO·a² / (1 + M1/M2)², the energy-independent prefactor of the scattering table.
    const double scon1 = 2.0 * M_PI * m.ARHO(1) * a * a / std::pow(1.0 + double(m.M1) / m.M2(1), 2);
    for (int i = 1; i <= kGrid; i += 19) {
        const double E = i * double(m.E0KEV);
        const double eps = f * E, eeg = eps * th;
        double pmax = 0.5 * a * std::sqrt(1.0 - th * th) / eeg;
        // Below eeg = 1.3 the other impact-parameter form is used. For example, eeg = 1 gives pmax
        // = a / (1 + 1 + 0.125) ≈ 0.47a.
        if (eeg < 1.3) {
            pmax = a / (eeg + std::sqrt(eeg) + 0.125 * std::pow(eeg, 0.1));
        }
        const double sb0 = pmax / a;
        // EXPINT itself is checked against the exact integral elsewhere.
        const double want = scon1 *
                            (0.117103 * EXPINT(static_cast<float>(0.555119 * sb0)) +
                             0.898716 * EXPINT(static_cast<float>(1.101591 * sb0))) /
                            (eps * eps);
        EXPECT_NEAR(m.SCATT(1, i) / want, 1.0, 2e-5) << i;
        if (i > 1) {
            // The entry is compared with its neighbour one grid point lower, not with the previous
            // sample.
            EXPECT_LT(m.SCATT(1, i), m.SCATT(1, i - 1));
        }
    }
}

TEST(GaussTable, EndsAndMiddle) {
    auto s = test::built_state("5 0 2 0 10 0 0 0 0.05\n" + kSiO2);
    // The ends of the table are ±1e30, so a look-up at either end cannot fall inside the range.
    EXPECT_EQ(s->main.GTABLE(0), -1.0e30f);
    EXPECT_EQ(s->main.GTABLE(1000), 1.0e30f);
    // Index k maps to the probability k/1000, so 975 gives the 97.5 % point, near 1.96.
    EXPECT_NEAR(s->main.GTABLE(975), 1.96f, 5e-4f);
    EXPECT_EQ(s->main.GTABLE(500), GAUSS(0.5f).X);
}

} // namespace
} // namespace kven3n
