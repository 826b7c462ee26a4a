// The windows run off screen: each control reaches its core operation and the chart, labels and
// buttons show the state afterwards.
#include "angle_window.h"
#include "chart_pictures.h"
#include "colour_map_view.h"
#include "convention_pictures.h"
#include "gui_application.h"
#include "histogram_window.h"
#include "main_window.h"
#include "particle_files.h"
#include "recent_files.h"
#include "recording_chart.h"

#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <fstream>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPointingDevice>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QWheelEvent>

using namespace vankimp;
using namespace vankimp::testing;

using desktop::testing::guiApplication;

namespace {

const QString FIXTURE = QString(VANKIMP_TEST_DATA) + "/b_rows_crlf.txt";

struct MainWindowTest : ::testing::Test {
    MainWindowTest() {
        guiApplication();
        window = std::make_unique<TForm1>(RunOptions{});
        window->setMessageHandler([this](const QString& m) { messages << m; });
        window->setCloseQuestion([this] {
            ++questions;
            return false;
        });
        window->setReplaceQuestion([this] {
            ++replaceQuestions;
            return replaceAnswer;
        });
    }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }

    std::unique_ptr<TForm1> window;
    QStringList messages;
    int questions = 0;
    int replaceQuestions = 0;
    bool replaceAnswer = true;
};

TEST_F(MainWindowTest, ImportDrawsTheSpectrumAndEnablesTheButtons) {
    EXPECT_EQ(window->windowTitle(), "VANKImp");
    EXPECT_FALSE(button("Button3")->isEnabled());
    EXPECT_FALSE(button("Button4")->isEnabled());
    window->importPaths({FIXTURE});
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(window->windowTitle(), "VANKImp - 26 particles \u2014 b_rows_crlf.txt");
    EXPECT_EQ(window->findChild<QLabel*>("Label6")->text(), "1115.625");
    EXPECT_TRUE(button("Button3")->isEnabled());
    EXPECT_TRUE(button("Button4")->isEnabled());
    window->EnergySpectrumButtonClick();
    window->plot()->replot();
    EXPECT_EQ(window->plot()->graphCount(), 2);
    window->Button3Click();
    window->plot()->replot();
    EXPECT_EQ(window->plot()->graphCount(), 1);
    // Counted in bins of 0.01 Angstrom, drawn in Angstrom.
    EXPECT_EQ(window->plot()->xAxis->label(), "Depth [\u00c5]");
    const Series& depth = window->session().main.chart.series.front();
    const auto* graph = window->plot()->graph(0)->data().data();
    ASSERT_EQ(graph->size(), static_cast<int>(depth.x.size()));
    EXPECT_DOUBLE_EQ((graph->constEnd() - 1)->key, depth.x.back() * 0.01);
}

TEST_F(MainWindowTest, CloseAsksUntilTheChartIsSaved) {
    window->importPaths({FIXTURE});
    EXPECT_FALSE(window->close());
    EXPECT_EQ(questions, 1);
    ScratchFolder folder;
    const QString picture = QString::fromStdString(folder.file("chart.bmp"));
    window->saveAs(picture);
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(questions, 1);
}

