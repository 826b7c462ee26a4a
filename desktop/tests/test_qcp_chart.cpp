// The QCustomPlot chart: a user's zoom outlives redraws until the automatic ranges are restored,
// pictures come out at the size asked for and cut at the axes, and Ctrl+C copies the data shown.
#include "gui_application.h"
#include "qcp_chart.h"

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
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

namespace {

// The points of the polylines an SVG drawing strokes in `colour` (QSvgGenerator gives the pen
// to a group and draws the lines inside it).
std::vector<QPointF> strokePoints(const std::string& svg, const std::string& colour) {
    std::vector<QPointF> points;
    const QRegularExpression group(R"re(<g [^>]*stroke="([^"]*)"[^>]*>(.*?)</g>)re",
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression polyline(R"re(<polyline[^>]*points="([^"]*)")re");
    for (auto g = group.globalMatch(QString::fromStdString(svg)); g.hasNext();) {
        const auto m = g.next();
        if (m.captured(1).toStdString() != colour)
            continue;
        for (auto p = polyline.globalMatch(m.captured(2)); p.hasNext();)
            for (const QString& pair : p.next().captured(1).split(' ', Qt::SkipEmptyParts))
                points.emplace_back(pair.section(',', 0, 0).toDouble(), pair.section(',', 1, 1).toDouble());
    }
    return points;
}

// The sizes of the texts of an SVG drawing.
std::vector<double> textSizes(const std::string& svg) {
    std::vector<double> sizes;
    const QRegularExpression text(R"re(<text [^>]*font-size="([0-9.]+))re");
    for (auto t = text.globalMatch(QString::fromStdString(svg)); t.hasNext();)
        sizes.push_back(t.next().captured(1).toDouble());
    return sizes;
}

} // namespace

// A zoomed chart as an SVG drawing: its line stops at the axes (vector writers ignore the clip a
// screen honours), and fonts given in points have the size they have on the screen.
TEST(QcpChart, SvgOfAZoomedChartIsClippedToTheAxesWithTheScreensFonts) {
    guiApplication();
    QTemporaryDir dir;
    QCustomPlot plot;
    plot.resize(400, 300);
    QcpChart chart(&plot);
    const int s = chart.addSeries("zigzag", 0x0000FF); // red
    chart.setPoints(s, {0, 3, 6, 10}, {0, 100, -50, 100});
    chart.setUserRanges(2, 8, 0, 60); // every segment leaves the box on some side
    for (const auto& [x, label] : {std::pair{1.9, "beyond"}, std::pair{5.0, "within"}}) {
        auto* text = new QCPItemText(&plot); // a label of a line, such as tofana's peaks
        text->position->setCoords(x, 30);
        text->setText(label);
        text->setClipToAxisRect(true);
    }
    plot.replot();
    const QRect box = plot.axisRect()->rect();

    const std::string path = dir.filePath("zoomed.svg").toStdString();
    ASSERT_TRUE(chart.savePicture(path, PictureType::Svg));
    const std::string svg = readFile(path);
    const std::vector<QPointF> line = strokePoints(svg, "#ff0000");
    ASSERT_GE(line.size(), 4u);
    for (const QPointF& p : line) {
        EXPECT_GE(p.x(), box.left() - 1.0);
        EXPECT_LE(p.x(), box.right() + 2.0);
        EXPECT_GE(p.y(), box.top() - 1.0);
        EXPECT_LE(p.y(), box.bottom() + 2.0);
    }
    EXPECT_NE(svg.find(">within<"), std::string::npos);
    EXPECT_EQ(svg.find(">beyond<"), std::string::npos);
    // The data and labels are the chart's own again after the drawing.
    EXPECT_EQ(plot.graph(s)->data()->size(), 4);
    EXPECT_TRUE(plot.item(0)->visible());

    // The tick labels, the smallest texts, are as many pixels high as on the screen.
    const QFont tickFont = plot.xAxis->tickLabelFont();
    ASSERT_LT(tickFont.pixelSize(), 0); // given in points
    const std::vector<double> sizes = textSizes(svg);
    ASSERT_FALSE(sizes.empty());
    EXPECT_NEAR(*std::min_element(sizes.begin(), sizes.end()), QFontInfo(tickFont).pixelSize(), 0.5);
}

TEST(QcpChart, CopyPutsThePictureAndTheDataShownOnTheClipboard) {
    guiApplication();
    QCustomPlot plot;
    plot.resize(400, 300);
    QcpChart chart(&plot);
    chart.setAxisTitles("Energy [eV]", "Counts");
    const struct {
        const char* name;
        std::vector<std::vector<double>> xs, ys;
        QCPRange shown;
        const char* text;
    } cases[] = {
        {"one x column for series on the same points",
         {{0, 10, 20}, {0, 10, 20}},
         {{1, 2.5, 3}, {4, 5, 6}},
         {0, 20},
         "Energy [eV]\ta\tb\n0\t1\t4\n10\t2.5\t5\n20\t3\t6\n"},
        {"a pair of columns each, the shorter left empty",
         {{0, 10, 20}, {5, 15}},
         {{1, 2, 3}, {7, 8}},
         {0, 20},
         "Energy [eV]\ta\tEnergy [eV]\tb\n0\t1\t5\t7\n10\t2\t15\t8\n20\t3\t\t\n"},
        {"only the points in the range shown",
         {{0, 10, 20, 30}},
         {{1, 2, 3, 4}},
         {5, 25},
         "Energy [eV]\ta\n10\t2\n20\t3\n"},
    };
    for (const auto& c : cases) {
        chart.removeAllSeries();
        for (std::size_t i = 0; i < c.xs.size(); ++i)
            chart.setPoints(chart.addSeries(i == 0 ? "a" : "b", 0), c.xs[i], c.ys[i]);
        chart.restoreAutomaticRanges();
        chart.setUserRanges(c.shown.lower, c.shown.upper, 0, 10);
        chart.copyToClipboard();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->text().toStdString(), c.text) << c.name;
        EXPECT_TRUE(data->hasImage()) << c.name;
    }
    chart.setLegendName(0, "a (named)"); // the legend's names head the columns
    chart.copyToClipboard();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Energy [eV]\ta (named)\n"));
}
