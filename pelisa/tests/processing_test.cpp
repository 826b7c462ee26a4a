#include "alignment.h"
#include "moving_average.h"
#include "peak_search.h"
#include "rounding.h"
#include "test_support.h"
#include "xps_error.h"
#include "xps_export.h"
#include "xps_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace pelisa;

namespace {

TEST(Rounding, NintHalvesToEvenTruncateTowardZero) {
    const std::pair<double, std::int64_t> cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2},
                                                     {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-2.6, -3}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(nint(x), expected) << x;
    EXPECT_EQ(truncate(-1.9), -1);
    EXPECT_EQ(truncate(1.9), 1);
    EXPECT_EQ(divTrunc(-7, 2), -3);
}

TEST(MovingAverage, SumsOnlyValuesInsideTheRowAndTruncates) {
    EXPECT_EQ(movingAverage({{1, 2, 3, 4, 10}}, 5, 1), (Tpole{{1, 2, 3, 5, 7}}));
    EXPECT_EQ(movingAverage({{-3, -4, -4}}, 3, 1), (Tpole{{-3, -3, -4}})); // -7/2 cuts toward zero
    EXPECT_EQ(movingAverage({{1, 2, 3, 4, 10}}, 5, 10), (Tpole{{4, 4, 4, 4, 4}}));
    EXPECT_EQ(movingAverage({{6, 9, 12, 99}}, 3, 1), (Tpole{{7, 9, 10}})); // exactly Width values
}

// A row of `width` values with a Gaussian peak of height 1e6 at `centre` on a baseline of 1.
std::vector<std::int32_t> gaussianRow(int width, double centre) {
    std::vector<std::int32_t> row(width);
    for (int t = 0; t < width; ++t)
        row[t] =
            1 + static_cast<std::int32_t>(std::lround(1e6 * std::exp(-(t - centre) * (t - centre) / 8.0)));
    return row;
}

TXPSdata threeRowSection() {
    TXPSdata s;
    s.Width = 100;
    s.Rows = 3;
    s.EnergyFirst = 300;
    s.EnergyStep = -0.1;
    s.EnergyLast = 290.1;
    s.Raw = {gaussianRow(100, 50.25), gaussianRow(100, 52.25), gaussianRow(100, 49.25)};
    findLowestHighest(s);
    RenderSection(s, s.Raw);
    return s;
}

class ThreeRowAlignment : public testing::TestWithParam<PeakMethod> {};

