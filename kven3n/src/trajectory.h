// Unit KVEN3N, the pieces of one history: the largest impact parameter, the choice of the
// target element, the centre-of-mass and laboratory deflections, the direction update, and the
// tallies made when a history ends. They are inline so that the history loop compiles into one
// function; they are exposed for the tests.
#pragma once

#include "ap.h"
#include "counter_random.h"
#include "exact_sums.h"
#include "particle_output.h"
#include "run_state.h"
#include "single.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kven3n {

// Largest impact parameter simulated as a discrete collision, for screening length A and
// EEG = EPS*THETA2: the Rutherford value 0.5*A*sqrt(1 - THETA2**2)/EEG, or for EEG < 1.3 the
// low-energy form A/(EEG + sqrt(EEG) + 0.125*EEG**0.1). `PMAXC` is 0.5*A*sqrt(1 - THETA2**2).
inline float pmax_from(float PMAXC, float A, float EEG) {
    if (EEG < 1.3f) {
        return A / (EEG + std::sqrt(EEG) + 0.125f * std::pow(EEG, 0.1f));
    }
    return PMAXC / EEG;
}
inline float pmax_formula(float A, float THETA2, float EEG) {
    return pmax_from(0.5f * A * std::sqrt(1.0f - THETA2 * THETA2), A, EEG);
}

// Target element: subtract the fractions from R3 in turn; the first element that makes it
// negative is chosen, the last one if none does.
inline int choose_element(const Main& m, int LL, float R3) {
    const int n = m.N(LL);
    for (int NN = 1; NN <= n; ++NN) {
        R3 = R3 - m.T(LL, NN);
        if (R3 < 0.0f) {
            return NN;
        }
    }
    return n;
}

// Centre-of-mass deflection at reduced energy EPS and reduced impact parameter B: the two
// closed formulas at EPS > 15 and EPS > 5, MAGIC below. B = 0 is a head-on collision.
inline Deflection cm_deflection(float EPS, float B) {
    Deflection d{};
    if (B == 0.0f) {
        d.S2 = 1.0f;
        d.C2 = 0.0f;
        d.CT = -1.0f;
        d.ST = 0.0f;
        return d;
    }
    if (EPS > 15.0f) {
        const float t = 2.0f * EPS * B;
        d.S2 = 1.0f / (1.0f + (1.0f + B * (0.693082f + B * (1.054096f + B * 0.013611f))) * (t * t));
    } else if (EPS > 5.0f) {
        const float t = 2.0f * EPS * B;
        d.S2 = 1.0f / (1.0f + (1.0f + B * (1.33513f + B * (0.021334f + B * 0.44867f))) * (t * t));
    } else {
        return MAGIC(EPS, B);
    }
    d.C2 = 1.0f - d.S2;
    d.CT = 2.0f * d.C2 - 1.0f;
    d.ST = std::sqrt(fmax2(0.0f, 1.0f - d.CT * d.CT));
    return d;
}

// Laboratory deflection for mass ratio MY = M1/MT: arctan(ST/(MY + CT)) in (0, pi], with pi/2
// when the denominator is 0 and the principal value shifted by pi when it is negative.
inline float lab_deflection(float MY, float CT, float ST) {
    const float den = MY + CT;
    if (den > 0.0f) {
        return std::atan(ST / den);
    }
    if (den < 0.0f) {
        return std::atan(ST / den) + PI;
    }
    return PI / 2.0f;
}

struct Direction {
    float COSX, SINX;
};

// Deflection by PSI with azimuth PHI about the current direction; only the angle to the depth
// axis is carried.
inline Direction rotate(Direction d, float PSI, float PHI) {
    Direction n;
    n.COSX = std::cos(PSI) * d.COSX + std::sin(PSI) * std::cos(PHI) * d.SINX;
    n.SINX = std::sqrt(fmax2(0.0f, 1.0f - n.COSX * n.COSX));
    return n;
}

// The direction of motion in three dimensions, carried beside the simulator's own angle to the
// depth axis: the unit vector (CB, SB) of its component across the axis, turned by the same
// deflections. Its x component is always the simulator's COSX, its y and z components are SINX
// times CB and SB, so the vector is the simulator's direction to within rounding. The deflection
// by PSI with azimuth PHI goes towards u = (SINX, -COSX*CB, -COSX*SB) by cos PHI (the sense that
// gives the simulator's update of COSX) and towards e = (0, -SB, CB) by sin PHI.
struct DirectionTracker {
    double CB = 0.0, SB = 1.0; // the beam comes in the x-z plane

