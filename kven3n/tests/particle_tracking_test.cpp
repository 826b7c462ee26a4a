// The particle of a history as the library hands it out: its direction is the simulator's own
// cosine with the part across the depth axis turned like a full three-dimensional rotation, it
// lands in the same energy, angle and depth classes as the tallies, and tracing it changes no
// tally and no random number.
#include "streams.h"
#include "test_support.h"
#include "trajectory.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace kven3n {
namespace {

using Vec = std::array<double, 3>;

// The deflection of a unit vector d by PSI with azimuth PHI, in double precision: about the
// frame u (in the plane of d and the x axis, with u_x = sin of d's angle to x) and e = u x d.
Vec deflect(const Vec& d, double PSI, double PHI) {
    const double sx = std::sqrt(std::max(0.0, 1.0 - d[0] * d[0]));
    Vec u{}, e{};
    if (sx > 1e-12) {
        u = {sx, -d[0] * d[1] / sx, -d[0] * d[2] / sx};
    } else {
        u = {0.0, 0.0, -d[0]}; // along the axis: the plane of the beam, x-z, as the tracker starts
    }
    e = {u[1] * d[2] - u[2] * d[1], u[2] * d[0] - u[0] * d[2], u[0] * d[1] - u[1] * d[0]};
    Vec n{};
    for (int k = 0; k < 3; ++k) {
        n[k] = std::cos(PSI) * d[k] + std::sin(PSI) * (std::cos(PHI) * u[k] + std::sin(PHI) * e[k]);
    }
    return n;
}

TEST(ParticleDirection, FollowsTheThreeDimensionalRotation) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(0.0f, 3.14159f), turn(0.0f, 6.28318f);
    for (float incidence_deg : {0.0f, 30.0f, 60.0f, 85.0f}) {
        for (int history = 0; history < 300; ++history) {
            const float a = incidence_deg * PI / 180.0f;
            Direction dir{std::cos(a), std::sin(a)};
            DirectionTracker tracker;
            tracker.start();
            Vec ref{static_cast<double>(dir.COSX), 0.0, static_cast<double>(dir.SINX)};
            for (int step = 0; step < 40; ++step) {
                // Mostly small deflections, as multiple scattering gives, with some large ones.
                const float PSI = step % 4 == 0 ? angle(rng) : 0.05f * angle(rng);
                const float PHI = turn(rng);
                tracker.turn(dir, PSI, PHI);
                dir = rotate(dir, PSI, PHI);
                ref = deflect(ref, static_cast<double>(PSI), static_cast<double>(PHI));
                double x = 0, y = 0, z = 0;
                tracker.unit(dir, x, y, z);
                ASSERT_EQ(x, static_cast<double>(dir.COSX)); // the simulator's own cosine
                ASSERT_NEAR(x * x + y * y + z * z, 1.0, 1e-6);
                // The single-precision cosine drifts from the exact rotation by rounding only.
                ASSERT_NEAR(x, ref[0], 2e-4) << incidence_deg << " deg, step " << step;
                ASSERT_NEAR(y, ref[1], 2e-3) << incidence_deg << " deg, step " << step;
                ASSERT_NEAR(z, ref[2], 2e-3) << incidence_deg << " deg, step " << step;
            }
        }
    }
}

// Counts of one run by class, rebuilt from its particles.
struct Rebinned {
    std::vector<std::int32_t> bs = std::vector<std::int32_t>(102 * 11, 0); // energy x angle
    std::vector<std::int32_t> tr = std::vector<std::int32_t>(102 * 11, 0);
    std::vector<std::int32_t> depth = std::vector<std::int32_t>(102, 0);
};

