// Rounding and number texts that every table and computation of the desktop programs relies on.
#include "number_text.h"

#include <gtest/gtest.h>

using namespace desktop;

TEST(Rounding, HalvesGoToEvenAndTruncationCutsTowardZero) {
    const struct {
        double value, rounded;
        std::int32_t truncated;
    } cases[] = {{3.75, 4, 3},    {2.5, 2, 2},
                 {3.5, 4, 3},     {-2.5, -2, -2},
                 {-3.5, -4, -3},  {0.49999999999999994, 0, 0},
                 {-0.4, -0.0, 0}, {1e15 + 0.5, 1e15, 2147483647}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
        EXPECT_EQ(truncToInt32(c.value), c.truncated) << c.value;
    }
}

TEST(NumberTexts, FixedAndWholeFormsNeverShowMinusZeroAndIgnoreTheLocale) {
    EXPECT_EQ(fixedText(0.25, 3), "0.250");
    EXPECT_EQ(fixedText(-2.5, 3), "-2.500");
    EXPECT_EQ(fixedText(10000, 3), "10000.000");
    EXPECT_EQ(fixedText(-0.0001, 3), "0.000");
    EXPECT_EQ(wholeText(41.0), "41");
    EXPECT_EQ(wholeText(-2.0), "-2");
    EXPECT_EQ(wholeText(-0.7), "0");
    EXPECT_EQ(wholeText(9007199254740993.0), "9007199254740992"); // the nearest double
    EXPECT_EQ(wholeText(1e19), "10000000000000000000");           // beyond the 64-bit integers
    EXPECT_EQ(wholeText(-3e20 - 0.5), "-300000000000000000000");
    EXPECT_EQ(padLeft("12", 9), "       12");
}

TEST(NumberParsing, DecimalMarkIsTheOneAskedFor) {
    EXPECT_EQ(parseDecimal(" 1.5 ", '.'), 1.5);
    EXPECT_EQ(parseDecimal("1,5", ','), 1.5);
    EXPECT_FALSE(parseDecimal("1.5", ','));
    EXPECT_FALSE(parseDecimal("1,5", '.'));
    EXPECT_FALSE(parseDecimal("abc", '.'));
    EXPECT_FALSE(parseDecimal("", '.'));
    EXPECT_EQ(parseWhole(" -12 "), -12);
    EXPECT_FALSE(parseWhole("12a"));
}
