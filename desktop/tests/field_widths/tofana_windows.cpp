#include "program_windows.h"

#include "main_window.h"
#include "test_support.h"
#include "tof_dialog_window.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace fields {

namespace {

std::int32_t peakRaw(int s, int channel) {
    return channel >= 560 && channel <= 566 ? 40 + 900 * (s + 1) : 5 + channel % 3;
}

} // namespace

OpenWindows openTofanaWindows() {
    OpenWindows open;
    auto folder = std::make_shared<tofana::testing::ScratchFolder>();
    tofana::Workbench wb = tofana::testing::loadedWorkbench(*folder, 4, peakRaw);
    wb.main.intervalStart = 560;
    wb.main.intervalEnd = 566;
    wb.main.intervalChosen = true;
    auto main = std::make_unique<tofana::TForm1>(std::move(wb));
    main->setMessageHandler([](const QString&) {});
    main->setQuestionHandler([](const QString&) { return true; });
    main->showStore();
    main->show();
    // The time-of-flight dialog with copper as the target: E1 1577 eV, ToF 4.459 µs.
    main->findChild<QAction*>("imeofflight1")->trigger();
    tofana::TForm3* tof = main->tofDialog();
    tof->setMessageHandler([](const QString&) {});
    tof->findChild<QLineEdit*>("EM2")->setText("63.55");
    tof->BCalculClick();
    main->workbench().main.peakPositionText = "563";
    tof->bGppClick();
    open.secondary.push_back(tof);
    main->DepthSpectrum1Click();
    main->Smooth1Click();
    main->Histogram1Click();
    for (QWidget* w : {static_cast<QWidget*>(main->depthWindow()),
                       static_cast<QWidget*>(main->smoothDialog()), static_cast<QWidget*>(main->mapWindow())})
        if (w)
            open.secondary.push_back(w);
    open.data = folder;
    open.main = std::move(main);
    return open;
}

} // namespace fields
