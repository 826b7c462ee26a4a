// The grey-scale map view: cells land where their coordinates say whichever way the ranges run,
// the mouse finds the cell under it, the wheel and a dragged rectangle zoom, pictures of the
// view come out as PNG and PDF files of the size asked for (the map lossless), and Ctrl+C copies
// the cells shown.
#include "chart_tools.h"
#include "colour_map_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <fstream>
#include <iterator>

using namespace desktop;

namespace {

// The application made by main(): the mouse events of these tests make input devices, which
// must go before the platform does at the end.
QApplication& application() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ApplicationFirst {
    ApplicationFirst() { application(); }
};

// A 4 x 3 map whose cell (column, row) holds 10 column + row.
struct Map : ApplicationFirst {
    ColourMapView view;
    Map() {
        view.resize(500, 400);
        view.setData(4, 3, first, last, firstV, lastV,
                     [](int column, int row) { return 10.0 * column + row; });
        view.setValueRange(0, 32);
        view.replot();
    }
    // The widget position of a cell's centre.
    QPointF centre(int column, int row) const {
        return {view.xAxis->coordToPixel(keyOf(column)), view.yAxis->coordToPixel(valueOf(row))};
    }
    double keyOf(int column) const { return first + column * (last - first) / 3; }
    double valueOf(int row) const { return firstV + row * (lastV - firstV) / 2; }
    double first = 100, last = 130, firstV = 0, lastV = 2;
};

} // namespace

TEST(ColourMapView, CellsLieWhereTheirCoordinatesSayWhicheverWayTheRangesRun) {
    const struct {
        double firstKey, lastKey, firstValue, lastValue;
        bool downward;
        bool keyReversed, valueReversed;
    } cases[] = {
        {100, 130, 0, 2, false, false, false}, // both rising: column 0 left, row 0 at the bottom
        {130, 100, 0, 2, false, true, false},  // falling keys: the axis runs right to left
        {100, 130, 2, 0, false, false, true},  // falling values, row 0 still at the bottom
        {100, 130, 0, 2, true, false, true},   // rows downward: row 0 at the top
        {100, 130, 2, 0, true, false, false},  // falling values drawn downward: a plain axis
    };
    for (const auto& c : cases) {
        Map m;
        m.first = c.firstKey;
        m.last = c.lastKey;
        m.firstV = c.firstValue;
        m.lastV = c.lastValue;
        m.view.setRowsDownward(c.downward);
        m.view.setData(4, 3, c.firstKey, c.lastKey, c.firstValue, c.lastValue,
                       [](int column, int row) { return 10.0 * column + row; });
        m.view.replot();
        EXPECT_EQ(m.view.xAxis->rangeReversed(), c.keyReversed) << c.firstKey;
        EXPECT_EQ(m.view.yAxis->rangeReversed(), c.valueReversed) << c.firstValue << ' ' << c.downward;
        // The whole map with half a cell beyond the outer centres.
        EXPECT_DOUBLE_EQ(m.view.xAxis->range().lower, 95);
        EXPECT_DOUBLE_EQ(m.view.xAxis->range().upper, 135);
        EXPECT_DOUBLE_EQ(m.view.yAxis->range().lower, -0.5);
        EXPECT_DOUBLE_EQ(m.view.yAxis->range().upper, 2.5);
        // Column 0 at the left, row 0 at the bottom unless the rows run downward.
        const QPointF origin = m.centre(0, 0), far = m.centre(3, 2);
        EXPECT_LT(origin.x(), far.x());
        EXPECT_EQ(origin.y() < far.y(), c.downward);
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 3; ++row) {
                int foundColumn = -1, foundRow = -1;
                ASSERT_TRUE(m.view.cellAt(m.centre(column, row), foundColumn, foundRow));
                EXPECT_EQ(foundColumn, column);
                EXPECT_EQ(foundRow, row);
                EXPECT_EQ(m.view.cellValue(column, row), 10.0 * column + row);
            }
    }
}

