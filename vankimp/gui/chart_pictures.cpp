#include "chart_pictures.h"

#include "picture_files.h"

#include <qcustomplot.h>

namespace vankimp {

namespace {

constexpr int PICTURE_WIDTH = 1000;
constexpr int PICTURE_HEIGHT = 640;

bool saveOffScreen(const ChartContent& content, const std::string& path, desktop::PictureType type) {
    QCustomPlot plot;
    plot.resize(PICTURE_WIDTH, PICTURE_HEIGHT);
    QcpTitledChart chart(&plot);
    showChart(chart, content);
    return desktop::saveChartPicture(plot, path, type, PICTURE_WIDTH, PICTURE_HEIGHT,
                                     QString::fromStdString(content.title));
}

bool saveView(const ChartContent& content, const std::string& path, desktop::PictureType type, int width,
              int height) {
    QCustomPlot plot;
    plot.resize(width, height);
    QcpTitledChart chart(&plot);
    chart.setAutomaticLegend(LEGEND_SERIES);
    chart.setPictureTitle(QString::fromStdString(content.title));
    showChart(chart, content);
    return chart.savePicture(path, type, width, height);
}

} // namespace

bool saveMainChartView(const MainState& s, const std::string& path, desktop::PictureType type, int width,
                       int height) {
    return saveView(mainChartContent(s), path, type, width, height);
}

bool saveAngleChartView(const AngleWindowState& w, const std::string& path, desktop::PictureType type,
                        int width, int height) {
    return saveView(angleChartContent(w), path, type, width, height);
}

ChartContent mainChartContent(const MainState& s) {
    ChartContent content{s.chart.title, s.chart.bottomTitle, "Counts", s.chart.legendVisible,
                         &s.chart.series};
    // The depth profile is counted in bins of 0.01 Angstrom (as its CSV table lists them) and
    // drawn in Angstrom.
    if (s.chart.bottomTitle == "Depth [0.01 A]") {
        content.bottomTitle = DEPTH_AXIS_TITLE;
        content.xScale = 0.01;
    }
    return content;
}

ChartContent angleChartContent(const AngleWindowState& w) {
    return {"Angle spectrum", "Angle [°]", "Counts", w.legendVisible, &w.series};
}

bool saveMainChartPicture(const MainState& s, const std::string& path, desktop::PictureType type) {
    return saveOffScreen(mainChartContent(s), path, type);
}

bool saveAngleChartPicture(const AngleWindowState& w, const std::string& path, desktop::PictureType type) {
    return saveOffScreen(angleChartContent(w), path, type);
}

QImage mapImage(const GreyMap& map) {
    QImage image(map.width, map.height, QImage::Format_Grayscale8);
    for (int y = 0; y < map.height; ++y)
        std::copy_n(map.grey.data() + static_cast<std::ptrdiff_t>(y) * map.width, map.width,
                    image.scanLine(y));
    return image;
}

bool saveMapPicture(const GreyMap& map, const std::string& path) {
    // A 24-bit picture, as every viewer reads it.
    return mapImage(map).convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "BMP");
}

} // namespace vankimp
