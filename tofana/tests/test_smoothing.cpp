// Savitzky-Golay smoothing, the "Try" preview, and the sums of groups of spectra.
#include "smoothing.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

using namespace tofana;
using namespace tofana::testing;

namespace {

std::vector<double> noisy(std::size_t n, int seed) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<double>((i * 37 + static_cast<std::size_t>(seed) * 11) % 23) * 10;
    return v;
}

// A dialog whose smoothing box is ticked and slider set to window length `length`.
SmoothDialog smoothingDialog(Workbench& wb, int length) {
    SmoothDialog d;
    openSmoothDialog(wb, d);
    tickSmooth(d, true);
    // The smoothing slider position maps to window length L = 5 + 2·position, so length 7 is
    // position 1 and length 25 is position 10. The position is accepted only because the box was
    // ticked first.
    EXPECT_TRUE(setSmoothPosition(d, (length - 5) / 2));
    return d;
}

// This is the reference result the dialog must reproduce. polynomialSmooth returns an empty
// (false) message on success. std::nearbyint rounds with the current rounding mode, which is
// ties-to-even by default, so stored counts are whole numbers.
std::vector<double> smoothedRounded(const std::vector<double>& v, int length) {
    std::vector<double> out;
    EXPECT_FALSE(polynomialSmooth(v, length, out));
    for (double& x : out)
        x = std::nearbyint(x);
    return out;
}

} // namespace

// The 5-point weights are checked exactly. The 25-point ones are checked at the centre and at both
// symmetric ends. For every odd length from 5 to 25 the weights must sum to 1, within
// floating-point tolerance, which is what keeps a constant unchanged.
TEST(SavitzkyGolay, Weights) {
    const auto w5 = savitzkyGolayWeights(5);
    const std::vector<double> expected5{-3, 12, 17, 12, -3};
    ASSERT_EQ(w5.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(w5[i], expected5[i] / 35);
    const auto w25 = savitzkyGolayWeights(25);
    ASSERT_EQ(w25.size(), 25u);
    EXPECT_DOUBLE_EQ(w25[12], 467.0 / 5175);
    EXPECT_DOUBLE_EQ(w25[0], -253.0 / 5175);
    EXPECT_DOUBLE_EQ(w25[24], -253.0 / 5175);
    for (int length = 5; length <= 25; length += 2) {
        const auto w = savitzkyGolayWeights(length);
        EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 1.0, 1e-14) << length;
    }
}

// Near the edges the output repeats the value smoothed at the first or last full window. For
// example, with L = 5 (h = 2), out[0] and out[1] both equal 3·2 + 1 = 7, which is what clamping i
// into [h, 39 − h] predicts.
TEST(SavitzkyGolay, KeepsConstantsAndStraightLinesRepeatingTheEnds) {
    for (int length = 5; length <= 25; length += 2) {
        const int h = (length - 1) / 2;
        std::vector<double> out;
        ASSERT_FALSE(polynomialSmooth(std::vector<double>(40, 7.0), length, out));
        for (double v : out)
            EXPECT_NEAR(v, 7.0, 1e-12) << length;
        std::vector<double> line(40);
        for (std::size_t i = 0; i < line.size(); ++i)
            line[i] = 3.0 * static_cast<double>(i) + 1;
        ASSERT_FALSE(polynomialSmooth(line, length, out));
        for (int i = 0; i < 40; ++i) {
            const int nearest = std::clamp(i, h, 39 - h);
            EXPECT_NEAR(out[static_cast<std::size_t>(i)], 3.0 * nearest + 1, 1e-9) << length << " at " << i;
        }
    }
}

// At least L + 1 channels are needed: 7 channels with L = 7 are refused, but 8 pass. Lengths above
// 25 are refused with their own message even when enough channels are present, and even lengths
// are refused as well.
TEST(SavitzkyGolay, RefusesWhatItCannotSmooth) {
    std::vector<double> out;
    EXPECT_EQ(polynomialSmooth(std::vector<double>(7, 1.0), 7, out),
              "PolynomialSmooth: specified range for smoothing is smaller than the length of the polynomial");
    EXPECT_FALSE(polynomialSmooth(std::vector<double>(8, 1.0), 7, out)) << "L + 1 channels suffice";
    EXPECT_EQ(polynomialSmooth(std::vector<double>(40, 1.0), 27, out),
              "PolynomialSmooth: length of polynomial is out of range");
    EXPECT_EQ(polynomialSmooth(std::vector<double>(40, 1.0), 6, out),
              "PolynomialSmooth: length of polynomial must be odd");
}

