#include "picture_export.h"

#include "chart_presenter.h"
#include "qcustomplot_chart.h"

#include <qcustomplot.h>

namespace tofana {

bool writeChartPicture(const Workbench& wb, const std::string& path, SaveType type) {
    QCustomPlot plot;
    plot.resize(PICTURE_WIDTH, PICTURE_HEIGHT);
    QCustomPlotChart chart(&plot);
    drawAllSpectra(wb, chart);
    applyAppearance(wb, chart);
    chart.setMarkers(compoundMarkers(wb));
    chart.restoreAutomaticRanges();
    return saveChartAs(chart, path, type);
}

bool writeDepthChartPicture(const DepthWindow& window, const std::string& path, SaveType type) {
    QCustomPlot plot;
    plot.resize(PICTURE_WIDTH, PICTURE_HEIGHT);
    QCustomPlotChart chart(&plot);
    chart.setPictureTitle("Depth Profile");
    drawDepthProfiles(window, chart);
    chart.restoreAutomaticRanges();
    return saveChartAs(chart, path, type);
}

} // namespace tofana
