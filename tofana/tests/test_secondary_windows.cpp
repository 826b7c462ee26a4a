// The depth-profile window, the smoothing dialog and the LEIS map window opened from the main
// window, on the off-screen platform.
#include "colour_map_view.h"
#include "gui_application.h"
#include "main_window.h"
#include "script.h"
#include "test_support.h"
#include "tof_dialog_window.h"
#include "window_placement.h"

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>

#include <fstream>
#include <memory>
#include <sstream>

using namespace tofana;
using namespace tofana::testing;

using desktop::testing::guiApplication;

namespace {

std::int32_t peakRaw(int s, int channel) {
    return channel >= 100 && channel <= 104 ? 5 + (channel == 102 ? 10 * (s + 1) : 0) : 5 + channel % 3;
}

// No test here runs the event loop: with the application object kept in a static, Qt's input
// devices made by a processed event would be destroyed after the platform at the program's exit.

// A main window with four spectra loaded and the interval 100 to 104 chosen.
struct Session {
    ScratchFolder folder;
    std::unique_ptr<TForm1> window;
    std::vector<QString> messages;
    std::vector<QString> questions;
    bool answer = true;

    Session() {
        guiApplication();
        Workbench wb = loadedWorkbench(folder, 4, peakRaw);
        wb.main.intervalStart = 100;
        wb.main.intervalEnd = 104;
        wb.main.intervalChosen = true;
        window = std::make_unique<TForm1>(std::move(wb));
        window->setMessageHandler([this](const QString& text) { messages.push_back(text); });
        window->setQuestionHandler([this](const QString& text) {
            questions.push_back(text);
            return answer;
        });
        window->resize(900, 600);
        window->showStore();
        window->show();
    }
    Workbench& wb() { return window->workbench(); }
    QWidget* listPanel() { return window->findChild<QWidget*>("Panel1"); }
};

void trigger(QWidget* window, const char* action) {
    auto* a = window->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
}

} // namespace

TEST(DepthProfileWindow, ProfilesOnItsChartAndTheBackgroundOnTheMainChart) {
    Session s;
    s.window->DepthSpectrum1Click();
    TForm2* depth = s.window->depthWindow();
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->windowTitle(), "Depth profile \u2014 s000 to s003");
    EXPECT_FALSE(s.listPanel()->isEnabled());
    auto* chart = depth->findChild<QCustomPlot*>("Depthchart");
    ASSERT_EQ(chart->graphCount(), 1);
    EXPECT_FALSE(chart->legend->visible());
    EXPECT_EQ(chart->graph(0)->name(), "100 to 104");
    EXPECT_EQ(chart->graph(0)->data()->size(), 4);

    const int itemsBefore = s.window->plot()->itemCount();
    trigger(depth, "Addcorrecteddepthprofile1");
    ASSERT_EQ(chart->graphCount(), 2);
    EXPECT_EQ(chart->graph(1)->data()->at(3)->value, 40);
    EXPECT_EQ(chart->graph(1)->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(s.window->plot()->itemCount(), itemsBefore + 4) << "one background line per spectrum";

    // The second profile brings the legend, which "Show legend" can hide again.
    EXPECT_TRUE(chart->legend->visible());
    EXPECT_TRUE(depth->findChild<QAction*>("Showlegend1")->isChecked());
    trigger(depth, "Showlegend1");
    EXPECT_FALSE(chart->legend->visible());
    trigger(depth, "LogarithmicAxis"); // the chart's own log axis
    EXPECT_EQ(chart->yAxis->scaleType(), QCPAxis::stLogarithmic);
    trigger(depth, "Noisecorrection1");
    EXPECT_TRUE(s.messages.empty());
    trigger(depth, "Cleargraph1");
    EXPECT_EQ(chart->graphCount(), 0);

    depth->saveAs(QString::fromStdString(s.folder.file("depth")), SaveType::Svg);
    EXPECT_TRUE(std::ifstream(s.folder.file("depth.svg")).good());
    depth->close();
    EXPECT_TRUE(s.listPanel()->isEnabled());
    EXPECT_EQ(s.wb().main.depthWindowCount, 0);
}

