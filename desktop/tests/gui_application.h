#pragma once
// The one QApplication of the desktop GUI test program.
#include <QApplication>
#include <QPointingDevice>

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "desktop_gui_tests";
    static char* argv[] = {name, nullptr};
    // The list of input devices must outlive the application, which at the exit deletes the
    // device that synthetic mouse and wheel events make on the way.
    QPointingDevice::primaryPointingDevice();
    static QApplication app(argc, argv);
    return app;
}
