// Folding of the histograms with their straggling, the preparation of the tallies and the table
// layout. Expected values are hand-computed from the rules or from the normal distribution.
#include "folding.h"
#include "kven3n.h"
#include "outbs3.h"
#include "outimp3.h"
#include "outtr3.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kven3n {
namespace {

TEST(Folding, ZeroStragglingCopiesTheCount) {
    Array1<float, 1, 100> fold;
    fold.fill(0.0f);
    auto at = [&fold](int j) -> float& { return fold(j); };
    fold_class(at, 40, 7.0f, 0.0f, 10.0f);
    EXPECT_EQ(fold(40), 7.0f);
    EXPECT_EQ(fold(39), 0.0f);
}

TEST(Folding, NarrowStragglingSpreadsOverFiveClassesEachSide) {
    Array1<float, 1, 100> fold;
    fold.fill(0.0f);
    auto at = [&fold](int j) -> float& { return fold(j); };
    // s < w: K = 5. Class 45 gets Phi(5*w/s... ) differences of about 3e-7 of the count.
    fold_class(at, 50, 1.0e6f, 9.0f, 10.0f);
    EXPECT_GT(fold(45), 0.0f);
    EXPECT_GT(fold(55), 0.0f);
    EXPECT_EQ(fold(44), 0.0f);
    EXPECT_EQ(fold(56), 0.0f);
    // The middle class holds Phi(w/2s) - Phi(-w/2s) of the count: 2*Phi(0.5556) - 1 = 0.42150.
    EXPECT_NEAR(fold(50) / 1.0e6f, 0.42150f, 2e-5f);
    float sum = 0.0f;
    for (int i = 1; i <= 100; ++i)
        sum += fold(i);
    EXPECT_NEAR(sum / 1.0e6f, 1.0f, 1e-5f);
}

TEST(Folding, WideStragglingReachesFurther) {
    Array1<float, 1, 100> fold;
    fold.fill(0.0f);
    auto at = [&fold](int j) -> float& { return fold(j); };
    fold_class(at, 50, 1.0e6f, 19.0f, 10.0f); // K = 5*(trunc(2.9)) = 10
    EXPECT_GT(fold(40), 0.0f);
    EXPECT_EQ(fold(39), 0.0f);
    EXPECT_GT(fold(60), 0.0f);
    EXPECT_EQ(fold(61), 0.0f);
}

TEST(Folding, WeightBeyondTheEdgesIsDropped) {
    Array1<float, 1, 100> fold;
    fold.fill(0.0f);
    auto at = [&fold](int j) -> float& { return fold(j); };
    fold_class(at, 1, 1000.0f, 10.0f, 10.0f);
    float sum = 0.0f;
    for (int i = 1; i <= 100; ++i)
        sum += fold(i);
    EXPECT_NEAR(sum, 1000.0f * (1.0f - 0.3085375f), 0.05f); // Phi(0.5) of it stays
}

TEST(Folding, TableSumsRowAndColumn) {
    auto count = std::make_unique<CountTable>();
    auto rms = std::make_unique<FoldTable>();
    auto fold = std::make_unique<FoldTable>();
    (*count)(10, 1) = 4;
    (*count)(20, 9) = 6;
    (*count)(30, 10) = 100; // angle class 10 is not folded
    fold_table(*count, *rms, 50.0f, *fold);
    EXPECT_EQ((*fold)(10, 1), 4.0f);
    EXPECT_EQ((*fold)(20, 10), 6.0f);
    EXPECT_EQ((*fold)(30, 10), 0.0f);
    EXPECT_EQ((*fold)(101, 1), 4.0f);
    EXPECT_EQ((*fold)(101, 10), 10.0f);
}

TEST(OutputTables, PreparationSumsAndTheTableLayout) {
    auto s = test::state_from_input("2 0 2 0 10 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    s->comtr.MTR(5, 1) = 2;
    s->comtr.MTR(5, 10) = 3; // a particle in angle class 10 counts only in the row total
    std::ostringstream out;
    write_table_head(out, 3.0f);
    EXPECT_EQ(out.str(),
              " relative energy E/E0(%) vs. angle of emission (degrees)\n"
              " E vertically down             angle horizontal -----> \n"
              " bottom line and right column are vertical and horizontal sums\n"
              "               3     6     9    12    15    18    21    24    27 degrees\n"
              " -------------------------------------------------------------------------------\n");
    std::ostringstream body;
    write_table_body(body, s->comtr.MTR);
    const std::string text = body.str();
    EXPECT_EQ(text.substr(0, 75),
              "      1        0     0     0     0     0     0     0     0     0         0\n");
    const std::string row5 = "      5        2     0     0     0     0     0     0     0     0         3\n";
    EXPECT_NE(text.find(row5), std::string::npos);
}

TEST(OutputTables, HugeClassWidthFillsTheHeadWithAsterisks) {
    // Edges of 1e9, 2e9, ... degrees: the larger ones lie beyond the integer range and must not
    // be converted; every one is too wide for its field.
    std::ostringstream out;
    write_table_head(out, 1.0e9f);
    EXPECT_NE(out.str().find("\n          " + std::string(54, '*') + " degrees\n"), std::string::npos)
        << out.str();
}

TEST(OutputTables, SpectrumEdgesWithThreeDecimals) {
    Combs b;
    b.BE0KEV = 0.5f;
    b.BE1KEV = 2.0f;
    b.BA0 = 0.0f;
    b.BA1 = 90.0f;
    b.MBSRES(1) = 12;
    std::ostringstream out;
    write_backscattered_spectrum(b, out);
    const std::string t = out.str();
    EXPECT_EQ(t.substr(0, 97), "\n Backscattered  Particles:   angular range:    0.00 -   90.00 deg\n"
                               " Energy [keV]  # of particles\n");
    EXPECT_NE(t.find("\n      0.500        12\n"), std::string::npos);
    EXPECT_NE(t.find("\n      0.515         0\n"), std::string::npos);
    EXPECT_NE(t.find("\n      1.985         0\n"), std::string::npos); // row 100
    EXPECT_EQ(t.find("2.000"), std::string::npos);                     // class 101 not written
}

} // namespace
} // namespace kven3n
