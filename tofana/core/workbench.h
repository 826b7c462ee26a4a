#pragma once
// The state of the LEIS time-of-flight workbench: the spectrum store with the main window's
// state, the state of the main window's unit (colours, compound lines, pick and hint
// state), the state of the time-of-flight computation that outlives its dialog, and the
// state of the main window's controls that the operations switch (menu availability, axis
// titles, status panels). The window layer only mirrors this object; a command script drives
// it without any window.
#include "line_chart.h"
#include "simulated_spectrum.h"
#include "window_tables.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tofana {

// A colour as 0x00BBGGRR.
using Colour = desktop::Colour;

constexpr Colour BLACK = 0x000000;
constexpr Colour WHITE = 0xFFFFFF;
// The system scroll-bar colour, drawn for spectra made by "Subtract".
constexpr Colour SCROLLBAR_COLOUR = 0xC8C8C8;

// Channels of the usual CHN spectrum, and of the time axis before anything is loaded.
constexpr int CHN_CHANNELS = 1024;

// One loaded or computed spectrum.
struct Tspektrum {
    bool checked = false;       // ticked in the list and drawn
    std::string seriesTitle;    // title of its chart series and list text
    Colour colour = BLACK;      // colour of its chart series
    std::vector<double> counts; // one whole number per channel
    std::int32_t realTime = 0;  // clock time, ticks of 20 ms
    std::int32_t liveTime = 0;  // live time, ticks of 20 ms
    std::int32_t current = 0;   // projectile current in pA, 0 until read from current.txt
    std::string startSeconds;   // two digits
    std::string startDateTime;  // date (7), century marker (1), hours and minutes (4)
    std::string title;          // file name without folder and extension; empty for SUM/SUB
};

// A compound whose recoil and scattering flight times are drawn on a time axis.
struct Tcompound {
    std::string name;
    float mass = 0;         // atomic mass in u, single precision as tabulated
    double recoilLine = 0;  // ns
    double scatterLine = 0; // ns
    bool hasLines = false;  // the lines have been computed and are drawn
};

// State of the main window `TForm1` besides its controls.
struct MainWindowState {
    std::vector<Tspektrum> spectra;
    bool kvenMode = false;
    double beamEnergy = 0;
    std::int32_t channelCount = 0;
    std::vector<std::int32_t> kvenEnergies;
    std::vector<double> depthValues;
    std::int32_t intervalStart = 0;
    std::int32_t intervalEnd = 0;
    std::int32_t spectrumCount = 0;
    std::int32_t checkedCount = 0;
    std::int32_t progressStep = 0;
    bool intervalChosen = false;
    bool peakPickMode = false;
    bool axisConverted = false;
    bool currentIncluded = false;
    std::vector<double> xAxis;
    std::string peakPositionText;
    std::int32_t depthWindowCount = 0;
};

// State of the main window's unit.
struct UnitState {
    std::int32_t activeSeriesIndex = -1; // spectrum whose series converts mouse positions
    std::int32_t sumCounter = 0;         // SUM spectra since the last loading
    bool firstPointPicked = false;       // one end of an interval picked
    bool showMassLines = false;
    bool autoCheck = false;
    double cursorX = 0;
    double cursorY = 0;
    std::int32_t lastHintIndex = -1;
    std::array<Tcompound, 5> compounds{
        {{"C", 12.0f}, {"H", 1.0f}, {"Si", 28.085f}, {"O", 16.0f}, {"He", 4.003f}}};
};

// State of the time-of-flight computation kept between openings of its dialog.
struct TofState {
    double projectileMass = 0;  // M1 in u
    double flightPath = 0;      // L1 in m, target to detector
    double sourcePath = 0;      // L2 in m, source to target
    double flightTime = 0;      // microseconds
    std::uint8_t timeRange = 0; // full range of the channels in microseconds, 0 until chosen
    std::int32_t channelEstimate = 0;
    double timeShift = 0;            // microseconds
    bool detectorCorrection = false; // "Detector  correction" was ticked at the last "OK"
    std::string configPath;          // Tofana.cfg in the per-user configuration folder
    std::string shiftText;
};

// Progress gauge under the list.
struct Gauge {
    int value = 0;       // 0..100
    bool active = false; // red bar while a long operation runs
};