TEST(ParticleDirection, TracedHistoriesFallInTheClassesOfTheTallies) {
    // 1.5 keV helium on 60 A of nickel over silicon: backscattered, transmitted and stopped.
    const char* input = "1.5 0 2 0 3000 0 0 0 0.05\n0.3 1.5 0 80\n30 0 1\n28 0 1\n0 0 0\n"
                        "40 0 1\n14 0 1\n0 0 0\n0 0 0\n";
    for (float incidence : {0.0f, 45.0f}) {
        auto plain = test::state_from_input(input);
        derive_and_validate(*plain, incidence);
        build_tables(*plain);
        init_random(*plain);
        auto traced = std::make_unique<RunState>(*plain);
        Rebinned r;
        std::int64_t back = 0, trans = 0, stopped = 0;
        for (int h = 0; h < plain->main.NH; ++h) {
            const HistoryEnd a = run_history(*plain);
            LeavingParticle p;
            const HistoryEnd b = run_history(*traced, p);
            ASSERT_EQ(a, b);
            const Main& m = traced->main;
            ASSERT_NEAR(p.dir_x * p.dir_x + p.dir_y * p.dir_y + p.dir_z * p.dir_z, 1.0, 1e-6);
            const float E = static_cast<float>(p.energy);
            const float COSX = static_cast<float>(p.dir_x);
            ASSERT_EQ(static_cast<double>(E), p.energy);
            ASSERT_EQ(static_cast<double>(COSX), p.dir_x);
            // The last multiple-scattering deflection, at the face it leaves by, may turn a
            // particle back; it is counted as it left, in the overflow angle class.
            if (b == HistoryEnd::Backscattered) {
                ASSERT_EQ(p.fate, ParticleFate::Backscattered);
                ASSERT_GE(p.depth, 0.0);
                ASSERT_LE(p.depth, static_cast<double>(m.XX(m.L + 1)));
                ++r.bs[static_cast<std::size_t>(energy_class(E, m.E0) * 11 +
                                                angle_class(acos_degrees(-COSX), m.DABS))];
                ++back;
            } else if (b == HistoryEnd::Transmitted) {
                ASSERT_EQ(p.fate, ParticleFate::Transmitted);
                ASSERT_EQ(p.depth, static_cast<double>(m.XX(m.L + 1)));
                ++r.tr[static_cast<std::size_t>(energy_class(E, m.E0) * 11 +
                                                angle_class(acos_degrees(COSX), m.DATR))];
                ++trans;
            } else {
                ASSERT_EQ(p.fate, ParticleFate::Stopped);
                ++r.depth[static_cast<std::size_t>(depth_class(static_cast<float>(p.depth), m.CW))];
                ++stopped;
            }
        }
        // Tracing changed nothing: the same tallies, the same generator state.
        EXPECT_EQ(traced->main.IR, plain->main.IR);
        EXPECT_EQ(traced->main.EB, plain->main.EB);
        EXPECT_EQ(traced->main.XSUM, plain->main.XSUM);
        EXPECT_GT(back, 50);
        EXPECT_GT(trans, 50);
        EXPECT_GT(stopped, 50);
        for (int i = 1; i <= 101; ++i) {
            EXPECT_EQ(r.depth[static_cast<std::size_t>(i)], i <= 100 ? traced->comimp.IRP(i) : 0);
            for (int a = 1; a <= 10; ++a) {
                std::int32_t mbs = 0;
                for (int c = 1; c <= 4; ++c) {
                    mbs += traced->combs.MBS(c, i, a);
                }
                EXPECT_EQ(r.bs[static_cast<std::size_t>(i * 11 + a)], mbs) << i << " " << a;
                EXPECT_EQ(r.tr[static_cast<std::size_t>(i * 11 + a)], traced->comtr.MTR(i, a))
                    << i << " " << a;
            }
        }
    }
}

TEST(ParticleDirection, CounterStreamsDeliverInHistoryOrder) {
    const char* input = "2 0 2 0 700 0 0 99 0.05\n0 2 0 90\n80 0 1\n28 0 1\n0 0 0\n0 0 0\n";
    auto s = test::built_state(input);
    for (Generator g : {Generator::Counter, Generator::Classic}) {
        StreamPlan plan;
        plan.generator = g;
        plan.threads = 3;
        Progress progress(nullptr, nullptr, nullptr, 700);
        std::vector<std::vector<LeavingParticle>> lists;
        ParticleCapture capture;
        capture.include_stopped = true;
        const std::vector<StreamTallies> t = run_local_streams(*s, plan, progress, nullptr, capture, &lists);
        std::vector<std::int32_t> histories;
        for (const StreamTallies& x : t) {
            histories.push_back(x.histories);
        }
        ParticleCollector c;
        deliver_particles(lists, histories, g, c);
        ASSERT_EQ(c.particles.size(), 700u);
        for (std::size_t k = 0; k < c.particles.size(); ++k) {
            EXPECT_EQ(c.particles[k].history, static_cast<std::int64_t>(k + 1));
        }
    }
}

} // namespace
} // namespace kven3n
