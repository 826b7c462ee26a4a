#include "chart_presenter.h"

#include "smoothing.h"

namespace tofana {

constexpr Colour GREY = 8421504;

void drawAllSpectra(const Workbench& wb, Chart& chart) {
    chart.removeAllSeries();
    // After "Try" the curves show the smoothed preview while the counts stay as they are.
    const bool preview = wb.tables.smooth.previewShown && previewMatches(wb);
    for (std::size_t i = 0; i < wb.main.spectra.size(); ++i) {
        const Tspektrum& s = wb.main.spectra[i];
        const int series = chart.addSeries(s.seriesTitle, s.colour);
        chart.setPoints(series, wb.main.xAxis, preview ? wb.tables.smooth.smoothedPreview[i] : s.counts);
        chart.setSeriesVisible(series, s.checked);
    }
}

void showTicks(const Workbench& wb, Chart& chart) {
    for (std::size_t i = 0; i < wb.main.spectra.size(); ++i) {
        chart.setSeriesVisible(static_cast<int>(i), wb.main.spectra[i].checked);
        chart.setSeriesColour(static_cast<int>(i), wb.main.spectra[i].colour);
    }
}

void applyAppearance(const Workbench& wb, Chart& chart) {
    const ControlState& c = wb.controls;
    chart.setAxisTitles(c.bottomAxisTitle, c.leftAxisTitle);
    chart.setLogarithmicLeftAxis(c.logAxis);
    chart.setLineWidth(c.lineWidth);
    chart.setLegendVisible(c.legendVisible);
    chart.setBottomMaximum(c.bottomAxisAutoMax, c.bottomAxisMax);
}

std::vector<VerticalMarker> compoundMarkers(const Workbench& wb) {
    std::vector<VerticalMarker> markers;
    if (!wb.main.axisConverted || !wb.unit.showMassLines || wb.options.currentFromFileName)
        return markers;
    for (const Tcompound& c : wb.unit.compounds) {
        if (!c.hasLines)
            continue;
        markers.push_back({c.recoilLine, BLACK, LineStyle::DashDot, c.name, true, false});
        markers.push_back({c.scatterLine, GREY, LineStyle::Dash, c.name, false, true});
    }
    return markers;
}

} // namespace tofana
