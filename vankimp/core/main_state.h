#pragma once
// The main window's state and commands: the particle table of the latest import, the
// settings, and the chart of energy spectra or the depth profile.
#include "depth_profile.h"
#include "energy_spectrum.h"
#include "particle_import.h"
#include "particles.h"
#include "series.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vankimp {

enum class ChartMode { EnergyMode, DepthMode };

struct MainChart {
    std::vector<Series> series; // in chart order
    std::string title;
    std::string bottomTitle;
    bool legendVisible = false;
};

// Run-time options: each is a menu check item and a command-line flag.
struct RunOptions {
    bool multiFile = false; // open several files at once, each read tolerantly
    bool quietCone = false; // the cone filter skips directionless particles without a message
};

struct MainState {
    ParticleTable table;
    std::string tableFile; // the particle file the table was read from
    bool imported = false; // "Histogram" and "Depth profile" are enabled
    std::string caption = "VANKImp";
    std::string averageEnergy; // shown right of "A.E.:"
    SpectrumSettings settings;
    RunOptions options;
    std::int64_t CosZ = 0; // the read-only Gamma of the cone

    std::int32_t BinStep = 20;
    std::int32_t MaxEnergy = 1500;
    double MaxDepth = 0;
    bool SavedFlag = true;
    bool ChartActive = false;
    ChartMode mode = ChartMode::DepthMode; // so that the first spectrum clears the chart
    MainChart chart;
    std::string Xcor = "X";
    std::string Ycor = "Y";
};

// "Open...": imports the files in turn (more than one only in the multi-file mode); each
// successful one replaces the table and draws its energy spectrum. A file that fails leaves
// the table, caption and buttons of the last good import.
Outcome importFiles(MainState& s, const std::vector<std::string>& paths, const ImportProgress& progress = {});
// "Energy spectrum"
Outcome energySpectrumCommand(MainState& s);
// "ChartClear"
void chartClear(MainState& s);
// "Del. Spec."
void deleteLastSpectrum(MainState& s);
// "Depth profile"
Outcome depthProfileCommand(MainState& s);
// The lines "Save as.." writes as CSV for what the chart shows.
std::vector<std::string> mainCsvLines(const MainState& s);
// The cone's detector direction shown in the read-only Gamma field.
void updateCosZ(MainState& s);
// Mouse read-out: the axis values under the mouse, truncated to whole numbers.
void mouseReadout(MainState& s, double x, double y);
// True when closing should ask "Close the form? Spectrum is not saved yet."
inline bool closeNeedsQuestion(const MainState& s) {
    return !s.SavedFlag;
}

inline constexpr char CLOSE_QUESTION[] = "Close the form? Spectrum is not saved yet.";

// True when an import would clear a chart that was not saved: the energy spectrum of a new file
// joins the spectra on the chart, but replaces a depth profile.
inline bool importNeedsQuestion(const MainState& s) {
    return !s.SavedFlag && !s.chart.series.empty() && s.mode != ChartMode::EnergyMode;
}
// True when "Depth profile" would replace a chart that was not saved.
inline bool depthProfileNeedsQuestion(const MainState& s) {
    return !s.SavedFlag && !s.chart.series.empty();
}

inline constexpr char REPLACE_QUESTION[] = "Replace the chart? Spectrum is not saved yet.";

// True when clearing the chart would throw away a chart that was not saved.
inline bool clearNeedsQuestion(const MainState& s) {
    return !s.SavedFlag && !s.chart.series.empty();
}
// The question before the chart is cleared, naming what it holds: "Clear the chart? Its 3 energy
// spectra are not saved yet." or "... Its depth profile is not saved yet."
std::string clearQuestion(const MainState& s);

} // namespace vankimp
