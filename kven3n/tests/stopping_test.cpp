// ZCOEF, RPSTOP, RSTOP and the layer table. References: the same ZBL formulas evaluated in
// double precision in this file (tolerance suiting single precision), and ratios fixed by the
// formulas (velocity powers below the fitted range, FSTOP, Bragg sum).
#include "ap.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kven3n {
namespace {

class Stopping : public ::testing::Test {
  protected:
    void SetUp() override {
        s_ = std::make_unique<RunState>();
        test::load_scoef(*s_);
    }
    const Coef& coef() const { return s_->coef; }
    std::unique_ptr<RunState> s_;
};

double rpstop_double(const Array1<float, 1, 8>& c, double E) {
    const double pe = std::max(E, 25.0);
    const double sl = c(1) * std::pow(pe, c(2)) + c(3) * std::pow(pe, c(4));
    const double sh = c(5) / std::pow(pe, c(6)) * std::log(c(7) / pe + c(8) * pe);
    return sh * sl / (sh + sl);
}

TEST_F(Stopping, ZcoefPicksTheRowsOfTheElement) {
    const ElementCoefficients si = ZCOEF(14, coef());
    EXPECT_EQ(si.M1, coef().SCOEF(14, 3));
    EXPECT_EQ(si.M2, coef().SCOEF(14, 4));
    EXPECT_EQ(si.RHO, coef().SCOEF(14, 5));
    EXPECT_EQ(si.VFERMI, coef().SCOEF(14, 7));
    EXPECT_EQ(si.LFCTR, coef().SCOEF(14, 8));
    EXPECT_EQ(si.ATRHO, coef().SCOEF(14, 6) * 1.0e22f);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(si.PCOEF(k), coef().SCOEF(92 + 14, k + 1));
    }
    EXPECT_EQ(coef().SCOEF(106, 1), 14.0f); // the proton rows start with Z
}

TEST_F(Stopping, ProtonFormulaInTheFittedRange) {
    for (int z2 : {1, 6, 14, 28, 79}) {
        const auto c = ZCOEF(z2, coef()).PCOEF;
        for (float E : {25.0f, 100.0f, 1000.0f, 5000.0f}) {
            EXPECT_NEAR(RPSTOP(z2, E, c) / rpstop_double(c, E), 1.0, 2e-6) << z2 << " " << E;
        }
    }
}

TEST_F(Stopping, ProtonVelocityPowerBelow25keV) {
    const auto ni = ZCOEF(28, coef()).PCOEF;
    const auto c = ZCOEF(6, coef()).PCOEF;
    const float at25_ni = RPSTOP(28, 25.0f, ni);
    const float at25_c = RPSTOP(6, 25.0f, c);
    // At exactly 25 keV/amu the factor (E/25)**power is 1.
    EXPECT_NEAR(at25_ni, rpstop_double(ni, 25.0), 2e-6 * at25_ni);
    // Z2 > 6: (E/25)**0.45; Z2 <= 6: (E/25)**0.25.
    EXPECT_NEAR(RPSTOP(28, 10.0f, ni) / at25_ni, std::pow(0.4, 0.45), 2e-6);
    EXPECT_NEAR(RPSTOP(6, 10.0f, c) / at25_c, std::pow(0.4, 0.25), 2e-6);
}

TEST_F(Stopping, DeuteriumUsesHalfTheEnergyPerAmu) {
    Array1<float, 1, kGrid> se_h, se_d;
    float m_h = 1.0f, m_d = 2.0f, lf = 0, vf = 0;
    RSTOP(1, m_h, 14, 10.0f, se_h, lf, vf, coef());
    RSTOP(1, m_d, 14, 20.0f, se_d, lf, vf, coef());
    for (int i = 1; i <= kGrid; i += 37) {
        EXPECT_NEAR(se_d(i) / se_h(i), 1.0f, 1e-6f) << i;
    }
}

TEST_F(Stopping, ZeroMassTakesTheTableMass) {
    Array1<float, 1, kGrid> se;
    float m1 = 0.0f, lf = 0, vf = 0;
    RSTOP(2, m1, 28, 2.0f, se, lf, vf, coef());
    EXPECT_EQ(m1, coef().SCOEF(2, 3));
    EXPECT_EQ(vf, coef().SCOEF(28, 7));
    EXPECT_EQ(lf, coef().SCOEF(2, 8));
}

