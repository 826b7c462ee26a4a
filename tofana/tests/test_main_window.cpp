// The window layer: the chart mapping checked with a recording chart, and the main window
// driven off-screen from loading to a saved table.
#include "chart_presenter.h"
#include "gui_application.h"
#include "loading.h"
#include "main_window.h"
#include "picture_export.h"
#include "recent_files.h"
#include "recording_chart.h"
#include "script.h"
#include "test_support.h"
#include "tof_dialog_window.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <sstream>

using namespace tofana;
using namespace tofana::testing;

using desktop::testing::guiApplication;

namespace {

// Counts for spectrum s: a peak of 400 + s at channel 563 over a base of channel % 5 + s. Spectrum
// 2 holds 402 at the peak, and spectrum 1 holds 1 at channel 570.
std::int32_t peakRaw(int s, int channel) {
    return channel == 563 ? 400 + s : channel % 5 + s;
}

} // namespace

// The recording chart captures what drawAllSpectra and applyAppearance send, so the mapping is
// checked without a window.
TEST(ChartMapping, OneSeriesPerSpectrumInItsColourAndTickState) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 3, peakRaw);
    wb.main.spectra[1].checked = false;
    RecordingChart chart;
    drawAllSpectra(wb, chart);
    applyAppearance(wb, chart);
    ASSERT_EQ(chart.series.size(), 3u);
    EXPECT_EQ(chart.series[1].title, "s001");
    EXPECT_EQ(chart.series[1].colour, 255u);
    // An unchecked spectrum still gets its series, only hidden, so series and spectra keep the
    // same indices.
    EXPECT_FALSE(chart.series[1].visible);
    EXPECT_EQ(chart.series[2].y[563], 402);
    EXPECT_EQ(chart.series[2].x[1023], 1023);
    EXPECT_EQ(chart.bottomTitle, "Channels");
    EXPECT_EQ(chart.leftTitle, "Counts");
    // Without a converted axis and mass lines switched on, no compound markers are made.
    EXPECT_TRUE(compoundMarkers(wb).empty());

    wb.main.axisConverted = true;
    wb.unit.showMassLines = true;
    wb.unit.compounds[0] = {"C", 12.0f, -8970.0, 7000.0, true};
    const auto markers = compoundMarkers(wb);
    // One compound yields two markers, told apart by style, weight, slant and colour; the second
    // sits at 7000 on the axis.
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].style, LineStyle::DashDot);
    EXPECT_TRUE(markers[0].bold);
    EXPECT_EQ(markers[1].x, 7000.0);
    EXPECT_EQ(markers[1].colour, 8421504u);
    EXPECT_TRUE(markers[1].italic);
}