// Try smooths each spectrum once and reports progress once per spectrum, so two spectra give two
// steps. It puts the result only in the preview table. OK with the same window and unchanged
// spectra copies that preview, so the step count stays at 2.
TEST(SmoothDialog, TryThenOkStoresThePreviewedIntegers) {
    Workbench wb = storeOf({noisy(64, 1), noisy(64, 2)});
    int steps = 0;
    wb.onProgress = [&](const Gauge&) { ++steps; };
    SmoothDialog d = smoothingDialog(wb, 7);
    const auto stored = wb.main.spectra[0].counts;
    ASSERT_FALSE(trySmooth(wb, d).failed);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(wb.main.spectra[0].counts, stored) << "a preview leaves the counts";
    EXPECT_TRUE(wb.tables.smooth.previewShown);
    EXPECT_EQ(wb.tables.smooth.previewWindow, 7);
    const auto preview = wb.tables.smooth.smoothedPreview;
    EXPECT_EQ(preview[0], smoothedRounded(stored, 7));
    ASSERT_FALSE(acceptSmooth(wb, d).failed);
    EXPECT_EQ(steps, 2) << "OK took the preview without smoothing again";
    EXPECT_EQ(wb.main.spectra[0].counts, preview[0]);
    EXPECT_EQ(wb.main.spectra[1].counts, preview[1]);
    EXPECT_FALSE(wb.tables.smooth.previewShown);
    EXPECT_TRUE(d.closed);
}

// The preview is reused only while both the window length and the spectra match what Try saw.
// Moving the slider to position 2 (L = 9), or changing one count after Try, makes OK smooth the
// current counts again.
TEST(SmoothDialog, OkSmoothsAnewWhenTheWindowOrTheSpectraChanged) {
    Workbench wb = storeOf({noisy(64, 1), noisy(64, 2)});
    const auto stored = wb.main.spectra[0].counts;
    SmoothDialog d = smoothingDialog(wb, 7);
    trySmooth(wb, d);
    setSmoothPosition(d, 2); // L = 9
    EXPECT_EQ(d.Label2, "9");
    acceptSmooth(wb, d);
    EXPECT_EQ(wb.main.spectra[0].counts, smoothedRounded(stored, 9));

    // A preview made before the spectra changed is not used.
    Workbench other = storeOf({noisy(64, 1), noisy(64, 2)});
    SmoothDialog e = smoothingDialog(other, 5);
    trySmooth(other, e);
    other.main.spectra[1].counts[10] += 1000;
    const auto changed = other.main.spectra[1].counts;
    acceptSmooth(other, e);
    EXPECT_EQ(other.main.spectra[1].counts, smoothedRounded(changed, 5));
}

// Cancel drops the preview flag. Because Try never wrote to the counts, the stored values are
// still there to show again.
TEST(SmoothDialog, TryThenCancelShowsTheStoredCountsAgain) {
    Workbench wb = storeOf({noisy(64, 1)});
    const auto stored = wb.main.spectra[0].counts;
    SmoothDialog d = smoothingDialog(wb, 5);
    trySmooth(wb, d);
    cancelSmooth(wb, d);
    EXPECT_FALSE(wb.tables.smooth.previewShown);
    EXPECT_EQ(wb.main.spectra[0].counts, stored);
    EXPECT_TRUE(d.closed);
}

// With 5 channels and L = 5 both Try and OK fail. The failure text is the last message, and the
// counts are left as they were.
TEST(SmoothDialog, TooFewChannelsChangeNothing) {
    Workbench wb = storeOf({noisy(5, 1), noisy(5, 2)}); // L + 1 = 6 channels needed
    const auto stored = wb.main.spectra[1].counts;
    SmoothDialog d = smoothingDialog(wb, 5);
    Outcome out = trySmooth(wb, d);
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(out.messages.back(),
              "PolynomialSmooth: specified range for smoothing is smaller than the length of the polynomial");
    out = acceptSmooth(wb, d);
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(wb.main.spectra[1].counts, stored);
}

// The sum slider's maximum and whether it is enabled depend on the number of spectra loaded: 1
// gives maximum 2 but disabled, 2 and 9 give maximum 2, and 31 gives maximum 10. The label only
// gains its trailing full stop once the slider actually moves.
TEST(SmoothDialog, SlidersAndLabels) {
    struct Case {
        int spectra;
        int maximum;
        bool enabled;
    };
    for (const Case c : {Case{1, 2, false}, Case{2, 2, true}, Case{9, 2, true}, Case{31, 10, true}}) {
        Workbench wb = storeOf(std::vector<std::vector<double>>(static_cast<std::size_t>(c.spectra), {1, 2}));
        SmoothDialog d;
        openSmoothDialog(wb, d);
        EXPECT_EQ(d.Label3, "Sum every 2 spectra");
        EXPECT_FALSE(setSumPosition(d, 2)) << "disabled until ticked";
        tickSum(wb, d, true);
        EXPECT_EQ(d.TrackBar2Max, c.maximum) << c.spectra;
        EXPECT_EQ(d.TrackBar2Enabled, c.enabled) << c.spectra;
        EXPECT_EQ(setSumPosition(d, 2), c.enabled);
        EXPECT_EQ(d.Label3, "Sum every 2 spectra") << "a slider left where it stands has not moved";
        EXPECT_FALSE(setSumPosition(d, c.maximum + 1));
        tickSum(wb, d, false);
        EXPECT_FALSE(d.TrackBar2Enabled);
    }
    // A lower maximum (fewer spectra loaded meanwhile) moves the slider back, and its label with it.
    Workbench wb = storeOf(std::vector<std::vector<double>>(31, {1, 2}));
    SmoothDialog sum;
    openSmoothDialog(wb, sum);
    tickSum(wb, sum, true);
    ASSERT_TRUE(setSumPosition(sum, 10));
    EXPECT_EQ(sum.Label3, "Sum every 10 spectra.");
    // Fewer spectra lower the maximum to 2. Toggling the sum box re-reads it, pulls the slider
    // back from 10 to 2, and rewrites the label.
    wb.main.spectra.resize(7);
    wb.main.spectrumCount = 7;
    tickSum(wb, sum, false);
    EXPECT_EQ(sum.TrackBar2, 2);
    EXPECT_EQ(sum.Label3, "Sum every 2 spectra.");

    // A fresh dialog refuses smoothing positions until its box is ticked. Position 10 (L = 25) is
    // the last one accepted.
    SmoothDialog d;
    EXPECT_FALSE(setSmoothPosition(d, 1)) << "disabled until ticked";
    tickSmooth(d, true);
    EXPECT_TRUE(setSmoothPosition(d, 10));
    EXPECT_EQ(d.Label2, "25");
    EXPECT_FALSE(setSmoothPosition(d, 11));
}

