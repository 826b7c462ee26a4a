#include "ap.h"

#include <cstdio>
#include <ctime>

namespace kven3n {

ElementCoefficients ZCOEF(int Z, const Coef& coef) {
    ElementCoefficients c;
    c.MM1 = coef.SCOEF(Z, 2);
    c.M1 = coef.SCOEF(Z, 3);
    c.M2 = coef.SCOEF(Z, 4);
    c.RHO = coef.SCOEF(Z, 5);
    c.ATRHO = coef.SCOEF(Z, 6) * 1.0e22f;
    c.VFERMI = coef.SCOEF(Z, 7);
    c.LFCTR = coef.SCOEF(Z, 8);
    for (int k = 1; k <= 8; ++k) {
        c.PCOEF(k) = coef.SCOEF(Z + 92, k + 1);
    }
    return c;
}

float RPSTOP(int Z2, float E, const Array1<float, 1, 8>& PCOEF) {
    const float PE0 = 25.0f;
    const float PE = fmax2(E, PE0);
    const float SL = PCOEF(1) * std::pow(PE, PCOEF(2)) + PCOEF(3) * std::pow(PE, PCOEF(4));
    const float SH = (PCOEF(5) / std::pow(PE, PCOEF(6))) * std::log(PCOEF(7) / PE + PCOEF(8) * PE);
    float SP = SH * SL / (SH + SL);
    if (E <= PE0) {
        const float VELPWR = Z2 <= 6 ? 0.25f : 0.45f;
        SP = SP * std::pow(E / PE0, VELPWR);
    }
    return SP;
}

void RSTOP(int Z1, float& M1, int Z2, float EE, Array1<float, 1, kGrid>& SE, float& LFCTR, float& VFERMI,
           const Coef& coef) {
    const ElementCoefficients projectile = ZCOEF(Z1, coef);
    const float MM1 = projectile.M1; // the third output of ZCOEF: the projectile mass
    LFCTR = projectile.LFCTR;
    const ElementCoefficients target = ZCOEF(Z2, coef);
    VFERMI = target.VFERMI;
    const Array1<float, 1, 8>& PCOEF = target.PCOEF;
    if (M1 == 0.0f) {
        M1 = MM1;
    }
    const float E0 = EE * 0.001f / M1; // grid step, keV/amu
    const float z1 = static_cast<float>(Z1);
    const float z2 = static_cast<float>(Z2);
    for (int i = 1; i <= kGrid; ++i) {
        const float E = static_cast<float>(i) * E0;
        float se = 0.0f;
        if (Z1 < 2) {
            se = RPSTOP(Z2, E, PCOEF);
        } else if (Z1 == 2) {
            const float HE0 = 1.0f;
            const float HE = fmax2(E, HE0);
            const float B = std::log(HE);
            float A = 0.2865f + 0.1266f * B - 0.001429f * pow2(B) + 0.02402f * pow3(B) - 0.01135f * pow4(B) +
                      0.001475f * pow5(B);
            float HEH = 1.0f - std::exp(-fmin2(A, 30.0f));
            A = 1.0f + (0.007f + 0.00005f * z2) * std::exp(-pow2(7.6f - fmax2(0.0f, std::log(HE))));
            HEH = HEH * pow2(A);
            const float SP = RPSTOP(Z2, HE, PCOEF);
            se = 4.0f * SP * HEH;
            if (E <= HE0) {
                se = se * std::sqrt(E / HE0);
            }
        } else {
            const float YRMIN = 0.13f;
            float VRMIN = 1.0f;
            const float V = std::sqrt(E / 25.0f) / VFERMI;
            float VR = 0.0f;
            if (V < 1.0f) {
                VR = 0.75f * VFERMI * (1.0f + (2.0f / 3.0f) * pow2(V) - pow4(V) / 15.0f);
            } else {
                VR = V * VFERMI * (1.0f + 1.0f / (5.0f * pow2(V)));
            }
            const float Z1P23 = std::pow(z1, 0.6667f);
            const float YR = fmax2(fmax2(YRMIN, VR / Z1P23), VRMIN / Z1P23);
            float A = -0.803f * std::pow(YR, 0.3f) + 1.3167f * std::pow(YR, 0.6f) + 0.38157f * YR +
                      0.008983f * pow2(YR);
            const float Q = fmin2(1.0f, fmax2(0.0f, 1.0f - std::exp(-fmin2(A, 50.0f))));
            const float Z1P13 = std::pow(z1, 0.3333f);
            const float B = fmin2(0.43f, fmax2(0.32f, 0.12f + 0.025f * z1)) / Z1P13;
            const float L0 = (0.8f - Q * fmin2(1.2f, 0.6f + z1 / 30.0f)) / Z1P13;
            const float Q1 = fmax2(0.0f, 0.9f - 0.025f * z1);
            const float Q2 = fmax2(0.0f, 1.0f - 0.025f * fmin2(16.0f, z1));
            float L1 = 0.0f;
            if (Q < 0.2f) {
                L1 = 0.0f;
            } else if (Q < Q1) {
                L1 = B * (Q - 0.2f) / std::fabs(Q1 - 0.2000001f);
            } else if (Q < Q2) {
                L1 = B;
            } else {
                L1 = B * (1.0f - Q) / (0.025f * fmin2(16.0f, z1));
            }
            const float L = fmax2(L1, LFCTR * L0);
            float ZETA = Q + (1.0f / (2.0f * pow2(VFERMI))) * (1.0f - Q) *
                                 std::log(1.0f + pow2(4.0f * L * VFERMI / 1.919f));
            A = -pow2(7.6f - fmax2(0.0f, std::log(E)));
            ZETA =
                ZETA * (1.0f + (1.0f / static_cast<float>(Z1 * Z1)) * (0.18f + 0.0015f * z2) * std::exp(A));
            if (YR > fmax2(YRMIN, VRMIN / Z1P23)) {
                se = RPSTOP(Z2, E, PCOEF) * pow2(ZETA * z1);
            } else {
                VRMIN = fmax2(VRMIN, YRMIN * Z1P23);
                const float VMIN = 0.5f * (VRMIN + std::sqrt(fmax2(0.0f, pow2(VRMIN) - 0.8f * pow2(VFERMI))));
                const float EEE = 25.0f * pow2(VMIN);
                const float SP = RPSTOP(Z2, EEE, PCOEF);
                const bool low_power = Z2 == 6 || ((Z2 == 14 || Z2 == 32) && Z1 <= 19);
                const float POWER = low_power ? 0.375f : 0.5f;
                se = SP * pow2(ZETA * z1) * std::pow(E / EEE, POWER);
            }
        }
        SE(i) = 10.0f * se;
    }
}

GaussResult GAUSS(float P) {
    GaussResult r{1.0e30f, 0};
    if (P < 0.0f || P > 1.0f) {
        r.IE = -1;
        return r;
    }
    if (P == 0.0f) {
        r.X = -1.0e30f;
        return r;
    }
    if (P == 1.0f) {
        return r;
    }
    float D = P;
    if (D > 0.5f) {
        D = 1.0f - D;
    }
    const float T2 = std::log(1.0f / pow2(D));
    const float T = std::sqrt(T2);
    float X = T - (2.515517f + 0.802853f * T + 0.010328f * T2) /
                      (1.0f + 1.432788f * T + 0.189269f * T2 + 0.001308f * T * T2);
    if (P <= 0.5f) {
        X = -X;
    }
    r.X = X;
    return r;
}

std::string dati_line(int month, int day, int year, int hour, int minute, int second) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " month/day/year: %02d/%02d/%02d     hour:min:sec: %02d:%02d:%02d", month,
                  day, year % 100, hour, minute, second);
    return buf;
}

void DATI(std::ostream& screen, std::ostream& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string line = dati_line(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour,
                                       local.tm_min, local.tm_sec);
    screen << line << "\n\n";
    screen.flush();
    file << line << "\n\n";
    file.flush();
}

} // namespace kven3n
