// Depth profiles: interval positions, plain and corrected sums, the commands of the window and
// its tables.
#include "depth_profiles.h"
#include "smoothing.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tofana;
using namespace tofana::testing;

namespace {

std::vector<double> ramp(std::size_t n, double start, double step) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = start + step * static_cast<double>(i);
    return v;
}

void chooseInterval(Workbench& wb, int a, int b) {
    wb.main.intervalStart = a;
    wb.main.intervalEnd = b;
    wb.main.intervalChosen = true;
}

DepthProfile profileOf(std::vector<double> points, std::string title = "1 to 2") {
    DepthProfile p;
    p.title = std::move(title);
    p.points = std::move(points);
    return p;
}

} // namespace

TEST(DepthWindow, FirstProfileSumsTheIntervalOfEveryTickedSpectrum) {
    Workbench wb = storeOf({ramp(1024, 0, 1), ramp(1024, 5, 0), ramp(1024, 0, 2)});
    wb.main.spectra[1].checked = false;
    wb.main.spectra.push_back(wb.main.spectra[0]); // a fourth, ticked again
    wb.main.spectrumCount = 4;
    wb.main.checkedCount = 3;
    chooseInterval(wb, 100, 120);
    DepthWindow window;
    ASSERT_FALSE(openDepthWindow(wb, window).failed);
    ASSERT_EQ(window.profiles.size(), 1u);
    const DepthProfile& p = window.profiles[0];
    EXPECT_EQ(p.title, "100 to 120");
    // Channels 100..120 inclusive: 21 channels of 100..120, and twice that.
    EXPECT_EQ(p.points, (std::vector<double>{2310, 4620, 2310}));
    EXPECT_EQ(wb.main.depthWindowCount, 1);
    EXPECT_FALSE(wb.controls.listPanelEnabled);
    EXPECT_EQ(wb.tables.depth.profileWidths, std::vector<std::int32_t>{20});

    DepthWindow second;
    openDepthWindow(wb, second);
    closeDepthWindow(wb);
    EXPECT_FALSE(wb.controls.listPanelEnabled) << "another window is still open";
    closeDepthWindow(wb);
    EXPECT_TRUE(wb.controls.listPanelEnabled);
    EXPECT_EQ(wb.main.depthWindowCount, 0);
}

TEST(DepthWindow, RefusesWithoutTwoTickedSpectraOrAnInterval) {
    Workbench wb = storeOf({ramp(16, 0, 1), ramp(16, 0, 1)});
    DepthWindow window;
    Outcome out = openDepthWindow(wb, window);
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(out.messages.back(), "Interval have not been chosen, please choose.");
    wb.main.spectra[1].checked = false;
    wb.main.checkedCount = 1;
    chooseInterval(wb, 2, 4);
    out = openDepthWindow(wb, window);
    EXPECT_EQ(out.messages.back(), "Only 1 spectra chosen!! Choose more!");
    EXPECT_EQ(wb.main.depthWindowCount, 0);
    EXPECT_TRUE(wb.controls.listPanelEnabled);

    wb.main.intervalChosen = false;
    out = addDepthProfile(wb, window, false);
    EXPECT_EQ(out.messages.back(), "Interval not choosen!!");
    EXPECT_TRUE(window.profiles.empty());
}

TEST(IntervalPositions, ChannelAndConvertedAxes) {
    // Counts 2^i make every set of summed indices visible in the sum.
    const std::size_t n = 11;
    std::vector<double> counts(n);
    for (std::size_t i = 0; i < n; ++i)
        counts[i] = std::ldexp(1.0, static_cast<int>(i));
    Workbench wb = storeOf({counts, counts});
    std::string problem;

    chooseInterval(wb, 2, 3); // F = 10 / x[10] = 1
    auto span = intervalPositions(wb.main, problem);
    ASSERT_TRUE(span);
    EXPECT_EQ(plainDepthValue(counts, *span), 4 + 8);

    // A time axis falls with the index: position 0 is the last index.
    wb.main.axisConverted = true;
    for (std::size_t i = 0; i < n; ++i)
        wb.main.xAxis[i] = static_cast<double>(n - 1 - i); // x[1] = 9, x[10] = 0, F = 10 / 9
    chooseInterval(wb, 0, 0);
    span = intervalPositions(wb.main, problem);
    EXPECT_EQ(plainDepthValue(counts, *span), 1024); // index 10 only
    chooseInterval(wb, 2, 3);                        // positions round(2.22) = 2, round(3.33) = 3
    span = intervalPositions(wb.main, problem);
    EXPECT_EQ(plainDepthValue(counts, *span), 256 + 128); // indices 8 and 7

    // An interval reaching beyond the channels is cut at them.
    chooseInterval(wb, -50, 1000);
    span = intervalPositions(wb.main, problem);
    EXPECT_EQ(span->lo, 0);
    EXPECT_EQ(span->hi, 10);
    EXPECT_EQ(plainDepthValue(counts, *span), 2047);
}

