// Unit KVEN3N: the set-up tables. The electronic stopping SE of each layer (Bragg sum of the
// element tables of RSTOP), the straggling prefactors and tables QE, RS, the multiple-scattering
// table SCATT, the Gaussian quantile table, the per-element collision constants and the
// first-layer report, all on the 1000-point energy grid, point i standing for i*E0/1000 eV.
#include "ap.h"
#include "electronic_stopping.h"
#include "errors.h"
#include "kven3n.h"
#include "single.h"
#include "special_functions.h"
#include "trajectory.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace kven3n {

namespace {

// Step 14: stopping tables and the straggling sums, layer by layer and element by element.
// The classic tables come from RSTOP; another model replaces the element's stopping
// cross-sections before they enter the Bragg sum (RSTOP still gives the Fermi velocity).
void build_stopping_and_straggling_sums(RunState& s, const StoppingTable* table) {
    check_stopping_model(s, table);
    Main& m = s.main;
    const int IZ1 = trunc_int(m.Z1);
    for (int L = 1; L <= m.L; ++L) {
        m.ARHO(L) = m.RHO(L) * 0.6022f / m.M2(L);
        m.MU(L) = m.M2(L) / m.M1;
        m.FIRSOV(L) = 0.0032f * m.ARHO(L) / m.M1;
        m.BOHR(L) = m.Z1 * m.Z1 * m.ARHO(L) * PI * 829.43994f;
        for (int i = 1; i <= kGrid; ++i) {
            m.SE(L, i) = 0.0f;
        }
        for (int j = 1; j <= m.N(L); ++j) {
            m.QFIRS(L) = m.QFIRS(L) + std::pow(m.ZT(L, j) + m.Z1, 2.666667f) * m.FIRSOV(L) * m.T(L, j);
            m.QBOHR(L) = m.QBOHR(L) + m.ZT(L, j) * m.BOHR(L) * m.T(L, j);
            RSTOP(IZ1, m.M1, trunc_int(m.ZT(L, j)), m.E0KEV, m.SE0, m.XLAMB, m.VFERMI, s.coef);
            if (s.stopping.model != StoppingModel::Zbl85) {
                model_stopping(s, table, IZ1, m.M1, trunc_int(m.ZT(L, j)), m.E0KEV, m.SE0);
            }
            const float VF = m.VFERMI;
            m.QCHU(L) = m.QCHU(L) + 4.0344e-5f / (m.M1 * (VF * VF) * std::sqrt(1.0f + 13.0f / (PI * VF))) *
                                        m.ZT(L, j) * m.BOHR(L) * m.T(L, j);
            const float w = m.FSTOP(L) * m.ARHO(L) * m.T(L, j);
            for (int i = 1; i <= kGrid; ++i) {
                m.SE(L, i) = m.SE(L, i) + w * m.SE0(i);
            }
        }
    }
}

// Step 15: screening length and reduced-energy factor of the layer-mean target atom.
void build_layer_screening(Main& m) {
    for (int L = 1; L <= m.L; ++L) {
        m.A(L) = 0.46850076f / (std::pow(m.Z1, 0.23f) + std::pow(m.Z2(L), 0.23f));
        m.F(L) = m.A(L) * m.M2(L) / ((m.M2(L) + m.M1) * m.Z2(L) * m.Z1 * 14.4f);
    }
}

// Step 16: the mean square multiple-scattering angle per unit path.
void build_scatt(Main& m) {
    const float CMS1 = 0.117103f, CMS2 = -0.555119f, CMS3 = 0.898716f, CMS4 = -1.101591f;
    for (int L = 1; L <= m.L; ++L) {
        const float t = 1.0f + m.M1 / m.M2(L);
        const float SCON1 = 2.0f * PI * m.ARHO(L) * (m.A(L) * m.A(L)) / (t * t);
        for (int i = 1; i <= kGrid; ++i) {
            const float E = static_cast<float>(i) * m.E0KEV;
            const float EPS = m.F(L) * E;
            const float EEG = EPS * m.THETA2;
            const float PMAX = pmax_formula(m.A(L), m.THETA2, EEG);
            const float SB0 = PMAX / m.A(L);
            m.SCATT(L, i) = SCON1 * (CMS1 * EXPINT(-CMS2 * SB0) + CMS3 * EXPINT(-CMS4 * SB0)) / (EPS * EPS);
        }
    }
}

// Step 17: the straggling tables.
void build_straggling(Main& m) {
    for (int L = 1; L <= m.L; ++L) {
        for (int i = 1; i <= kGrid; ++i) {
            const float E = static_cast<float>(i) * m.E0KEV;
            if (m.Z1 <= 2.0f) {
                m.QE(L, i) = fmin2(m.QCHU(L) * E, m.QBOHR(L));
            } else {
                m.QE(L, i) = fmin2(m.QFIRS(L) * E, m.QBOHR(L));
            }
            m.RS(L, i) = m.QE(L, i) / (m.SE(L, i) * m.SE(L, i));
        }
    }
}

// Step 18: the Gaussian quantile table.
void build_gtable(Main& m) {
    for (int i = 0; i <= kGrid; ++i) {
        m.GTABLE(i) = GAUSS(static_cast<float>(i) / 1000.0f).X;
    }
}

// Step 19: the collision constants of each element.
void build_element_constants(Main& m) {
    for (int L = 1; L <= m.L; ++L) {
        for (int j = 1; j <= m.N(L); ++j) {
            m.MY(L, j) = m.M1 / m.MT(L, j);
            m.EC(L, j) = 4.0f * m.MY(L, j) / ((1.0f + m.MY(L, j)) * (1.0f + m.MY(L, j)));
            m.AI(L, j) = 0.46850076f / (std::pow(m.Z1, 0.23f) + std::pow(m.ZT(L, j), 0.23f));
            m.FI(L, j) = m.AI(L, j) / ((m.MY(L, j) + 1.0f) * m.ZT(L, j) * m.Z1 * 14.4f);
        }
    }
}

// The first-layer report's estimates.
void compute_first_layer_report(Main& m) {
    float XEL = 0.0f;
    for (int i = 1; i <= kGrid; ++i) {
        XEL = XEL + m.E0KEV / m.SE(1, i);
    }
    m.XEL = XEL;
    m.EPS0 = m.F(1) * m.E0;
    m.AU = 0.469f / (std::pow(m.Z1, 0.23f) + std::pow(m.Z2(1), 0.23f));
    m.SN1 = 0.5f * std::log(1.0f + m.EPS0) / (m.EPS0 + 0.1072f * std::pow(m.EPS0, 0.37544f));
    m.S0 = 181.0f * m.Z1 * m.AU * m.Z2(1) * m.ARHO(1) / (m.MU(1) + 1.0f);
    m.SN = m.S0 * m.SN1;
    if (m.EPS0 <= 3.0f) {
        m.KA = m.SE(1, 1000) / (m.S0 * std::sqrt(m.EPS0));
    } else {
        const int IE = nint_away(2.0f / (m.F(1) * m.E0KEV) + 0.5f);
        const float EPS = static_cast<float>(IE) * m.EPS0 / 1000.0f;
        m.KA = m.SE(1, IE) / (m.S0 * std::sqrt(EPS));
    }
    m.KAPPA = (m.MU(1) + 1.0f) / m.KA;
    m.W = std::sqrt(0.236f * m.KAPPA / m.EPS0);
    m.XEST = m.XEL * m.COSA * (1.0f - m.W * std::exp(-m.W)) / (1.0f + m.KAPPA / (2.7f * m.EPS0 + 0.6f));
}

// The tables must hold finite values and a positive stopping wherever a history can look them
// up; otherwise the run would end in an arithmetic fault. Refuse such a target here.
void check_tables(const Main& m) {
    for (int L = 1; L <= m.L; ++L) {
        for (int i = 1; i <= kGrid; ++i) {
            const float se = m.SE(L, i);
            if (!(se > 0.0f) || !std::isfinite(se) || !std::isfinite(m.SCATT(L, i)) ||
                !std::isfinite(m.QE(L, i)) || !std::isfinite(m.RS(L, i))) {
                throw ValidationError("layer " + std::to_string(L) +
                                      ": the electronic stopping, straggling or multiple-scattering "
                                      "table is not a positive finite number at grid point " +
                                      std::to_string(i) + " (check RHO, FSTOP and the elements)");
            }
        }
    }
}

// The smallest non-negative float E with grid_index(E) >= k (bisection over the ordered bit
// patterns of the non-negative floats; grid_index is non-decreasing in E).
float grid_edge(float E0KEV, int k) {
    // 2000*E0KEV has an index near 2000, above every k asked for (k <= 1001), and keeps the
    // conversion to an integer in range.
    std::uint32_t lo = 0, hi = std::bit_cast<std::uint32_t>(2000.0f * E0KEV);
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (grid_index(std::bit_cast<float>(mid), E0KEV) >= k) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return std::bit_cast<float>(lo);
}

// Copies for the history loop (see HotTables).
void build_hot_tables(RunState& s) {
    Main& m = s.main;
    s.hot.EDGE(0) = -std::numeric_limits<float>::infinity();
    for (int k = 1; k <= kGrid + 1; ++k) {
        s.hot.EDGE(k) = grid_edge(m.E0KEV, k);
    }
    s.hot.RE0KEV = 1.0f / m.E0KEV;
    const float root = std::sqrt(1.0f - m.THETA2 * m.THETA2);
    const float TEN_E0KEV = 10.0f * m.E0KEV;
    for (int L = 1; L <= m.L; ++L) {
        s.hot.PMAXC(L) = 0.5f * m.A(L) * root;
        for (int i = 1; i <= kGrid; ++i) {
            GridPoint& g = s.hot.grid(L, i);
            g.DZ = TEN_E0KEV / m.SE(L, i);
            g.SE = m.SE(L, i);
            g.SCATT = m.SCATT(L, i);
            g.QE = m.QE(L, i);
            g.RS = m.RS(L, i);
        }
    }
}

// The free flight of a history is cut out of the sub-step sums (DZLS = DZLS + LS - ZLS after
// ZLS = ZLS + DZLS). Where a sub-step DZ is so long that the mean free path L0 vanishes next to
// it in single precision, nearly every flight comes out as 0: the particle stays where it is,
// and with a small THETA2 it never stops. This happens only when the electronic stopping is
// tiny for the collision cross-section (a tiny FSTOP or THETA2, or an extreme RHO); refuse such
// a target. Checked at every grid point an energy of a history can look up.
void check_flights(const RunState& s) {
    const Main& m = s.main;
    if (m.EF > m.E0) {
        return; // every history ends before its first flight
    }
    const int first = std::max(grid_index(m.EF, m.E0KEV), 1);
    for (int L = 1; L <= m.L; ++L) {
        for (int i = first; i <= kGrid; ++i) {
            const float E = static_cast<float>(i) * m.E0KEV;
            const float EPS = m.F(L) * E;
            const float PMAX = pmax_from(s.hot.PMAXC(L), m.A(L), EPS * m.THETA2);
            const float L0 = 1.0f / (PI * (PMAX * PMAX) * m.ARHO(L));
            const float DZ = s.hot.grid(L, i).DZ;
            if (!(DZ + L0 > DZ)) {
                throw ValidationError(
                    "kven.in: layer " + std::to_string(L) + ": at " + number_text(E) +
                    " eV the mean free path between collisions (" + number_text(L0) +
                    " A) is lost next to the sub-step of the energy loss (" + number_text(DZ) +
                    " A): the particles could not move; the electronic stopping is too small for THETA2 = " +
                    number_text(m.THETA2) + " (FSTOP = " + number_text(m.FSTOP(L)) +
                    ", RHO = " + number_text(m.RHO(L)) + " g/cm3)");
            }
        }
    }
}

void build_step14(RunState& s, const StoppingTable* table) {
    build_stopping_and_straggling_sums(s, table);
}

void build_step15_16(RunState& s) {
    build_layer_screening(s.main);
    build_scatt(s.main);
}

void build_step17_to_20(RunState& s) {
    Main& m = s.main;
    build_straggling(m);
    build_gtable(m);
    build_element_constants(m);
    m.COSA = std::cos(m.ALPHA);
    m.SINA = std::sin(m.ALPHA);
    check_tables(m);
    compute_first_layer_report(m);
    build_hot_tables(s);
    check_flights(s);
}

} // namespace

void build_tables(RunState& s, const StoppingTable* table) {
    build_step14(s, table);
    build_step15_16(s);
    build_step17_to_20(s);
}

void init_random(RunState& s) {
    Main& m = s.main;
    RNINIT(m.IR, s.random2);
    m.RINI1 = RN(m.IR, s.random2);
    m.RINI2 = RN(m.IR, s.random2);
    m.IREP1 = 0;
}

void setup(RunState& s, std::ostream& screen, const StoppingTable* table) {
    write_banner(screen, s.stopping);
    write_parameter_header(s.main, screen);
    screen << "\n *** getting " << s.stopping.label() << " stopping powers ***\n";
    screen.flush();
    build_step14(s, table);
    build_layer_screening(s.main);
    screen << "\n *** calculating table for multiple scattering ***\n";
    screen.flush();
    build_scatt(s.main);
    screen << "\n *** calculating table for electronic straggling ***\n";
    screen.flush();
    build_step17_to_20(s);
    write_first_layer_report(s.main, screen);
    screen << "\n Setup finished; now starting Monte-Carlo loops\n";
    screen.flush();
    init_random(s);
}

} // namespace kven3n
