// Histories per second and nuclear collisions per second of the history loop, single thread,
// for the shipped examples. The set-up (tables) is done once outside the timed region; each
// iteration runs a batch of histories on the continuing random sequence.
// BM_Streams: histories per second (wall clock) of the history loop split over 1 and 2 threads
// with each generator, stream set-up and the summing of the tallies included. Its CPU column is
// the CPU time of the whole process: on a machine shared with other work the wall-clock rate
// falls, but CPU time per history shows what the threads cost.
// BM_Particles: the single-thread loop of BM_Histories with every history traced and its
// particle written to a particle file (backscattered and transmitted, or all with "all"), as
// --particles does; compare its histories/s with BM_Histories of the same example.
// BM_StreamsParticles: BM_Streams with the particles kept per stream, merged in history order
// and written.
// BM_Histories and BM_Setup of leis-nickel also run with each electronic stopping model
// (--stopping icru49, ls, and a table): the model only fills the tables at set-up, so the time
// per nuclear collision of the loop is the same for all; histories/s differs only as far as
// the paths (collisions per history) do under the other stopping.
#include "kven3n.h"
#include "list_directed_reader.h"
#include "particle_output.h"
#include "run_state.h"
#include "streams.h"
#include "trajectory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A user's table for the Table model: 60 points of the Lindhard-Scharff stopping of He in Ni
// from 10 eV to 10 keV.
const kven3n::StoppingTable& bench_table() {
    static const kven3n::StoppingTable table = [] {
        std::string text = "Z1 Z2 E[keV] S[eV*A2]\n";
        for (int k = 0; k < 60; ++k) {
            const double E = 0.01 * std::pow(10.0, 3.0 * k / 59.0);
            text += "2 28 " + std::to_string(E) + " " +
                    std::to_string(kven3n::lindhard_scharff(2, 4.0026, 28, 1000.0 * E)) + "\n";
        }
        return kven3n::parse_stopping_table(text, "bench table");
    }();
    return table;
}

std::unique_ptr<kven3n::RunState> load(const std::string& example,
                                       kven3n::StoppingModel model = kven3n::StoppingModel::Zbl85) {
    using namespace kven3n;
    auto s = std::make_unique<RunState>();
    s->stopping.model = model;
    const std::string root = KVEN3N_SOURCE_DIR;
    ListDirectedReader scoef = ListDirectedReader::open(root + "/data/scoef.dat", "scoef.dat");
    read_scoef(scoef, s->coef);
    ListDirectedReader in = ListDirectedReader::open(root + "/examples/" + example + "/kven.in", "kven.in");
    read_input(in, *s);
    derive_and_validate(*s);
    build_tables(*s, model == StoppingModel::Table ? &bench_table() : nullptr);
    init_random(*s);
    return s;
}

void BM_Histories(benchmark::State& state, const std::string& example,
                  kven3n::StoppingModel model = kven3n::StoppingModel::Zbl85) {
    auto s = load(example, model);
    constexpr int kBatch = 1000;
    std::int64_t histories = 0;
    std::int64_t collisions = 0;
    for (auto _ : state) {
        const kven3n::Main& m = s->main;
        const std::int64_t before = std::int64_t{m.ICSUMB} + m.ICSUMS + m.ICSUMT;
        for (int h = 0; h < kBatch; ++h) {
            if (kven3n::run_history(*s) == kven3n::HistoryEnd::Repeat) {
                state.SkipWithError("random numbers repeat");
                return;
            }
        }
        histories += kBatch;
        collisions += std::int64_t{m.ICSUMB} + m.ICSUMS + m.ICSUMT - before;
        benchmark::DoNotOptimize(s->main.IB);
        if (m.IS > 2000000000 - kBatch) { // keep the counters far from overflow
            state.PauseTiming();
            s = load(example, model);
            state.ResumeTiming();
        }
    }
    state.counters["histories/s"] =
        benchmark::Counter(static_cast<double>(histories), benchmark::Counter::kIsRate);
    state.counters["collisions/s"] =
        benchmark::Counter(static_cast<double>(collisions), benchmark::Counter::kIsRate);
}

void BM_Setup(benchmark::State& state, const std::string& example,
              kven3n::StoppingModel model = kven3n::StoppingModel::Zbl85) {
    for (auto _ : state) {
        auto s = load(example, model);
        benchmark::DoNotOptimize(s->main.SE(1, 1000));
    }
}

// Histories of one run of the stream benchmarks.
constexpr std::int32_t kBatch = 8000;

// The streams of one run: the generator, on as many threads as the benchmark's argument says.
kven3n::StreamPlan batchPlan(const benchmark::State& state, kven3n::Generator generator) {
    kven3n::StreamPlan plan;
    plan.generator = generator;
    plan.threads = static_cast<int>(state.range(0));
    return plan;
}