TEST(IntervalPositions, AnAxisWithoutScaleAddsNoProfile) {
    Workbench wb = storeOf({ramp(8, 1, 0), ramp(8, 1, 0)});
    chooseInterval(wb, 1, 3);
    DepthWindow window;
    for (const bool converted : {false, true}) {
        wb.main.axisConverted = converted;
        wb.main.xAxis.assign(8, 0.0); // x[N - 1] = 0, and x[1] = x[N - 1]
        const Outcome out = addDepthProfile(wb, window, false);
        ASSERT_TRUE(out.failed);
        EXPECT_NE(out.messages.back().find("no scale"), std::string::npos);
        EXPECT_TRUE(window.profiles.empty());
    }
}

TEST(CorrectedProfile, SubtractsTheStraightBackground) {
    DepthSpan span{2, 6, false};
    EXPECT_EQ(correctedDepthValue(ramp(10, 3, 7), span), 0) << "a straight line has no peak";
    std::vector<double> peak = ramp(10, 10, 2);
    peak[4] += 30;
    peak[5] += 11;
    EXPECT_EQ(correctedDepthValue(peak, span), 41);
    EXPECT_EQ(correctedDepthValue(peak, DepthSpan{4, 4, false}), 0) << "hi = lo";

    Workbench wb = storeOf({ramp(10, 3, 7), peak});
    chooseInterval(wb, 2, 6);
    DepthWindow window;
    ASSERT_FALSE(addDepthProfile(wb, window, true).failed);
    EXPECT_EQ(window.profiles[0].points, (std::vector<double>{0, 41}));
    ASSERT_EQ(window.backgroundLines.size(), 2u);
    const BackgroundLine& line = window.backgroundLines[1];
    EXPECT_EQ(line.x1, 2);
    EXPECT_EQ(line.y1, 14);
    EXPECT_EQ(line.x2, 6);
    EXPECT_EQ(line.y2, 22);
}

TEST(DepthCommands, ArithmeticalAverageDividesOnlyOnce) {
    Workbench wb = storeOf({ramp(16, 1, 0), ramp(16, 2, 0)});
    chooseInterval(wb, 0, 4); // 5 channels, width 4
    DepthWindow window;
    addDepthProfile(wb, window, false);
    chooseInterval(wb, 3, 3);
    wb.main.intervalChosen = true;
    addDepthProfile(wb, window, false); // width 0 divides by 1
    averageProfiles(wb, window);
    EXPECT_EQ(window.profiles[0].points, (std::vector<double>{1, 2})); // 5 / 4, 10 / 4 truncated
    EXPECT_EQ(window.profiles[1].points, (std::vector<double>{1, 2}));
    averageProfiles(wb, window);
    EXPECT_EQ(window.profiles[0].points, (std::vector<double>{1, 2}));
    EXPECT_EQ(wb.tables.depth.profileWidths, (std::vector<std::int32_t>{1, 1}));
}

// Picks far outside the chart (a script can give any position) once overflowed the width.
TEST(DepthCommands, AWidthBeyondThirtyTwoBitsIsKeptAtTheLargestWidth) {
    Workbench wb = storeOf({ramp(16, 1, 0), ramp(16, 2, 0)});
    chooseInterval(wb, -11111, std::numeric_limits<std::int32_t>::max());
    DepthWindow window;
    ASSERT_FALSE(addDepthProfile(wb, window, false).failed);
    EXPECT_EQ(wb.tables.depth.profileWidths,
              std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::max()});
}

