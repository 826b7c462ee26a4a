// The handling shared by every chart: box zoom, axis zoom, the axis-range dialog, the read-out,
// PNG and PDF pictures of the asked size, proposed file names, the placement of secondary
// windows and the list of recent files.
#include "axis_range_dialog.h"
#include "chart_tools.h"
#include "gui_application.h"
#include "picture_files.h"
#include "qcp_chart.h"
#include "recent_files.h"
#include "window_placement.h"

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <fstream>
#include <iterator>
#include <vector>

using namespace desktop;

using desktop::testing::bigEndian32;
using desktop::testing::guiApplication;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 400 x 300 chart of one ramp from (0, 0) to (10, 100), ranges automatic.
struct RampChart {
    QApplication& app = guiApplication();
    QCustomPlot plot;
    QcpChart chart{&plot};
    RampChart() {
        plot.resize(400, 300);
        chart.setAxisTitles("Energy [eV]", "Counts");
        chart.setPoints(chart.addSeries("ramp", 0xFF0000), {0, 10}, {0, 100});
        chart.restoreAutomaticRanges();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), plot.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&plot, &event);
    }
    void rightDrag(QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    }
    QPoint pixelOf(double x, double y) const {
        return {qRound(plot.xAxis->coordToPixel(x)), qRound(plot.yAxis->coordToPixel(y))};
    }
};

} // namespace

TEST(ChartZoom, RightButtonBoxZoomsIntoTheRectangleAndAClickAsksForTheMenu) {
    RampChart c;
    ASSERT_EQ(c.plot.xAxis->range(), QCPRange(0, 10));
    const QPoint from = c.pixelOf(2, 60), to = c.pixelOf(4, 20);
    const double x1 = c.plot.xAxis->pixelToCoord(from.x()), x2 = c.plot.xAxis->pixelToCoord(to.x());
    const double y1 = c.plot.yAxis->pixelToCoord(to.y()), y2 = c.plot.yAxis->pixelToCoord(from.y());
    c.rightDrag(from, to);
    EXPECT_DOUBLE_EQ(c.plot.xAxis->range().lower, x1);
    EXPECT_DOUBLE_EQ(c.plot.xAxis->range().upper, x2);
    EXPECT_DOUBLE_EQ(c.plot.yAxis->range().lower, y1);
    EXPECT_DOUBLE_EQ(c.plot.yAxis->range().upper, y2);
    EXPECT_NEAR(x1, 2, 0.05);
    EXPECT_NEAR(y2, 60, 0.5);
    EXPECT_TRUE(c.chart.userZoomed());

    // The zoom outlives a redraw with new data, and a right click (no drag) asks for the menu.
    c.chart.redraw(true);
    EXPECT_DOUBLE_EQ(c.plot.xAxis->range().lower, x1);
    int menus = 0;
    QObject::connect(&c.chart, &QcpChart::contextMenuRequested, [&] { ++menus; });
    c.rightDrag(c.pixelOf(3, 30), c.pixelOf(3, 30) + QPoint(2, 1));
    EXPECT_EQ(menus, 1);
    EXPECT_DOUBLE_EQ(c.plot.xAxis->range().lower, x1);

    c.chart.restoreAutomaticRanges();
    EXPECT_EQ(c.plot.xAxis->range(), QCPRange(0, 10));
    EXPECT_FALSE(c.chart.userZoomed());
    // A box outside the plot area zooms nothing.
    EXPECT_FALSE(c.chart.zoomToPixels(QRectF(0, 0, 3, 300)));
}

TEST(ChartZoom, WheelOverTheBottomAxisZoomsThatAxisOnly) {
    RampChart c;
    const QRect area = c.plot.axisRect()->rect();
    const QPointF onAxis(area.center().x(), area.bottom() + 8); // among the tick labels
    QWheelEvent wheel(onAxis, c.plot.mapToGlobal(onAxis), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&c.plot, &wheel);
    EXPECT_LT(c.plot.xAxis->range().size(), 10);
    EXPECT_EQ(c.plot.yAxis->range(), QCPRange(0, 100));
}