    void start() {
        CB = 0.0;
        SB = 1.0;
    }
    void turn(const Direction& d, float PSI, float PHI) {
        const double cp = static_cast<double>(std::cos(PSI));
        const double sp = static_cast<double>(std::sin(PSI));
        const double cf = static_cast<double>(std::cos(PHI));
        const double sf = static_cast<double>(std::sin(PHI));
        // The new direction across the axis: t along (CB, SB), w along (-SB, CB).
        const double t = cp * static_cast<double>(d.SINX) - sp * cf * static_cast<double>(d.COSX);
        const double w = sp * sf;
        const double y = CB * t - SB * w;
        const double z = SB * t + CB * w;
        const double n = std::sqrt(y * y + z * z);
        if (n > 1e-30) { // along the axis the old plane is kept
            CB = y / n;
            SB = z / n;
        }
    }
    void unit(const Direction& d, double& x, double& y, double& z) const {
        x = static_cast<double>(d.COSX);
        y = static_cast<double>(d.SINX) * CB;
        z = static_cast<double>(d.SINX) * SB;
    }
};

// Grid point nearest to the energy E (eV): truncation of E/E0KEV + 0.5 (the grid step in eV
// equals E0KEV).
inline int grid_index(float E, float E0KEV) {
    return trunc_int(E / E0KEV + 0.5f);
}

// The same index without the division: a first guess from the reciprocal, corrected by one
// comparison with the exact edges of the index (see HotTables::EDGE). Valid for EF <= E <= E0.
inline int grid_index_fast(float E, const HotTables& hot) {
    int IE = trunc_int(E * hot.RE0KEV + 0.5f);
    if (E < hot.EDGE(IE)) {
        --IE;
    } else if (E >= hot.EDGE(IE + 1)) {
        ++IE;
    }
    return IE;
}

// Energy class of an exit energy: truncation of 100*E/E0 + 1 (class 101 holds E0 itself).
inline int energy_class(float E, float E0) {
    return std::clamp(trunc_int(100.0f * E / E0 + 1.0f), 1, 101);
}

// Angle class: truncation of min(angle/width + 1, 10).
inline int angle_class(float angle, float width) {
    return std::max(trunc_int(fmin2(angle / width + 1.0f, 10.0f)), 1);
}

// Arccosine in degrees with the argument clamped to [-1, 1].
inline float acos_degrees(float c) {
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.29578f;
}

// Depth class of a stopped particle: truncation of min(X/CW + 1, 100), at least 1.
inline int depth_class(float X, float CW) {
    return std::max(trunc_int(fmin2(X / CW + 1.0f, 100.0f)), 1);
}

// The tallies made when a history ends.
void tally_stopped(RunState& s, float X, std::int32_t IC, float DR2);
void tally_backscattered(RunState& s, float E, float COSX, std::int32_t IC, float DE2);
void tally_transmitted(RunState& s, float E, float COSX, std::int32_t IC, float DE2);

// The sums of reals of the same tallies, added exactly (counter generator).
void exact_stopped(const RunState& s, ExactSums& sums, float X, float DR2);
void exact_backscattered(const RunState& s, ExactSums& sums, float E, float COSX, float DE2);
void exact_transmitted(const RunState& s, ExactSums& sums, float E, float COSX, float DE2);

enum class HistoryEnd { Stopped, Backscattered, Transmitted, Repeat };

// Runs one history from the front surface with the classic generator of the state and tallies
// it; Repeat when the random-number repeat watch fired (nothing is tallied then). The set-up
// tables and the hot tables must be built.
HistoryEnd run_history(RunState& s);

// The same for a classic stream of a parallel run, which also ends (as on a repeat) when it
// would draw more than `draw_limit` numbers in its histories.
HistoryEnd run_stream_history(RunState& s);

// Runs history number `history` with the counter generator keyed by `seed` and that number;
// the sums of reals go into `sums` as well. It never repeats.
HistoryEnd run_counter_history(RunState& s, std::uint32_t seed, std::uint32_t history, ExactSums& sums);

// The same histories, which also fill `p` (all but its history number) when they end: the tallies
// and the random numbers are exactly those of the calls above.
HistoryEnd run_history(RunState& s, LeavingParticle& p);
HistoryEnd run_stream_history(RunState& s, LeavingParticle& p);
HistoryEnd run_counter_history(RunState& s, std::uint32_t seed, std::uint32_t history, ExactSums& sums,
                               LeavingParticle& p);

} // namespace kven3n
