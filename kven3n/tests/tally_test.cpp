// The class rules of the tallies made at the end of a history, and the random-number budget of
// a history (six numbers per step) with the repeat watch carried between histories. Expected
// classes are hand-computed from the rules.
#include "test_support.h"
#include "trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <ostream>
#include <streambuf>

namespace kven3n {
namespace {

std::unique_ptr<RunState> example() {
    return test::state_from_input("2 0 2 0 100 0 0 0 0.05\n0.5 2 0 90\n"
                                  "1000 0 1\n28 0 1\n0 0 0\n0 0 0\n");
}

TEST(Tally, StoppedDepthClasses) {
    auto s = example(); // CW = 10 A
    ASSERT_EQ(s->main.CW, 10.0f);
    tally_stopped(*s, 0.0f, 3, 1.5f);
    tally_stopped(*s, 15.0f, 2, 0.5f);
    tally_stopped(*s, 5000.0f, 1, 0.0f); // deeper than 100*CW: class 100
    EXPECT_EQ(s->comimp.IRP(1), 1);
    EXPECT_EQ(s->comimp.IRP(2), 1);
    EXPECT_EQ(s->comimp.IRP(100), 1);
    EXPECT_EQ(s->comimp.MRS(1), 1.5f);
    EXPECT_EQ(s->main.IS, 3);
    EXPECT_EQ(s->main.ICSUMS, 6);
    EXPECT_EQ(s->main.XSUM, 5015.0f);
}

TEST(Tally, CollisionSumsPassTheIntegerRange) {
    // Twenty thousand histories of 115000 collisions each, as a long run with a small THETA2
    // makes them: the sums pass 2**31 and the averages of the progress line stay right.
    auto s = example();
    for (int k = 0; k < 20000; ++k) {
        tally_stopped(*s, 5.0f, 115000, 0.0f);
        tally_backscattered(*s, 1000.0f, -1.0f, 115000, 0.0f);
        tally_transmitted(*s, 1000.0f, 1.0f, 115000, 0.0f);
    }
    EXPECT_EQ(s->main.ICSUMS, std::int64_t{115000} * 20000);
    EXPECT_EQ(s->main.ICSUMB, std::int64_t{115000} * 20000);
    EXPECT_EQ(s->main.ICSUMT, std::int64_t{115000} * 20000);
    EXPECT_EQ(progress_line(s->main, 1),
              " Ion #           0,back=    20000,<coll>=*******,stop=   20000,<coll>=115000.0");
}

TEST(Tally, BackscatteredCollisionClasses) {
    auto s = example();
    const float E = 1000.0f;                   // 50 % of E0: energy class 51
    const float COSX = -1.0f;                  // straight out: 0 degrees, angle class 1
    tally_backscattered(*s, E, COSX, 7, 2.0f); // seven collisions: class 4
    tally_backscattered(*s, E, COSX, 0, 0.0f); // no collision: class 1
    tally_backscattered(*s, E, COSX, 2, 0.0f);
    EXPECT_EQ(s->combs.MBS(4, 51, 1), 1);
    EXPECT_EQ(s->combs.MBS(1, 51, 1), 1);
    EXPECT_EQ(s->combs.MBS(2, 51, 1), 1);
    EXPECT_EQ(s->combs.MESBS(51, 1), 2.0f);
    EXPECT_EQ(s->main.IB, 3);
    EXPECT_EQ(s->main.ICSUMB, 9);
    EXPECT_EQ(s->main.EB, 3000.0f);
}

TEST(Tally, BackscatteredAngleClasses) {
    auto s = example();
    tally_backscattered(*s, 1000.0f, 0.0f, 1, 0.0f); // exactly 90 degrees: class 10
    EXPECT_EQ(s->combs.MBS(1, 51, 10), 1);
    tally_backscattered(*s, 1000.0f, -std::cos(45.0f / 57.29578f), 1, 0.0f); // 45 degrees: class 5
    EXPECT_EQ(s->combs.MBS(1, 51, 5), 1);
    // Rounding may leave |COSX| just above 1: the arccosine argument is clamped.
    tally_backscattered(*s, 1000.0f, -1.0000001f, 1, 0.0f);
    EXPECT_EQ(s->combs.MBS(1, 51, 1), 1);
}

TEST(Tally, BackscatteredSpectrumWindow) {
    auto s = example();                               // window 0.5..2 keV, 0..90 degrees
    tally_backscattered(*s, 2000.0f, -1.0f, 1, 0.0f); // exactly BE1: class 101, not written
    EXPECT_EQ(s->combs.MBSRES(101), 1);
    tally_backscattered(*s, 500.0f, -1.0f, 1, 0.0f); // exactly BE0: class 1
    EXPECT_EQ(s->combs.MBSRES(1), 1);
    tally_backscattered(*s, 499.0f, -1.0f, 1, 0.0f);  // below the window: not counted
    tally_backscattered(*s, 1250.0f, -1.0f, 1, 0.0f); // (750*100/1500) + 1 = 51
    EXPECT_EQ(s->combs.MBSRES(51), 1);
    int total = 0;
    for (int i = 1; i <= 101; ++i) {
        total += s->combs.MBSRES(i);
    }
    EXPECT_EQ(total, 3);
}

TEST(Tally, NoSpectrumWhenTheWindowIsEmpty) {
    auto s = test::state_from_input("2 0 2 0 100 0 0 0 0.05\n1 1 0 90\n1000 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    tally_backscattered(*s, 1000.0f, -1.0f, 1, 0.0f);
    for (int i = 1; i <= 101; ++i) {
        EXPECT_EQ(s->combs.MBSRES(i), 0);
    }
}

TEST(Tally, TransmittedClasses) {
    auto s = example();                                                   // DATR = 3
    tally_transmitted(*s, 2000.0f, 1.0f, 1, 4.0f);                        // E0: class 101, 0 deg
    tally_transmitted(*s, 1000.0f, std::cos(40.0f / 57.29578f), 1, 0.0f); // 40 deg: class 10
    tally_transmitted(*s, 1000.0f, std::cos(4.0f / 57.29578f), 1, 0.0f);  // 4 deg: class 2
    EXPECT_EQ(s->comtr.MTR(101, 1), 1);
    EXPECT_EQ(s->comtr.MTR(51, 10), 1);
    EXPECT_EQ(s->comtr.MTR(51, 2), 1);
    EXPECT_EQ(s->comtr.MESTR(101, 1), 4.0f);
    EXPECT_EQ(s->main.IT, 3);
}

TEST(History, FinalEnergyAboveE0StopsAtOnce) {
    auto s = test::built_state("2 3 2 0 10 0 0 0 0.05\n0.5 2 0 90\n1000 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    const std::int32_t ir = s->main.IR;
    EXPECT_EQ(run_history(*s), HistoryEnd::Stopped);
    EXPECT_EQ(s->main.IR, ir); // no random number drawn
    EXPECT_EQ(s->comimp.IRP(1), 1);
    EXPECT_EQ(s->main.ICSUMS, 0);
}

TEST(History, DrawsSixNumbersPerStep) {
    auto s = test::built_state("2 0 2 0 10 0 0 0 0.05\n0.5 2 0 90\n1000 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    for (int h = 0; h < 50; ++h) {
        auto before = std::make_unique<RunState>(*s);
        ASSERT_NE(run_history(*s), HistoryEnd::Repeat);
        // Replay the generator on the copy until it reaches the same state.
        int draws = 0;
        while (before->main.IR != s->main.IR && draws < 1000000) {
            (void)RN(before->main.IR, before->random2);
            ++draws;
        }
        ASSERT_EQ(before->main.IR, s->main.IR);
        EXPECT_GT(draws, 0);
        EXPECT_EQ(draws % 6, 0) << "history " << h;
    }
}

TEST(History, RepeatWatchCarriesOverFromOneHistoryToTheNext) {
    auto s = test::built_state("2 0 2 0 10 0 0 0 0.05\n0.5 2 0 90\n1000 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    // The last number of a history, found by replaying the generator up to its final state.
    auto probe = std::make_unique<RunState>(*s);
    ASSERT_NE(run_history(*probe), HistoryEnd::Repeat);
    auto replay = std::make_unique<RunState>(*s);
    float last = -1.0f;
    for (int draws = 0; replay->main.IR != probe->main.IR && draws < 1000000; ++draws) {
        last = RN(replay->main.IR, replay->random2);
    }
    ASSERT_EQ(replay->main.IR, probe->main.IR);

    // A history ending on a number equal to RINI1 leaves the flag set in the run state...
    s->main.RINI1 = last;
    ASSERT_NE(run_history(*s), HistoryEnd::Repeat);
    EXPECT_EQ(s->main.IREP1, 1);
    EXPECT_EQ(s->main.IR, probe->main.IR);

    // ...and the next history ends at its first number when that equals RINI2, having drawn it.
    auto peek = std::make_unique<RunState>(*s);
    s->main.RINI2 = RN(peek->main.IR, peek->random2);
    EXPECT_EQ(run_history(*s), HistoryEnd::Repeat);
    EXPECT_EQ(s->main.IR, peek->main.IR);
    EXPECT_EQ(s->main.IB + s->main.IS + s->main.IT, 1); // the repeat is not tallied
}

TEST(History, ExitedParticlesAreCountedOnce) {
    auto s = test::built_state("2 0 2 0 300 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    EXPECT_FALSE(run_histories(*s, nullptr, nullptr));
    const Main& m = s->main;
    EXPECT_EQ(m.IB + m.IT + m.IS, 300);
    EXPECT_GT(m.IT, 0); // 30 A of nickel lets 2 keV helium through
    EXPECT_GT(m.IB, 0);
}

} // namespace
} // namespace kven3n

namespace kven3n {
namespace {

// The division-free grid look-up of the history loop must give the index of the formula,
// truncation of E/E0KEV + 0.5, for every energy a history can hold: checked at and next to
// every edge and on a dense sample, for several initial energies.
TEST(GridIndex, FastLookUpEqualsTheFormula) {
    for (const char* e0 : {"5", "2", "0.7", "123.456", "3.3"}) {
        auto s = test::built_state(std::string(e0) +
                                   " 0 2 0 10 0 0 0 0.05\n0.5 2 0 90\n1000 0 1\n28 0 1\n0 0 0\n0 0 0\n");
        const Main& m = s->main;
        const HotTables& hot = s->hot;
        for (int k = 1; k <= kGrid; ++k) {
            const float edge = hot.EDGE(k);
            for (float E : {edge, std::nextafter(edge, 0.0f), std::nextafter(edge, 1e30f)}) {
                if (E < m.EF || E > m.E0)
                    continue;
                ASSERT_EQ(grid_index_fast(E, hot), grid_index(E, m.E0KEV)) << e0 << " " << E;
            }
            EXPECT_GE(grid_index(edge, m.E0KEV), k);
            EXPECT_LT(grid_index(std::nextafter(edge, 0.0f), m.E0KEV), k);
        }
        for (float E = m.EF; E <= m.E0; E = std::nextafter(E, 1e30f) + (E * 1e-4f)) {
            ASSERT_EQ(grid_index_fast(E, hot), grid_index(E, m.E0KEV)) << e0 << " " << E;
        }
        ASSERT_EQ(grid_index_fast(m.E0, hot), grid_index(m.E0, m.E0KEV));
        ASSERT_EQ(grid_index_fast(m.EF, hot), grid_index(m.EF, m.E0KEV));
    }
}

} // namespace
} // namespace kven3n

// Counting replacement of the global allocation function: the history loop must not allocate.
namespace {
std::size_t g_allocations = 0;
}
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n == 0 ? 1 : n)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace kven3n {
namespace {

// A stream that discards everything without buffering into the heap.
class NullBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

TEST(HistoryLoop, AllocatesNothing) {
    auto s = test::built_state("2 0 2 0 3000 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    NullBuffer buffer;
    std::ostream screen(&buffer);
    const std::size_t before = g_allocations;
    EXPECT_FALSE(run_histories(*s, &screen, nullptr));
    EXPECT_EQ(g_allocations - before, 1u); // the progress line's storage, reserved once
    EXPECT_EQ(s->main.IB + s->main.IT + s->main.IS, 3000);
}

} // namespace
} // namespace kven3n

namespace kven3n {
namespace {

// Rule S read as written: a particle whose energy would fall below EF on the way to a face
// ends where that sub-step ends (here at the rear face, 0.01 A deep) with E = EL, not earlier
// at the depth where the energy reaches EF.
TEST(History, StopOnTheWayEndsAtTheFace) {
    // E0 = 2000 eV, EF = 1999.99 eV, one layer of 0.01 A: the first sub-step reaches the rear
    // face and loses about 0.1 eV there (stopping near 10 eV/A), more than E0 - EF.
    auto s = test::built_state("2 1.99999 2 0 1 0 0 0 0.05\n0.5 2 0 90\n0.01 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    ASSERT_EQ(run_history(*s), HistoryEnd::Stopped);
    EXPECT_EQ(s->main.IS, 1);
    EXPECT_EQ(s->main.ICSUMS, 0);
    // At the face up to the rounding of E - EL near 2000 eV, far from the depth 0.001 A where
    // the energy would reach EF.
    EXPECT_NEAR(s->main.XSUM, 0.01f, 5e-5f);
    EXPECT_EQ(s->comimp.IRP(1), 1);
}

} // namespace
} // namespace kven3n