TEST(DepthCommands, NormalizeScalesEachProfileToAThousand) {
    DepthWindow window;
    window.profiles = {profileOf({1999, 2000, 7}), profileOf({0, -5}), profileOf({3e17, 1.5e17}),
                       profileOf({2.5, 1.5})};
    normalizeProfiles(window);
    EXPECT_EQ(window.profiles[0].points, (std::vector<double>{999, 1000, 3}));
    EXPECT_EQ(window.profiles[1].points, (std::vector<double>{0, -5})) << "largest value 0: unchanged";
    EXPECT_EQ(window.profiles[2].points, (std::vector<double>{1000, 500})) << "no overflow of value x 1000";
    EXPECT_EQ(window.profiles[3].points, (std::vector<double>{1000, 1000})) << "rounded halves to even";
    normalizeProfiles(window);
    EXPECT_EQ(window.profiles[0].points, (std::vector<double>{999, 1000, 3}));
}

TEST(DepthCommands, ShowNoiseReplacesInnerPointsByTheirDeviation) {
    DepthWindow window;
    std::vector<double> eleven(11, 10.0);
    eleven[5] = 21; // running mean 11
    std::vector<double> twelve{0, 0, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0};
    window.profiles = {profileOf(eleven), profileOf(std::vector<double>(10, 4.0)), profileOf(twelve)};
    showNoise(window);
    std::vector<double> expected(11, 10.0);
    expected[5] = 10;
    EXPECT_EQ(window.profiles[0].points, expected);
    EXPECT_EQ(window.profiles[1].points, std::vector<double>(10, 4.0)) << "fewer than 11 points";
    // Point 6 uses the replaced point 5 (10): mean 10 / 11, value round(0 - 0.909) = -1.
    EXPECT_EQ(window.profiles[2].points, (std::vector<double>{0, 0, 0, 0, 0, 10, -1, 0, 0, 0, 0, 0}));
}

TEST(DepthCommands, NoiseCorrectionRescalesTheTickedSpectra) {
    Workbench wb = storeOf({ramp(4, 100, 0), ramp(4, 300, 0), ramp(4, 50, 0)});
    wb.main.spectra[1].checked = false;
    DepthWindow window;
    window.profiles = {profileOf({10, 30}), profileOf({20, 20})}; // means 20 and 20
    ASSERT_FALSE(noiseCorrection(wb, window).failed);
    // f = (0.5 + 1) / 2 = 0.75 for the first ticked spectrum, (1.5 + 1) / 2 = 1.25 for the second.
    EXPECT_EQ(wb.main.spectra[0].counts[0], 133);
    EXPECT_EQ(wb.main.spectra[1].counts[0], 300);
    EXPECT_EQ(wb.main.spectra[2].counts[0], 40);
    EXPECT_EQ(window.profiles[0].points, (std::vector<double>{10, 30})) << "profiles stay as they are";

    const auto before = wb.main.spectra[0].counts;
    for (const auto& profiles : {std::vector<DepthProfile>{}, std::vector{profileOf({5, -5}, "7 to 9")},
                                 std::vector{profileOf({0, 40}), profileOf({0, 40})}}) {
        window.profiles = profiles;
        const Outcome out = noiseCorrection(wb, window);
        EXPECT_TRUE(out.failed);
        EXPECT_EQ(wb.main.spectra[0].counts, before);
    }
}

TEST(DepthCommands, LaterProfilesTakeInSpectraSummedWhileTheWindowIsOpen) {
    Workbench wb = storeOf({ramp(8, 1, 0), ramp(8, 2, 0)});
    chooseInterval(wb, 0, 1);
    DepthWindow window;
    openDepthWindow(wb, window);
    ASSERT_FALSE(sumGroups(wb, 2).failed);
    addDepthProfile(wb, window, false);
    EXPECT_EQ(window.profiles[0].points, (std::vector<double>{2, 4}));
    EXPECT_EQ(window.profiles[1].points, (std::vector<double>{2, 4, 6}));
    const auto csv = depthCsvTable(wb, window);
    EXPECT_EQ(csv.back(), "s0s1,,6");
}

TEST(DepthCommands, ProfileColours) {
    EXPECT_EQ(depthProfileColour(2), 255u);
    EXPECT_EQ(depthProfileColour(6), 255u) << "the sixth is red, not white";
    EXPECT_EQ(depthProfileColour(7), 8421504u) << "grey";
    EXPECT_EQ(depthProfileColour(16), 16776960u) << "aqua";
    for (int n = 1; n <= 40; ++n)
        EXPECT_NE(depthProfileColour(n), WHITE) << n;

    Workbench wb = storeOf({ramp(8, 1, 0), ramp(8, 2, 0)});
    chooseInterval(wb, 0, 1);
    DepthWindow window;
    openDepthWindow(wb, window);
    for (int i = 0; i < 6; ++i)
        addDepthProfile(wb, window, false);
    EXPECT_EQ(window.profiles[0].colour, FIRST_PROFILE_COLOUR) << "the first keeps the chart's colour";
    EXPECT_EQ(window.profiles[5].colour, 255u);
    EXPECT_EQ(window.profiles[6].colour, 8421504u);
}

