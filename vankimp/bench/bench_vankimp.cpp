// Import rate of large particle files and the time of each computation on a million particles.
//
// The files are generated once into the temporary folder: a B-row file of 1 000 000 particles
// (about 92 MB) and an S-row file of the same particles (about 91 MB).
#include "angle_window_state.h"
#include "csv_tables.h"
#include "histogram_window_state.h"
#include "main_state.h"
#include "main_window.h"
#include "particle_files.h"
#include "particle_import.h"
#include "program_bench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

using namespace vankimp;

namespace {

constexpr int PARTICLES = 1'000'000;

std::vector<TParticle> randomParticles() {
    std::mt19937_64 random(20261212);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<TParticle> particles;
    particles.reserve(PARTICLES);
    for (int i = 0; i < PARTICLES; ++i) {
        // Directions spread over the half space of the backscattered particles (x < 0).
        const double cosX = -unit(random);
        const double sinX = std::sqrt(1 - cosX * cosX);
        const double phi = 2 * 3.14159265358979 * unit(random);
        particles.push_back(testing::particle(2000 * unit(random), 20 * unit(random), cosX,
                                              sinX * std::cos(phi), sinX * std::sin(phi)));
    }
    return particles;
}

std::string writeFile(const char* name, bool bRows) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : testing::headerLines(bRows ? 12 : 35))
        out << line << "\r\n";
    int number = 0;
    for (const TParticle& p : randomParticles())
        out << (bRows ? testing::bRow(p, ++number) : testing::sRow(p, ++number)) << "\r\n";
    return path;
}

const std::string& bFile() {
    static const std::string path = writeFile("vankimp-bench-b-rows.txt", true);
    return path;
}

const std::string& sFile() {
    static const std::string path = writeFile("vankimp-bench-s-rows.txt", false);
    return path;
}

const ParticleTable& table() {
    static const ParticleTable t = [] {
        ParticleTable t;
        t.Particles = randomParticles();
        return t;
    }();
    return t;
}

void importFile(benchmark::State& state, const std::string& path) {
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        const ImportResult r = importParticleFile(path);
        if (!r.ok || r.table.ParticleCount() != PARTICLES)
            state.SkipWithError("the import failed");
        benchmark::DoNotOptimize(r.EnergySum);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}

void BM_ImportBRows(benchmark::State& state) {
    importFile(state, bFile());
}
BENCHMARK(BM_ImportBRows)->Unit(benchmark::kMillisecond);

void BM_ImportSRows(benchmark::State& state) {
    importFile(state, sFile());
}
BENCHMARK(BM_ImportSRows)->Unit(benchmark::kMillisecond);

void spectrum(benchmark::State& state, FilterMode mode, bool thickness) {
    MainState s;
    s.table = table();
    s.settings.mode = mode;
    s.settings.thicknessFilter = thickness;
    s.settings.MinCosY = 0;
    for (auto _ : state) {
        s.chart.series.clear();
        benchmark::DoNotOptimize(energySpectrumCommand(s));
    }
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}

void BM_EnergySpectrumBox(benchmark::State& state) {
    spectrum(state, FilterMode::DirectionalCosines, false);
}
BENCHMARK(BM_EnergySpectrumBox)->Unit(benchmark::kMillisecond);

void BM_EnergySpectrumConeWithThickness(benchmark::State& state) {
    spectrum(state, FilterMode::Cone, true);
}
BENCHMARK(BM_EnergySpectrumConeWithThickness)->Unit(benchmark::kMillisecond);

void BM_AngleSpectra(benchmark::State& state) {
    for (auto _ : state) {
        AngleWindowState w;
        benchmark::DoNotOptimize(angleSpectraCommand(table(), w));
    }
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}
BENCHMARK(BM_AngleSpectra)->Unit(benchmark::kMillisecond);

void BM_Filtering(benchmark::State& state) {
    AngleWindowState w;
    w.settings.angle = state.range(0) ? FilteredAngle::Alpha : FilteredAngle::Kappa;
    w.settings.Siota = 30;
    for (auto _ : state) {
        w.series.clear();
        benchmark::DoNotOptimize(filteringCommand(table(), w));
    }
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}
BENCHMARK(BM_Filtering)->Arg(0)->Arg(1)->ArgName("alpha")->Unit(benchmark::kMillisecond);

void BM_DirectionMap(benchmark::State& state) {
    auto grid = std::make_unique<HistGrid>();
    HistogramWindowState w;
    w.SSize = static_cast<int>(state.range(0));
    for (auto _ : state) {
        histogramOk(table(), *grid, w);
        benchmark::DoNotOptimize(w.map.grey.data());
    }
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}
BENCHMARK(BM_DirectionMap)->Arg(4)->Arg(10)->ArgName("size")->Unit(benchmark::kMillisecond);

void BM_DepthProfile(benchmark::State& state) {
    MainState s;
    s.table = table();
    for (auto _ : state)
        benchmark::DoNotOptimize(depthProfileCommand(s));
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}
BENCHMARK(BM_DepthProfile)->Unit(benchmark::kMillisecond);

void BM_MapTable(benchmark::State& state) {
    auto grid = std::make_unique<HistGrid>();
    HistogramWindowState w;
    w.SSize = 10;
    histogramOk(table(), *grid, w);
    for (auto _ : state)
        benchmark::DoNotOptimize(mapCsvLines(*grid));
}
BENCHMARK(BM_MapTable)->Unit(benchmark::kMillisecond);

// The same computations inside the running program, after every core figure above.

void BM_InProgram_EnergySpectrumConeWithThickness(benchmark::State& state) {
    desktop::testing::benchApplication();
    TForm1 window(RunOptions{});
    MainState s;
    s.table = table();
    s.settings.mode = FilterMode::Cone;
    s.settings.thicknessFilter = true;
    s.settings.MinCosY = 0;
    desktop::testing::runAsWindowCommand(state, window, [&] {
        s.chart.series.clear();
        benchmark::DoNotOptimize(energySpectrumCommand(s));
    });
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}
BENCHMARK(BM_InProgram_EnergySpectrumConeWithThickness)->Unit(benchmark::kMillisecond);

void BM_InProgram_DirectionMap(benchmark::State& state) {
    desktop::testing::benchApplication();
    TForm1 window(RunOptions{});
    auto grid = std::make_unique<HistGrid>();
    HistogramWindowState w;
    w.SSize = static_cast<int>(state.range(0));
    desktop::testing::runAsWindowCommand(state, window, [&] {
        histogramOk(table(), *grid, w);
        benchmark::DoNotOptimize(w.map.grey.data());
    });
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}
BENCHMARK(BM_InProgram_DirectionMap)->Arg(10)->ArgName("size")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