TEST_P(ThreeRowAlignment, ShiftsZeroMinusTwoOneAndPeaksStandAtColumn52) {
    XpsSession session;
    TXPS xps;
    xps.Items.push_back(threeRowSection());
    TXPSdata s = xps.Items[0];
    s.PeakColumn = 50;
    s.HalfWidth = 5;
    const PeakSearchResult found = searchPeaks(s, GetParam(), {});
    EXPECT_EQ(found.Shifts, (Tposun{0, -2, 1}));
    if (GetParam() == PeakMethod::LeastSquares) {
        for (float r : found.Remainders)
            EXPECT_NEAR(r, 0.25, 0.01);
    }
    applyAlignment(s, found, GetParam() == PeakMethod::LeastSquares);
    EXPECT_EQ(s.Width, 103);
    EXPECT_EQ(s.Picture.width, 103);
    for (const auto& row : s.Raw) {
        ASSERT_EQ(row.size(), 103u);
        EXPECT_EQ(std::max_element(row.begin(), row.end()) - row.begin(), 52);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, ThreeRowAlignment,
                         testing::Values(PeakMethod::Maximum, PeakMethod::StationaryPoint,
                                         PeakMethod::LeastSquares));

TEST(PeakSearch, MaximumTakesTheLeftOfEqualHighs) {
    TXPSdata s;
    s.Raw = {{0, 5, 9, 9, 5, 0, 0, 0}};
    s.Width = 8;
    s.Rows = 1;
    s.PeakColumn = 3;
    s.HalfWidth = 3;
    EXPECT_EQ(searchPeaks(s, PeakMethod::Maximum, {}).Shifts, Tposun{1});
}

TEST(PeakSearch, NoCandidateColumnKeepsTheShift) {
    TXPSdata s;
    s.Raw = {{0, 5, 9, 9}};
    s.Width = 4;
    s.Rows = 1;
    s.PeakColumn = 1;
    s.HalfWidth = 0;
    s.Shifts = {7};
    EXPECT_EQ(searchPeaks(s, PeakMethod::Maximum, {}).Shifts, Tposun{7});
}

TEST(LeastSquares, TwoEightEightTwoGivesVertexAtHalfColumn) {
    std::vector<std::int32_t> row(60, 1);
    row[38] = 2;
    row[39] = 8;
    row[40] = 8;
    row[41] = 2;
    EXPECT_NEAR(leastSquaresPeak(row, 38, 42, 0), 39.5, 1e-9);
    TXPSdata s;
    s.Raw = {row};
    s.Width = 60;
    s.Rows = 1;
    s.PeakColumn = 40;
    s.HalfWidth = 2;
    const PeakSearchResult found = searchPeaks(s, PeakMethod::LeastSquares, {});
    EXPECT_EQ(found.Shifts, Tposun{1});
    EXPECT_FLOAT_EQ(found.Remainders[0], 0.5f);
}

TEST(LeastSquares, FindsTheVertexFarOutInLongRows) {
    for (double centre : {50.25, 2000.25, 20000.25}) {
        const int c = static_cast<int>(centre);
        EXPECT_NEAR(leastSquaresPeak(gaussianRow(c + 10, centre), c - 5, c + 5, 0), centre, 1e-4) << centre;
    }
}

TEST(LeastSquares, VeryWideWindowFindsTheVertex) {
    // 60000 columns: the fourth powers of the column numbers pass the 64-bit integer range.
    std::vector<std::int32_t> row(60000);
    for (int t = 0; t < 60000; ++t)
        row[t] = static_cast<std::int32_t>(std::lround(1e9 * std::exp(-(t - 30000.5) * (t - 30000.5) / 1e9)));
    EXPECT_NEAR(leastSquaresPeak(row, 0, 60000, 0), 30000.5, 0.01);
}

TEST(LeastSquares, VertexOutsideTheWindowIsReportedAndGivesShiftZero) {
    std::vector<std::int32_t> row(30, 1);
    for (int t = 8; t <= 16; ++t)
        row[t] = static_cast<std::int32_t>(100 * std::exp(0.05 * t * t)); // a valley with its vertex at 0
    TXPSdata s;
    s.Raw = {row, row};
    s.Width = 30;
    s.Rows = 2;
    s.PeakColumn = 12;
    s.HalfWidth = 3;
    std::vector<std::string> said;
    const PeakSearchResult found =
        searchPeaks(s, PeakMethod::LeastSquares, [&said](const std::string& t) { said.push_back(t); });
    EXPECT_EQ(found.Shifts, (Tposun{0, 0}));
    EXPECT_EQ(said, (std::vector<std::string>{"Peak out of interval!", "Peak out of interval!"}));
}

TEST(LeastSquares, ValueZeroOrFlatWindowIsAnErrorNamingTheRow) {
    std::vector<std::int32_t> row(10, 5);
    row[4] = 0;
    try {
        leastSquaresPeak(row, 2, 6, 3);
        FAIL();
    } catch (const XpsError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Least squares: row 3 holds 0 at column 4; every value in the peak window "
                  "must be above 0. No row was shifted.");
    }
    EXPECT_THROW(leastSquaresPeak(std::vector<std::int32_t>(10, 5), 2, 6, 0), XpsError); // flat
    EXPECT_THROW(leastSquaresPeak(std::vector<std::int32_t>(10, 5), 2, 4, 0), XpsError); // two columns
}

