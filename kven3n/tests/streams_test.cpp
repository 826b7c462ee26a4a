// The streams of a parallel run: the jump-ahead of the congruential sequence, the split of the
// histories, stream 0 as the single stream, and the counter generator giving the same tallies
// for any split.
#include "ap.h"
#include "streams.h"
#include "test_support.h"
#include "trajectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>

namespace kven3n {
namespace {

// The golden input: two layers, 400 histories, seed 4711.
const char* kTwoLayers = "2 0 2 0 400 0 0 4711 0.05\n0.5 2 0 90\n40 0 1\n28 0 1\n0 0 0\n"
                         "60 2.2 1.1\n14 0 1\n8 0 2\n0 0 0\n0 0 0\n";

// advance_state(seed, n) must equal n single steps of next_state for every n up to 3000, checked
// for a negative seed and for the largest int32 seed.
TEST(Streams, JumpAheadEqualsThatManyDraws) {
    for (std::int32_t seed : {123719, -5, 2147483647}) {
        std::int32_t ir = seed;
        for (std::uint64_t n = 0; n <= 3000; ++n) {
            ASSERT_EQ(advance_state(seed, n), ir) << "seed " << seed << ", " << n << " draws";
            ir = next_state(ir);
        }
    }
    // 65539 is 3 modulo 8: its order modulo 2**32 is 2**30, the period of an odd seed.
    EXPECT_EQ(advance_state(123719, std::uint64_t{1} << 30), 123719);
    // Half the period does not return to the seed.
    EXPECT_NE(advance_state(123719, std::uint64_t{1} << 29), 123719);
}

TEST(Streams, StartsAreSpacedEvenlyOverTheSequence) {
    EXPECT_EQ(stream_seed(123719, 0, 4), 123719);
    // The stride is 2**29 / S in integer division; for S = 3 it is 178956970 states.
    const std::uint64_t stride = (std::uint64_t{1} << 29) / 3;
    EXPECT_EQ(stream_seed(123719, 2, 3), advance_state(123719, 2 * stride));
}

TEST(Streams, ClassicStreamEndsWhenItsStretchIsUsedUp) {
    // For two streams, the stride 2**29 / 2 = 2**28 states is shortened by 258.
    EXPECT_EQ(stream_draw_limit(2), (1 << 28) - 258); // the 258 states of the initialisation
    auto s = test::built_state(kTwoLayers);
    // A small limit makes the stream end well within its 400 histories.
    s->main.draw_limit = 3000;
    int done = 0;
    // A Repeat end is how the stream reports its used-up stretch; the assertion stops the loop if
    // the limit were never reached.
    while (run_stream_history(*s) != HistoryEnd::Repeat) {
        ++done;
        ASSERT_LT(done, 400);
    }
    EXPECT_GT(done, 0);
    // The history that would pass the limit is abandoned untallied, as on a repeat.
    EXPECT_EQ(s->main.IB + s->main.IS + s->main.IT, done);
    // The draw count never passes the limit and stops within six draws of it.
    EXPECT_LE(s->main.draws, 3000);
    EXPECT_GT(s->main.draws, 3000 - 6);
}

TEST(Streams, HistoriesAreSplitWithoutLoss) {
    // The cases cover a remainder (400 over 3), fewer histories than streams (5 over 8), and zero
    // or negative NH, which must split into nothing.
    for (const auto& [NH, S] : {std::pair{400, 3}, {5, 8}, {1000000, 7}, {0, 2}, {-3, 2}}) {
        std::int32_t sum = 0;
        for (int g = 0; g < S; ++g) {
            const std::int32_t n = stream_histories(NH, g, S);
            // The last stream gets the fewest histories, so any remainder lands on the first
            // streams.
            EXPECT_GE(n, stream_histories(NH, S - 1, S)); // the first streams take the rest
            sum += n;
        }
        EXPECT_EQ(sum, std::max(NH, 0)) << NH << " over " << S;
    }
}

// Runs the plan on a copy of the set-up state and puts the summed tallies into it.
std::unique_ptr<RunState> run_plan(const RunState& s, Generator g, int threads) {
    // Works on a copy, so every plan starts from the same set-up state.
    auto out = std::make_unique<RunState>(s);
    StreamPlan plan;
    plan.generator = g;
    plan.threads = threads;
    Progress progress(nullptr, nullptr, nullptr, s.main.NH);
    auto tallies = run_local_streams(s, plan, progress);
    auto total = std::make_unique<StreamTallies>();
    for (const StreamTallies& t : tallies) {
        add_tallies(*total, t);
    }
    put_tallies(*out, *total, g);
    return out;
}

// Compares counts, sums and histograms with exact equality, floats included: the runs must agree
// bit for bit.
void expect_same_tallies(const RunState& a, const RunState& b) {
    EXPECT_EQ(a.main.NH, b.main.NH);
    EXPECT_EQ(a.main.IB, b.main.IB);
    EXPECT_EQ(a.main.IS, b.main.IS);
    EXPECT_EQ(a.main.IT, b.main.IT);
    EXPECT_EQ(a.main.ICSUMB, b.main.ICSUMB);
    EXPECT_EQ(a.main.ICSUMS, b.main.ICSUMS);
    EXPECT_EQ(a.main.EB, b.main.EB);
    EXPECT_EQ(a.main.XSUM, b.main.XSUM);
    EXPECT_EQ(a.main.EB2, b.main.EB2);
    for (int i = 1; i <= 101; ++i) {
        EXPECT_EQ(a.comimp.IRP(i), b.comimp.IRP(i)) << i;
        EXPECT_EQ(a.comimp.MRS(i), b.comimp.MRS(i)) << i;
        EXPECT_EQ(a.combs.MBSRES(i), b.combs.MBSRES(i)) << i;
        for (int k = 1; k <= 10; ++k) {
            EXPECT_EQ(a.combs.MBS(4, i, k), b.combs.MBS(4, i, k)) << i << "," << k;
            EXPECT_EQ(a.combs.MESBS(i, k), b.combs.MESBS(i, k)) << i << "," << k;
            EXPECT_EQ(a.comtr.MTR(i, k), b.comtr.MTR(i, k)) << i << "," << k;
            EXPECT_EQ(a.comtr.MESTR(i, k), b.comtr.MESTR(i, k)) << i << "," << k;
        }
    }
}

TEST(Streams, OneClassicStreamIsTheSingleStream) {
    auto s = test::built_state(kTwoLayers);
    auto single = std::make_unique<RunState>(*s);
    // A single classic stream on one thread must reproduce the plain single-stream run exactly.
    ASSERT_FALSE(run_histories(*single, nullptr, nullptr));
    expect_same_tallies(*run_plan(*s, Generator::Classic, 1), *single);
}

TEST(Streams, ClassicStreamsRunTheirOwnSequences) {
    auto s = test::built_state(kTwoLayers);
    auto one = run_plan(*s, Generator::Classic, 1);
    auto three = run_plan(*s, Generator::Classic, 3);
    EXPECT_EQ(three->main.NH, 400);
    EXPECT_EQ(three->main.IB + three->main.IS + three->main.IT, 400);
    // Streams after the first start further along the sequence, so the histories differ even
    // though all 400 are tallied.
    EXPECT_NE(three->main.XSUM, one->main.XSUM); // other numbers, other histories
}

TEST(Streams, CounterGeneratorGivesTheSameTalliesForAnySplit) {
    auto s = test::built_state(kTwoLayers);
    auto one = run_plan(*s, Generator::Counter, 1);
    EXPECT_EQ(one->main.IB + one->main.IS + one->main.IT, 400);
    // With the counter generator, splitting over 3 or 8 threads must leave every tally unchanged.
    expect_same_tallies(*run_plan(*s, Generator::Counter, 3), *one);
    expect_same_tallies(*run_plan(*s, Generator::Counter, 8), *one);
}

TEST(Streams, CounterHistoryDependsOnlyOnSeedAndNumber) {
    auto s = test::built_state(kTwoLayers);
    auto forward = std::make_unique<RunState>(*s);
    auto backward = std::make_unique<RunState>(*s);
    auto other_seed = std::make_unique<RunState>(*s);
    auto sf = std::make_unique<ExactSums>();
    auto sb = std::make_unique<ExactSums>();
    auto so = std::make_unique<ExactSums>();
    // Runs histories 1..50 in forward and in reverse order, and a third set with another seed;
    // equal sums show that a history depends on its seed and number, not on the order in which it
    // is run.
    for (std::uint32_t h = 1; h <= 50; ++h) {
        run_counter_history(*forward, 4711, h, *sf);
        run_counter_history(*backward, 4711, 51 - h, *sb);
        run_counter_history(*other_seed, 4712, h, *so);
    }
    EXPECT_EQ(forward->main.ICSUMS, backward->main.ICSUMS);
    EXPECT_EQ(forward->main.ICSUMB, backward->main.ICSUMB);
    EXPECT_TRUE(sf->XSUM == sb->XSUM && sf->EB == sb->EB && sf->XSUM2 == sb->XSUM2);
    EXPECT_FALSE(so->XSUM == sf->XSUM);
}

TEST(Streams, ExactSumsAreIndependentOfTheOrder) {
    ExactSums forward, backward;
    const float values[] = {1.0e7f, 3.25f, 1.0e-3f, 7.0e5f, 0.1f, 2.5e9f};
    for (float v : values) {
        // to_fixed turns each value into an integer, so the sum does not depend on the order of
        // addition, unlike a float sum over values from 1e-3 to 2.5e9.
        forward.EB += to_fixed(static_cast<double>(v));
    }
    for (int k = 5; k >= 0; --k) {
        backward.EB += to_fixed(static_cast<double>(values[k]));
    }
    EXPECT_TRUE(forward.EB == backward.EB);
    // 1e7 + 3.25 + 0.001 + 7e5 + 0.1 + 2.5e9 = 2510700003.351, rounded to float.
    EXPECT_EQ(fixed_to_float(forward.EB), 2510700003.351f);
    // A value as large as 1e19 is refused with ArithmeticFault.
    EXPECT_THROW(to_fixed(1.0e19), ArithmeticFault);
}

} // namespace
} // namespace kven3n
