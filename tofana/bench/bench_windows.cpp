// Speed of the secondary windows' work on a long series of 1000 spectra of 1024 channels:
// smoothing every spectrum, one depth profile (plain and background-corrected), and building
// the LEIS map on channels, on an energy axis and widened by sputter coefficients.
#include "depth_profiles.h"
#include "leis_map.h"
#include "leis_map_window.h"
#include "main_window.h"
#include "program_bench.h"
#include "smoothing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tofana;

namespace {

constexpr int SPECTRA = 1000;
constexpr int CHANNELS = 1024;

// A sputter series held in memory: a peak over a background that shrinks along the series.
Workbench series() {
    Workbench wb;
    ResetWorkbench(wb);
    wb.main.channelCount = CHANNELS;
    for (int i = 0; i < CHANNELS; ++i)
        wb.main.xAxis.push_back(i);
    for (int s = 0; s < SPECTRA; ++s) {
        Tspektrum spectrum;
        spectrum.checked = true;
        spectrum.title = spectrum.seriesTitle = std::string("s").append(std::to_string(s));
        for (int ch = 0; ch < CHANNELS; ++ch)
            spectrum.counts.push_back(std::round(
                20 + (400 - s / 4) * std::exp(-std::pow((ch - 563) / 9.0, 2)) + (ch * 7 + s) % 13));
        wb.main.spectra.push_back(std::move(spectrum));
    }
    wb.main.spectrumCount = wb.main.checkedCount = SPECTRA;
    return wb;
}

// The same series on an energy axis from about 2140 eV down to 250 eV, beam energy 2000 eV.
Workbench energySeries() {
    Workbench wb = series();
    for (int i = 0; i < CHANNELS; ++i)
        wb.main.xAxis[static_cast<std::size_t>(i)] = 250 + (CHANNELS - 1 - i) * 1.85;
    wb.main.axisConverted = true;
    wb.controls.timeEnergyEnabled = false;
    wb.main.beamEnergy = 2000;
    return wb;
}

void BM_SmoothTry1000Spectra(benchmark::State& state) {
    Workbench wb = series();
    SmoothDialog dialog;
    openSmoothDialog(wb, dialog);
    tickSmooth(dialog, true);
    setSmoothPosition(dialog, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(trySmooth(wb, dialog).failed);
}
BENCHMARK(BM_SmoothTry1000Spectra)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_DepthProfile1000Spectra(benchmark::State& state) {
    Workbench wb = series();
    wb.main.intervalStart = 540;
    wb.main.intervalEnd = 590;
    wb.main.intervalChosen = true;
    const bool corrected = state.range(0) != 0;
    for (auto _ : state) {
        DepthWindow window;
        benchmark::DoNotOptimize(addDepthProfile(wb, window, corrected).failed);
    }
}
BENCHMARK(BM_DepthProfile1000Spectra)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainMap1000Spectra(benchmark::State& state) {
    Workbench wb = series();
    for (auto _ : state) {
        MapWindow window;
        benchmark::DoNotOptimize(openMapWindow(wb, window).failed);
    }
}
BENCHMARK(BM_PlainMap1000Spectra)->Unit(benchmark::kMillisecond);

void BM_EnergyMap1000Spectra(benchmark::State& state) {
    Workbench wb = energySeries();
    for (auto _ : state) {
        MapWindow window;
        benchmark::DoNotOptimize(openMapWindow(wb, window).failed);
    }
}
BENCHMARK(BM_EnergyMap1000Spectra)->Unit(benchmark::kMillisecond);

void BM_SputterMap1000Spectra(benchmark::State& state) {
    Workbench wb = series();
    const auto folder = std::filesystem::temp_directory_path() / "tofana-bench-kven-inputs";
    std::filesystem::create_directories(folder);
    for (int n = 0; n < SPECTRA; ++n)
        std::ofstream(folder / ("KVEN" + std::to_string(n) + ".IN"))
            << "2 0 2 0 1000 0 0 0 0.05\r\n0 0 0\r\nsputter coefficient:    " << 1 + (n % 7) * 0.25 << "\r\n";
    wb.currentFolder = folder.string() + "/";
    MapWindow window;
    openMapWindow(wb, window);
    window.SWidth = 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(setSputterMap(wb, window, true).failed);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SputterMap1000Spectra)->Unit(benchmark::kMillisecond);

// Scrolling the map window: the rows in view are drawn from the picture at each position.
void BM_MapScrollAndReadOut(benchmark::State& state) {
    Workbench wb = series();
    MapWindow window;
    openMapWindow(wb, window);
    MapView view(nullptr);
    view.resize(1000, 700);
    view.setImage(mapToImage(wb.tables.map.mapImage));
    QImage screen(view.size(), QImage::Format_RGB32);
    int row = 0;
    for (auto _ : state) {
        row = (row + 7) % 300;
        window.scrollPosition = row;
        view.setFirstRow(row);
        view.render(&screen);
        mapMouseMove(window, 500, 350);
        benchmark::DoNotOptimize(window.statusPanels[1].data());
    }
}
BENCHMARK(BM_MapScrollAndReadOut)->Unit(benchmark::kMillisecond);

// Turning the map of 1000 spectra into the picture the window shows.
void BM_MapToScreenImage(benchmark::State& state) {
    Workbench wb = series();
    MapWindow window;
    openMapWindow(wb, window);
    for (auto _ : state)
        benchmark::DoNotOptimize(mapToImage(wb.tables.map.mapImage).constBits());
}
BENCHMARK(BM_MapToScreenImage)->Unit(benchmark::kMillisecond);

// The same computations inside the running program, after every core figure above.

void BM_InProgram_SmoothTry1000Spectra(benchmark::State& state) {
    Workbench wb = series();
    TForm1 window(series());
    SmoothDialog dialog;
    openSmoothDialog(wb, dialog);
    tickSmooth(dialog, true);
    setSmoothPosition(dialog, static_cast<int>(state.range(0)));
    desktop::testing::runAsWindowCommand(state, window,
                                         [&] { benchmark::DoNotOptimize(trySmooth(wb, dialog).failed); });
}
BENCHMARK(BM_InProgram_SmoothTry1000Spectra)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_InProgram_EnergyMap1000Spectra(benchmark::State& state) {
    Workbench wb = energySeries();
    TForm1 window(energySeries());
    desktop::testing::runAsWindowCommand(state, window, [&] {
        MapWindow map;
        benchmark::DoNotOptimize(openMapWindow(wb, map).failed);
    });
}
BENCHMARK(BM_InProgram_EnergyMap1000Spectra)->Unit(benchmark::kMillisecond);

} // namespace