TEST(Alignment, ShiftsConvertByEnergyStepRatio) {
    PeakSearchResult cur{{0, -2, 1, 3}, {0.25f, 0.25f, 0.25f, 0.5f}};
    PeakSearchResult out = convertShifts(cur, -0.1, -0.2, 2, 100, true);
    EXPECT_EQ(out.Shifts, (Tposun{0, -1, 0, 1}));
    EXPECT_FLOAT_EQ(out.Remainders[0], 0.125f);
    EXPECT_FLOAT_EQ(out.Remainders[1], 0.125f); // 0.5 * (-2 + 0.25) - (-1)
    EXPECT_FLOAT_EQ(out.Remainders[2], 0.625f);
    EXPECT_FLOAT_EQ(out.Remainders[3], 0.75f);
    EXPECT_THROW(convertShifts(cur, -0.1, 0.0, 2, 100, true), XpsError);
    EXPECT_EQ(convertShifts(cur, -0.1, -0.2, 2, 100, false).Shifts, out.Shifts);
}

TEST(Alignment, ConvertedShiftLongerThanTheSectionIsRefused) {
    // A mistyped step (1e-7 for 0.1) would otherwise pad every row by millions of columns.
    const PeakSearchResult cur{{0, 3}, {0.5f, 0.0f}};
    try {
        convertShifts(cur, 0.1, 1e-7, 2, 500, false);
        FAIL();
    } catch (const XpsError& e) {
        EXPECT_EQ(std::string(e.what()), "Section 2: with the energy steps 0.1 and 1e-07 row 1 would move by "
                                         "3e+06 columns, more than the section's 500. No row was shifted.");
    }
    // With "Least squares" the remainder moves a row as well: 1000 * 0.9 columns.
    const PeakSearchResult fraction{{0}, {0.9f}};
    EXPECT_NO_THROW(convertShifts(fraction, 0.1, 0.0001, 2, 500, false));
    EXPECT_THROW(convertShifts(fraction, 0.1, 0.0001, 2, 500, true), XpsError);
}

TEST(Alignment, SubColumnCorrectionHoldsExtremeValuesAtTheLimits) {
    Tpole rows{{2147483647, -2147483648, 0}};
    correctSubColumn(rows, {-3.0f}, 3);
    EXPECT_EQ(rows[0], (std::vector<std::int32_t>{2147483647, -2147483648, 0}));
}

TEST(Alignment, SubColumnCorrectionInterpolatesLeftToRight) {
    Tpole rows{{10, 20, 30}, {0, 5, 0}};
    correctSubColumn(rows, {0.5f, 0.5f}, 3);
    EXPECT_EQ(rows[0], (std::vector<std::int32_t>{15, 25, 30}));
    EXPECT_EQ(rows[1], (std::vector<std::int32_t>{2, 3, 0})); // 0 - nint(-2.5) = 2, 5 - nint(2.5) = 3
}

TEST(Alignment, ShiftRowsPadsWithZeros) {
    Tpole rows{{1, 2}, {3, 4}};
    EXPECT_EQ(shiftRows(rows, {1, 2}, 2), 5); // |1| + 2 + |2|
    EXPECT_EQ(rows, (Tpole{{1, 2, 0, 0, 0}, {0, 3, 4, 0, 0}}));
}

// Session-level straight: "All" converts by energy step; errors change nothing.
class SessionStraight : public testing::Test {
  protected:
    void SetUp() override {
        TXPS xps;
        xps.Items.push_back(threeRowSection());
        TXPSdata second = threeRowSection();
        second.EnergyStep = -0.2;
        xps.Items.push_back(second);
        load(xps);
    }
    void load(const TXPS& xps);
    XpsSession session;
};

// The session reads files only, so the sections are written as SDP files first.

std::string sdpText(const TXPS& xps, int row) {
    std::string text = "title\n";
    for (const TXPSdata& s : xps.Items) {
        text += " " + formatG(s.EnergyFirst, 6) + " " + formatG(s.EnergyLast, 6) + " " +
                formatG(s.EnergyStep, 6) + "\nregion\n";
        for (std::int32_t v : s.Raw[row])
            text += std::to_string(v) + "\n";
    }
    return text;
}

test::TempFolder& folder() {
    static test::TempFolder f;
    return f;
}

void SessionStraight::load(const TXPS& xps) {
    std::vector<std::string> paths;
    for (int r = 0; r < xps.Items[0].Rows; ++r) {
        paths.push_back(folder().file("row" + std::to_string(r) + ".1"));
        test::writeFile(paths.back(), sdpText(xps, r));
    }
    session.open(paths, InputFormat::Sdp);
}