// Drives the window as a user would. The message handler collects the texts instead of showing
// them, so no box waits for input.
TEST(MainWindow, FromLoadingToASavedCsvTable) {
    guiApplication();
    ScratchFolder folder;
    for (int s = 0; s < 3; ++s) {
        ChnContent c;
        for (int ch = 0; ch < 1024; ++ch)
            c.raw[static_cast<std::size_t>(ch)] = peakRaw(s, ch);
        writeChn(folder.file("s00" + std::to_string(s) + ".chn"), c);
    }
    TForm1 window(workbenchIn(folder.path()));
    std::vector<QString> messages;
    window.setMessageHandler([&](const QString& text) { messages.push_back(text); });
    window.resize(1000, 700);
    window.show();

    auto* list = window.findChild<QListWidget*>("CheckListBox1");
    auto* subtract = window.findChild<QPushButton*>("ButSub");
    ASSERT_TRUE(list && subtract);
    // Save chart stays hidden until something is loaded.
    EXPECT_FALSE(window.findChild<QAction*>("Savechart1")->isVisible());
    QStringList paths;
    for (const char* name : {"s000.chn", "s001.chn", "s002.chn"})
        paths << QString::fromStdString(folder.file(name));
    window.openFiles(paths, FileKind::Chn);
    ASSERT_EQ(list->count(), 3);
    // Packed colour 255 at position 1 shows as red, since red sits in the low byte.
    EXPECT_EQ(list->item(1)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(window.plot()->graphCount(), 3);
    EXPECT_TRUE(window.findChild<QAction*>("Savechart1")->isVisible());
    EXPECT_TRUE(window.findChild<QAction*>("RealtimeCorrection1")->isVisible());

    // Changing the check state alone must hide the graph and show the subtract button, without any
    // further call.
    list->item(0)->setCheckState(Qt::Unchecked); // a click on the first box
    EXPECT_FALSE(window.plot()->graph(0)->visible());
    EXPECT_FALSE(subtract->isHidden());

    // Two double-clicks on the chart choose the interval 560 to 570.
    window.plot()->replot();
    // The replot lays out the axes first, so coordToPixel gives the pixels the mouse handler reads
    // back.
    const double y = window.plot()->yAxis->coordToPixel(100);
    // The high end is picked first. The interval still comes out ordered and on whole channels:
    // 560.2 and 570.4 give 560 to 570.
    for (double x : {570.4, 560.2}) {
        window.Chart1MouseMove(QPointF(window.plot()->xAxis->coordToPixel(x), y));
        window.Chart1DblClick();
    }
    EXPECT_EQ(window.workbench().main.intervalStart, 560);
    EXPECT_EQ(window.workbench().main.intervalEnd, 570);
    auto panels = window.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(panels.begin(), panels.end(),
                            [](QLabel* l) { return l->text() == "Interval choosen: 560 to 570"; }));

    window.findChild<QPushButton*>("ButSum")->click();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(3)->text(), "SUM 1");
    // s000 is unchecked, so the table leaves it out. Its columns are s001, s002 and the new SUM 1.
    window.saveChartAs(QString::fromStdString(folder.file("out.csv")), SaveType::Csv);
    const std::string csv = readFile(folder.file("out.csv"));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "Channel,s001,s002,SUM 1");
    // Channel 563 holds 401 and 402, and the sum 803 = 401 + 402.
    EXPECT_NE(csv.find("\r\n563,401,402,803\r\n"), std::string::npos);
    // 1025 line ends: the heading plus one row for each of the 1024 channels, each ended by CR LF.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1025);
    EXPECT_TRUE(messages.empty());

    window.findChild<QPushButton*>("ButNone")->click();
    window.findChild<QPushButton*>("ButSum")->click();
    // With no box ticked, summing is refused with a message, the only one of the whole run.
    EXPECT_EQ(messages, std::vector<QString>{"At least one spectrum must be marked!!"});
}

TEST(MainWindow, TimeOfFlightDialogConvertsTheAxis) {
    guiApplication();
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, peakRaw);
    TForm1 window(std::move(wb));
    window.showStore();
    // A second opening replaces the first dialog; the first one's late deletion keeps the new one.
    window.findChild<QAction*>("imeofflight1")->trigger();
    window.findChild<QAction*>("imeofflight1")->trigger();
    // processEvents runs the deferred deletion of the first dialog, which must not clear the
    // pointer to the second.
    QApplication::processEvents();
    TForm3* dialog = window.tofDialog();
    ASSERT_NE(dialog, nullptr);
    // Any message from the dialog fails the test.
    dialog->setMessageHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    EXPECT_TRUE(window.workbench().main.peakPickMode);
    // Get peak position stays disabled until a peak has been picked on the chart.
    EXPECT_FALSE(dialog->findChild<QPushButton*>("bGpp")->isEnabled());
    dialog->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1);
    dialog->BCalculClick();
    EXPECT_EQ(dialog->findChild<QLineEdit*>("EE2")->text(), "1549");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("ETof")->text(), "4.500");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("EChannel")->text(), "461");
    // After Calculate, the range choice is locked.
    EXPECT_FALSE(dialog->findChild<QComboBox*>("ComboBox1")->isEnabled());

    window.plot()->replot();
    window.Chart1MouseMove(QPointF(window.plot()->xAxis->coordToPixel(563.3), 100));
    const int itemsBeforePick = window.plot()->itemCount();
    // In peak-pick mode, a double-click marks the peak with one chart item instead of choosing an
    // interval.
    window.Chart1DblClick();
    EXPECT_EQ(window.plot()->itemCount(), itemsBeforePick + 1); // the yellow line at the peak
    dialog->bGppClick();
    EXPECT_EQ(window.plot()->itemCount(), itemsBeforePick); // the refreshed chart drops it
    EXPECT_EQ(dialog->findChild<QLineEdit*>("PPos")->text(), "563");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("Bcalc")->text(), "0.996");
    dialog->BTimeaxClick();
    QApplication::processEvents();
    // Applying the axis closes the dialog, but the pointer reads null only after the event loop
    // has run.
    EXPECT_EQ(window.tofDialog(), nullptr);
    EXPECT_TRUE(window.workbench().main.axisConverted);
    EXPECT_FALSE(window.workbench().main.peakPickMode);
    EXPECT_EQ(window.plot()->xAxis->label(), "Time of flight [ns]");
    EXPECT_TRUE(window.findChild<QAction*>("Showmasslines1")->isVisible());
    EXPECT_GT(window.plot()->itemCount(), 0); // the compound lines
}

