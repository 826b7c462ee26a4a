// Histories per second and nuclear collisions per second of the history loop, single thread,
// for the shipped examples. The set-up (tables) is done once outside the timed region; each
// iteration runs a batch of histories on the continuing random sequence.
// BM_Streams: histories per second (wall clock) of the history loop split over 1 and 2 threads
// with each generator, stream set-up and the summing of the tallies included. Its CPU column is
// the CPU time of the whole process: on a machine shared with other work the wall-clock rate
// falls, but CPU time per history shows what the threads cost.
#include "kven3n.h"
#include "list_directed_reader.h"
#include "run_state.h"
#include "streams.h"
#include "trajectory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<kven3n::RunState> load(const std::string& example) {
    using namespace kven3n;
    auto s = std::make_unique<RunState>();
    const std::string root = KVEN3N_SOURCE_DIR;
    ListDirectedReader scoef = ListDirectedReader::open(root + "/data/scoef.dat", "scoef.dat");
    read_scoef(scoef, s->coef);
    ListDirectedReader in = ListDirectedReader::open(root + "/examples/" + example + "/kven.in", "kven.in");
    read_input(in, *s);
    derive_and_validate(*s);
    build_tables(*s);
    init_random(*s);
    return s;
}

void BM_Histories(benchmark::State& state, const std::string& example) {
    auto s = load(example);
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
            s = load(example);
            state.ResumeTiming();
        }
    }
    state.counters["histories/s"] =
        benchmark::Counter(static_cast<double>(histories), benchmark::Counter::kIsRate);
    state.counters["collisions/s"] =
        benchmark::Counter(static_cast<double>(collisions), benchmark::Counter::kIsRate);
}

void BM_Setup(benchmark::State& state, const std::string& example) {
    for (auto _ : state) {
        auto s = load(example);
        benchmark::DoNotOptimize(s->main.SE(1, 1000));
    }
}

void BM_Streams(benchmark::State& state, const std::string& example, kven3n::Generator generator) {
    using namespace kven3n;
    auto s = load(example);
    constexpr std::int32_t kBatch = 8000;
    s->main.NH = kBatch;
    StreamPlan plan;
    plan.generator = generator;
    plan.threads = static_cast<int>(state.range(0));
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

BENCHMARK_CAPTURE(BM_Histories, layers, std::string("layers"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Histories, leis_nickel, std::string("leis-nickel"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Setup, layers, std::string("layers"))->Unit(benchmark::kMillisecond);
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

} // namespace

BENCHMARK_MAIN();