TEST(ColourMapView, OneCellMapsAndPositionsOutsideTheMap) {
    application();
    ColourMapView view;
    view.resize(300, 200);
    view.setData(1, 1, 7, 7, 3, 3, [](int, int) { return 42.0; });
    view.replot();
    EXPECT_DOUBLE_EQ(view.xAxis->range().lower, 6.5);
    EXPECT_DOUBLE_EQ(view.xAxis->range().upper, 7.5);
    int column = -1, row = -1;
    ASSERT_TRUE(
        view.cellAt(QPointF(view.xAxis->coordToPixel(7.4), view.yAxis->coordToPixel(2.6)), column, row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(view.cellValue(0, 0), 42.0);
    EXPECT_TRUE(std::isnan(view.cellValue(1, 0)));
    EXPECT_FALSE(view.cellAt(QPointF(1, 1), column, row)); // the margin beside the axes
    view.xAxis->setRange(0, 20);
    view.replot();
    EXPECT_FALSE(view.cellAt(QPointF(view.xAxis->coordToPixel(2), view.yAxis->coordToPixel(3)), column, row));
}

TEST(ColourMapView, WheelOverAnAxisZoomsThatAxisAndCtrl0ShowsTheWholeMap) {
    Map m;
    const QRect plot = m.view.axisRect()->rect();
    auto wheel = [&m](QPointF at) {
        QWheelEvent e(at, m.view.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&m.view, &e);
    };
    wheel(QPointF(plot.center().x(), plot.bottom() + 10)); // over the bottom axis
    EXPECT_LT(m.view.xAxis->range().size(), 40);
    EXPECT_DOUBLE_EQ(m.view.yAxis->range().size(), 3);
    m.view.showWholeMap();
    wheel(QPointF(plot.left() - 10, plot.center().y())); // over the left axis
    EXPECT_DOUBLE_EQ(m.view.xAxis->range().size(), 40);
    EXPECT_LT(m.view.yAxis->range().size(), 3);
    m.view.showWholeMap();
    wheel(plot.center()); // over the map
    EXPECT_LT(m.view.xAxis->range().size(), 40);
    EXPECT_LT(m.view.yAxis->range().size(), 3);
    m.view.showWholeMap();
    EXPECT_DOUBLE_EQ(m.view.xAxis->range().size(), 40);
    EXPECT_DOUBLE_EQ(m.view.yAxis->range().size(), 3);
}

TEST(ColourMapView, DraggedRectangleZoomsIntoIt) {
    Map m;
    m.view.show();
    const QPointF from(m.view.xAxis->coordToPixel(105), m.view.yAxis->coordToPixel(1.5));
    const QPointF to(m.view.xAxis->coordToPixel(125), m.view.yAxis->coordToPixel(0.5));
    auto send = [&m](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, m.view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&m.view, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_NEAR(m.view.xAxis->range().lower, 105, 0.2);
    EXPECT_NEAR(m.view.xAxis->range().upper, 125, 0.2);
    EXPECT_NEAR(m.view.yAxis->range().lower, 0.5, 0.02);
    EXPECT_NEAR(m.view.yAxis->range().upper, 1.5, 0.02);
}

TEST(ColourMapView, PicturesArePngAndPdfFilesOfTheSizeAskedFor) {
    Map m;
    m.view.setAxisTitles("Energy [eV]", "# file", "Counts");
    QTemporaryDir dir;
    const QString png = dir.filePath("map.png");
    ASSERT_TRUE(m.view.savePicture(png, 640, 480));
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(640, 480));
    // The map is drawn: the cells' greys run from black (value 0) towards white.
    // (drawn at 640 x 480, the view relays itself out: the cells are found again at that size)
    m.view.resize(640, 480);
    m.view.replot();
    auto grey = [&](int column, int row) { return qGray(image.pixel(m.centre(column, row).toPoint())); };
    EXPECT_LT(grey(0, 0), grey(3, 2));
    EXPECT_LT(grey(1, 0), grey(2, 0));

    const QString pdf = dir.filePath("map.pdf");
    ASSERT_TRUE(m.view.savePicture(pdf, 800, 600));
    const std::string bytes = readFile(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos);

    EXPECT_TRUE(m.view.savePicture(dir.filePath("shown.PNG")));
    EXPECT_EQ(QImage(dir.filePath("shown.PNG")).size(), m.view.size());
    EXPECT_FALSE(m.view.savePicture(dir.filePath("map.bmp"), 100, 100)); // not a view picture type
    EXPECT_FALSE(m.view.savePicture(dir.filePath("missing/map.png"), 100, 100));
}

TEST(ColourMapView, PdfPicturesKeepTheMapImageLossless) {
    Map m;
    // A map of noise: the kind of image a lossy writer would compress as a photograph.
    m.view.setData(64, 48, 0, 63, 0, 47,
                   [](int column, int row) { return (column * 7919 + row * 104729) % 97; });
    m.view.setValueRange(0, 96);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("map.pdf");
    ASSERT_TRUE(m.view.savePicture(pdf, 800, 600));
    const std::string bytes = readFile(pdf);
    EXPECT_NE(bytes.find("/Subtype /Image"), std::string::npos);
    EXPECT_EQ(bytes.find("DCTDecode"), std::string::npos);
}

TEST(ColourMapView, SaveViewAsksForTheSizeLikeSavePicture) {
    Map m;
    QTemporaryDir dir;
    const QString path = dir.filePath("view.png");
    // The dialog is answered as a user would: the file, a size typed, Save.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<PictureDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        EXPECT_EQ(dialog->widthField()->value(), 500);
        EXPECT_EQ(dialog->heightField()->value(), 400);
        dialog->pathField()->setText(dir.filePath("view.svg"));
        dialog->accept(); // a vector drawing is no view picture type: the dialog stays open
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        dialog->pathField()->setText(path);
        dialog->widthField()->setValue(320);
        dialog->heightField()->setValue(200);
        dialog->accept();
    });
    EXPECT_TRUE(m.view.askAndSavePicture(dir.filePath("proposed.png")));
    EXPECT_EQ(QImage(path).size(), QSize(320, 200));
}

TEST(ColourMapView, CopyGivesTheCellsShownAsATable) {
    Map m; // keys 100, 110, 120, 130; rows 0, 1, 2 with values 10 column + row
    EXPECT_EQ(m.view.shownCellsText().toStdString(),
              " \\ \t100\t110\t120\t130\n2\t2\t12\t22\t32\n1\t1\t11\t21\t31\n0\t0\t10\t20\t30\n");
    m.view.setAxisTitles("Energy [eV]", "# file", "Counts");
    m.view.xAxis->setRange(105, 125);  // columns 110 and 120
    m.view.yAxis->setRange(-0.5, 1.5); // rows 0 and 1
    EXPECT_EQ(m.view.shownCellsText().toStdString(),
              "# file \\ Energy [eV]\t110\t120\n1\t11\t21\n0\t10\t20\n");
    m.view.copyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), m.view.shownCellsText());
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
