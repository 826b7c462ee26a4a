#pragma once
// Depth profiles: a sputter series turned into curves. For one x interval (a peak) every ticked
// spectrum gives one point, the sum of its counts inside the interval, plotted against the
// running number of the spectrum; the order of the series stands for depth. The curves can be
// background-corrected, normalised, averaged over the interval, and used to even out the
// fluctuation of the primary beam between the spectra ("Noise correction").
#include "line_chart.h"
#include "tables.h"
#include "workbench.h"

#include <functional>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tofana {

// One curve of a depth chart.
struct DepthProfile {
    std::string title;          // the interval, "a to b"
    bool corrected = false;     // background subtracted ("Add corrected depth profile")
    std::vector<double> points; // one value per ticked spectrum at the time it was added
    Colour colour = BLACK;
};

// The straight background under a peak of one spectrum, in axis values of the main chart.
struct BackgroundLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// One depth-profile window ("Depth profile").
struct DepthWindow {
    std::vector<DepthProfile> profiles;          // in the order they were added
    std::vector<std::int32_t> pointBuffer;       // scratch values of one profile
    bool legendVisible = false;                  // "Show legend"; turned on by the second profile
    std::vector<BackgroundLine> backgroundLines; // drawn over the main chart by the last corrected add
    std::uint64_t savedFingerprint = 0;          // of the profiles when last saved
};

// The interval as positions of the counts: position p stands for index p, or on a converted
// axis (x falling with the index) for index N - 1 - p.
//
// The energy of a time-of-flight channel goes with 1/t^2, so on an energy axis no straight line
// maps energies to channels: there the span lists the channels whose own energy lies in the
// interval (`byAxisValue`), and `lowEnd` and `highEnd` are the channels of the lowest and highest
// energy among them.
struct DepthSpan {
    DepthSpan() = default;
    DepthSpan(int first, int last, bool countFromLastIndex)
        : lo(first), hi(last), fromLastIndex(countFromLastIndex) {}
    int lo = 0;
    int hi = 0;
    bool fromLastIndex = false;
    bool byAxisValue = false;
    std::vector<std::size_t> channels;         // by axis value: in index order
    const std::vector<double>* axis = nullptr; // by axis value: the x values, `xAxis` of the store
    std::size_t lowEnd = 0;
    std::size_t highEnd = 0;
    std::size_t index(int p, std::size_t n) const {
        return fromLastIndex ? n - 1 - static_cast<std::size_t>(p) : static_cast<std::size_t>(p);
    }
};

// The positions of the chosen interval, clamped into the channels; nullopt (with the message in
// `problem`) when the x axis gives no scale. With `energyAxis` the span holds the channels whose
// x value lies in the interval, ends included.
std::optional<DepthSpan> intervalPositions(const MainWindowState& m, std::string& problem);
std::optional<DepthSpan> intervalPositions(const MainWindowState& m, bool energyAxis, std::string& problem);
// Sum of the counts at positions lo..hi (or of the listed channels).
double plainDepthValue(const std::vector<double>& counts, const DepthSpan& span);
// Sum of the counts above the straight line between the counts at lo and hi, rounded. By axis
// value the line runs between the two end channels in x, as it is drawn on the chart.
double correctedDepthValue(const std::vector<double>& counts, const DepthSpan& span);
// The channels at the two ends of the background line: lo and hi, or the end channels in x.
std::pair<std::size_t, std::size_t> backgroundEnds(const DepthSpan& span, std::size_t n);

// Colour of the profile a window draws on opening.
constexpr Colour FIRST_PROFILE_COLOUR = 0xFF0000;
// Colour of the n-th profile on a depth chart (n counted from 1); never white.
Colour depthProfileColour(int n);

// "Depth Spectrum" of the main window: opens a window on at least two ticked spectra and a
// chosen interval, with the first, plain profile of that interval.
Outcome openDepthWindow(Workbench& wb, DepthWindow& window);
// Closing a window: the spectrum list is enabled again when it was the last one.
void closeDepthWindow(Workbench& wb);

// "Add depth profile" / "Add corrected depth profile".
Outcome addDepthProfile(Workbench& wb, DepthWindow& window, bool corrected);
void normalizeProfiles(DepthWindow& window);
void averageProfiles(Workbench& wb, DepthWindow& window);
void clearProfiles(DepthWindow& window);
// Rescales every ticked spectrum by the mean relative height of the profiles at its place.
Outcome noiseCorrection(Workbench& wb, const DepthWindow& window);
// Every profile becomes its deviation from an 11-point running mean.
void showNoise(DepthWindow& window);

// The tables of "Save as...", without line ends; each data line advances the progress gauge.
std::vector<std::string> depthDatTable(Workbench& wb, const DepthWindow& window);
std::vector<std::string> depthCsvTable(Workbench& wb, const DepthWindow& window);
// "Save as..." of the depth chart; pictures go through `writePicture`.
Outcome saveDepthProfiles(Workbench& wb, const DepthWindow& window, const std::string& path, SaveType type,
                          const PictureWriter& writePicture);

// Draws every profile as a line against the running number of the spectrum.
void drawDepthProfiles(const DepthWindow& window, desktop::Chart& chart);
// Draws a depth chart into a picture file of the given type; false when it cannot be written.
using DepthPictureWriter =
    std::function<bool(const DepthWindow& window, const std::string& path, SaveType type)>;

// A file name typed without an extension gets the one of the chosen type.
std::string withTypeExtension(const std::string& path, SaveType type);

} // namespace tofana