// The main window fills the screen: a secondary window opens over the chart, not over the
// spectrum list where the screen leaves room for it, with its frame on the screen.
TEST(SecondaryWindows, OpenOverTheChartOffTheList) {
    Session s;
    s.window->setGeometry(s.window->screen()->availableGeometry());
    s.window->DepthSpectrum1Click();
    s.window->Smooth1Click();
    s.window->findChild<QAction*>("imeofflight1")->trigger();
    const QRect list = desktop::screenRect(s.listPanel());
    ASSERT_FALSE(list.isEmpty());
    for (QWidget* w :
         {static_cast<QWidget*>(s.window->depthWindow()), static_cast<QWidget*>(s.window->smoothDialog()),
          static_cast<QWidget*>(s.window->tofDialog())}) {
        ASSERT_NE(w, nullptr);
        const QRect screen = w->screen()->availableGeometry();
        if (w->frameGeometry().width() <= list.left() - screen.left()) // room left of the list
            EXPECT_FALSE(w->frameGeometry().intersects(list)) << w->windowTitle().toStdString();
        EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->windowTitle().toStdString();
    }
}

TEST(SmoothDialogWindow, TryShowsThePreviewAndCancelTheCounts) {
    Session s;
    s.window->Smooth1Click();
    TForm4* dialog = s.window->smoothDialog();
    ASSERT_NE(dialog, nullptr);
    auto* slider = dialog->findChild<QSlider*>("TrackBar1");
    EXPECT_FALSE(slider->isEnabled());
    dialog->findChild<QCheckBox*>("Chsm")->click();
    EXPECT_TRUE(slider->isEnabled());
    slider->setValue(1);
    EXPECT_EQ(dialog->findChild<QLabel*>("Label2")->text(), "7");
    dialog->findChild<QPushButton*>("BTest")->click();
    const double stored = s.wb().main.spectra[3].counts[102];
    EXPECT_EQ(stored, 45);
    EXPECT_LT(s.window->plot()->graph(3)->data()->at(102)->value, stored) << "the curve shows the preview";
    dialog->findChild<QPushButton*>("BtCancel")->click();
    EXPECT_EQ(s.window->plot()->graph(3)->data()->at(102)->value, stored);

    s.window->Smooth1Click();
    dialog = s.window->smoothDialog();
    dialog->findChild<QCheckBox*>("Chsum")->click();
    auto* label = dialog->findChild<QLabel*>("Label3");
    EXPECT_EQ(label->text(), "Sum every 2 spectra");
    dialog->findChild<QPushButton*>("BtOk")->click();
    EXPECT_EQ(s.wb().main.spectrumCount, 6);
    EXPECT_EQ(s.window->plot()->graphCount(), 6);
}

TEST(LeisMapWindow, ScrollsReadsOutAndSaves) {
    Session s;
    s.window->Histogram1Click();
    TForm5* map = s.window->mapWindow();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->windowTitle(), "LEIS map \u2014 s000 to s003");
    EXPECT_EQ(s.wb().tables.map.mapImage.width, 4);
    EXPECT_EQ(s.wb().tables.map.mapImage.height, 1024);
    map->ScrollBar1Change(700);
    map->Image1MouseMove(2, 10);
    EXPECT_EQ(map->state().statusPanels[1], "710");
    const auto labels = map->findChild<QStatusBar*>()->findChildren<QLabel*>();
    ASSERT_GE(labels.size(), 2);
    EXPECT_EQ(labels[1]->text(), "710");
    trigger(map, "SaveasCSVfile1");
    EXPECT_TRUE(std::ifstream(s.folder.file("LEIS_map_data0.csv")).good());
    map->findChild<QCheckBox*>("CHsput")->click();
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], "File KVEN0.IN not found");
    EXPECT_EQ(s.wb().tables.map.mapImage.width, 0);
}

