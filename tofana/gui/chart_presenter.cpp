#include "chart_presenter.h"

#include "overlay.h"
#include "smoothing.h"

#include <cstdio>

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
    // The simulated spectra follow the spectra, drawn on their axis.
    for (const Overlay& overlay : wb.overlays) {
        const auto curve = overlayCurve(wb, overlay);
        if (const auto* c = std::get_if<OverlayCurve>(&curve))
            chart.setPoints(chart.addSeries(overlayLegend(overlay), overlay.colour), c->x, c->y);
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

std::string legendName(const Workbench& wb, std::size_t spectrum) {
    const std::vector<Tspektrum>& all = wb.main.spectra;
    const std::string& title = all.at(spectrum).seriesTitle;
    std::size_t a = 0, b = 0;
    int used = 0;
    // "SUB a-b" holds b minus a, both counted from 0 in the list.
    if (std::sscanf(title.c_str(), "SUB %zu-%zu%n", &a, &b, &used) == 2 &&
        static_cast<std::size_t>(used) == title.size() && a < all.size() && b < all.size())
        return title + ": " + all[b].seriesTitle + " \u2212 " + all[a].seriesTitle;
    return title;
}

std::string depthLegendName(const DepthProfile& profile) {
    return profile.title + (profile.corrected ? " (background corrected)" : " (plain)");
}

} // namespace tofana