TEST(DepthTables, DatAndCsvLayouts) {
    Workbench wb = storeOf({ramp(4, 0, 0), ramp(4, 0, 0), ramp(4, 0, 0)});
    wb.main.spectra[1].checked = false;
    wb.main.spectra[2].title = ""; // a computed spectrum: its list name stands in the table
    wb.main.spectra[2].seriesTitle = "SUM 1";
    DepthWindow window;
    window.profiles = {profileOf({12.5, 1234567}, "1200 to 1350"), profileOf({-3, 13.5}, "5 to 6")};
    const std::vector<std::string> dat = depthDatTable(wb, window);
    const std::vector<std::string> expectedDat{
        "Depth profile of structure:",
        "Filename          1200 to 1350    5 to 6",
        // "1200 to 1350" is 12 characters: 1 + (16 - V) blanks before a value of V characters.
        "s0" + std::string(1 + 14, ' ') + "12" + std::string(1 + 8, ' ') + "-3",
        "SUM 1" + std::string(1 + 9, ' ') + "1234567" + std::string(1 + 8, ' ') + "14",
    };
    EXPECT_EQ(dat, expectedDat);
    EXPECT_EQ(
        depthCsvTable(wb, window),
        (std::vector<std::string>{"Depth profile of structure:", "Filename/Interval,1200 to 1350,5 to 6",
                                  "s0,12,-3", "SUM 1,1234567,14"}));

    // A value wider than its title + 3 characters gets a single blank.
    window.profiles = {profileOf({1234567890, 1}, "1 to 2")};
    EXPECT_EQ(depthDatTable(wb, window)[2], "s0 1234567890");
    EXPECT_EQ(depthDatTable(wb, window)[3], "SUM 1" + std::string(10, ' ') + "1");
    window.profiles = {profileOf({1e20, 1}, "1 to 2")};
    EXPECT_EQ(depthCsvTable(wb, window)[2], "s0,100000000000000000000") << "every digit, never capped";

    // Without a profile the tables still list the ticked spectra.
    clearProfiles(window);
    EXPECT_EQ(depthDatTable(wb, window),
              (std::vector<std::string>{"Depth profile of structure:", "Filename      ", "s0", "SUM 1"}));
    EXPECT_EQ(depthCsvTable(wb, window),
              (std::vector<std::string>{"Depth profile of structure:", "Filename/Interval", "s0", "SUM 1"}));
}

TEST(DepthTables, SavesAndReportsAnUnwritableFolder) {
    ScratchFolder folder;
    Workbench wb = storeOf({ramp(4, 1, 0), ramp(4, 2, 0)}, folder.path());
    DepthWindow window;
    window.profiles = {profileOf({1, 2})};
    ASSERT_FALSE(saveDepthProfiles(wb, window, "profile", SaveType::Csv, nullptr).failed);
    EXPECT_EQ(readFile(folder.file("profile.csv")),
              "Depth profile of structure:\r\nFilename/Interval,1 to 2\r\ns0,1\r\ns1,2\r\n");
    SaveType pictureType = SaveType::Csv;
    saveDepthProfiles(wb, window, "chart", SaveType::Svg, [&](const std::string& path, SaveType type) {
        pictureType = type;
        return path == folder.file("chart.svg");
    });
    EXPECT_EQ(pictureType, SaveType::Svg);
    const Outcome out =
        saveDepthProfiles(wb, window, folder.file("missing/profile.dat"), SaveType::Data, nullptr);
    ASSERT_TRUE(out.failed);
    EXPECT_NE(out.messages.back().find("missing/profile.dat"), std::string::npos);
}

namespace {

// What a profile point must be, worked out from the axis and the counts alone.
struct Expected {
    double plain = 0;
    double corrected = 0;
};
Expected expectedOnEnergyAxis(const std::vector<double>& x, const std::vector<double>& c, double a,
                              double b) {
    std::vector<std::size_t> in;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] >= a && x[i] <= b)
            in.push_back(i);
    Expected e;
    if (in.empty())
        return e;
    // One channel alone has no background line: its corrected value is 0.
    const bool line = in.size() > 1;
    // Energies fall with the index here, so the low end is the last channel of the run.
    const std::size_t low = in.back(), high = in.front();
    for (std::size_t i : in) {
        e.plain += c[i];
        if (line)
            e.corrected += c[i] - (c[low] + (c[high] - c[low]) * (x[i] - x[low]) / (x[high] - x[low]));
    }
    e.corrected = std::nearbyint(e.corrected);
    return e;
}

} // namespace