TEST(UnsavedWork, QuittingClearingAndReopeningAskFirst) {
    Session s;
    auto* exit = s.window->findChild<QAction*>("Exit1");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->shortcut(), QKeySequence(QKeySequence::Quit));

    s.window->DepthSpectrum1Click();
    TForm2* depth = s.window->depthWindow();
    ASSERT_NE(depth, nullptr);
    auto* chart = depth->findChild<QCustomPlot*>("Depthchart");

    // A profile never saved: quitting and clearing ask, and "No" keeps everything.
    s.answer = false;
    EXPECT_FALSE(s.window->close());
    EXPECT_TRUE(s.window->isVisible());
    trigger(depth, "Cleargraph1");
    EXPECT_EQ(chart->graphCount(), 1);
    ASSERT_EQ(s.questions.size(), 2u);

    // Saved profiles are cleared without a question; a new one is unsaved again.
    depth->saveAs(QString::fromStdString(s.folder.file("depth.csv")), SaveType::Csv);
    trigger(depth, "Cleargraph1");
    EXPECT_EQ(chart->graphCount(), 0);
    EXPECT_EQ(s.questions.size(), 2u);
    trigger(depth, "AddAnother");
    depth->close();

    // A sum not saved: "Re-open all in dir" asks and keeps the store on "No".
    s.window->findChild<QPushButton*>("ButSum")->click();
    ASSERT_EQ(s.wb().main.spectrumCount, 5);
    trigger(s.window.get(), "Reopenallindirectory1");
    EXPECT_EQ(s.questions.size(), 3u);
    EXPECT_EQ(s.wb().main.spectrumCount, 5);
    s.answer = true;
    trigger(s.window.get(), "Reopenallindirectory1");
    EXPECT_EQ(s.wb().main.spectrumCount, 4);
    // Just loaded: nothing to lose, no question.
    trigger(s.window.get(), "Reopenallindirectory1");
    EXPECT_EQ(s.questions.size(), 4u);
    EXPECT_TRUE(s.window->close());
}

TEST(DepthProfileWindow, BackgroundLinesGoWithTheWindowThatDrewThem) {
    Session s;
    const int itemsBefore = s.window->plot()->itemCount();
    s.window->DepthSpectrum1Click();
    TForm2* depth = s.window->depthWindow();
    ASSERT_NE(depth, nullptr);
    trigger(depth, "Addcorrecteddepthprofile1");
    EXPECT_EQ(s.window->plot()->itemCount(), itemsBefore + 4);
    depth->close();
    EXPECT_EQ(s.window->plot()->itemCount(), itemsBefore);
}

TEST(LeisMapWindow, MapOnAxesWithGreyScaleBarAndReadOut) {
    Session s;
    s.window->Histogram1Click();
    TForm5* map = s.window->mapWindow();
    ASSERT_NE(map, nullptr);
    desktop::ColourMapView* view = map->view();
    view->resize(600, 400);
    view->replot();
    EXPECT_EQ(view->xAxis->label(), "# file");
    EXPECT_EQ(view->yAxis->label(), "Channels");
    EXPECT_EQ(view->colourScale()->axis()->label(), "Counts");
    EXPECT_EQ(view->colourScale()->dataRange(), QCPRange(0, s.wb().tables.map.mapMaximum));
    // Files across, channels rising upward, each cell one spectrum at one channel.
    EXPECT_EQ(view->columns(), 4);
    EXPECT_EQ(view->rows(), 1024);
    EXPECT_DOUBLE_EQ(view->xAxis->range().lower, -0.5);
    EXPECT_DOUBLE_EQ(view->yAxis->range().upper, 1023.5);
    EXPECT_FALSE(view->yAxis->rangeReversed());

    const Tspektrum& spectrum = s.wb().main.spectra[2];
    const QPointF at(view->xAxis->coordToPixel(2), view->yAxis->coordToPixel(102));
    // The view reports the cell under the mouse (no event is sent: the input devices it would
    // make outlive the application object of these tests).
    int column = -1, row = -1;
    ASSERT_TRUE(view->cellAt(at, column, row));
    emit view->mouseAtCell(true, column, row, view->xAxis->pixelToCoord(at.x()),
                           view->yAxis->pixelToCoord(at.y()));
    EXPECT_EQ(map->readout().toStdString(), "File 2 (" + spectrum.title + ")   Channel 102   Counts " +
                                                QString::number(spectrum.counts[102]).toStdString());
    // The panels keep the picture's column and row (channel 102 is row 1023 - 102).
    EXPECT_EQ(map->state().statusPanels[0], "2");
    EXPECT_EQ(map->state().statusPanels[1], "921");
}