TEST(MainWindow, TimeOfFlightDialogCalculatesWithTheRangeItShows) {
    guiApplication();
    ScratchFolder folder;
    TForm1 window(loadedWorkbench(folder, 1, peakRaw));
    window.findChild<QAction*>("imeofflight1")->trigger();
    TForm3* dialog = window.tofDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setMessageHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    EXPECT_EQ(dialog->findChild<QComboBox*>("ComboBox1")->currentText(), "10");
    dialog->BCalculClick();
    // With the range the box shows by default, the dialog gives the same channel as with index 1
    // above.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("EChannel")->text(), "461");
    dialog->close();
}

// The hint shows until a loading succeeds. A loading that fails entirely leaves the hint and adds
// nothing to the recent list.
TEST(MainWindow, EmptyWindowSaysHowToStartAndOnlyOpenedFilesAreRecent) {
    guiApplication();
    ScratchFolder folder;
    TForm1 window(workbenchIn(folder.path()));
    std::vector<QString> messages;
    window.setMessageHandler([&](const QString& text) { messages.push_back(text); });
    window.show();
    EXPECT_TRUE(window.findChild<QLabel*>("StartHint")->isVisible());
    const std::string good = folder.file("good.chn"), dead = folder.file("dead.chn");
    writeChn(good, {});
    ChnContent noLiveTime;
    noLiveTime.liveTime = 0;
    writeChn(dead, noLiveTime);
    const auto absolute = [](const std::string& path) {
        return QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    };
    window.openFiles({QString::fromStdString(folder.file("missing.chn"))}, FileKind::Chn);
    EXPECT_TRUE(window.findChild<QLabel*>("StartHint")->isVisible());
    // good.chn loads and dead.chn is skipped. The loading succeeds, so the hint goes.
    window.openFiles({QString::fromStdString(good), QString::fromStdString(dead)}, FileKind::Chn);
    EXPECT_FALSE(window.findChild<QLabel*>("StartHint")->isVisible());
    EXPECT_EQ(messages.size(), 2u); // the missing file, the spectrum of live time 0
    const auto& recent = window.recentFiles().entries();
    ASSERT_FALSE(recent.isEmpty());
    // Each recent entry is the list of files one loading took, as absolute paths. The skipped
    // dead.chn is not in it.
    EXPECT_EQ(recent.front(), QStringList{absolute(good)});
    EXPECT_FALSE(recent.contains(QStringList{absolute(folder.file("missing.chn"))}));
}

TEST(ScriptPictures, BitmapAndSvgAreDrawnOffScreen) {
    guiApplication();
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, peakRaw);
    std::istringstream script("save-as chart.bmp\nsave-as chart.svg\nsave-as picture.png svg\n");
    std::ostringstream out, err;
    // The runner gets a save callback that draws the chart without a window; each save-as line
    // writes one picture.
    ScriptRunner runner(
        wb, [&wb](const std::string& path, SaveType type) { return writeChartPicture(wb, path, type); }, out,
        err);
    ASSERT_EQ(runner.run(script, "pictures.tof"), 0) << err.str();
    const std::string bmp = readFile(folder.file("chart.bmp"));
    // 54 bytes hold the BMP file and info headers. The width starts at byte 18, little-endian, and
    // the low two bytes are compared here.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bmp[18]) | static_cast<unsigned char>(bmp[19]) << 8, PICTURE_WIDTH);
    EXPECT_NE(readFile(folder.file("chart.svg")).find("<svg"), std::string::npos);
    EXPECT_NE(readFile(folder.file("picture.png")).find("<svg"), std::string::npos); // the type word decides
}