void BM_Streams(benchmark::State& state, const std::string& example, kven3n::Generator generator) {
    using namespace kven3n;
    auto s = load(example);
    s->main.NH = kBatch;
    const StreamPlan plan = batchPlan(state, generator);
    std::int64_t histories = 0;
    for (auto _ : state) {
        Progress progress(nullptr, nullptr, nullptr, kBatch);
        auto tallies = run_local_streams(*s, plan, progress);
        auto total = std::make_unique<StreamTallies>();
        for (const StreamTallies& t : tallies) {
            add_tallies(*total, t);
        }
        histories += total->histories;
        benchmark::DoNotOptimize(total->IB);
    }
    state.counters["histories/s"] =
        benchmark::Counter(static_cast<double>(histories), benchmark::Counter::kIsRate);
}

// A particle file in the temporary folder, removed at the end.
struct TemporaryParticleFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("kven3n_bench_particles_" + std::to_string(::getpid()) + ".txt"))
                           .string();
    ~TemporaryParticleFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

kven3n::ParticleRun bench_run(const kven3n::RunState& s, bool all) {
    kven3n::ParticleRun run;
    run.version = "bench";
    run.E0 = static_cast<double>(s.main.E0);
    run.thickness = static_cast<double>(s.main.XX(s.main.L + 1));
    run.include_stopped = all;
    return run;
}

void BM_Particles(benchmark::State& state, const std::string& example, bool all) {
    using namespace kven3n;
    auto s = load(example);
    TemporaryParticleFile file;
    auto writer = std::make_unique<ParticleFileWriter>(file.path);
    writer->begin(bench_run(*s, all));
    constexpr int kBatch = 1000;
    std::int64_t histories = 0;
    std::int64_t number = 0;
    for (auto _ : state) {
        LeavingParticle p;
        for (int h = 0; h < kBatch; ++h) {
            if (run_history(*s, p) == HistoryEnd::Repeat) {
                state.SkipWithError("random numbers repeat");
                return;
            }
            p.history = ++number;
            if (all || p.fate != ParticleFate::Stopped) {
                writer->add(p);
            }
        }
        histories += kBatch;
        if (s->main.IS > 2000000000 - kBatch) {
            state.PauseTiming();
            s = load(example);
            state.ResumeTiming();
        }
    }
    writer->end(number);
    state.counters["histories/s"] =
        benchmark::Counter(static_cast<double>(histories), benchmark::Counter::kIsRate);
    state.counters["rows"] = benchmark::Counter(static_cast<double>(writer->rows()));
}

void BM_StreamsParticles(benchmark::State& state, const std::string& example, kven3n::Generator generator) {
    using namespace kven3n;
    auto s = load(example);
    s->main.NH = kBatch;
    const StreamPlan plan = batchPlan(state, generator);
    TemporaryParticleFile file;
    std::int64_t histories = 0;
    for (auto _ : state) {
        ParticleFileWriter writer(file.path);
        writer.begin(bench_run(*s, false));
        Progress progress(nullptr, nullptr, nullptr, kBatch);
        std::vector<std::vector<LeavingParticle>> lists;
        auto tallies = run_local_streams(*s, plan, progress, nullptr, ParticleCapture{}, &lists);
        auto total = std::make_unique<StreamTallies>();
        std::vector<std::int32_t> done;
        for (const StreamTallies& t : tallies) {
            add_tallies(*total, t);
            done.push_back(t.histories);
        }
        deliver_particles(lists, done, generator, writer);
        writer.end(total->histories);
        histories += total->histories;
        benchmark::DoNotOptimize(total->IB);
    }
    state.counters["histories/s"] =
        benchmark::Counter(static_cast<double>(histories), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_Histories, layers, std::string("layers"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Histories, leis_nickel, std::string("leis-nickel"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Setup, layers, std::string("layers"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Histories, leis_nickel_icru49, std::string("leis-nickel"), kven3n::StoppingModel::Icru49)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Histories, leis_nickel_ls, std::string("leis-nickel"),
                  kven3n::StoppingModel::LindhardScharff)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Histories, leis_nickel_table, std::string("leis-nickel"), kven3n::StoppingModel::Table)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Setup, leis_nickel, std::string("leis-nickel"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Setup, leis_nickel_icru49, std::string("leis-nickel"), kven3n::StoppingModel::Icru49)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Setup, leis_nickel_ls, std::string("leis-nickel"),
                  kven3n::StoppingModel::LindhardScharff)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Setup, leis_nickel_table, std::string("leis-nickel"), kven3n::StoppingModel::Table)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Streams, classic, std::string("layers"), kven3n::Generator::Classic)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Streams, counter, std::string("layers"), kven3n::Generator::Counter)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Particles, layers, std::string("layers"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Particles, leis_nickel, std::string("leis-nickel"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Particles, leis_nickel_all, std::string("leis-nickel"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StreamsParticles, counter, std::string("layers"), kven3n::Generator::Counter)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
