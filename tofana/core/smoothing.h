#pragma once
// The "Smooth/SUM" dialog: Savitzky-Golay smoothing of every spectrum with a preview ("Try")
// before the counts change, and sums of groups of consecutive spectra appended to the list.
#include "workbench.h"

#include <optional>
#include <string>
#include <vector>

namespace tofana {

// The quadratic (equally cubic) Savitzky-Golay smoothing weights of an odd window length
// L = 2h + 1: w(i) = 3 (3h^2 + 3h - 1 - 5i^2) / ((2h - 1)(2h + 1)(2h + 3)) for i = -h..h.
// They sum to 1, so a constant is kept, and a straight line is kept as well.
std::vector<double> savitzkyGolayWeights(int length);

// Smooths v with the window `length` (odd, 5..25). Every position with h neighbours on both
// sides gets the weighted sum; the h positions at each end repeat the nearest smoothed value:
//
//   in   v0 v1 | v2 v3 ... v(n-3) | v(n-2) v(n-1)     (h = 2)
//   out  s2 s2 | s2 s3 ... s(n-3) | s(n-3) s(n-3)
//
// Returns the message of a refused smoothing, or nothing when `out` holds the result.
std::optional<std::string> polynomialSmooth(const std::vector<double>& v, int length,
                                            std::vector<double>& out);

// The controls of one dialog.
struct SmoothDialog {
    bool Chsm = false;  // smooth on OK
    bool Chsum = false; // sum groups on OK
    int TrackBar1 = 0;  // 0..10, window length 2 * position + 5
    bool TrackBar1Enabled = false;
    int TrackBar2 = 2; // group size
    int TrackBar2Max = 2;
    bool TrackBar2Enabled = false;
    std::string Label2 = "5";
    std::string Label3 = "Sum every 2 spectra";
    bool closed = false;
};

constexpr int SUM_GROUP_MIN = 2;

int windowLength(const SmoothDialog& dialog);

// "Smooth / SUM...": a new dialog over the current spectra.
void openSmoothDialog(Workbench& wb, SmoothDialog& dialog);
// The check boxes: each enables its slider while it is ticked.
void tickSmooth(SmoothDialog& dialog, bool ticked);
void tickSum(const Workbench& wb, SmoothDialog& dialog, bool ticked);
// Slider moves; positions beyond a slider's range are refused.
bool setSmoothPosition(SmoothDialog& dialog, int position);
bool setSumPosition(SmoothDialog& dialog, int position);

// "Try": the smoothed counts are shown, the stored counts stay.
Outcome trySmooth(Workbench& wb, const SmoothDialog& dialog);
// OK: smooths (taking the preview when it was made with this window on these very spectra),
// then sums the groups; closes the dialog.
Outcome acceptSmooth(Workbench& wb, SmoothDialog& dialog);
// Cancel: the curves show the stored counts again; closes the dialog.
void cancelSmooth(Workbench& wb, SmoothDialog& dialog);

// The preview of the last "Try" applies to the spectra as they are now.
bool previewMatches(const Workbench& wb);
// Appends one spectrum per group of `size` consecutive spectra; a last, shorter group sums the
// spectra that remain.
Outcome sumGroups(Workbench& wb, int size);

} // namespace tofana
