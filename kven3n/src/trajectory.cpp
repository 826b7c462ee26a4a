// Unit KVEN3N: the trajectory of one projectile. A history is a loop of steps (a free flight
// and the nuclear collision that ends it); each free flight is walked in sub-steps over which
// the electronic loss is subtracted with the stopping of the current energy, the straggling
// variances and the multiple-scattering angle are accumulated and the layer faces are found.
#include "trajectory.h"

#include "errors.h"

#include <string>

namespace kven3n {

void tally_stopped(RunState& s, float X, std::int32_t IC, float DR2) {
    Main& m = s.main;
    m.IS = m.IS + 1;
    m.ICSUMS = m.ICSUMS + IC;
    m.XSUM = m.XSUM + X;
    m.XSUMD += static_cast<double>(X);
    m.XSUM2 += static_cast<double>(X) * static_cast<double>(X);
    const int I = depth_class(X, m.CW);
    s.comimp.IRP(I) = s.comimp.IRP(I) + 1;
    s.comimp.MRS(I) = s.comimp.MRS(I) + DR2;
}

void tally_backscattered(RunState& s, float E, float COSX, std::int32_t IC, float DE2) {
    Main& m = s.main;
    Combs& b = s.combs;
    m.IB = m.IB + 1;
    m.ICSUMB = m.ICSUMB + IC;
    m.EB = m.EB + E;
    m.EBD += static_cast<double>(E);
    m.EB2 += static_cast<double>(E) * static_cast<double>(E);
    const float BSANGLE = acos_degrees(-COSX);
    const int a = angle_class(BSANGLE, m.DABS);
    int i = energy_class(E, m.E0);
    // Collision classes 1, 2, 3 and 4 (four or more); a particle turned round by multiple
    // scattering alone (no collision) counts in class 1.
    const int c = std::clamp(IC, 1, 4);
    b.MBS(c, i, a) = b.MBS(c, i, a) + 1;
    b.MESBS(i, a) = b.MESBS(i, a) + DE2;
    if (b.BE0 < b.BE1 && b.BA0 < b.BA1 && b.BA0 <= BSANGLE && BSANGLE <= b.BA1 && b.BE0 <= E && E <= b.BE1) {
        i = std::clamp(trunc_int((E - b.BE0) * 100.0f / (b.BE1 - b.BE0) + 1.0f), 1, 101);
        b.MBSRES(i) = b.MBSRES(i) + 1;
    }
}

void tally_transmitted(RunState& s, float E, float COSX, std::int32_t IC, float DE2) {
    Main& m = s.main;
    m.IT = m.IT + 1;
    m.ICSUMT = m.ICSUMT + IC;
    m.ET = m.ET + E;
    m.ETD += static_cast<double>(E);
    m.ET2 += static_cast<double>(E) * static_cast<double>(E);
    const int a = angle_class(acos_degrees(COSX), m.DATR);
    const int i = energy_class(E, m.E0);
    s.comtr.MTR(i, a) = s.comtr.MTR(i, a) + 1;
    s.comtr.MESTR(i, a) = s.comtr.MESTR(i, a) + DE2;
}

void exact_stopped(const RunState& s, ExactSums& sums, float X, float DR2) {
    const double x = static_cast<double>(X);
    sums.XSUM += to_fixed(x);
    sums.XSUM2 += to_fixed(x * x); // exact: a product of two floats fits a double
    const int I = depth_class(X, s.main.CW);
    sums.MRS(I) += to_fixed(static_cast<double>(DR2));
}

void exact_backscattered(const RunState& s, ExactSums& sums, float E, float COSX, float DE2) {
    const double e = static_cast<double>(E);
    sums.EB += to_fixed(e);
    sums.EB2 += to_fixed(e * e);
    const int a = angle_class(acos_degrees(-COSX), s.main.DABS);
    const int i = energy_class(E, s.main.E0);
    sums.MESBS(i, a) += to_fixed(static_cast<double>(DE2));
}

void exact_transmitted(const RunState& s, ExactSums& sums, float E, float COSX, float DE2) {
    const double e = static_cast<double>(E);
    sums.ET += to_fixed(e);
    sums.ET2 += to_fixed(e * e);
    const int a = angle_class(acos_degrees(COSX), s.main.DATR);
    const int i = energy_class(E, s.main.E0);
    sums.MESTR(i, a) += to_fixed(static_cast<double>(DE2));
}

namespace {

// The classic generator of one stream. Its state IR and the repeat flag IREP1 are copied into
// this local object for the history and written back when it ends: in the run state they would
// be reloaded after every store into the shuffle table, which the compiler cannot tell apart
// from them. A stream of a parallel run (`kLimited`) also counts its numbers against its
// stretch of the sequence; the single stream has no such limit and does not count.
template <bool kLimited> struct ClassicSource {
    std::int32_t IR;
    std::int32_t IREP1;
    const float RINI1, RINI2;
    Random2& rnd;
    std::int64_t draws;
    const std::int64_t draw_limit;

    // Draws R(1..6); false when the repeat watch fires, or when the stream has used up its
    // stretch of the sequence: the same end for the history, which is not tallied.
    bool draw6(float* R) {
        if constexpr (kLimited) {
            if (draws > draw_limit - 6) {
                return false;
            }
            draws += 6;
        }
        for (int k = 1; k <= 6; ++k) {
            R[k] = RN(IR, rnd);
            if (repeat_watch(R[k], RINI1, RINI2, IREP1)) {
                return false;
            }
        }
        return true;
    }
};

// The counter generator: the numbers of a history depend only on the key (seed, history), so
// any partition of the histories over streams draws the same numbers for each.
struct CounterSource {
    CounterRandom rng;
    bool draw6(float* R) {
        rng.draw6(R);
        return true;
    }
};

// The tallies of the classic run: straight into the run state.
struct StateTally {
    RunState& s;
    void stopped(float X, std::int32_t IC, float DR2) { tally_stopped(s, X, IC, DR2); }
    void backscattered(float E, float COSX, std::int32_t IC, float DE2) {
        tally_backscattered(s, E, COSX, IC, DE2);
    }
    void transmitted(float E, float COSX, std::int32_t IC, float DE2) {
        tally_transmitted(s, E, COSX, IC, DE2);
    }
};

// The tallies of the counter generator: the counts go into the run state as usual, the sums of
// reals also into exact fixed-point sums, which add up to the same bits in any order.
struct ExactTally {
    RunState& s;
    ExactSums& sums;
    void stopped(float X, std::int32_t IC, float DR2) {
        tally_stopped(s, X, IC, DR2);
        exact_stopped(s, sums, X, DR2);
    }
    void backscattered(float E, float COSX, std::int32_t IC, float DE2) {
        tally_backscattered(s, E, COSX, IC, DE2);
        exact_backscattered(s, sums, E, COSX, DE2);
    }
    void transmitted(float E, float COSX, std::int32_t IC, float DE2) {
        tally_transmitted(s, E, COSX, IC, DE2);
        exact_transmitted(s, sums, E, COSX, DE2);
    }
};

// No particle record: every call vanishes, and the history loop is the plain one.
struct NoTrace {
    void start(const Direction&) {}
    void turn(const Direction&, float, float) {}
    void at(float) {}
    void end(ParticleFate, float, float, std::int32_t, const Direction&) {}
};

// The particle record of a history: the direction about the depth axis beside the simulator's
// cosine, and the deepest point reached.
struct Trace {
    LeavingParticle& p;
    float thickness;
    DirectionTracker dir;
    float deepest = 0.0f;

