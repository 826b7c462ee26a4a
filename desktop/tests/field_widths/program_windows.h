#pragma once
// The windows of each desktop program, opened on data as a user has them: values in every
// field, results computed, secondary windows open beside the main window.
#include <QWidget>

#include <memory>
#include <vector>

namespace fields {

struct OpenWindows {
    std::shared_ptr<void> data;      // the files the windows read, kept while they are open
    std::unique_ptr<QWidget> main;   // owns the secondary windows
    std::vector<QWidget*> secondary; // shown, each a window of its own
};

OpenWindows openVankimpWindows();
OpenWindows openTofanaWindows();
OpenWindows openPelisaWindows();

} // namespace fields