TEST_F(Stopping, HeliumBelowOneKeVPerAmuScalesWithSqrtE) {
    // EE = 4 keV with M1 = 4 amu: grid step 0.001 keV/amu, point 1000 is exactly 1 keV/amu.
    Array1<float, 1, kGrid> se;
    float m1 = 4.0f, lf = 0, vf = 0;
    RSTOP(2, m1, 28, 4.0f, se, lf, vf, coef());
    EXPECT_NEAR(se(500) / se(1000), std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(se(100) / se(1000), std::sqrt(0.1), 1e-6);
    // The value at 1 keV/amu from the helium formula in double precision.
    const auto c = ZCOEF(28, coef()).PCOEF;
    const double b = 0.0; // ln 1
    const double a = 0.2865 + 0.1266 * b;
    double heh = 1.0 - std::exp(-a);
    const double a2 = 1.0 + (0.007 + 0.00005 * 28) * std::exp(-7.6 * 7.6);
    heh *= a2 * a2;
    const double expected = 10.0 * 4.0 * rpstop_double(c, 1.0) * std::pow(1.0 / 25.0, 0.45) * heh;
    EXPECT_NEAR(se(1000) / expected, 1.0, 5e-6);
}

// Low-velocity heavy ions: below 1 keV/amu the effective charge no longer changes with energy,
// so the stopping follows E**POWER exactly. POWER is 0.375 in carbon for every projectile and in
// silicon and germanium for projectiles up to Z1 = 19, otherwise 0.5.
struct PowerCase {
    int z1, z2;
    double power;
};
class HeavyIonPower : public Stopping, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(HeavyIonPower, StoppingFollowsTheVelocityPower) {
    const PowerCase& p = GetParam();
    Array1<float, 1, kGrid> se;
    float m1 = 0.0f, lf = 0, vf = 0;
    RSTOP(p.z1, m1, p.z2, 0.5f * coef().SCOEF(p.z1, 3), se, lf, vf, coef()); // up to 0.5 keV/amu
    EXPECT_NEAR(se(400) / se(200), std::pow(2.0, p.power), 2e-5) << p.z1 << " in " << p.z2;
}

INSTANTIATE_TEST_SUITE_P(Cases, HeavyIonPower,
                         ::testing::Values(PowerCase{19, 6, 0.375}, PowerCase{40, 6, 0.375},
                                           PowerCase{19, 14, 0.375}, PowerCase{20, 14, 0.5},
                                           PowerCase{19, 32, 0.375}, PowerCase{20, 32, 0.5},
                                           PowerCase{19, 28, 0.5}, PowerCase{40, 79, 0.5}));

TEST_F(Stopping, HeavyIonsAreScaledProtonsAtHighVelocity) {
    // Above the minimum velocity SE = 10 * RPSTOP * (ZETA*Z1)**2 with 0 < ZETA <= ~1.
    Array1<float, 1, kGrid> se;
    float m1 = 0.0f, lf = 0, vf = 0;
    RSTOP(7, m1, 14, 7000.0f, se, lf, vf, coef()); // up to 500 keV/amu
    const auto c = ZCOEF(14, coef()).PCOEF;
    const double e = 1000.0 * (7000.0 * 0.001 / m1);
    const double zeta2 = se(1000) / (10.0 * rpstop_double(c, e) * 49.0);
    EXPECT_GT(zeta2, 0.3);
    EXPECT_LT(zeta2, 1.05);
}

TEST(LayerStopping, FstopScalesTheBraggSum) {
    const char* input = "5 0 2 0 10 0 0 0 0.05\n0.5 5 0 90\n"
                        "500 0 1\n14 0 1\n0 0 0\n"
                        "500 0 1.2\n14 0 1\n0 0 0\n"
                        "0 0 0\n";
    auto s = test::built_state(input);
    for (int i = 1; i <= kGrid; i += 13) {
        EXPECT_NEAR(s->main.SE(2, i) / s->main.SE(1, i), 1.2f, 2e-7f) << i;
        // Equal straggling QE, different RS.
        EXPECT_EQ(s->main.QE(2, i), s->main.QE(1, i));
        EXPECT_NEAR(s->main.RS(1, i) / s->main.RS(2, i), 1.44f, 1e-6f);
    }
}

TEST(LayerStopping, BraggSumOverElements) {
    const char* input = "5 0 2 0 10 0 0 0 0.05\n0.5 5 0 90\n"
                        "1000 2.2 1\n14 0 1\n8 0 2\n0 0 0\n0 0 0\n";
    auto s = test::built_state(input);
    Array1<float, 1, kGrid> si, o;
    float m1 = s->main.M1, lf = 0, vf = 0;
    RSTOP(2, m1, 14, 5.0f, si, lf, vf, s->coef);
    RSTOP(2, m1, 8, 5.0f, o, lf, vf, s->coef);
    const double arho = s->main.ARHO(1);
    for (int i = 1; i <= kGrid; i += 11) {
        const double want = arho * (si(i) / 3.0 + 2.0 * o(i) / 3.0);
        EXPECT_NEAR(s->main.SE(1, i) / want, 1.0, 1e-6) << i;
    }
}

} // namespace
} // namespace kven3n