    void start(const Direction&) {
        dir.start();
        deepest = 0.0f;
    }
    void turn(const Direction& before, float PSI, float PHI) { dir.turn(before, PSI, PHI); }
    void at(float X) { deepest = fmax2(deepest, X); }
    void end(ParticleFate fate, float E, float X, std::int32_t IC, const Direction& d) {
        p.fate = fate;
        p.energy = static_cast<double>(E);
        p.depth = static_cast<double>(fate == ParticleFate::Stopped ? X : fmin2(deepest, thickness));
        p.collisions = IC;
        dir.unit(d, p.dir_x, p.dir_y, p.dir_z);
    }
};

template <class Source, class Tally, class Tracer>
HistoryEnd follow_history(RunState& s, Source& src, Tally tally, Tracer trace) {
    Main& m = s.main;
    const HotTables& hot = s.hot;
    const float EF = m.EF;
    const float THETA2 = m.THETA2;
    const float XXL1 = m.XX(m.L + 1);

    // History state.
    Direction dir{m.COSA, m.SINA};
    trace.start(dir);
    std::int32_t IC = 0;
    float X = 0.0f;
    int LL = 1;
    float E = m.E0;
    float DE2 = 0.0f;
    float DR2 = 0.0f;
    float R[7];

    // The largest impact parameter PMAX and the mean free path L0 of a flight depend on the
    // energy and the layer alone. They are computed as soon as both are known at the end of the
    // previous step, so that their power and divisions overlap with the deflections still being
    // applied there.
    float PMAX = 0.0f;
    float L0 = 0.0f;
    const auto flight_constants = [&]() {
        const float A = m.A(LL);
        const float EPS = m.F(LL) * E;
        const float EEG = EPS * THETA2;
        PMAX = pmax_from(hot.PMAXC(LL), A, EEG);
        L0 = 1.0f / (PI * (PMAX * PMAX) * m.ARHO(LL));
    };
    flight_constants();

    // Rule S: the energy runs out on the way to the end of the sub-step. The particle stops where
    // the trial energy EL (at least 0) is reached, with the stopping SEE of the sub-step.
    const auto stop_on_the_way = [&](float EL, float SEE, const GridPoint& g) {
        EL = fmax2(EL, 0.0f);
        const float DZLS = (E - EL) / SEE;
        X = X + DZLS * dir.COSX;
        E = EL;
        DE2 = DE2 + DZLS * g.QE;
        DR2 = DR2 + DZLS * g.RS;
        tally.stopped(X, IC, DR2);
        trace.end(ParticleFate::Stopped, E, X, IC, dir);
        return HistoryEnd::Stopped;
    };

    for (;;) { // step
        if (E < EF) {
            tally.stopped(X, IC, DR2);
            trace.end(ParticleFate::Stopped, E, X, IC, dir);
            return HistoryEnd::Stopped;
        }
        if (!src.draw6(R)) {
            return HistoryEnd::Repeat;
        }
        const float LS = -L0 * std::log(R[2]);
        float DPSI2 = 0.0f;
        float ZLS = 0.0f;

        // Rule M: the multiple-scattering deflection accumulated in DPSI2.
        auto rule_m = [&]() {
            const float RGAUSS = m.GTABLE(trunc_int(1000.0f * R[5]));
            float PSI = std::fabs(RGAUSS) * std::sqrt(fmax2(DPSI2, 0.0f));
            if (PSI > 6.28318f) {
                PSI = 0.0f;
            }
            const float PHI = 2.0f * PI * R[6];
            trace.turn(dir, PSI, PHI);
            dir = rotate(dir, PSI, PHI);
        };

        const float XFRONT = m.XX(LL); // the faces of the current layer
        const float XREAR = m.XX(LL + 1);
        for (;;) {                                  // sub-step
            const int IE = grid_index_fast(E, hot); // = grid_index(E, E0KEV)
            const GridPoint& g = hot.grid(LL, IE);
            const float SEE = g.SE;
            float DZLS = g.DZ; // 10*E0KEV/SEE
            ZLS = ZLS + DZLS;
            if (ZLS > LS) {
                DZLS = DZLS + LS - ZLS;
                ZLS = LS;
            }
            const float XL = X + DZLS * dir.COSX;
            const bool front = XL < XFRONT;
            if (front || XL > XREAR) {
                // Crossing the front face (front) or the rear face of the current layer.
                const float face = front ? XFRONT : XREAR;
                DZLS = (face - X) / dir.COSX;
                float EL = E - DZLS * SEE;
                if (EL < EF) {
                    return stop_on_the_way(EL, SEE, g);
                }
                E = EL;
                X = front ? face - 0.1f : face + 0.1f;
                trace.at(X);
                DE2 = DE2 + DZLS * g.QE;
                DR2 = DR2 + DZLS * g.RS;
                DPSI2 = DPSI2 + DZLS * g.SCATT;
                if (DPSI2 < 0.0f) {
                    DPSI2 = 0.0f;
                }
                rule_m();
                if (front) {
                    if (X < 0.0f) {
                        tally.backscattered(E, dir.COSX, IC, DE2);
                        trace.end(ParticleFate::Backscattered, E, X, IC, dir);
                        return HistoryEnd::Backscattered;
                    }
                    LL = LL - 1;
                } else {
                    if (X >= XXL1) {
                        tally.transmitted(E, dir.COSX, IC, DE2);
                        trace.end(ParticleFate::Transmitted, E, X, IC, dir);
                        return HistoryEnd::Transmitted;
                    }
                    LL = LL + 1;
                }
                flight_constants();
                break; // next step
            }

            // Inside the layer.
            const float EL = E - DZLS * SEE;
            if (EL < EF) {
                return stop_on_the_way(EL, SEE, g);
            }
            E = EL;
            X = XL;
            trace.at(X);
            DE2 = DE2 + DZLS * g.QE;
            DR2 = DR2 + DZLS * g.RS;
            DPSI2 = DPSI2 + DZLS * g.SCATT;
            if (LS > ZLS) {
                continue; // next sub-step
            }

            // End of the free flight: multiple scattering, then one nuclear collision. The
            // collision does not depend on the direction, so the multiple-scattering deflection
            // is applied after its energy loss (and not at all when the particle stops there):
            // the long division chain of the collision then overlaps with the sine and cosine.
            if (DPSI2 < 0.0f) {
                DPSI2 = 0.0f;
            }
            IC = IC + 1;

            const float P = std::sqrt(R[1]) * PMAX;
            const int NN = choose_element(m, LL, R[3]);
            const float EPSI = m.FI(LL, NN) * E;
            const float B = P / m.AI(LL, NN);
            const Deflection d = cm_deflection(EPSI, B);
            const float DEN = m.EC(LL, NN) * d.S2 * E;
            E = E - DEN;
            if (E < EF) {
                E = fmax2(EF, 0.0f);
                tally.stopped(X, IC, DR2);
                trace.end(ParticleFate::Stopped, E, X, IC, dir);
                return HistoryEnd::Stopped;
            }
            rule_m();
            flight_constants();
            const float PHI = 2.0f * PI * R[4];
            const float PSI = lab_deflection(m.MY(LL, NN), d.CT, d.ST);
            trace.turn(dir, PSI, PHI);
            dir = rotate(dir, PSI, PHI);
            if (std::isnan(E) || std::isnan(dir.COSX)) {
                // An invalid operation in the collision is fatal to the run; stop before a NaN
                // reaches an array index.
                throw ArithmeticFault("arithmetic fault: invalid operation in a nuclear collision "
                                      "(reduced energy " +
                                      std::to_string(EPSI) + ", reduced impact parameter " +
                                      std::to_string(B) + ")");
            }
            break; // next step
        }
    }
}

template <bool kLimited, class Tracer> HistoryEnd classic_history(RunState& s, Tracer trace) {
    Main& m = s.main;
    ClassicSource<kLimited> src{m.IR, m.IREP1, m.RINI1, m.RINI2, s.random2, m.draws, m.draw_limit};
    // The generator state is written back however the history ends, a fatal fault included.
    struct WriteBack {
        Main& m;
        ClassicSource<kLimited>& src;
        ~WriteBack() {
            m.IR = src.IR;
            m.IREP1 = src.IREP1;
            m.draws = src.draws;
        }
    } write_back{m, src};
    return follow_history(s, src, StateTally{s}, trace);
}

} // namespace

HistoryEnd run_history(RunState& s) {
    return classic_history<false>(s, NoTrace{});
}

HistoryEnd run_stream_history(RunState& s) {
    return classic_history<true>(s, NoTrace{});
}

HistoryEnd run_counter_history(RunState& s, std::uint32_t seed, std::uint32_t history, ExactSums& sums) {
    CounterSource src{CounterRandom(seed, history)};
    return follow_history(s, src, ExactTally{s, sums}, NoTrace{});
}

HistoryEnd run_history(RunState& s, LeavingParticle& p) {
    return classic_history<false>(s, Trace{p, s.main.XX(s.main.L + 1), {}});
}

HistoryEnd run_stream_history(RunState& s, LeavingParticle& p) {
    return classic_history<true>(s, Trace{p, s.main.XX(s.main.L + 1), {}});
}

HistoryEnd run_counter_history(RunState& s, std::uint32_t seed, std::uint32_t history, ExactSums& sums,
                               LeavingParticle& p) {
    CounterSource src{CounterRandom(seed, history)};
    return follow_history(s, src, ExactTally{s, sums}, Trace{p, s.main.XX(s.main.L + 1), {}});
}

} // namespace kven3n
