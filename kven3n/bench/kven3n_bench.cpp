// Histories per second and nuclear collisions per second of the history loop, single thread,
// for the shipped examples. The set-up (tables) is done once outside the timed region; each
// iteration runs a batch of histories on the continuing random sequence.
#include "kven3n.h"
#include "list_directed_reader.h"
#include "run_state.h"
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

BENCHMARK_CAPTURE(BM_Histories, layers, std::string("layers"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Histories, leis_nickel, std::string("leis-nickel"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Setup, layers, std::string("layers"))->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
