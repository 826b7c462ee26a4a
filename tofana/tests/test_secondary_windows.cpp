// The depth-profile window, the smoothing dialog and the LEIS map window opened from the main
// window, on the off-screen platform.
#include "main_window.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>

#include <fstream>
#include <memory>

using namespace tofana;
using namespace tofana::testing;

namespace {

// The application object, shared with the other window tests of this program when they made it first.
QApplication& application() {
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *running;
    static int argc = 1;
    static char name[] = "tofana_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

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
        application();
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
    EXPECT_EQ(depth->windowTitle(), "Depth profile");
    EXPECT_FALSE(s.listPanel()->isEnabled());
    auto* chart = depth->findChild<QCustomPlot*>("Depthchart");
    ASSERT_EQ(chart->graphCount(), 1);
    EXPECT_EQ(chart->graph(0)->name(), "100 to 104");
    EXPECT_EQ(chart->graph(0)->data()->size(), 4);

    const int itemsBefore = s.window->plot()->itemCount();
    trigger(depth, "Addcorrecteddepthprofile1");
    ASSERT_EQ(chart->graphCount(), 2);
    EXPECT_EQ(chart->graph(1)->data()->at(3)->value, 40);
    EXPECT_EQ(chart->graph(1)->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(s.window->plot()->itemCount(), itemsBefore + 4) << "one background line per spectrum";

    trigger(depth, "Showlegend1");
    EXPECT_TRUE(chart->legend->visible());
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
    EXPECT_EQ(map->windowTitle(), "LEIS map");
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
