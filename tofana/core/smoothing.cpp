/*
 * Backs the Smooth/SUM dialog. The slider and check-box handlers keep the dialog's labels and
 * limits in step. trySmooth computes smoothed counts into wb.tables.smooth without touching the
 * spectra, and acceptSmooth writes them back and then appends group sums. On OK the preview is
 * reused only when previewMatches finds the same window length and counts identical to the copy
 * taken at "Try", so any change to the spectra in between forces a fresh smoothing. Both smoothing
 * and summing compute every result before storing any.
 */
#include "smoothing.h"

#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace desktop;

namespace tofana {

namespace {

// Smooths and rounds every spectrum; nothing is kept when one of them is refused.
std::optional<std::string> smoothAll(Workbench& wb, int length, std::vector<std::vector<double>>& results) {
    // results is an out-parameter; clearing it makes each call start empty rather than append to
    // earlier output.
    results.clear();
    for (const Tspektrum& s : wb.main.spectra) {
        AdvanceProgress(wb, wb.main.spectrumCount);
        std::vector<double> out;
        if (auto problem = polynomialSmooth(s.counts, length, out)) {
            // On refusal the progress step and gauge are reset, so the gauge is not left
            // part-filled.
            wb.main.progressStep = 0;
            wb.controls.gauge = Gauge{};
            return problem;
        }
        // Rounding is half to even: 2.5 becomes 2 and 3.5 becomes 4.
        for (double& v : out)
            v = roundHalfEven(v);
        results.push_back(std::move(out));
    }
    return std::nullopt;
}

// Narrows a 64-bit sum to 32 bits, or gives nothing outside the int32 range, so sumGroups can
// refuse rather than wrap.
std::optional<std::int32_t> toInt32(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

void showSumPosition(SmoothDialog& dialog, int position) {
    dialog.TrackBar2 = position;
    dialog.Label3 = "Sum every " + std::to_string(position) + " spectra.";
}

} // namespace

std::vector<double> savitzkyGolayWeights(int length) {
    // Worked example for length 5: h = 2, denominator 3·5·7 = 105, and the weights for i = -2..2
    // are -9, 36, 51, 36, -9 over 105, adding up to 1.
    const int h = (length - 1) / 2;
    const double denominator = static_cast<double>(2 * h - 1) * (2 * h + 1) * (2 * h + 3);
    std::vector<double> w;
    for (int i = -h; i <= h; ++i)
        w.push_back(3.0 * (3 * h * h + 3 * h - 1 - 5 * i * i) / denominator);
    return w;
}

std::optional<std::string> polynomialSmooth(const std::vector<double>& v, int length,
                                            std::vector<double>& out) {
    // The accepted range 5..25 is what windowLength gives for slider positions 0..10.
    if (length < 5 || length > 25)
        return "PolynomialSmooth: length of polynomial is out of range";
    if (length % 2 == 0)
        return "PolynomialSmooth: length of polynomial must be odd";
    const auto n = static_cast<std::ptrdiff_t>(v.size());
    // At least length + 1 values are needed, so length 5 needs six counts; n is signed, so an
    // empty vector gives -1 here and is refused rather than wrapping.
    if (n - 1 < length)
        return "PolynomialSmooth: specified range for smoothing is smaller than the length of the polynomial";
    const auto w = savitzkyGolayWeights(length);
    const std::ptrdiff_t h = (length - 1) / 2;
    out.assign(v.size(), 0.0);
    // Only positions with h neighbours on each side are computed; for n = 10 and h = 2 these are
    // 2..7.
    for (std::ptrdiff_t t = h; t <= n - 1 - h; ++t) {
        double sum = 0;
        for (std::ptrdiff_t i = -h; i <= h; ++i)
            sum += w[static_cast<std::size_t>(i + h)] * v[static_cast<std::size_t>(t + i)];
        out[static_cast<std::size_t>(t)] = sum;
    }
    // The length check makes n-1-h at least h+1, so both copied positions are computed ones.
    std::fill(out.begin(), out.begin() + h, out[static_cast<std::size_t>(h)]);
    std::fill(out.end() - h, out.end(), out[static_cast<std::size_t>(n - 1 - h)]);
    return std::nullopt;
}

int windowLength(const SmoothDialog& dialog) {
    // Position 0 gives 5, position 3 gives 11 and position 10 gives 25.
    return 2 * dialog.TrackBar1 + 5;
}

void openSmoothDialog(Workbench& wb, SmoothDialog& dialog) {
    dialog = SmoothDialog{};
    SmoothTables& t = wb.tables.smooth;
    // A preview made on other spectra is of no use to this dialog.
    if (!previewMatches(wb)) {
        t.smoothedPreview.clear();
        t.previewSource.clear();
        // previewWindow 0 is the "no preview" mark that previewMatches tests first.
        t.previewWindow = 0;
    }
}

void tickSmooth(SmoothDialog& dialog, bool ticked) {
    dialog.Chsm = ticked;
    dialog.TrackBar1Enabled = ticked;
}

void tickSum(const Workbench& wb, SmoothDialog& dialog, bool ticked) {
    dialog.Chsum = ticked;
    const int count = wb.main.spectrumCount;
    // With 10 spectra and divisor 3 the maximum is 9/3 = 3; with 4 spectra it would be 1, which is
    // raised to SUM_GROUP_MIN.
    const int divisor = wb.options.currentFromFileName ? 2 : 3;
    dialog.TrackBar2Max = std::max(SUM_GROUP_MIN, (count - 1) / divisor);
    // Fewer than two spectra leave nothing to sum, so the slider stays disabled even when ticked.
    dialog.TrackBar2Enabled = ticked && count >= 2;
    // A lower maximum moves the slider back, and the label follows it as after any move.
    const int position = std::min(dialog.TrackBar2, dialog.TrackBar2Max);
    if (position != dialog.TrackBar2)
        showSumPosition(dialog, position);
}

// The labels follow a slider only when it moves: one left where it stands keeps its label.
bool setSmoothPosition(SmoothDialog& dialog, int position) {
    // A disabled slider refuses every move.
    if (!dialog.TrackBar1Enabled || position < 0 || position > 10)
        return false;
    if (position != dialog.TrackBar1) {
        dialog.TrackBar1 = position;
        dialog.Label2 = std::to_string(windowLength(dialog));
    }
    return true;
}

bool setSumPosition(SmoothDialog& dialog, int position) {
    // The upper limit is the maximum last set by tickSum.
    if (!dialog.TrackBar2Enabled || position < SUM_GROUP_MIN || position > dialog.TrackBar2Max)
        return false;
    if (position != dialog.TrackBar2)
        showSumPosition(dialog, position);
    return true;
}

bool previewMatches(const Workbench& wb) {
    const SmoothTables& t = wb.tables.smooth;
    if (t.previewWindow == 0 || t.previewSource.size() != wb.main.spectra.size())
        return false;
    // Counts are compared with exact equality, so any changed count makes the preview unusable.
    for (std::size_t i = 0; i < t.previewSource.size(); ++i)
        if (t.previewSource[i] != wb.main.spectra[i].counts)
            return false;
    return true;
}

Outcome trySmooth(Workbench& wb, const SmoothDialog& dialog) {
    Outcome out;
    SmoothTables& t = wb.tables.smooth;
    const int length = windowLength(dialog);
    std::vector<std::vector<double>> results;
    if (auto problem = smoothAll(wb, length, results)) {
        // Zeroing the window on failure makes any older preview unusable, though its vectors stay.
        t.previewWindow = 0;
        return out.fail(*problem);
    }
    // The length is at most 25, so it fits the 8-bit field.
    t.previewWindow = static_cast<std::uint8_t>(length);
    t.smoothedPreview = std::move(results);
    // The counts are copied as they are now, so previewMatches can detect later changes.
    t.previewSource.clear();
    for (const Tspektrum& s : wb.main.spectra)
        t.previewSource.push_back(s.counts);
    t.previewShown = true;
    return out;
}

Outcome acceptSmooth(Workbench& wb, SmoothDialog& dialog) {
    Outcome out;
    SmoothTables& t = wb.tables.smooth;
    // The curves show the stored counts from here on, whatever was previewed.
    t.previewShown = false;
    // The dialog is marked closed before anything can fail, so a refused smoothing still closes
    // it.
    dialog.closed = true;
    if (dialog.Chsm) {
        const int length = windowLength(dialog);
        std::vector<std::vector<double>> results;
        if (length == t.previewWindow && previewMatches(wb)) {
            results = t.smoothedPreview;
        } else if (auto problem = smoothAll(wb, length, results)) {
            return out.fail(*problem);
        }
        for (std::size_t i = 0; i < results.size(); ++i)
            wb.main.spectra[i].counts = std::move(results[i]);
    }
    // Summing follows smoothing, so the sums are of smoothed counts; a refused smoothing returns
    // before any sum.
    if (dialog.Chsum)
        return sumGroups(wb, dialog.TrackBar2);
    return out;
}

void cancelSmooth(Workbench& wb, SmoothDialog& dialog) {
    wb.tables.smooth.previewShown = false;
    dialog.closed = true;
}

Outcome sumGroups(Workbench& wb, int size) {
    Outcome out;
    const auto count = wb.main.spectra.size();
    // No spectra, or a size below 1, appends nothing and reports no failure.
    if (count == 0 || size < 1)
        return out;
    const auto n = static_cast<std::size_t>(wb.main.channelCount);
    std::vector<Tspektrum> sums;
    // With 7 spectra and size 3 the groups are 0..2, 3..5 and 6, giving three sums, the last from
    // one spectrum.
    for (std::size_t first = 0; first < count; first += static_cast<std::size_t>(size)) {
        const std::size_t end = std::min(count, first + static_cast<std::size_t>(size));
        Tspektrum sum;
        // Every spectrum must hold at least channelCount counts, since j runs to n for each one.
        sum.counts.assign(n, 0.0);
        std::int64_t live = 0, real = 0;
        for (std::size_t k = first; k < end; ++k) {
            const Tspektrum& s = wb.main.spectra[k];
            for (std::size_t j = 0; j < n; ++j)
                sum.counts[j] += s.counts[j];
            live += s.liveTime;
            real += s.realTime;
            // Spectra without a file name (sums, KVEN tables) take part with their list name.
            sum.title += s.title.empty() ? s.seriesTitle : s.title;
        }
        const auto liveTime = toInt32(live), realTime = toInt32(real);
        // A group whose times leave the int32 range stops the whole operation; the sums already
        // computed are dropped and none is appended.
        if (!liveTime || !realTime)
            return out.fail("The summed live or real time of " + sum.title +
                            " exceeds the range of the time fields; no sum is appended.");
        if (!std::all_of(sum.counts.begin(), sum.counts.end(), [](double c) { return std::isfinite(c); }))
            return out.fail("The sum " + sum.title + " exceeds the range of a number; no sum is appended.");
        sum.liveTime = *liveTime;
        sum.realTime = *realTime;
        sum.seriesTitle = sum.title;
        sums.push_back(std::move(sum));
    }
    for (Tspektrum& s : sums) {
        // The colour index is the list size at the moment of each append.
        s.colour = automaticColour(static_cast<int>(wb.main.spectra.size()));
        appendComputedSpectrum(wb, std::move(s));
    }
    return out;
}

} // namespace tofana