// What the main window's controls show: the availability rules and texts that operations set.
struct ControlState {
    std::string caption = "Tofana";
    std::string applicationTitle = "Tofana";
    std::array<std::string, 3> statusPanels{"X", "Y", " Empty interval"};
    std::string bottomAxisTitle = "Channels";
    std::string leftAxisTitle = "Counts";
    bool bottomAxisAutoMax = true;
    double bottomAxisMax = 0;
    bool reopenVisible = false;
    bool saveAsVisible = false;
    bool settingVisible = false;
    bool timeEnergyEnabled = true;
    bool depthSpectrumEnabled = false;
    bool smoothEnabled = false;
    bool leisMapEnabled = false;
    bool showMassLinesVisible = false;
    bool realtimeVisible = false;
    bool realtimeTicked = true;
    bool subtractVisible = false;
    bool listVisible = false;
    bool listPanelEnabled = true;
    bool logAxis = false;
    bool legendVisible = false;
    int lineWidth = 1;
    Gauge gauge;
};

enum class FileKind { Chn = 1, Kven = 2 };

// Choices that hold for a whole run of the program.
struct RunOptions {
    std::vector<std::string> commandLinePaths; // loaded once, at program start
    // Alternative configuration: integer counts, proton mass in the kinematics, and the
    // projectile current taken from the end of each file name.
    bool currentFromFileName = false;
    char userDecimal = '.'; // decimal mark of the user's number format (multiply.csv)
};

// The whole workbench: one object, owned by the main window or the script runner.
struct Workbench {
    MainWindowState main;
    UnitState unit;
    TofState tof;
    ControlState controls;
    RunOptions options;
    std::string currentFolder;                    // folder of the last chosen files
    std::vector<std::string> dialogPaths;         // the open dialog's path list
    FileKind dialogKind = FileKind::Chn;          // the open dialog's filter index
    std::function<void(const Gauge&)> onProgress; // lets a window repaint the gauge
    WindowTables tables;                          // shared by the windows of one kind
    std::vector<Overlay> overlays;                // simulated spectra drawn over the chart, not spectra
};

// Messages of one command, in the order the window shows them. When `failed` is set, the last
// message is the error that ended the command.
struct Outcome {
    std::vector<std::string> messages;
    bool failed = false;
    void note(std::string text) { messages.push_back(std::move(text)); }
    Outcome& fail(std::string text) {
        messages.push_back(std::move(text));
        failed = true;
        return *this;
    }
};

// Spectrum colour of list position p; positions 0, 16, 32, ... are black, p mod 16 = 5 red.
Colour ColourForPosition(int p);
// The colours numbered 1 to 15.
Colour seriesColour(int number);
// Colour of the chart's own sequence, used for KVEN spectra.
Colour automaticColour(int index);
// Characters after the last '/' or '\', without the last 4 characters.
std::string TitleFromFileName(const std::string& path);
// One step of the progress gauge out of `total`.
void AdvanceProgress(Workbench& wb, int total);
// The x axis holds particle energies made from the times of flight (not KVEN energies, which
// are linear in the row): the time-of-flight dialog has converted it and is then disabled.
inline bool onEnergyAxis(const Workbench& wb) {
    return wb.main.axisConverted && !wb.controls.timeEnergyEnabled;
}
// The spectra (or only the ticked ones) in a window title: "scan001" or "scan001 to scan012";
// empty when there is none.
std::string seriesName(const Workbench& wb, bool tickedOnly);
// The channels the time range of the time-of-flight dialog spans: those of the loaded CHN spectra
// (each channel is the time range divided by their count wide), 1024 before a CHN loading.
inline int timeAxisChannels(const Workbench& wb) {
    return !wb.main.kvenMode && wb.main.channelCount >= 2 ? wb.main.channelCount : CHN_CHANNELS;
}
// Resets the state before a loading.
void ResetWorkbench(Workbench& wb);
// Sets `checkedCount` and `activeSeriesIndex` from the `checked` fields.
void recountChecked(Workbench& wb);
// Appends a computed spectrum (SUM, SUB) ticked at the end of the list.
void appendComputedSpectrum(Workbench& wb, Tspektrum s);
// Replaces every count of `s` by change(channel, count). When a new count would not be finite,
// `s` is left as it was and false is returned: a spectrum never holds inf or NaN.
bool changeCounts(Tspektrum& s, const std::function<double(std::size_t, double)>& change);
// The message for a spectrum whose counts would leave the range of a number.
std::string countsTooLarge(const Tspektrum& s);

} // namespace tofana
