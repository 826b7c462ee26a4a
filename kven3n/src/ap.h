// Unit AP: the collision routine MAGIC, the ZBL stopping routines RSTOP / RPSTOP with the
// coefficient picker ZCOEF, the date stamp DATI, the random generator RNINIT / RN with its repeat
// watch, and the normal quantile GAUSS. The routines called in the history loop (RN, MAGIC) are
// defined here inline so that the loop can inline them.
#pragma once

#include "arrays.h"
#include "run_state.h"
#include "single.h"

#include <cmath>
#include <cstdint>
#include <ostream>

namespace kven3n {

// ---------------------------------------------------------------- random numbers
// Shuffled multiplicative congruential generator. The main state IR is advanced by
// IR = IR*65539 modulo 2**32 (signed 32-bit); a 16-bit generator IR2 = IR2*3421 + 1 modulo 2**16
// picks one of 256 table slots, whose state is delivered and replaced by the new IR.

inline std::int32_t next_state(std::int32_t ir) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ir) * 65539u);
}

inline void RNINIT(std::int32_t& IR, Random2& r) {
    for (int I = 1; I <= 256; ++I) {
        IR = next_state(IR);
        r.IRBUF(I) = IR;
    }
    r.IR2 = 32145;
}

// (U + 2**31) / 2**32 for a signed state U, as the offset state O = U + 2**31 in 0..2**32-1: O/2**32
// rounded once to single precision. The conversion of O to float is the one rounding, and the
// scaling by 2**-32 is exact; values within 2**-25 of 1 give exactly 1.
inline float unit_float(std::uint32_t offset) {
    return static_cast<float>(offset) * 0x1p-32f;
}

inline float RN(std::int32_t& IR, Random2& r) {
    const auto ir2 = static_cast<std::uint16_t>(static_cast<std::uint16_t>(r.IR2) * 3421u + 1u);
    r.IR2 = static_cast<std::int16_t>(ir2);
    const int IND = ((ir2 >> 3) & 255) + 1;
    const float result = unit_float(static_cast<std::uint32_t>(r.IRBUF(IND)) ^ 0x80000000u);
    IR = next_state(IR);
    r.IRBUF(IND) = IR;
    return result;
}

// The repeat watch: after RNINIT the first two numbers RINI1, RINI2 are kept; a later number
// equal to RINI2 right after one equal to RINI1 means the sequence repeats. Returns true then.
inline bool repeat_watch(float R, float RINI1, float RINI2, std::int32_t& IREP1) {
    if (IREP1 != 0 && R == RINI2) {
        return true;
    }
    IREP1 = (R == RINI1) ? 1 : 0;
    return false;
}
inline bool repeat_watch(float R, Main& m) {
    return repeat_watch(R, m.RINI1, m.RINI2, m.IREP1);
}

// ---------------------------------------------------------------- nuclear scattering
struct Deflection {
    float C2, S2, CT, ST; // cos^2(theta/2), sin^2(theta/2), cos theta, sin theta (CM frame)
};

// Magic-formula approximation of the classical scattering integral for the universal potential,
// reduced energy EPS > 0, reduced impact parameter B > 0.
inline Deflection MAGIC(float EPS, float B) {
    // AA and FF depend on EPS and B alone. They are evaluated first, exactly as written, so that
    // their square roots, divisions and power overlap with the Newton iteration for the distance
    // of closest approach R instead of waiting for it.
    const float SQE = std::sqrt(EPS);
    const float CC = (0.011615f + SQE) / (0.0071222f + SQE);
    const float AA = 2.0f * EPS * (1.0f + 0.99229f / SQE) * std::pow(B, CC);
    const float FF = (std::sqrt(AA * AA + 1.0f) - AA) * (9.3066f + EPS) / (14.813f + EPS);
    float R = B;
    float RR = -2.7f * std::log(EPS * B);
    if (RR >= B) {
        RR = -2.7f * std::log(EPS * RR);
        if (RR >= B) {
            R = RR;
        }
    }
    float V = 0.0f;
    float V1 = 0.0f;
    for (;;) {
        const float EX1 = R < 7.0f ? 0.18175f * std::exp(-3.1998f * R) : 0.0f;
        const float EX2 = 0.50986f * std::exp(-0.94229f * R);
        const float EX3 = 0.28022f * std::exp(-0.4029f * R);
        const float EX4 = 0.028171f * std::exp(-0.20162f * R);
        V = (EX1 + EX2 + EX3 + EX4) / R;
        V1 = -(V + 3.1998f * EX1 + 0.94229f * EX2 + 0.4029f * EX3 + 0.20162f * EX4) / R;
        const float FR = B * B / R + V * R / EPS - R;
        const float FR1 = -(B * B) / (R * R) + (V + V1 * R) / EPS - 1.0f;
        const float Q = FR / FR1;
        R = R - Q;
        if (!(std::fabs(Q / R) > 0.001f)) {
            break;
        }
    }
    const float ROC = -2.0f * (EPS - V) / V1;
    const float DELTA = (R - B) * AA * FF / (FF + 1.0f);
    const float CO = (B + DELTA + ROC) / (R + ROC);
    Deflection d;
    d.C2 = CO * CO;
    d.S2 = 1.0f - d.C2;
    d.CT = 2.0f * d.C2 - 1.0f;
    d.ST = std::sqrt(1.0f - d.CT * d.CT);
    return d;
}

// ---------------------------------------------------------------- electronic stopping
struct ElementCoefficients {
    float MM1 = 0, M1 = 0, M2 = 0, RHO = 0, ATRHO = 0, VFERMI = 0, LFCTR = 0;
    Array1<float, 1, 8> PCOEF;
};

// Picks the coefficients of element Z (1..92) from SCOEF.
ElementCoefficients ZCOEF(int Z, const Coef& coef);

// ZBL proton stopping in eV per 1e15 atoms/cm2 at E keV/amu in element Z2.
float RPSTOP(int Z2, float E, const Array1<float, 1, 8>& PCOEF);

// ZBL stopping cross-sections of projectile Z1 (mass M1, amu; 0 takes the table mass and is
// written back) in element Z2 at the energies i*EE/1000 keV, i = 1..1000, in eV*Angstrom^2.
// Returns the projectile's screening factor in LFCTR and the target's Fermi velocity in VFERMI.
void RSTOP(int Z1, float& M1, int Z2, float EE, Array1<float, 1, kGrid>& SE, float& LFCTR, float& VFERMI,
           const Coef& coef);

// ---------------------------------------------------------------- statistics, date
// Normal quantile at probability P: X, and IE = -1 when P lies outside [0, 1].
struct GaussResult {
    float X;
    int IE;
};
GaussResult GAUSS(float P);

// Writes the date and time stamp line and an empty line, first to `screen`, then to `file`.
void DATI(std::ostream& screen, std::ostream& file);
// The stamp line itself, for a given local time.
std::string dati_line(int month, int day, int year, int hour, int minute, int second);

} // namespace kven3n
