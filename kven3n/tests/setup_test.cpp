// Reading "kven.in": the clamps and defaults of the run parameters, the spectrum window and the
// target model, the first-layer report and the refusals of inputs that would end in an
// arithmetic fault. Expected values are hand-computed from the rules.
#include "errors.h"
#include "kven3n.h"
#include "single.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kven3n {
namespace {

const std::string kWindow = "0.5 5 0 90\n";
const std::string kSi = "500 0 1\n14 0 1\n0 0 0\n";
const std::string kEnd = "0 0 0\n";

// Joins the run record, the window and the layer records into one input text; by default the
// target is the single silicon layer.
std::string input(const std::string& run, const std::string& window = kWindow,
                  const std::string& layers = kSi + kEnd) {
    return run + "\n" + window + layers;
}

// The run record reads E0KEV, EFKEV, Z1, M1, NH, the DATR field, CW, IR and THETA2; here every
// optional field is 0, so each default rule shows.
TEST(Defaults, TheExampleOfTheRunDescription) {
    // 5 keV He on 500 A Si over 1000 A of Si:O = 1:2.
    auto s = test::state_from_input(
        input("5 0 2 0 20000 0 0 0 0.05", kWindow, kSi + "1000 2.2 1\n14 0 1\n8 0 2\n0 0 0\n" + kEnd));
    const Main& m = s->main;
    EXPECT_EQ(m.E0, 5000.0f);
    EXPECT_EQ(m.EF, 50.0f);               // 0.01 * E0
    EXPECT_EQ(m.M1, s->coef.SCOEF(2, 3)); // table mass of 4He
    EXPECT_EQ(m.DATR, 3.0f);
    EXPECT_EQ(m.CW, 15.0f); // 0.01 * 1500
    // IR = 0 takes the seed 123719, and INITIAL keeps the starting seed.
    EXPECT_EQ(m.IR, 123719);
    EXPECT_EQ(m.INITIAL, 123719);
    EXPECT_EQ(m.L, 2);
    EXPECT_EQ(m.N(1), 1);
    EXPECT_EQ(m.N(2), 2);
    EXPECT_EQ(m.RHO(1), s->coef.SCOEF(14, 5)); // single element: table density
    EXPECT_EQ(m.RHO(2), 2.2f);
    EXPECT_EQ(m.H(2), 3.0f);
    EXPECT_EQ(m.T(2, 1), 1.0f / 3.0f);
    EXPECT_EQ(m.T(2, 2), 2.0f / 3.0f);
    EXPECT_EQ(m.XX(1), 0.0f);
    EXPECT_EQ(m.XX(2), 500.0f);
    EXPECT_EQ(m.XX(3), 1500.0f);
    // Depth boundaries beyond the last layer repeat the total depth, 500 + 1000 = 1500 A.
    EXPECT_EQ(m.XX(11), 1500.0f);
    EXPECT_EQ(m.FSTOP(3), 0.0f); // the layer terminator record was read into layer 3
    EXPECT_EQ(m.FSTOP(4), 1.0f); // never read: the initial 1.0
    EXPECT_EQ(s->combs.BE0, 500.0f);
    EXPECT_EQ(s->combs.BE1, 5000.0f);
    EXPECT_EQ(m.ALFA, 0.0f);
    EXPECT_EQ(m.DABS, 10.0f);
}

// A negative EF takes 0.01 * 2000 = 20 eV, and DATR -1 gives 3 just as 0 does; the given M1 = 4 is
// kept rather than replaced by the table mass.
TEST(Defaults, NegativeFinalEnergyAndTheClasses) {
    auto s = test::state_from_input(input("2 -1 2 4 10 -1 0.5 7 0.1"));
    EXPECT_EQ(s->main.EF, 20.0f);
    EXPECT_EQ(s->main.DATR, 3.0f);
    EXPECT_EQ(s->main.CW, 2.0f); // 0.5 is raised to 2
    EXPECT_EQ(s->main.IR, 7);
    EXPECT_EQ(s->main.M1, 4.0f);
}

TEST(Defaults, FinalEnergyFarAboveTheStartIsAccepted) {
    // Every history ends at once; EF/E0KEV lies far beyond the integer range and must not be
    // converted when the grid look-up of EF is checked.
    auto s = test::state_from_input(input("2 1e30 2 0 10 0 0 0 0.1"));
    // 1e30 keV times 1000 gives 1e33 eV, still finite in single precision.
    EXPECT_EQ(s->main.EF, 1.0e33f);
}

TEST(Defaults, OnlyTheFirstLayerMayBeThinnerThanTheFaceStep) {
    auto s = test::state_from_input(
        input("2 0 2 0 10 0 0 0 0.1", kWindow, "0.05 0 1\n14 0 1\n0 0 0\n" + kSi + kEnd));
    // The 0.05 A first layer is kept as the first of two layers.
    EXPECT_EQ(s->main.L, 2);
    EXPECT_EQ(s->main.DX(1), 0.05f);
    auto last = test::state_from_input(
        input("2 0 2 0 10 0 0 0 0.1", kWindow, kSi + "0.1 0 1\n14 0 1\n0 0 0\n" + kEnd));
    EXPECT_EQ(last->main.DX(2), 0.1f);
}

TEST(Defaults, DepthClassWidth) {
    // 150 A in total: 0.01 * 150 = 1.5, raised to 2.
    auto thin =
        test::state_from_input(input("2 0 2 0 10 0 0 0 0.1", kWindow, "150 0 1\n14 0 1\n0 0 0\n" + kEnd));
    EXPECT_EQ(thin->main.CW, 2.0f);
    // A positive CW is kept as given.
    auto given = test::state_from_input(input("2 0 2 0 10 0 25 0 0.1"));
    EXPECT_EQ(given->main.CW, 25.0f);
}

TEST(Defaults, SpectrumWindowClamps) {
    // With E0KEV = 2, the window -1..3 keV becomes 0..2 keV, and the angles -5..180 become 0..90
    // degrees.
    auto s = test::state_from_input(input("2 0 2 0 10 0 0 0 0.1", "-1 3 -5 180\n"));
    EXPECT_EQ(s->combs.BE0KEV, 0.0f);
    EXPECT_EQ(s->combs.BE1KEV, 2.0f);
    EXPECT_EQ(s->combs.BA0, 0.0f);
    EXPECT_EQ(s->combs.BA1, 90.0f);
    EXPECT_EQ(s->combs.BE1, 2000.0f);
}

// Records span lines. The run record takes three lines, and the '/' in the first layer record ends
// it early, so FSTOP keeps its initial 1.0.
TEST(Defaults, SlashKeepsFstopAndRecordsSpanLines) {
    auto s = test::state_from_input("5 0\n2 0 100\n0 0 0 0.05\n0 2 0 90\n"
                                    "500 0 /\n14 0 1\n0 0 0\n" +
                                    kEnd);
    EXPECT_EQ(s->main.NH, 100);
    EXPECT_EQ(s->main.THETA2, 0.05f);
    EXPECT_EQ(s->main.FSTOP(1), 1.0f);
    EXPECT_EQ(s->main.RHO(1), s->coef.SCOEF(14, 5));
}

// The raw fractions 2 and 6 sum to 8, giving 0.25 and 0.75. M2 and Z2 are fraction-weighted sums
// that start at 0, and the sums are added in element order so they match bit for bit.
TEST(Defaults, FractionsAreNormalised) {
    auto s = test::state_from_input(
        input("2 0 2 0 10 0 0 0 0.1", kWindow, "500 5 1\n14 0 2\n8 0 6\n0 0 0\n" + kEnd));
    const Main& m = s->main;
    EXPECT_EQ(m.T(1, 1), 0.25f);
    EXPECT_EQ(m.T(1, 2), 0.75f);
    EXPECT_EQ(m.M2(1), 0.0f + m.MT(1, 1) * 0.25f + m.MT(1, 2) * 0.75f);
    EXPECT_EQ(m.Z2(1), 0.0f + 14.0f * 0.25f + 8.0f * 0.75f);
    EXPECT_EQ(m.MT(1, 1), s->coef.SCOEF(14, 4));
}

// Each layer is 10 A thick. Layer 3 holds the seven elements Z = 11..17 without an end record, and
// every other layer holds one nickel element plus its end record.
TEST(Defaults, TenLayersAndSevenElementsNeedNoTerminator) {
    std::string layers;
    for (int L = 1; L <= 10; ++L) {
        layers += "10 5 1\n";
        if (L == 3) {
            for (int j = 1; j <= 7; ++j) {
                layers += std::to_string(10 + j) + " 0 1\n";
            }
        } else {
            layers += "28 0 1\n0 0 0\n";
        }
    }
    // After the tenth layer no end record is needed, so this trailing text must never be parsed.
    layers += "this text is never read\n";
    auto s = test::state_from_input(input("2 0 2 0 10 0 0 0 0.1", kWindow, layers));
    EXPECT_EQ(s->main.L, 10);
    EXPECT_EQ(s->main.N(3), 7);
    // N(4) = 1 shows that reading resumed at layer 4 right after the seventh element of layer 3.
    EXPECT_EQ(s->main.N(4), 1);
    // 10 layers of 10 A give a total depth of 100 A.
    EXPECT_EQ(s->main.XX(11), 100.0f);
}

TEST(FirstLayerReport, ExampleValues) {
    auto s = test::built_state(
        input("5 0 2 0 20000 0 0 0 0.05", kWindow, kSi + "1000 2.2 1\n14 0 1\n8 0 2\n0 0 0\n" + kEnd));
    std::ostringstream out;
    write_first_layer_report(s->main, out);
    // Regression of the printed report of the shipped "layers" example.
    EXPECT_EQ(out.str(), "\n Data for first layer material:  estim. Rp =     546.A\n"
                         " eps =    1.691, k = 0.457, Sn =   1.338eV/A, Se =    2.92eV/A\n");
    // EPS0 <= 3 uses the stopping at the top of the grid.
    const Main& m = s->main;
    // KA divides the stopping at grid point 1000 of layer 1 by S0 * sqrt(EPS0).
    EXPECT_EQ(m.KA, m.SE(1, 1000) / (m.S0 * std::sqrt(m.EPS0)));
}

TEST(FirstLayerReport, HighReducedEnergyUsesTheNearestGridPoint) {
    // 100 keV protons on silicon: EPS0 > 3.
    auto s = test::built_state(input("100 0 1 0 10 0 0 0 0.05", kWindow));
    const Main& m = s->main;
    ASSERT_GT(m.EPS0, 3.0f);
    // For EPS0 > 3, the grid point is the rounded 2 / (F(1) * E0KEV) + 0.5, and its reduced energy
    // is IE / 1000 of EPS0.
    const int IE = static_cast<int>(std::lround(2.0f / (m.F(1) * m.E0KEV) + 0.5f));
    const float EPS = static_cast<float>(IE) * m.EPS0 / 1000.0f;
    EXPECT_EQ(m.KA, m.SE(1, IE) / (m.S0 * std::sqrt(EPS)));
}

TEST(Rounding, TheTwoRules) {
    // nint_away rounds halves away from zero, nint_even rounds them to the even integer, and
    // trunc_int drops the fraction toward zero.
    EXPECT_EQ(nint_away(2.5f), 3);
    EXPECT_EQ(nint_away(-2.5f), -3);
    EXPECT_EQ(nint_even(2.5f), 2);
    EXPECT_EQ(nint_even(3.5f), 4);
    EXPECT_EQ(trunc_int(-1.7f), -1);
}

// One refused input: name becomes the test name, and expected must appear as a substring of the
// error message.
struct Refusal {
    const char* name;
    std::string text;
    const char* expected;
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

// The test passes only on a ValidationError whose message contains the expected text; accepting
// the input fails it.
TEST_P(Refusals, NameTheValueOrTheLayer) {
    const Refusal& r = GetParam();
    try {
        auto s = test::state_from_input(r.text);
        FAIL() << "accepted: " << r.name;
    } catch (const ValidationError& e) {
        EXPECT_NE(std::string(e.what()).find(r.expected), std::string::npos) << e.what();
    }
}

// The name lambda turns each Refusal::name into the test name, so the names must be unique and
// valid test identifiers.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Refusals,
    ::testing::Values(
        Refusal{"projectile_z_0", input("2 0 0 4 10 0 0 0 0.1"), "Z1 = 0 lies outside 1..92"},
        Refusal{"projectile_z_93", input("2 0 93 4 10 0 0 0 0.1"), "Z1 = 93 lies outside 1..92"},
        Refusal{"target_z_100", input("2 0 2 0 10 0 0 0 0.1", kWindow, "500 0 1\n100 0 1\n0 0 0\n" + kEnd),
                "layer 1, element 1: the atomic number ZT = 100 lies outside 1..92"},
        Refusal{"target_z_negative",
                input("2 0 2 0 10 0 0 0 0.1", kWindow, "500 0 1\n-3 0 1\n0 0 0\n" + kEnd),
                "ZT = -3 lies outside 1..92"},
        Refusal{"ef_too_low", input("2 0.0009 2 0 10 0 0 0 0.1"), "lies below E0/2000"},
        // EF = E0/2000 exactly is allowed, but here EF/E0KEV rounds to just under one half step.
        Refusal{"ef_off_the_grid", input("4.37968969 0.00218984461 2 0 10 0 0 0 0.1"),
                "rounds to no point of the energy grid"},
        Refusal{"ef_overflows", input("2 1e36 2 0 10 0 0 0 0.1"), "EFKEV = 1e+36 keV is too large"},
        Refusal{"theta2_zero", input("2 0 2 0 10 0 0 0 0"), "THETA2 = 0 must lie between 0 and 1"},
        Refusal{"theta2_one", input("2 0 2 0 10 0 0 0 1"), "THETA2 = 1 must lie between 0 and 1"},
        Refusal{"theta2_above", input("2 0 2 0 10 0 0 0 1.5"), "THETA2 = 1.5"},
        Refusal{"no_elements", input("2 0 2 0 10 0 0 0 0.1", kWindow, "500 0 1\n0 0 0\n" + kEnd),
                "layer 1 has no elements"},
        Refusal{"fractions_zero",
                input("2 0 2 0 10 0 0 0 0.1", kWindow, "500 2 1\n14 0 0\n8 0 0\n0 0 0\n" + kEnd),
                "layer 1: all element fractions are 0"},
        Refusal{"mixed_layer_rho_zero",
                input("2 0 2 0 10 0 0 0 0.1", kWindow, kSi + "500 0 1\n14 0 1\n8 0 2\n0 0 0\n" + kEnd),
                "layer 2: the density RHO is 0"},
        Refusal{"no_layer", input("2 0 2 0 10 0 0 0 0.1", kWindow, kEnd), "the target has no layer"},
        Refusal{"zero_energy", input("0 0 2 0 10 0 0 0 0.1"), "E0KEV = 0 keV must be positive"},
        Refusal{"negative_fstop", input("2 0 2 0 10 0 0 0 0.1", kWindow, "500 0 -1\n14 0 1\n0 0 0\n" + kEnd),
                "layer 1: the stopping correction FSTOP = -1"},
        Refusal{"thin_inner_layer",
                input("2 0 2 0 10 0 0 0 0.1", kWindow, kSi + "0.05 0 1\n14 0 1\n0 0 0\n" + kSi + kEnd),
                "layer 2: the thickness DX = 0.05 A is below 0.1 A"},
        Refusal{"negative_thickness",
                input("2 0 2 0 10 0 0 0 0.1", kWindow, "-5 0 1\n14 0 1\n0 0 0\n" + kEnd),
                "layer 1: the thickness DX = -5"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kven3n