TEST_F(MainWindowTest, AFailedImportKeepsTheLastGoodOne) {
    window->importPaths({FIXTURE});
    window->importPaths({FIXTURE + ".missing"});
    // Only the file that opened is a recent file.
    const auto& recent = window->recentFiles().entries();
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent.front(), QStringList{QFileInfo(FIXTURE).absoluteFilePath()});
    EXPECT_FALSE(recent.contains(QStringList{QFileInfo(FIXTURE + ".missing").absoluteFilePath()}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Cannot open")) << messages[0].toStdString();
    EXPECT_EQ(window->windowTitle(), "VANKImp - 26 particles \u2014 b_rows_crlf.txt");
    EXPECT_EQ(window->session().main.table.ParticleCount(), 26);
}

TEST_F(MainWindowTest, ReplacingAChartNotSavedAsksFirst) {
    window->importPaths({FIXTURE});
    window->EnergySpectrumButtonClick();
    EXPECT_EQ(replaceQuestions, 0) << "a second spectrum joins the chart";
    replaceAnswer = false;
    window->Button3Click();
    EXPECT_EQ(replaceQuestions, 1);
    EXPECT_EQ(window->session().main.chart.series.size(), 2u) << "the spectra stay";
    replaceAnswer = true;
    window->Button3Click();
    EXPECT_EQ(window->session().main.mode, ChartMode::DepthMode);
    // A depth profile not saved: an import that would replace it asks too; "Cancel" keeps it.
    replaceAnswer = false;
    window->importPaths({FIXTURE});
    EXPECT_EQ(replaceQuestions, 3);
    EXPECT_EQ(window->session().main.mode, ChartMode::DepthMode);
    ScratchFolder folder;
    window->saveAs(QString::fromStdString(folder.file("depth.csv")));
    window->importPaths({FIXTURE});
    EXPECT_EQ(replaceQuestions, 3) << "saved: no question";
    EXPECT_EQ(window->session().main.mode, ChartMode::EnergyMode);
}

TEST_F(MainWindowTest, ClearingAChartNotSavedAsksAndNamesWhatItHolds) {
    QStringList asked;
    bool clear = false;
    window->setClearQuestion([&](const QString& text) {
        asked << text;
        return clear;
    });
    window->ChartClearClick();
    EXPECT_TRUE(asked.isEmpty()) << "an empty chart is cleared without a question";
    window->importPaths({FIXTURE});
    window->EnergySpectrumButtonClick();
    window->ChartClearClick();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "Clear the chart? Its 2 energy spectra are not saved yet.");
    EXPECT_EQ(window->session().main.chart.series.size(), 2u) << "Cancel keeps the chart";
    window->Button3Click();
    window->ChartClearClick();
    EXPECT_EQ(asked.last(), "Clear the chart? Its depth profile is not saved yet.");
    clear = true;
    window->ChartClearClick();
    EXPECT_TRUE(window->session().main.chart.series.empty());
    // A saved chart goes without a question.
    window->EnergySpectrumButtonClick();
    ScratchFolder folder;
    window->saveAs(QString::fromStdString(folder.file("chart.csv")));
    const qsizetype before = asked.size();
    window->ChartClearClick();
    EXPECT_EQ(asked.size(), before);
    EXPECT_TRUE(window->session().main.chart.series.empty());
}

TEST_F(MainWindowTest, ATextWithoutParticleRowsIsRefusedAndTheLastImportStays) {
    window->importPaths({FIXTURE});
    ScratchFolder folder;
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "line " + std::to_string(i) + " of a log that is not a particle list\n";
    const std::string path = folder.file("log.txt");
    std::ofstream(path, std::ios::binary) << text;
    window->saveAs(QString::fromStdString(folder.file("chart.csv")));
    window->importPaths({QString::fromStdString(path)});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toStdString(), "no particle rows found in " + path);
    EXPECT_EQ(window->windowTitle(), "VANKImp - 26 particles \u2014 b_rows_crlf.txt");
    EXPECT_EQ(window->session().main.table.ParticleCount(), 26);
}

TEST_F(MainWindowTest, TheWheelOverASettingWithoutFocusLeavesIt) {
    auto* delta = window->findChild<QSpinBox*>("Detekce");
    ASSERT_NE(delta, nullptr);
    const int before = delta->value();
    const QPointF at(delta->width() / 2.0, delta->height() / 2.0);
    // The test's own mouse: Qt's default device would outlive the platform at the program's exit.
    const QPointingDevice mouse("test mouse", 1, QInputDevice::DeviceType::Mouse,
                                QPointingDevice::PointerType::Generic,
                                QInputDevice::Capability::Position | QInputDevice::Capability::Scroll, 1, 3);
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(at, delta->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, &mouse);
        QApplication::sendEvent(delta, &wheel);
    }
    EXPECT_FALSE(delta->hasFocus());
    EXPECT_EQ(delta->value(), before);
    EXPECT_EQ(delta->focusPolicy(), Qt::StrongFocus);
}

TEST_F(MainWindowTest, ADroppedFileIsImported) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(FIXTURE)});
    // A drop reaches the window that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    EXPECT_EQ(window->windowTitle(), "VANKImp - 26 particles \u2014 b_rows_crlf.txt");
}

// The spectrum chart and the angle window count on a logarithmic axis on request, and the axis
// stays so while new spectra are drawn.
TEST_F(MainWindowTest, ChartsOfferALogarithmicValueAxis) {
    window->importPaths({FIXTURE});
    TFangle angles(window->session(), nullptr);
    angles.BangleClick();
    for (QWidget* w : std::initializer_list<QWidget*>{window.get(), &angles}) {
        auto* log = w->findChild<QAction*>("LogarithmicAxis");
        ASSERT_NE(log, nullptr);
        log->trigger();
    }
    window->EnergySpectrumButtonClick();
    angles.Button1Click();
    for (const QCustomPlot* plot : {window->plot(), angles.plot()}) {
        EXPECT_EQ(plot->yAxis->scaleType(), QCPAxis::stLogarithmic);
        EXPECT_GT(plot->yAxis->range().lower, 0);
    }
}