TEST(ChartReadout, NamesValuesAndUnitsOfThePositionUnderTheMouse) {
    RampChart c;
    c.plot.xAxis->setRange(1400, 1600); // below 1 eV per pixel: one decimal
    c.plot.yAxis->setRange(0, 10000);   // tens of counts per pixel: none
    c.plot.replot();
    const QPoint at = c.pixelOf(1523.4, 4606);
    const QString text = c.chart.readoutAt(at);
    const QRegularExpressionMatch m =
        QRegularExpression(R"(^Energy (\d+\.\d) eV   Counts (\d+)$)").match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), 1523.4, 2);
    EXPECT_NEAR(m.captured(2).toDouble(), 4606, 40);

    c.chart.setReadoutNames("Channel", "");
    c.chart.setAxisTitles("", "Intensity (arb. u.)");
    EXPECT_TRUE(c.chart.readoutAt(at).startsWith("Channel 15"));
    EXPECT_TRUE(c.chart.readoutAt(at).contains("   Intensity 4") &&
                c.chart.readoutAt(at).endsWith(" arb. u."));
    EXPECT_EQ(c.chart.readoutAt(QPointF(1, 1)), ""); // outside the plot area

    QString shown = "unset";
    QObject::connect(&c.chart, &QcpChart::readoutChanged, [&](const QString& t) { shown = t; });
    c.mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(shown.startsWith("Channel"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&c.plot, &leave);
    EXPECT_EQ(shown, "");
}

TEST(AxisRangeDialog, TakesValidLimitsAndRefusesWrongOnesInTheDialog) {
    guiApplication();
    AxisRangeDialog dialog({0, 10, 1, 1000, false}, "Energy [eV]", "Counts", true);
    auto set = [&](const QString& a, const QString& b, const QString& c, const QString& d) {
        dialog.field(0)->setText(a);
        dialog.field(1)->setText(b);
        dialog.field(2)->setText(c);
        dialog.field(3)->setText(d);
    };
    set("20", "5,5", "10", "1e4"); // reversed pair, decimal comma, exponent
    dialog.logarithmicBox()->setChecked(true);
    const auto r = dialog.ranges();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->xFrom, 20);
    EXPECT_EQ(r->xTo, 5.5);
    EXPECT_EQ(r->yTo, 1e4);
    EXPECT_TRUE(r->logarithmic);

    const struct {
        const char* fields[4];
        bool logarithmic;
        const char* error;
    } wrong[] = {
        {{"a", "1", "0", "1"}, false, "\"a\" is not a number."},
        {{"1", "1", "0", "1"}, false, "The bottom axis needs two different limits."},
        {{"0", "1", "2", "2"}, false, "The left axis needs two different limits."},
        {{"0", "1", "0", "10"}, true, "A logarithmic axis needs limits above zero."},
    };
    for (const auto& w : wrong) {
        dialog.logarithmicBox()->setChecked(w.logarithmic);
        set(w.fields[0], w.fields[1], w.fields[2], w.fields[3]);
        QString error;
        EXPECT_FALSE(dialog.ranges(&error));
        EXPECT_EQ(error, w.error);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected); // stays open
    }

    // Ticking the logarithmic axis over counts from zero starts the axis at half a count.
    for (const auto& [top, from] : {std::pair{"1000", "0.5"}, std::pair{"0.2", "0.0002"}}) {
        dialog.logarithmicBox()->setChecked(false);
        set("0", "10", "0", top);
        dialog.logarithmicBox()->setChecked(true);
        EXPECT_EQ(dialog.field(2)->text(), from);
        EXPECT_TRUE(dialog.ranges());
    }
}

TEST(ChartTools, AppliedRangesAndTheLogarithmicAxisReachTheChart) {
    RampChart c;
    QWidget window;
    bool logarithmic = false;
    ChartToolOptions options;
    options.logarithmic = [&] { return logarithmic; };
    options.setLogarithmic = [&](bool on) {
        logarithmic = on;
        c.chart.setLogarithmicLeftAxis(on);
    };
    ChartTools tools(c.chart, &window, options);
    tools.applyRanges({2, 8, 10, 1000, true});
    EXPECT_TRUE(logarithmic);
    EXPECT_EQ(c.plot.xAxis->range(), QCPRange(2, 8));
    EXPECT_EQ(c.plot.yAxis->range(), QCPRange(10, 1000));
    EXPECT_TRUE(tools.shownRanges().logarithmic);
    tools.automaticRangesAction()->trigger(); // Ctrl+0
    EXPECT_EQ(c.plot.xAxis->range(), QCPRange(0, 10));
    EXPECT_EQ(tools.automaticRangesAction()->shortcut(), QKeySequence("Ctrl+0"));
}

