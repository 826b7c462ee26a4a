#include "program_windows.h"

#include "angle_window.h"
#include "histogram_window.h"
#include "main_window.h"

#include <QPushButton>

namespace fields {

OpenWindows openVankimpWindows() {
    OpenWindows open;
    auto main = std::make_unique<vankimp::TForm1>(vankimp::RunOptions{});
    main->setMessageHandler([](const QString&) {});
    main->setReplaceQuestion([] { return true; });
    main->setCloseQuestion([] { return true; });
    main->show();
    main->importPaths({QString(VANKIMP_TEST_DATA) + "/b_rows_crlf.txt"});
    main->EnergySpectrumButtonClick();
    auto* angles = new vankimp::TFangle(main->session(), main.get());
    auto* histogram = new vankimp::Tuhly(main->session(), main.get());
    for (QWidget* w : {static_cast<QWidget*>(angles), static_cast<QWidget*>(histogram)}) {
        w->show();
        open.secondary.push_back(w);
    }
    open.main = std::move(main);
    return open;
}

} // namespace fields