// Ctrl+C: the spectra as the legend names them, one x column for spectra of the same bins.
TEST_F(MainWindowTest, CopyPutsTheSpectraOnTheClipboardAsATable) {
    window->importPaths({FIXTURE});
    window->EnergySpectrumButtonClick();
    auto* copy = window->findChild<QAction*>("CopyChart");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));
    copy->trigger();
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    const QString box = QString::fromStdString(filterName(window->session().main.settings));
    EXPECT_EQ(lines.value(0), "Energy [eV]\t" + box + "\t" + box);
    EXPECT_EQ(lines.size(), 1 + 76); // 0 .. 1500 eV in steps of 20
    EXPECT_TRUE(lines.value(1).startsWith("0\t"));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
}

// Angle spectra not saved: closing their window, or the main window with it, asks first; Cancel
// keeps both windows open.
TEST_F(MainWindowTest, ClosingAsksBeforeAngleSpectraNotSavedAreLost) {
    window->importPaths({FIXTURE});
    ScratchFolder folder;
    window->saveAs(QString::fromStdString(folder.file("chart.csv")));
    window->show();
    QStringList asked;
    bool discard = false;
    const auto openAngles = [&] {
        window->Button2Click(); // "Angle spectra"
        QPointer<TFangle> angles = window->findChildren<TFangle*>().last();
        angles->setCloseQuestion([&](const QString& text) {
            asked << text;
            return discard;
        });
        return angles;
    };
    QPointer<TFangle> angles = openAngles();
    EXPECT_TRUE(angles->close()) << "nothing computed yet: no question";
    EXPECT_TRUE(asked.isEmpty());

    angles = openAngles();
    angles->BangleClick();
    EXPECT_FALSE(window->close());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "Close the angle window? Its 5 angle spectra are not saved yet.");
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(angles.isNull());
    EXPECT_FALSE(angles->close());
    EXPECT_EQ(angles->state().series.size(), 5u);
    // Saved, the window closes without a question.
    angles->saveAs(QString::fromStdString(folder.file("angles.csv")));
    EXPECT_TRUE(angles->close());
    EXPECT_EQ(asked.size(), 2);

    angles = openAngles();
    angles->Button1Click(); // "FILTERING"
    discard = true;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked.last(), "Close the angle window? Its angle spectrum is not saved yet.");
}

TEST_F(MainWindowTest, AngleAndHistogramWindowsWorkOnTheMainTable) {
    window->importPaths({FIXTURE});
    TFangle angles(window->session(), nullptr);
    angles.setMessageHandler([this](const QString& m) { messages << m; });
    angles.BangleClick();
    angles.Button1Click();
    angles.plot()->replot();
    EXPECT_EQ(angles.plot()->graphCount(), 6);
    EXPECT_TRUE(angles.plot()->legend->visible());
    EXPECT_EQ(angles.state().series.back().title, "Kappa 6");

    Tuhly first(window->session(), nullptr);
    Tuhly second(window->session(), nullptr);
    first.Button1Click();
    EXPECT_EQ(first.state().maximumLabel, "Maximum = 1");
    ScratchFolder folder;
    // The CSV of any histogram window writes the grid of the latest OK.
    second.saveCsv(QString::fromStdString(folder.file("map.csv")));
    const std::string csv = readFile(folder.file("map.csv"));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1441);
    first.savePicture(QString::fromStdString(folder.file("map.bmp")));
    EXPECT_EQ(readFile(folder.file("map.bmp")).substr(0, 2), "BM");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// The direction map on axes: iota across and zeta up in degrees, the cells as counted, a note of