TEST(DepthOnEnergyAxis, SumsExactlyTheChannelsWhoseEnergyLiesInTheInterval) {
    ScratchFolder folder;
    Workbench wb = energySeries(folder);
    const std::vector<double>& x = wb.main.xAxis;
    // The peak channel 563 of the time axis stands at index 1023 - 563 of the reversed counts.
    const std::size_t peak = 1023 - 563;
    const int centre = static_cast<int>(x[peak]);
    // Intervals whose ends fall exactly on a channel's energy, on the peak, and around it.
    const int lowChannelEnergy = static_cast<int>(std::ceil(x[peak + 9]));
    const int highChannelEnergy = static_cast<int>(std::floor(x[peak - 9]));
    const std::vector<std::pair<int, int>> intervals = {
        {centre - 150, centre + 150},
        {centre, centre + 1},
        {lowChannelEnergy, highChannelEnergy},
        {static_cast<int>(x[peak + 3]), static_cast<int>(x[peak - 3])}};
    for (const auto& [a, b] : intervals) {
        chooseInterval(wb, a, b);
        DepthWindow window;
        ASSERT_FALSE(openDepthWindow(wb, window).failed);
        ASSERT_FALSE(addDepthProfile(wb, window, true).failed);
        for (std::size_t k = 0; k < wb.main.spectra.size(); ++k) {
            const Expected e = expectedOnEnergyAxis(x, wb.main.spectra[k].counts, a, b);
            EXPECT_EQ(window.profiles[0].points[k], e.plain) << a << " to " << b << ", spectrum " << k;
            EXPECT_EQ(window.profiles[1].points[k], e.corrected) << a << " to " << b << ", spectrum " << k;
        }
        EXPECT_GT(window.profiles[0].points[0], 0) << a << " to " << b;
        closeDepthWindow(wb);
    }
}

TEST(DepthOnEnergyAxis, BackgroundLineJoinsTheEndChannelsOfTheInterval) {
    ScratchFolder folder;
    Workbench wb = energySeries(folder);
    const std::vector<double>& x = wb.main.xAxis;
    const std::size_t peak = 1023 - 563;
    chooseInterval(wb, static_cast<int>(std::floor(x[peak + 12])), static_cast<int>(std::ceil(x[peak - 12])));
    DepthWindow window;
    ASSERT_FALSE(openDepthWindow(wb, window).failed);
    ASSERT_FALSE(addDepthProfile(wb, window, true).failed);
    ASSERT_EQ(window.backgroundLines.size(), 3u);
    const BackgroundLine& line = window.backgroundLines[0];
    EXPECT_EQ(line.x1, x[peak + 12]);
    EXPECT_EQ(line.x2, x[peak - 12]);
    EXPECT_EQ(line.y1, wb.main.spectra[0].counts[peak + 12]);
    EXPECT_EQ(line.y2, wb.main.spectra[0].counts[peak - 12]);

    // An interval between two channels' energies holds no channel: 0, and no line is drawn.
    const double gapLow = x[peak + 1], gapHigh = x[peak];
    if (std::floor(gapHigh) > gapLow + 1) {
        chooseInterval(wb, static_cast<int>(gapLow) + 1, static_cast<int>(gapLow) + 1);
        ASSERT_FALSE(addDepthProfile(wb, window, true).failed);
        EXPECT_EQ(window.profiles.back().points[0], 0);
        EXPECT_TRUE(window.backgroundLines.empty());
    }
}

TEST(DepthWindow, ProfilesOfLongSpectraSumTheirChannels) {
    // 16384 channels: an interval near the end sums exactly its channels.
    std::vector<double> counts(16384);
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i] = static_cast<double>(i % 7);
    Workbench wb = storeOf({counts, counts});
    chooseInterval(wb, 16000, 16010);
    DepthWindow window;
    ASSERT_FALSE(openDepthWindow(wb, window).failed);
    double expected = 0;
    for (std::size_t i = 16000; i <= 16010; ++i)
        expected += counts[i];
    EXPECT_EQ(window.profiles.at(0).points, (std::vector<double>{expected, expected}));
}