TEST(LeisMapWindow, ScriptSavesTheViewAsPngAndPdfAndTheBitmapStaysExact) {
    Session s;
    std::ostringstream out, err;
    ScriptRunner runner(s.wb(), PictureWriter(), out, err);
    runner.setMapViewWriter([&s](const MapWindow& w, const std::string& path, int width, int height) {
        return writeMapView(s.wb(), w, path, width, height);
    });
    std::istringstream script("leis-map\nmap-save-bitmap plain.bmp\nmap-save-view map.png 320 240\n"
                              "map-save-view map.PDF\nmap-save-view map.bmp\n");
    EXPECT_EQ(runner.run(script, "views.txt"), 1);
    EXPECT_EQ(err.str(), "views.txt:5: usage: map-save-view FILE.png|FILE.pdf [WIDTH HEIGHT]\n");
    EXPECT_EQ(QImage(QString::fromStdString(s.folder.file("map.png"))).size(), QSize(320, 240));
    EXPECT_EQ(readFile(s.folder.file("map.PDF")).substr(0, 5), "%PDF-");
    // The bitmap of the map: one pixel per spectrum and channel, as before.
    const QImage bitmap(QString::fromStdString(s.folder.file("plain.bmp")));
    ASSERT_EQ(bitmap.size(), QSize(4, 1024));
    for (int i = 0; i < 4; ++i)
        for (int j : {0, 102, 1023})
            EXPECT_EQ(
                qGray(bitmap.pixel(i, 1023 - j)),
                greyLevel(
                    s.wb().main.spectra[static_cast<std::size_t>(i)].counts[static_cast<std::size_t>(j)],
                    s.wb().tables.map.mapMaximum));
}

TEST(LeisMapWindow, EnergyMapShowsElectronvoltsRisingUpward) {
    guiApplication();
    Workbench wb = energyMapStore();
    TForm5 map(wb, nullptr);
    map.setMessageHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    map.FormShow();
    desktop::ColourMapView* view = map.view();
    EXPECT_EQ(view->yAxis->label(), "Energy [eV]");
    EXPECT_EQ(view->rows(), 1750);
    // Row k of the picture is 250 + k eV; the axis shows the energies rising upward.
    EXPECT_DOUBLE_EQ(view->yAxis->range().lower, 249.5);
    EXPECT_DOUBLE_EQ(view->yAxis->range().upper, 1999.5);
    EXPECT_FALSE(view->yAxis->rangeReversed());
    EXPECT_EQ(view->cellValue(1, 750), 1000);
    map.Image1MouseMove(1, 750);
    const std::string title = wb.main.spectra[1].title;
    EXPECT_EQ(map.readout().toStdString(),
              "File 1" + (title.empty() ? "" : " (" + title + ")") + "   Energy 1000 eV   Counts 1000");
    EXPECT_EQ(map.state().statusPanels[2], "1 px = 1eV");
    EXPECT_TRUE(map.findChild<QWidget*>("Panel1")->isHidden());
}