// Nine spectra in groups of three append three sums, giving 12 spectra. The unchecked spectrum 4
// is still summed into s3s4s5, which is why the checked count goes from 8 to 11. Live times add
// (40 + 50 + 60 = 150), and so do real times (3·100 = 300).
TEST(SumGroups, NineSpectraByThree) {
    std::vector<std::vector<double>> counts;
    for (int s = 0; s < 9; ++s)
        counts.push_back({static_cast<double>(s + 1), 1});
    Workbench wb = storeOf(counts);
    wb.main.spectra[4].checked = false;
    wb.main.checkedCount = 8;
    for (int s = 0; s < 9; ++s)
        wb.main.spectra[static_cast<std::size_t>(s)].liveTime = 10 * (s + 1);
    ASSERT_FALSE(sumGroups(wb, 3).failed);
    ASSERT_EQ(wb.main.spectrumCount, 12);
    EXPECT_EQ(wb.main.spectra.size(), 12u);
    EXPECT_EQ(wb.main.checkedCount, 11);
    const Tspektrum& second = wb.main.spectra[10];
    EXPECT_EQ(second.title, "s3s4s5");
    EXPECT_EQ(second.seriesTitle, "s3s4s5");
    EXPECT_EQ(second.counts, (std::vector<double>{4 + 5 + 6, 3}));
    EXPECT_EQ(second.liveTime, 40 + 50 + 60);
    EXPECT_EQ(second.realTime, 300);
    EXPECT_TRUE(second.checked);
    EXPECT_EQ(wb.main.spectra[11].counts[0], 7 + 8 + 9);
    EXPECT_EQ(wb.main.spectra[4].counts[0], 5) << "the summed spectra stay";

    // A last, shorter group sums the spectra that remain, never the new sums.
    Workbench ten = storeOf(std::vector<std::vector<double>>(10, {1}));
    // Ten spectra give groups of 3, 3, 3 and 1, so four sums are appended for 14 spectra in all.
    // The last group holds only s9.
    sumGroups(ten, 3);
    ASSERT_EQ(ten.main.spectrumCount, 14);
    EXPECT_EQ(ten.main.spectra[13].title, "s9");
    EXPECT_EQ(ten.main.spectra[13].counts[0], 1);
}

// With both boxes ticked and the sum slider left at 2, OK smooths all three spectra and then sums
// {0, 1} and {2}, giving 5 spectra.
TEST(SumGroups, OkSmoothsFirstThenSums) {
    Workbench wb = storeOf({noisy(64, 1), noisy(64, 2), noisy(64, 3)});
    std::vector<std::vector<double>> smoothed;
    for (const Tspektrum& s : wb.main.spectra)
        smoothed.push_back(smoothedRounded(s.counts, 5));
    SmoothDialog d = smoothingDialog(wb, 5);
    tickSum(wb, d, true);
    ASSERT_FALSE(acceptSmooth(wb, d).failed);
    ASSERT_EQ(wb.main.spectrumCount, 5);
    EXPECT_EQ(wb.main.spectra[3].counts[20], smoothed[0][20] + smoothed[1][20]);
    EXPECT_EQ(wb.main.spectra[4].counts[20], smoothed[2][20]);

    // With neither box ticked, OK changes nothing in the store but still closes the dialog.
    Workbench untouched = storeOf({noisy(64, 1)});
    SmoothDialog none;
    openSmoothDialog(untouched, none);
    acceptSmooth(untouched, none);
    EXPECT_EQ(untouched.main.spectra[0].counts, noisy(64, 1));
    EXPECT_EQ(untouched.main.spectrumCount, 1);
    EXPECT_TRUE(none.closed);
}
