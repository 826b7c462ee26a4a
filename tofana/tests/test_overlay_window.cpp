// The simulated spectra in the window: drawn after the spectra in their own colour and legend
// text, added from the File menu, and gone from the chart when removed.
#include "chart_presenter.h"
#include "gui_application.h"
#include "main_window.h"
#include "overlay.h"
#include "overlay_menu.h"
#include "recording_chart.h"
#include "test_support.h"
#include "tof_dialog.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QAction>
#include <QMenu>

using namespace tofana;
using namespace tofana::testing;

using desktop::testing::guiApplication;

namespace {

std::int32_t flat(int, int) {
    return 5;
}

// The time-of-flight settings of the dialog's defaults with no shift.
void setDialogSettings(Workbench& wb) {
    wb.tof.projectileMass = 4;
    wb.tof.flightPath = 1.23;
    wb.tof.timeRange = 10;
}

} // namespace

TEST(OverlayChart, DrawnAfterTheSpectraInTheirOwnColourAndLegend) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, flat);
    writeText(folder.file("sim.csv"), "1000,0\n1500,40\n1600,0\n");
    ASSERT_FALSE(addOverlay(wb, "sim.csv").failed);
    RecordingChart chart;
    drawAllSpectra(wb, chart);
    EXPECT_EQ(chart.series.size(), 2u); // not drawn before the dialog's settings are known
    setDialogSettings(wb);
    drawAllSpectra(wb, chart);
    ASSERT_EQ(chart.series.size(), 3u);
    EXPECT_EQ(chart.series[2].title, "simulated: sim.csv \u00D7 1");
    EXPECT_EQ(chart.series[2].colour, wb.overlays[0].colour);
    EXPECT_EQ(chart.series[2].x, wb.main.xAxis);
    EXPECT_GT(*std::max_element(chart.series[2].y.begin(), chart.series[2].y.end()), 0);
}

TEST(OverlayWindow, TheFileMenuAddsScalesAndRemovesThem) {
    guiApplication();
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, flat);
    setDialogSettings(wb);
    writeText(folder.file("sim.csv"), "1000,0\n1500,40\n1600,0\n");
    writeText(folder.file("bad.csv"), "1000,0,1\n");
    TForm1 window(std::move(wb));
    std::vector<QString> messages;
    window.setMessageHandler([&](const QString& text) { messages.push_back(text); });
    window.showStore();
    ASSERT_NE(window.findChild<QAction*>("AddSimulated1"), nullptr);
    auto* menu = window.findChild<QMenu*>("SimulatedSpectra1");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isEnabled());

    window.overlayMenu()->addFile(QString::fromStdString(folder.file("bad.csv")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(),
              folder.file("bad.csv") + ":1: a line holds an energy in eV and one count, not 3 fields");
    EXPECT_EQ(window.plot()->graphCount(), 2);

    window.overlayMenu()->addFile(QString::fromStdString(folder.file("sim.csv")));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(window.plot()->graphCount(), 3);
    window.overlayMenu()->scaleToTicked(0, false);
    EXPECT_EQ(messages.back().toStdString(),
              "Interval not choosen!! (the scale is taken inside the picked interval)");
    window.findChild<QAction*>("SimulatedRemove1")->trigger();
    EXPECT_EQ(window.plot()->graphCount(), 2);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(window.workbench().main.spectra.size(), 2u);
}

TEST(IntervalLines, GoWithANewAxisAndANewLoading) {
    guiApplication();
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, flat);
    setDialogSettings(wb);
    const std::vector<std::string> paths = wb.dialogPaths;
    TForm1 window(std::move(wb));
    window.setQuestionHandler([](const QString&) { return true; }); // the converted axis may go
    window.showStore();
    window.plot()->replot();
    const int none = window.plot()->itemCount();
    auto pickBoth = [&window] {
        for (const double x : {539.0, 589.0}) {
            window.Chart1MouseMove(QPointF(window.plot()->xAxis->coordToPixel(x), 100));
            window.Chart1DblClick();
        }
    };
    pickBoth();
    ASSERT_EQ(window.plot()->itemCount(), none + 2);
    ASSERT_TRUE(window.workbench().main.intervalChosen);
    TofDialog dlg;
    ASSERT_FALSE(applyAxis(window.workbench(), dlg).failed); // what "OK" of the dialog does
    window.showNewAxis();
    EXPECT_FALSE(window.workbench().main.intervalChosen);
    // Only the compound lines of the time axis are left, each a line with its name.
    EXPECT_EQ(window.plot()->itemCount(),
              none + 2 * static_cast<int>(compoundMarkers(window.workbench()).size()));
    window.openFiles({QString::fromStdString(paths[0]), QString::fromStdString(paths[1])}, FileKind::Chn);
    EXPECT_EQ(window.plot()->itemCount(), none);
    pickBoth();
    window.openFiles({QString::fromStdString(paths[0]), QString::fromStdString(paths[1])}, FileKind::Chn);
    EXPECT_EQ(window.plot()->itemCount(), none);
    EXPECT_FALSE(window.workbench().main.intervalChosen);
}
