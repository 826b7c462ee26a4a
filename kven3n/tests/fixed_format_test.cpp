// The Iw / Fw.d field writer. Expected texts are hand-computed from the field rules.
#include "fixed_format.h"

#include <gtest/gtest.h>

#include <clocale>

namespace kven3n {
namespace {

struct FCase {
    float value;
    int w, d;
    const char* text;
};

class FixedFormatF : public ::testing::TestWithParam<FCase> {};

TEST_P(FixedFormatF, WritesTheFieldAsTheRulesSay) {
    const FCase& c = GetParam();
    EXPECT_EQ(format_f(c.value, c.w, c.d), c.text);
}

INSTANTIATE_TEST_SUITE_P(Fields, FixedFormatF,
                         ::testing::Values(FCase{2.0f, 4, 0, "  2."},          // 0 decimals keeps the point
                                           FCase{123.0f, 4, 0, "123."},        // exactly fills the field
                                           FCase{1234.0f, 4, 0, "****"},       // too wide: asterisks
                                           FCase{4.002603f, 8, 3, "   4.003"}, // rounded to 3 decimals
                                           FCase{0.05f, 7, 3, "  0.050"},      // below 1: leading "0"
                                           FCase{0.5f, 10, 3, "     0.500"},   // spectrum edge
                                           FCase{1.0f, 12, 4, "      1.0000"}, // FSTOP field
                                           FCase{-1.5f, 8, 2, "   -1.50"},     // negative
                                           FCase{-0.25f, 4, 0, " -0."}, // negative rounding to zero keeps "-"
                                           FCase{2.5f, 4, 0, "  2."},   // exact tie: halves to even
                                           FCase{3.5f, 4, 0, "  4."},   // exact tie: halves to even
                                           FCase{0.125f, 5, 2, " 0.12"},          // exact binary tie
                                           FCase{0.375f, 5, 2, " 0.38"},          // exact binary tie
                                           FCase{99999.5f, 6, 0, "******"},       // rounds up past the field
                                           FCase{1.0e30f, 12, 0, "************"}, // huge value
                                           FCase{0.0f, 7, 2, "   0.00"}));

TEST(FixedFormatI, RightJustifiesIntegers) {
    EXPECT_EQ(format_i(123719, 12), "      123719");
    EXPECT_EQ(format_i(0, 6), "     0");
    EXPECT_EQ(format_i(-42, 5), "  -42");
    EXPECT_EQ(format_i(7, 1), "7");
}

TEST(FixedFormatI, TooWideFillsWithAsterisks) {
    EXPECT_EQ(format_i(10, 1), "*"); // layer 10 in an I1 field
    EXPECT_EQ(format_i(123456, 5), "*****");
    EXPECT_EQ(format_i(-1000, 4), "****");
}

TEST(FixedFormatLine, AssemblesFieldsLeftToRight) {
    const std::string s = Line().x(1).i(5, 6).a("-").f(1.5f, 6, 2).rep('-', 3).str();
    EXPECT_EQ(s, "      5-  1.50---");
}

TEST(FixedFormatLocale, DecimalPointIgnoresTheLocale) {
    // Under a decimal-comma locale the field still uses '.'.
    std::setlocale(LC_ALL, "");
    EXPECT_EQ(format_f(1.25f, 6, 2), "  1.25");
    std::setlocale(LC_ALL, "C");
}

} // namespace
} // namespace kven3n
