// What Undo costs every command on a long series of 1000 spectra of 1024 channels: the
// fingerprint that tells whether the store changed (every command), and with it the copy of
// the store that a change leaves as its step.
#include "undo_steps.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tofana;

namespace {

Workbench store() {
    Workbench wb;
    ResetWorkbench(wb);
    wb.main.channelCount = 1024;
    for (int i = 0; i < 1024; ++i)
        wb.main.xAxis.push_back(i);
    for (int s = 0; s < 1000; ++s) {
        Tspektrum spectrum;
        spectrum.title = spectrum.seriesTitle = std::string("s").append(std::to_string(s));
        for (int ch = 0; ch < 1024; ++ch)
            spectrum.counts.push_back((ch * 7 + s) % 13);
        wb.main.spectra.push_back(std::move(spectrum));
    }
    return wb;
}

// Arg 0: a command that changed nothing; arg 1: one that changed a count, which records a step.
void BM_UndoSettle1000Spectra(benchmark::State& state) {
    Workbench wb = store();
    WorkbenchUndo undo;
    undo.start(wb);
    double& count = wb.main.spectra.front().counts.front();
    for (auto _ : state) {
        if (state.range(0) == 1)
            count += 1;
        benchmark::DoNotOptimize(undo.settle(wb, "Normalize"));
    }
}
BENCHMARK(BM_UndoSettle1000Spectra)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