TEST_F(SessionStraight, AllAppliesConvertedShiftsToEverySection) {
    session.setAll(true);
    session.setMethod(PeakMethod::Maximum);
    session.pickColumn(50);
    EXPECT_TRUE(session.PickPhase());
    session.pickColumn(55);
    ASSERT_TRUE(session.straightEnabled());
    EXPECT_EQ(session.section().HalfWidth, 5);
    session.straight();
    EXPECT_FALSE(session.straightEnabled());
    EXPECT_EQ(session.xps().Items[0].Shifts, (Tposun{0, -2, 1}));
    EXPECT_EQ(session.xps().Items[0].Width, 103);
    EXPECT_EQ(session.xps().Items[1].Shifts, (Tposun{0, -1, 0})); // q = 0.5
    EXPECT_EQ(session.xps().Items[1].Width, 101);
    EXPECT_THROW(session.straight(), XpsError); // needs a new pick
}

TEST_F(SessionStraight, ZeroEnergyStepStopsWithoutShiftingAnyRow) {
    TXPS xps;
    xps.Items.push_back(threeRowSection());
    xps.Items.push_back(threeRowSection());
    xps.Items[1].EnergyStep = 0;
    load(xps);
    session.setAll(true);
    session.pickColumn(50);
    session.pickColumn(55);
    const TXPS before = session.xps();
    try {
        session.straight();
        FAIL();
    } catch (const XpsError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "Section 2 has an energy step of 0: the shifts cannot be converted to it. No row was shifted.");
    }
    EXPECT_EQ(session.xps().Items[0].Raw, before.Items[0].Raw);
    EXPECT_EQ(session.xps().Items[0].Width, 100);
    EXPECT_TRUE(session.xps().Items[0].Shifts.empty());
}

TEST_F(SessionStraight, ColumnsWhoseEnergiesWouldLeaveTheNumbersShiftNothing) {
    // The 100 columns end just below the largest double; the three columns that the shifts
    // 0, -2, 1 add would run past it.
    TXPS xps;
    xps.Items.push_back(threeRowSection());
    xps.Items[0].EnergyFirst = 1.79669e308;
    xps.Items[0].EnergyLast = 1.79768e308;
    xps.Items[0].EnergyStep = 1e303;
    load(xps);
    session.setMethod(PeakMethod::Maximum);
    session.pickColumn(50);
    session.pickColumn(55);
    const TXPS before = session.xps();
    try {
        session.straight();
        FAIL();
    } catch (const XpsError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Section 1 cannot grow any longer: the energies of its columns would "
                  "run beyond the range of a number. No row was shifted.");
    }
    EXPECT_EQ(session.section().Raw, before.Items[0].Raw);
    EXPECT_EQ(session.section().Width, 100);
}

TEST_F(SessionStraight, LeastSquaresWithZeroInWindowShiftsNothing) {
    TXPS xps;
    xps.Items.push_back(threeRowSection());
    xps.Items[0].Raw[1][48] = 0;
    load(xps);
    session.pickColumn(50);
    session.pickColumn(45);
    EXPECT_THROW(session.straight(), XpsError);
    EXPECT_EQ(session.section().Width, 100);
    EXPECT_EQ(session.section().Raw[1][48], 0);
}

TEST_F(SessionStraight, SmoothAllThenStraightShiftsSmoothedAndRaw) {
    session.setAll(true);
    session.setSquareSize(1);
    session.setSmooth(true);
    EXPECT_TRUE(session.xps().Items[1].DisplaysSmoothed);
    session.setMethod(PeakMethod::Maximum);
    session.pickColumn(50);
    session.pickColumn(55);
    session.straight();
    for (const TXPSdata& s : session.xps().Items) {
        EXPECT_EQ(s.Smoothed[0].size(), static_cast<std::size_t>(s.Width));
        EXPECT_EQ(s.Raw[0].size(), static_cast<std::size_t>(s.Width));
    }
    session.setSmooth(false);
    EXPECT_FALSE(session.section().DisplaysSmoothed);
    EXPECT_FALSE(session.xps().Items[1].DisplaysSmoothed);
}

} // namespace
