// The QCustomPlot chart: a user's zoom outlives redraws until the automatic ranges are restored,
// and pictures come out at the size asked for.
#include "gui_application.h"
#include "qcp_chart.h"

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QApplication>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>

using namespace desktop;

using desktop::testing::guiApplication;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int le16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

} // namespace

TEST(QcpChart, UserZoomOutlivesRedrawsUntilAutomaticRangesAreRestored) {
    guiApplication();
    QCustomPlot plot;
    plot.resize(400, 300);
    QcpChart chart(&plot);
    const int s = chart.addSeries("ramp", 0x0000FF);
    chart.setPoints(s, {10, 5, 0}, {0, 50, 100}); // x running down is drawn as well
    chart.redraw(true);
    EXPECT_EQ(plot.xAxis->range(), QCPRange(0, 10));

    plot.xAxis->setRange(2, 4); // as a wheel zoom or a drag would
    chart.setPoints(s, {0, 20}, {0, 1});
    chart.redraw(true);
    EXPECT_EQ(plot.xAxis->range(), QCPRange(2, 4));

    chart.setBottomMaximum(false, 15);
    chart.restoreAutomaticRanges();
    EXPECT_EQ(plot.xAxis->range(), QCPRange(0, 15));
    EXPECT_EQ(plot.graph(s)->visible(), true);
}

TEST(QcpChart, PicturesHaveTheSizeAskedFor) {
    guiApplication();
    QTemporaryDir dir;
    QCustomPlot plot;
    plot.resize(400, 300);
    QcpChart chart(&plot);
    chart.setPoints(chart.addSeries("a", 0), {0, 1}, {0, 1});
    chart.restoreAutomaticRanges();

    const std::string bmp = dir.filePath("chart.bmp").toStdString();
    ASSERT_TRUE(chart.savePicture(bmp, PictureType::Bitmap, 640, 480));
    const std::string bytes = readFile(bmp);
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(le16(bytes, 18), 640);
    EXPECT_EQ(le16(bytes, 22), 480);

    const std::string svg = dir.filePath("chart.svg").toStdString();
    ASSERT_TRUE(chart.savePicture(svg, PictureType::Svg));
    EXPECT_NE(readFile(svg).find("<svg"), std::string::npos);
    EXPECT_FALSE(chart.savePicture(dir.filePath("missing/chart.bmp").toStdString(), PictureType::Bitmap));
}
