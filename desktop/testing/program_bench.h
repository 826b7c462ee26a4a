#pragma once
// The benchmarks' second figure: the same computation inside the running program. The window is
// shown and painted before every run, as between two commands (painting leaves its state in the
// vector registers), and the run starts the way a click, key or short-cut starts a command in the
// window (see vector_state.h and command_start.h). Needs Qt Widgets; the window decides which.
#include "gui_application.h"
#include "vector_state.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>

namespace desktop::testing {

// The application of the benchmark program, off-screen unless a display is there.
inline QApplication& benchApplication() {
    if (!QCoreApplication::instance() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return guiApplication();
}

// Times `compute` as a command of `window`; `prepare`, untimed, sets up each run.
template <class Compute, class Prepare>
void runAsWindowCommand(benchmark::State& state, QWidget& window, Compute compute, Prepare prepare) {
    window.resize(1200, 760);
    window.show();
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        window.grab();
        state.ResumeTiming();
        cleanVectorState();
        compute();
    }
}

template <class Compute> void runAsWindowCommand(benchmark::State& state, QWidget& window, Compute compute) {
    runAsWindowCommand(state, window, compute, [] {});
}

} // namespace desktop::testing