// A chart whose program keeps no logarithmic axis of its own gets one from the tools: in the
// context menu, in the menu the window gives them, and in "Axis ranges...".
TEST(ChartTools, EveryChartOffersALogarithmicValueAxis) {
    RampChart c;
    QWidget window;
    ChartTools tools(c.chart, &window);
    QMenu context, menu;
    tools.fillContextMenu(&context);
    tools.addTo(&menu);
    for (const QMenu* m : {&context, &menu})
        EXPECT_TRUE(m->actions().contains(tools.logarithmicAction()));
    EXPECT_EQ(tools.copyAction()->shortcut(), QKeySequence(QKeySequence::Copy));

    tools.logarithmicAction()->trigger();
    EXPECT_EQ(c.plot.yAxis->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_GT(c.plot.yAxis->range().lower, 0);
    EXPECT_TRUE(tools.shownRanges().logarithmic);
    tools.applyRanges({0, 10, 1, 100, false});
    EXPECT_EQ(c.plot.yAxis->scaleType(), QCPAxis::stLinear);
    EXPECT_FALSE(tools.logarithmicAction()->isChecked());

    // A program with a menu item of its own keeps it there; the context menu still has the item.
    ChartToolOptions options;
    options.logarithmic = [] { return false; };
    options.setLogarithmic = [](bool) {};
    ChartTools own(c.chart, &window, options);
    QMenu ownMenu;
    own.addTo(&ownMenu);
    EXPECT_FALSE(ownMenu.actions().contains(own.logarithmicAction()));
}

TEST(ChartPictures, PngAndPdfAreValidFilesOfTheAskedSize) {
    RampChart c;
    QTemporaryDir dir;
    QWidget window;
    ChartTools tools(c.chart, &window);

    const std::string png = dir.filePath("chart.png").toStdString();
    ASSERT_TRUE(tools.savePicture(QString::fromStdString(png), 640, 480));
    const std::string p = readFile(png);
    ASSERT_GT(p.size(), 24u);
    EXPECT_EQ(p.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(p.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian32(p, 16), 640u);
    EXPECT_EQ(bigEndian32(p, 20), 480u);

    const std::string pdf = dir.filePath("chart.PDF").toStdString();
    ASSERT_TRUE(tools.savePicture(QString::fromStdString(pdf), 500, 300));
    const std::string d = readFile(pdf);
    EXPECT_EQ(d.substr(0, 5), "%PDF-");
    EXPECT_NE(d.rfind("%%EOF"), std::string::npos);
    EXPECT_NE(d.find("/MediaBox [0 0 500.000000 300.000000]"), std::string::npos);

    EXPECT_FALSE(tools.savePicture(dir.filePath("chart.jpg"), 100, 100));
    EXPECT_FALSE(tools.savePicture(dir.filePath("missing/chart.png"), 100, 100));
}

TEST(PictureFiles, ProposedNamesComeFromTheData) {
    const struct {
        const char* data;
        const char* suffix;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/data/series/scan001.chn", "", "png", "scan001.png"},
        {"C:/lab/He 2keV/run.out", "-depth", "pdf", "run-depth.pdf"},
        {"box α 132–138°", "", "png", "box_α_132_138_.png"},
        {"", "-angles", "svg", "chart-angles.svg"},
        {"particles.v2.txt", "", "", "particles.v2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedFileName(QString::fromUtf8(c.data), c.suffix, c.extension),
                  QString::fromUtf8(c.expected))
            << c.data;
    EXPECT_EQ(pictureTypeOfName("a.Png"), PictureType::Png);
    EXPECT_EQ(pictureTypeOfName("a.pdf"), PictureType::Pdf);
    EXPECT_FALSE(pictureTypeOfName("a.jpeg"));
}

TEST(WindowPlacement, SecondaryWindowsGoBesideTheMainWindowWhereTheScreenAllows) {
    const QRect screen(0, 0, 1280, 800);
    const QRect frame(0, 0, 500, 400);
    // Room to the right; then only to the left; then none: the screen's right edge.
    EXPECT_EQ(besidePlacement(screen, QRect(0, 50, 700, 600), frame).topLeft(), QPoint(700, 50));
    EXPECT_EQ(besidePlacement(screen, QRect(600, 50, 680, 600), frame).topLeft(), QPoint(100, 50));
    EXPECT_EQ(besidePlacement(screen, QRect(0, 0, 1280, 800), frame).topLeft(), QPoint(780, 0));
    // A main window low on the screen: the window is moved up to stay on it.
    EXPECT_EQ(besidePlacement(screen, QRect(0, 600, 700, 200), frame).top(), 400);
    // No room beside a main window that fills the screen: over its chart, off what must stay in
    // view.
    const QRect whole(0, 0, 1280, 800);
    const struct {
        std::vector<QRect> keep;
        QPoint expected;
    } crowded[] = {
        {{QRect(1000, 0, 280, 800)}, QPoint(0, 0)},                            // a list on the right
        {{QRect(0, 0, 330, 800), QRect(1100, 40, 150, 60)}, QPoint(780, 400)}, // settings, legend
        {{QRect(0, 0, 330, 800), QRect(1100, 700, 150, 60)}, QPoint(780, 0)},  // legend at the bottom
    };
    for (const auto& c : crowded)
        EXPECT_EQ(besidePlacement(screen, whole, frame, c.keep).topLeft(), c.expected);
    // A window wider than the room beside the settings narrows to it, as far as its least size
    // allows; the menu bar stays in view where nothing else is in the way.
    const QRect settings(0, 40, 330, 760), menu(0, 0, 1280, 40), legend(900, 100, 300, 160);
    const struct {
        QRect frame;
        QSize least;
        std::vector<QRect> keep;
        QRect expected;
    } narrowed[] = {
        {QRect(0, 0, 1000, 620), QSize(600, 400), {settings}, QRect(330, 180, 950, 620)}, // narrower, low
        {QRect(0, 0, 1000, 620), QSize(960, 400), {settings}, QRect(280, 0, 1000, 620)},  // cannot
        {QRect(0, 0, 1000, 790), QSize(600, 400), {settings}, QRect(330, 10, 950, 790)},  // too tall
        {QRect(0, 0, 500, 400), QSize(), {settings}, QRect(780, 400, 500, 400)},          // fits
        // Off the settings and below the legend: narrower and lower.
        {QRect(0, 0, 1000, 620), QSize(600, 400), {settings, legend}, QRect(330, 260, 950, 540)},
    };
    for (const auto& c : narrowed)
        EXPECT_EQ(besidePlacement(screen, whole, c.frame, c.keep, c.least, menu), c.expected)
            << c.frame.width() << "x" << c.frame.height() << " with " << c.keep.size() << " kept";

    guiApplication();
    QWidget big;
    big.resize(3000, 2000);
    fitToScreen(&big);
    const QRect area = big.screen()->availableGeometry();
    EXPECT_LE(big.width(), area.width());
    EXPECT_LE(big.height(), area.height());

    // Placed by its frame: the title bar is on the screen when the window shows.
    QWidget window;
    window.resize(400, 300);
    window.move(-50, -50);
    fitToScreen(&window);
    window.show();
    QApplication::sendPostedEvents();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft());
}

TEST(RecentFiles, NewestFirstWithoutDuplicatesAndKeptBetweenRuns) {
    guiApplication();
    QStandardPaths::setTestModeEnabled(true);
    QSettings("ion-surface-suite", "recent-files-test").clear();
    QMenu menu;
    {
        RecentFiles recent("recent-files-test", &menu);
        recent.add({"/a/one.chn", "/a/two.chn"});
        recent.add({"/b/x.out"});
        recent.add({"/a/one.chn", "/a/two.chn"});
        for (int i = 0; i < RecentFiles::MAX_ENTRIES; ++i)
            recent.add({QString("/c/%1.out").arg(i)});
        recent.add({"/a/one.chn", "/a/two.chn"});
        ASSERT_EQ(recent.entries().size(), RecentFiles::MAX_ENTRIES);
        EXPECT_EQ(recent.entries().front(), QStringList({"/a/one.chn", "/a/two.chn"}));
    }
    RecentFiles again("recent-files-test", &menu);
    ASSERT_EQ(again.entries().size(), RecentFiles::MAX_ENTRIES);
    EXPECT_EQ(menu.actions().front()->text(), "&1 one.chn and 1 more");
    QStringList chosen;
    QObject::connect(&again, &RecentFiles::chosen, [&](const QStringList& f) { chosen = f; });
    menu.actions().at(1)->trigger();
    EXPECT_EQ(chosen, QStringList({"/c/7.out"}));
    // A group that no longer opens leaves the list.
    again.remove({"/c/7.out"});
    EXPECT_EQ(again.entries().size(), RecentFiles::MAX_ENTRIES - 1);
    EXPECT_FALSE(again.entries().contains(QStringList{"/c/7.out"}));
    QSettings("ion-surface-suite", "recent-files-test").clear();
}
