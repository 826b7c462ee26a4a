// Time to load a series of 500 SDP files (3 sections of 1000 points each), to smooth
// every section and to align every section on a drifting peak; the rate at which VAMAS text
// is read (a depth profile of 200 cycles of 3 regions of 2000 points).
#include "program_bench.h"
#include "vamas.h"
#include "vamas_series.h"
#include "xps_form.h"
#include "xps_session.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The series is 500 files, each with 3 sections of 1000 points.
constexpr int FILES = 500;
constexpr int SECTIONS = 3;
constexpr int POINTS = 1000;

// Writes the series once; the peak drifts by up to 20 columns over the files.
const std::vector<std::string>& seriesFiles() {
    // The function-local static is built on the first call only. Every benchmark afterwards reuses
    // the same paths without writing the files again.
    static std::vector<std::string> paths = [] {
        // The folder name is fixed, so a later run overwrites the same files.
        const auto folder = std::filesystem::temp_directory_path() / "pelisa_bench_series";
        std::filesystem::create_directories(folder);
        std::vector<std::string> out;
        for (int f = 0; f < FILES; ++f) {
            const auto path = folder / ("spectrum" + std::to_string(f) + ".1");
            out.push_back(path.string());
            std::ofstream file(path, std::ios::binary);
            file << "series spectrum " << f << "\r\n";
            // The centre moves as 500 + 20·sin(0.05·f), staying between 480 and 520. For f = 31,
            // sin(1.55) ≈ 1, giving about 520.
            const double centre = 500 + 20 * std::sin(f * 0.05);
            for (int s = 0; s < SECTIONS; ++s) {
                // The section header holds a blank, the first energy, the last energy and the
                // step. For s = 0 that is 1200 to 1100.1 by -0.1, which is 1000 points. The
                // "region" line is the ignored line.
                file << " " << 1200 - 100 * s << " " << 1100.1 - 100 * s << " -0.1\r\nregion\r\n";
                for (int i = 0; i < POINTS; ++i)
                    file << 100 + std::lround(5000 * std::exp(-(i - centre) * (i - centre) / 200.0))
                         << "\r\n";
            }
        }
        return out;
    }();
    return paths;
}

void loadSeries(benchmark::State& state) {
    for (auto _ : state) {
        // The session is created inside the loop, so its construction, the file reading and its
        // destruction are all timed.
        pelisa::XpsSession session;
        session.open(seriesFiles(), pelisa::InputFormat::Sdp);
        benchmark::DoNotOptimize(session.xps().Count());
    }
}
BENCHMARK(loadSeries)->Unit(benchmark::kMillisecond);

void smoothAllSections(benchmark::State& state) {
    pelisa::XpsSession session;
    // Opening and the settings stay outside the loop. Only the setSmooth call over all sections is
    // measured.
    session.open(seriesFiles(), pelisa::InputFormat::Sdp);
    session.setAll(true);
    session.setSquareSize(5);
    for (auto _ : state) {
        session.setSmooth(true);
        benchmark::DoNotOptimize(session.section().Smoothed.data());
    }
}
BENCHMARK(smoothAllSections)->Unit(benchmark::kMillisecond);

// The series loaded anew with the drifting peak picked in every section, ready for "Straight".
void pickDriftingPeak(pelisa::XpsSession& session, pelisa::PeakMethod method) {
    session.open(seriesFiles(), pelisa::InputFormat::Sdp);
    session.setAll(true);
    session.setMethod(method);
    // Columns 500 and 530 are picked near the band where the synthetic peak lies.
    session.pickColumn(500);
    session.pickColumn(530);
}

void alignAllSections(benchmark::State& state) {
    // DenseRange(0, 2) registers three runs. Each run's argument is cast to the peak method.
    const auto method = static_cast<pelisa::PeakMethod>(state.range(0));
    pelisa::XpsSession session;
    for (auto _ : state) {
        // Reloading and picking are left out of the timing. This way every straight() call works
        // on a freshly loaded and picked series rather than on one already aligned.
        state.PauseTiming();
        pickDriftingPeak(session, method);
        state.ResumeTiming();
        session.straight();
        benchmark::DoNotOptimize(session.section().Width);
    }
}
BENCHMARK(alignAllSections)->DenseRange(0, 2)->ArgName("method")->Unit(benchmark::kMillisecond);

