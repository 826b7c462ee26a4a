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

bool writeChartView(const Workbench& wb, const DepthWindow* depth, const std::string& path,
                    desktop::PictureType type, int width, int height) {
    QCustomPlot plot;
    plot.resize(width, height);
    QCustomPlotChart chart(&plot);
    if (depth) {
        chart.setPictureTitle("Depth Profile");
        drawDepthProfiles(*depth, chart);
        for (std::size_t i = 0; i < depth->profiles.size(); ++i)
            chart.setLegendName(static_cast<int>(i),
                                QString::fromStdString(depthLegendName(depth->profiles[i])));
    } else {
        drawAllSpectra(wb, chart);
        applyAppearance(wb, chart);
        for (std::size_t i = 0; i < wb.main.spectra.size(); ++i)
            chart.setLegendName(static_cast<int>(i), QString::fromStdString(legendName(wb, i)));
        chart.setMarkers(compoundMarkers(wb));
    }
    chart.restoreAutomaticRanges();
    return chart.savePicture(path, type, width, height);
}

} // namespace tofana
