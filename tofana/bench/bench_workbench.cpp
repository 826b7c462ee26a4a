// Speed of the workbench with a long series: loading 1000 CHN files, converting them to the
// energy axis, and drawing the chart with all 1000 spectra of 1024 channels shown (a full
// redraw after a loading, a replot such as a pan or zoom causes, and a tick change), and drawing a
// simulated spectrum over a long energy axis.
#include "chart_presenter.h"
#include "loading.h"
#include "overlay.h"
#include "qcustomplot_chart.h"
#include "tof_dialog.h"

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tofana;

namespace {

constexpr int SPECTRA = 1000;

// A folder with SPECTRA CHN files of a peak over a background, written once.
struct Series {
    std::string folder;
    std::vector<std::string> paths;
    Series() {
        folder = (std::filesystem::temp_directory_path() / "tofana-bench-series").string();
        std::filesystem::create_directories(folder);
        for (int s = 0; s < SPECTRA; ++s) {
            std::string record(4128, '\0');
            auto put = [&](std::size_t at, std::int32_t v) {
                for (int b = 0; b < 4; ++b)
                    record[at + static_cast<std::size_t>(b)] =
                        static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * b)) & 0xFF);
            };
            record[0] = record[1] = static_cast<char>(0xFF); // file type -1
            put(8, 3000);
            put(12, 2900);
            put(28, 1024 << 16); // channel offset 0, 1024 channels
            for (int ch = 0; ch < 1024; ++ch)
                put(32 + 4 * static_cast<std::size_t>(ch),
                    static_cast<std::int32_t>(20 + (400 - s / 4) * std::exp(-std::pow((ch - 563) / 9.0, 2)) +
                                              (ch * 7 + s) % 13));
            const std::string path = folder + "/s" + std::to_string(s) + ".chn";
            std::ofstream(path, std::ios::binary).write(record.data(), 4128);
            paths.push_back(path);
        }
    }
    ~Series() { std::filesystem::remove_all(folder); }
};

Series& series() {
    static Series s;
    return s;
}

Workbench loaded() {
    Workbench wb;
    wb.currentFolder = series().folder + "/";
    openChosenFiles(wb, series().paths, FileKind::Chn);
    return wb;
}

void BM_Load1000ChnFiles(benchmark::State& state) {
    for (auto _ : state) {
        Workbench wb = loaded();
        benchmark::DoNotOptimize(wb.main.spectra.data());
    }
}
BENCHMARK(BM_Load1000ChnFiles)->Unit(benchmark::kMillisecond);

void BM_ConvertToEnergyAxis(benchmark::State& state) {
    const Workbench start = loaded();
    for (auto _ : state) {
        state.PauseTiming();
        Workbench wb = start;
        TofDialog dlg;
        dlg.timeRangeIndex = 1;
        calculate(wb, dlg);
        wb.main.peakPositionText = "563";
        getPeakPosition(wb, dlg);
        setEnergySpectrum(wb, dlg, true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(applyAxis(wb, dlg).failed);
    }
}
BENCHMARK(BM_ConvertToEnergyAxis)->Unit(benchmark::kMillisecond);

struct Plot {
    QCustomPlot widget;
    QCustomPlotChart chart{&widget};
    Plot() { widget.resize(1280, 800); }
};

void BM_RedrawAllSpectra(benchmark::State& state) {
    const Workbench wb = loaded();
    Plot plot;
    for (auto _ : state) {
        drawAllSpectra(wb, plot.chart);
        plot.chart.restoreAutomaticRanges(); // rescales and replots
    }
}
BENCHMARK(BM_RedrawAllSpectra)->Unit(benchmark::kMillisecond);

void BM_SeriesDataOnly(benchmark::State& state) {
    const Workbench wb = loaded();
    Plot plot;
    for (auto _ : state)
        drawAllSpectra(wb, plot.chart);
}
BENCHMARK(BM_SeriesDataOnly)->Unit(benchmark::kMillisecond);

void BM_ReplotAllSpectraShown(benchmark::State& state) {
    const Workbench wb = loaded();
    Plot plot;
    drawAllSpectra(wb, plot.chart);
    plot.chart.restoreAutomaticRanges();
    double shift = 0;
    for (auto _ : state) {
        plot.widget.xAxis->setRange(shift, shift + 600); // a pan
        shift = shift > 300 ? 0 : shift + 10;
        plot.widget.replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_ReplotAllSpectraShown)->Unit(benchmark::kMillisecond);

void BM_TickChange(benchmark::State& state) {
    Workbench wb = loaded();
    Plot plot;
    drawAllSpectra(wb, plot.chart);
    plot.chart.restoreAutomaticRanges();
    for (auto _ : state) {
        wb.main.spectra[500].checked = !wb.main.spectra[500].checked;
        showTicks(wb, plot.chart);
        plot.widget.replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_TickChange)->Unit(benchmark::kMillisecond);

// A simulated spectrum of 100 bins over 16384 channels on the energy axis, broadened by 30 eV:
// what every redraw of the chart computes for each overlay.
void BM_OverlayOnAnEnergyAxisOf16384Channels(benchmark::State& state) {
    const std::size_t n = 16384;
    Workbench wb;
    wb.main.channelCount = static_cast<std::int32_t>(n);
    wb.main.xAxis.assign(n, 0.0);
    Tspektrum s;
    s.counts.assign(n, 0.0);
    wb.main.spectra.push_back(s);
    wb.tof.projectileMass = 4;
    wb.tof.flightPath = 1.23;
    wb.tof.timeRange = 10;
    TofDialog dlg;
    dlg.energySpectrum = true;
    applyAxis(wb, dlg);
    Overlay overlay;
    for (int k = 0; k <= 100; ++k)
        overlay.source.edges.push_back(20.0 * k);
    for (int k = 0; k < 100; ++k)
        overlay.source.counts.push_back(100.0 + 1000 * std::exp(-std::pow((k - 75) / 3.0, 2)));
    overlay.fwhm = 30;
    for (auto _ : state) {
        auto curve = overlayCurve(wb, overlay);
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK(BM_OverlayOnAnEnergyAxisOf16384Channels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