// the cells drawn black, a read-out under the mouse, and pictures of the view.
TEST(HistogramWindow, MapOnAxesWithSaturationNoteAndViewPictures) {
    guiApplication();
    Session session;
    const TParticle fuller = particle(1000, 0, -0.6, 0.64, -0.48); // iota 143, zeta 37 at size 1
    const TParticle single = particle(1000, 0, -0.6, -0.64, 0.48); // iota 323, zeta 37
    session.main.table.Particles = {fuller, fuller, fuller, single, particle(0, 0, 0, 0, 0)};
    Tuhly window(session, nullptr);
    window.resize(1000, 600);
    const auto spins = window.findChildren<QSpinBox*>();
    ASSERT_EQ(spins.size(), 2);
    spins[0]->setValue(1);
    // Darkness 1: only the fullest cell reaches black; 171: 255 x 1/3 div 1 + 171 reaches it too.
    for (const auto& [darkness, note] : {std::pair{1, "1 cell saturated (black) at Darkness 1"},
                                         std::pair{171, "2 cells saturated (black) at Darkness 171"}}) {
        spins[1]->setValue(darkness);
        window.Button1Click();
        EXPECT_EQ(window.saturationLabel()->text().toStdString(), note);
        EXPECT_EQ(saturatedCells(window.state().map), darkness == 1 ? 1 : 2);
    }
    desktop::ColourMapView* view = window.view();
    view->replot();
    EXPECT_EQ(view->xAxis->label(), "Iota ι [°]");
    EXPECT_EQ(view->yAxis->label(), "Zeta ζ [°]");
    EXPECT_DOUBLE_EQ(view->xAxis->range().lower, -0.5);
    EXPECT_DOUBLE_EQ(view->xAxis->range().upper, 359.5);
    EXPECT_DOUBLE_EQ(view->yAxis->range().upper, 90.5);
    EXPECT_FALSE(view->yAxis->rangeReversed()); // zeta 90 at the top, as on the picture
    EXPECT_EQ(view->cellValue(143, 53), 3 * 171);
    EXPECT_EQ(view->cellValue(323, 53), 171);

    const QPointF at(view->xAxis->coordToPixel(143), view->yAxis->coordToPixel(37));
    // The view reports the cell under the mouse (no event is sent: the input devices it would
    // make outlive the application object of these tests).
    int column = -1, row = -1;
    ASSERT_TRUE(view->cellAt(at, column, row));
    emit view->mouseAtCell(true, column, row, view->xAxis->pixelToCoord(at.x()),
                           view->yAxis->pixelToCoord(at.y()));
    EXPECT_EQ(window.readoutLabel()->text(), "Iota 143°   Zeta 37°   Cell value 513");

    ScratchFolder folder;
    ASSERT_TRUE(writeDirectionMapView(*session.grid, window.state(), folder.file("map.png"), 500, 300));
    EXPECT_EQ(QImage(QString::fromStdString(folder.file("map.png"))).size(), QSize(500, 300));
    ASSERT_TRUE(writeDirectionMapView(*session.grid, window.state(), folder.file("map.pdf"), 500, 300));
    EXPECT_EQ(readFile(folder.file("map.pdf")).substr(0, 5), "%PDF-");
    // The bitmap of the map stays one pixel per cell.
    window.savePicture(QString::fromStdString(folder.file("map.bmp")));
    EXPECT_EQ(QImage(QString::fromStdString(folder.file("map.bmp"))).size(), QSize(360, 90));
}

// The chart records what it is asked.
struct RecordingTitledChart : desktop::RecordingChart, TitledChart {
    std::string title;
    void setTitle(const std::string& t) override { title = t; }
};

TEST(ChartContent, TitlesLegendAndADistinctColourPerSeries) {
    AngleWindowState w;
    w.series = {zeroSeries(361, 1, "beta"), zeroSeries(361, 1, "gama"), zeroSeries(361, 1, "Kappa 3")};
    w.legendVisible = true;
    RecordingTitledChart chart;
    showChart(chart, angleChartContent(w));
    EXPECT_EQ(chart.title, "Angle spectrum");
    EXPECT_EQ(chart.bottomTitle, "Angle [°]");
    EXPECT_EQ(chart.leftTitle, "Counts");
    EXPECT_TRUE(chart.legendVisible);
    ASSERT_EQ(chart.series.size(), 3u);
    EXPECT_EQ(chart.series[2].title, "Kappa 3");
    EXPECT_EQ(chart.series[2].x.size(), 361u);
    EXPECT_NE(chart.series[0].colour, chart.series[1].colour);
    EXPECT_NE(chart.series[1].colour, chart.series[2].colour);
    // Drawing again after a series was removed starts from the same colours.
    w.series.pop_back();
    showChart(chart, angleChartContent(w));
    EXPECT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.redraws, 2);
}

TEST(ConventionPictures, EachDrawsItsPicture) {
    guiApplication();
    QWidget parent;
    std::vector<QWidget*> windows = {new TFPict(&parent), new TFCone(&parent), new TFcone2(&parent),
                                     new TAnglfilt(&parent)};
    const QStringList titles = {"Directional cosines", "Cone I", "Cone II", "Angle filter"};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(windows[i]->windowTitle(), titles[static_cast<int>(i)]);
        const QImage image = windows[i]->grab().toImage();
        int coloured = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (image.pixelColor(x, y) != Qt::white)
                    ++coloured;
        EXPECT_GT(coloured, 500) << titles[static_cast<int>(i)].toStdString();
    }
}

} // namespace
