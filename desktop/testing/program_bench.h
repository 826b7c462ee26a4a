#pragma once
// The benchmarks' second figure: the same computation inside the running program. The window is
// shown and painted before every run, as between two commands (painting leaves its state in the
// vector registers), and the run starts the way a click, key or short-cut starts a command in the
// window (see vector_state.h and command_start.h). Needs Qt Widgets; the window decides which.
#include "vector_state.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>

namespace desktop::testing {

// One application for the whole benchmark program, off-screen unless a display is there. It is
// never destroyed: the benchmark's exit needs no window system.
inline QApplication& benchApplication() {
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *running;
    static QApplication* app = [] {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

template <class Compute> void runAsWindowCommand(benchmark::State& state, QWidget& window, Compute compute) {
    window.resize(1200, 760);
    window.show();
    for (auto _ : state) {
        state.PauseTiming();
        window.grab();
        state.ResumeTiming();
        cleanVectorState();
        compute();
    }
}

} // namespace desktop::testing
