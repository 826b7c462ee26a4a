#pragma once
// The one QApplication of a test or benchmark program of the windows, shared by all its source
// files. It is never destroyed: the input devices that synthetic mouse and wheel events make on
// the way would otherwise be deleted with it after Qt's list of devices is gone, a crash at the
// exit. The settings it keeps (such as the recent files) go to Qt's test folders, never to the
// user's. Header only; the program links Qt Widgets itself.
#include <QApplication>
#include <QStandardPaths>

#include <cstdint>
#include <string>

namespace desktop::testing {

inline QApplication& guiApplication() {
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *running;
    QStandardPaths::setTestModeEnabled(true);
    static int argc = 1;
    static char name[] = "gui-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A 32-bit big-endian number of a file's bytes, such as a PNG picture's width at offset 16 and
// height at offset 20.
inline std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

} // namespace desktop::testing
