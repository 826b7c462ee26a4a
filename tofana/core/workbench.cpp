#include "workbench.h"

#include "number_text.h"
#include "paths.h"
#include "text_files.h"

#include <cmath>

using namespace desktop;

namespace tofana {

namespace {
constexpr std::array<Colour, 15> SERIES_COLOURS{255,     32768,    65535,   16711680, 16777215,
                                                8421504, 16711935, 8421376, 8388608,  128,
                                                65280,   32896,    8388736, 12632256, 16776960};
// The chart's own colour sequence for series that get no colour of their own.
constexpr std::array<Colour, 8> AUTOMATIC_COLOURS{0x0000FF, 0x00A000, 0xFF0000, 0x00A0FF,
                                                  0x800080, 0x808000, 0x000080, 0x404040};
} // namespace

Colour seriesColour(int number) {
    return SERIES_COLOURS.at(static_cast<std::size_t>(number - 1));
}

Colour ColourForPosition(int p) {
    const int m = p % 16;
    if (m == 0)
        return BLACK;
    if (m == 5)
        return seriesColour(1);
    return seriesColour(m);
}

Colour automaticColour(int index) {
    return AUTOMATIC_COLOURS[static_cast<std::size_t>(index) % AUTOMATIC_COLOURS.size()];
}

std::string TitleFromFileName(const std::string& path) {
    const std::string name = fileNameOf(path);
    return name.size() <= 4 ? std::string() : name.substr(0, name.size() - 4);
}

void AdvanceProgress(Workbench& wb, int total) {
    Gauge& gauge = wb.controls.gauge;
    if (wb.main.progressStep == 0)
        gauge.active = true;
    ++wb.main.progressStep;
    gauge.value = total > 0 ? roundToInt32(100.0 * wb.main.progressStep / total) : 100;
    if (wb.main.progressStep >= total) {
        wb.main.progressStep = 0;
        gauge.active = false;
    }
    if (wb.onProgress)
        wb.onProgress(gauge);
}

std::string seriesName(const Workbench& wb, bool tickedOnly) {
    const Tspektrum* first = nullptr;
    const Tspektrum* last = nullptr;
    for (const Tspektrum& s : wb.main.spectra) {
        if (tickedOnly && !s.checked)
            continue;
        if (!first)
            first = &s;
        last = &s;
    }
    if (!first)
        return {};
    return first == last ? first->seriesTitle : first->seriesTitle + " to " + last->seriesTitle;
}

void ResetWorkbench(Workbench& wb) {
    MainWindowState& m = wb.main;
    ControlState& c = wb.controls;
    m.kvenMode = false;
    c.applicationTitle = "Tofana - " + wb.currentFolder;
    wb.unit.sumCounter = 0;
    c.realtimeVisible = false;
    c.realtimeTicked = true;
    m.intervalChosen = false;
    m.peakPickMode = false;
    m.axisConverted = false;
    m.currentIncluded = false;
    c.showMassLinesVisible = false;
    m.depthWindowCount = 0;
    c.timeEnergyEnabled = true;
    c.smoothEnabled = true;
    c.leisMapEnabled = true;
    c.depthSpectrumEnabled = true;
    c.statusPanels[2] = "Empty Interval";
    c.settingVisible = true;
    c.saveAsVisible = true;
    c.listVisible = false;
    m.progressStep = 0;
    c.gauge = Gauge{};
    c.caption = "Tofana - " + folderName(wb.currentFolder);
    c.bottomAxisAutoMax = true;
    c.reopenVisible = true;
}

void recountChecked(Workbench& wb) {
    int count = 0;
    wb.unit.activeSeriesIndex = -1;
    for (std::size_t i = 0; i < wb.main.spectra.size(); ++i) {
        if (wb.main.spectra[i].checked) {
            wb.unit.activeSeriesIndex = static_cast<int>(i);
            ++count;
        }
    }
    wb.main.checkedCount = count;
}

void appendComputedSpectrum(Workbench& wb, Tspektrum s) {
    s.checked = true;
    wb.main.spectra.push_back(std::move(s));
    ++wb.main.spectrumCount;
    ++wb.main.checkedCount;
}

bool changeCounts(Tspektrum& s, const std::function<double(std::size_t, double)>& change) {
    std::vector<double> counts(s.counts.size());
    for (std::size_t j = 0; j < counts.size(); ++j) {
        counts[j] = change(j, s.counts[j]);
        if (!std::isfinite(counts[j]))
            return false;
    }
    s.counts = std::move(counts);
    return true;
}

std::string countsTooLarge(const Tspektrum& s) {
    return "the counts of spectrum " + s.seriesTitle +
           " would grow beyond the range of a number; the spectrum is left unchanged.";
}

} // namespace tofana