// A VAMAS depth profile written by pelisa: five- and six-digit counts, one per line.
const std::string& depthProfile() {
    static const std::string text = [] {
        constexpr int CYCLES = 200, REGIONS = 3, WIDTH = 2000;
        pelisa::TXPS xps;
        for (int s = 0; s < REGIONS; ++s) {
            pelisa::TXPSdata d;
            d.EnergyFirst = 1200 - 300 * s;
            d.EnergyStep = -0.05;
            d.Width = WIDTH;
            d.Rows = CYCLES;
            for (int r = 0; r < CYCLES; ++r) {
                std::vector<std::int32_t> row(WIDTH);
                for (int i = 0; i < WIDTH; ++i)
                    row[i] = 20000 + static_cast<std::int32_t>(
                                         100000 * std::exp(-(i - 1000.0 - r) * (i - 1000.0 - r) / 5000) + i);
                d.Raw.push_back(std::move(row));
            }
            xps.Items.push_back(std::move(d));
        }
        return pelisa::writeVamasSeries(xps, {}, {});
    }();
    return text;
}

// Parsing alone, from text in memory.
void vamasParse(benchmark::State& state) {
    const std::string& text = depthProfile();
    for (auto _ : state) {
        const auto file = pelisa::vamas::parse(text, "profile.vms");
        benchmark::DoNotOptimize(file.blocks.size());
    }
    // Bytes are the iterations times the text length, so the reported rate is characters of VAMAS
    // text parsed per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(vamasParse)->Unit(benchmark::kMillisecond);

// "Open" of the file as a series: reading the file, parsing, binding energies and counts, picture.
const std::string& depthProfileFile() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "pelisa_bench_profile.vms";
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is returned and read.
        std::ofstream(p, std::ios::binary) << depthProfile();
        return p.string();
    }();
    return path;
}

void vamasOpenSeries(benchmark::State& state) {
    const std::string& path = depthProfileFile();
    for (auto _ : state) {
        pelisa::XpsSession session;
        // Unlike vamasParse, this times reading the file from disk and building the series in a
        // session.
        session.open({path}, pelisa::InputFormat::Vamas);
        benchmark::DoNotOptimize(session.xps().Count());
    }
    // The byte rate uses the length of the text written to the file, so it compares directly with
    // vamasParse.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * depthProfile().size()));
}
BENCHMARK(vamasOpenSeries)->Unit(benchmark::kMillisecond);

// The same computations inside the running program, after every core figure above.

void inProgramSmoothAllSections(benchmark::State& state) {
    desktop::testing::benchApplication();
    pelisa::TXPSForm window;
    pelisa::XpsSession session;
    session.open(seriesFiles(), pelisa::InputFormat::Sdp);
    session.setAll(true);
    session.setSquareSize(5);
    // The same smoothing as smoothAllSections, run through runAsWindowCommand with a window
    // present.
    desktop::testing::runAsWindowCommand(state, window, [&] {
        session.setSmooth(true);
        benchmark::DoNotOptimize(session.section().Smoothed.data());
    });
}
BENCHMARK(inProgramSmoothAllSections)->Unit(benchmark::kMillisecond);

void inProgramAlignAllSections(benchmark::State& state) {
    desktop::testing::benchApplication();
    pelisa::TXPSForm window;
    const auto method = static_cast<pelisa::PeakMethod>(state.range(0));
    pelisa::XpsSession session;
    desktop::testing::runAsWindowCommand(
        state, window,
        [&] {
            session.straight();
            benchmark::DoNotOptimize(session.section().Width);
        },
        [&] { pickDriftingPeak(session, method); });
}
BENCHMARK(inProgramAlignAllSections)->DenseRange(0, 2)->ArgName("method")->Unit(benchmark::kMillisecond);

void inProgramVamasOpenSeries(benchmark::State& state) {
    desktop::testing::benchApplication();
    pelisa::TXPSForm window;
    const QStringList files{QString::fromStdString(depthProfileFile())};
    desktop::testing::runAsWindowCommand(state, window, [&] {
        // Opening goes through the form's openFiles instead of session.open. The result is then
        // read back from the form's session.
        window.openFiles(files, pelisa::InputFormat::Vamas);
        benchmark::DoNotOptimize(window.session().xps().Count());
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * depthProfile().size()));
}
BENCHMARK(inProgramVamasOpenSeries)->Unit(benchmark::kMillisecond);

} // namespace
