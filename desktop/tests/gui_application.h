#pragma once
// The one QApplication of the desktop GUI test program. It is never destroyed: the input device
// that synthetic mouse and wheel events make on the way would otherwise be deleted with it after
// Qt's list of devices is gone, a crash at the exit.
#include <QApplication>

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "desktop_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
