#include "program_windows.h"

#include "xps_form.h"

namespace fields {

OpenWindows openPelisaWindows() {
    OpenWindows open;
    auto main = std::make_unique<pelisa::TXPSForm>(nullptr, nullptr, [](QWidget*, const QString&) {});
    main->show();
    main->openFiles(
        {QString(PELISA_TEST_DATA) + "/two_sections_a.1", QString(PELISA_TEST_DATA) + "/two_sections_b.1"},
        pelisa::InputFormat::Sdp);
    open.main = std::move(main);
    return open;
}

} // namespace fields
