// The run state of the simulator: the main program's variables and the shared blocks COMBS,
// COMTR, COMIMP, COEF and RANDOM2, one struct each, grouped in one RunState that is passed by
// reference wherever it is needed. Every stored real is single precision; counters and indices
// are 32-bit signed integers; arrays are 1-based with fixed sizes, so nothing is allocated once
// the state exists.
#pragma once

#include "arrays.h"
#include "stopping_choice.h"

#include <cstdint>

namespace kven3n {

inline constexpr int kMaxLayers = 10;   // layer records read at most
inline constexpr int kMaxElements = 7;  // element records per layer at most
inline constexpr int kGrid = 1000;      // points of the energy grid, step E0/1000
inline constexpr int kClasses = 100;    // depth / energy classes written
inline constexpr int kAngleClasses = 9; // angle classes (+1 overflow / sum column)
inline constexpr int kScoefRows = 184;  // rows of the coefficient table
inline constexpr float PI = 3.1415927f; // pi as single precision

// Shared block COEF: the coefficient table read from "scoef.dat".
struct Coef {
    Array2<float, kScoefRows, 9> SCOEF; // rows 1..92 element data, 93..184 proton stopping
};

// Shared block RANDOM2: the shuffle table of the random generator.
struct Random2 {
    Array1<std::int32_t, 1, 256> IRBUF; // shuffle table of generator states
    std::int16_t IR2 = 0;               // state of the 16-bit slot-choosing generator
};

// Shared block COMBS: the backscattered-spectrum window and the backscattered tallies.
struct Combs {
    float BE0KEV = 0, BE1KEV = 0;         // energy window, keV (after the clamps)
    float BA0 = 0, BA1 = 0;               // exit-angle window, degrees (after the clamps)
    float BE0 = 0, BE1 = 0;               // energy window, eV
    Array3<std::int32_t, 5, 101, 10> MBS; // counts per collision class, energy class, angle class
    Array2<float, 101, 10> MESBS;         // summed DE2 per energy and angle class (later rms)
    Array1<std::int32_t, 1, 101> MBSRES;  // backscattered energy spectrum inside the window
};

// Shared block COMTR: the transmitted tallies.
struct Comtr {
    Array2<std::int32_t, 101, 10> MTR; // counts per energy class and angle class
    Array2<float, 101, 10> MESTR;      // summed DE2 per class (later rms)
};

// Shared block COMIMP: the stopped (implanted) tallies.
struct Comimp {
    Array1<std::int32_t, 1, 101> IRP; // stopped particles per depth class of width CW
    Array1<float, 1, 101> MRS;        // summed DR2 per depth class (later rms)
};

// The main program's variables.
struct Main {
    // Run parameters (record 1) and their derived values.
    float E0KEV = 0;          // initial energy, keV
    float EFKEV = 0;          // final energy as read, keV
    float Z1 = 0;             // projectile atomic number (real)
    float M1 = 0;             // projectile mass, amu
    std::int32_t NH = 0;      // number of histories (lowered by a premature end)
    float DATR = 0;           // width of the transmitted angle classes, degrees
    float CW = 0;             // width of the depth classes, Angstrom
    std::int32_t IR = 0;      // random generator state (the seed before the run)
    float THETA2 = 0;         // sine of half the smallest simulated CM deflection
    float E0 = 0;             // initial energy, eV
    float EF = 0;             // final energy, eV
    std::int32_t IZ = 0;      // truncation of Z1
    std::int32_t INITIAL = 0; // the seed after its default, printed as "random#"
    float ALFA = 0;           // angle of incidence, degrees (always 0)
    float ALPHA = 0;          // angle of incidence, radians
    float COSA = 0, SINA = 0; // its cosine and sine
    float DABS = 0;           // width of the backscattered angle classes, degrees

    // Target model.
    std::int32_t L = 0;                         // number of layers
    Array1<float, 1, kMaxLayers> DX;            // layer thickness, Angstrom
    Array1<float, 1, kMaxLayers> RHO;           // mass density, g/cm3
    Array1<float, 1, kMaxLayers> FSTOP;         // electronic-stopping correction factor
    Array1<std::int32_t, 1, kMaxLayers> N;      // number of elements
    Array2<float, kMaxLayers, kMaxElements> ZT; // element atomic numbers
    Array2<float, kMaxLayers, kMaxElements> MT; // element masses, amu
    Array2<float, kMaxLayers, kMaxElements> T;  // atomic fractions (normalised at set-up)
    Array1<float, 1, kMaxLayers> H;             // sum of the fractions as read
    Array1<float, 1, kMaxLayers> M2;            // mean target mass
    Array1<float, 1, kMaxLayers> Z2;            // mean target atomic number
    Array1<float, 1, kMaxLayers> ARHO;          // atomic density, atoms/Angstrom^3
    Array1<float, 1, kMaxLayers> MU;            // mass ratio M2/M1
    Array1<float, 1, kMaxLayers + 1> XX;        // layer boundaries, XX(1) = 0

    // Nuclear scattering constants.
    Array1<float, 1, kMaxLayers> A;             // screening length of the layer-mean atom
    Array1<float, 1, kMaxLayers> F;             // reduced energy per eV, layer-mean atom
    Array2<float, kMaxLayers, kMaxElements> MY; // mass ratio M1/MT
    Array2<float, kMaxLayers, kMaxElements> EC; // largest energy-transfer fraction
    Array2<float, kMaxLayers, kMaxElements> AI; // screening length of the element
    Array2<float, kMaxLayers, kMaxElements> FI; // reduced energy per eV for the element

    // Electronic stopping.
    Array2<float, kMaxLayers, kGrid> SE; // layer stopping, eV/Angstrom
    Array1<float, 1, kGrid> SE0;         // one element's stopping cross-section, eV Angstrom^2
    float VFERMI = 0;                    // Fermi velocity of the current element
    float XLAMB = 0;                     // screening factor of the projectile (unused further)

    // Straggling and multiple scattering.
    Array1<float, 1, kMaxLayers> FIRSOV, BOHR, QFIRS, QBOHR, QCHU;
    Array2<float, kMaxLayers, kGrid> SCATT; // mean square angle per path, rad^2/Angstrom
    Array2<float, kMaxLayers, kGrid> QE;    // energy-loss variance per path, eV^2/Angstrom
    Array2<float, kMaxLayers, kGrid> RS;    // path variance per path, Angstrom^2/Angstrom

    // Gaussian quantile table GTABLE(0..1000).
    Array1<float, 0, kGrid> GTABLE;

    // First-layer report.
    float XEL = 0, EPS0 = 0, AU = 0, SN1 = 0, S0 = 0, SN = 0, KA = 0, KAPPA = 0, W = 0, XEST = 0;

    // Run tallies.
    std::int32_t IB = 0, IS = 0, IT = 0; // backscattered, stopped, transmitted
    // Their summed collision counts. A long run passes 2**31 collisions (some 2e7 histories of
    // a hundred collisions), so the sums are 64-bit; their averages are the same below that.
    std::int64_t ICSUMB = 0, ICSUMS = 0, ICSUMT = 0;
    float EB = 0, ET = 0; // summed exit energies, eV
    float XSUM = 0;       // summed final depths of stopped, Angstrom
    // The same sums in double precision and the sums of the squares, for the standard errors of
    // the mean energies and the mean depth in the JSON results ("kven.out" prints the above).
    double EBD = 0, ETD = 0, XSUMD = 0;
    double EB2 = 0, ET2 = 0, XSUM2 = 0;

    // Repeat watch of the random generator.
    float RINI1 = 0, RINI2 = 0; // the first two numbers after initialisation
    std::int32_t IREP1 = 0;     // the previous number equalled RINI1
    // Numbers drawn in the histories of a stream of a parallel run, and how many it may draw
    // before it would reach the start of the next stream's stretch of the sequence (the single
    // stream neither counts nor stops there: its repeat watch alone ends it).
    std::int64_t draws = 0;
    std::int64_t draw_limit = INT64_MAX;
};

// Copies of set-up values laid out for the history loop. They hold exactly the values the
// formulas would compute, only computed once: every grid look-up of one sub-step reads one
// record, and the loop-invariant factors of PMAX and of the sub-step length are stored.
struct alignas(32) GridPoint {
    float DZ;    // 10*E0KEV/SE(LL,IE): the sub-step length
    float SE;    // SE(LL,IE)
    float SCATT; // SCATT(LL,IE)
    float QE;    // QE(LL,IE)
    float RS;    // RS(LL,IE)
};
struct HotTables {
    Array2<GridPoint, kMaxLayers, kGrid> grid;
    Array1<float, 1, kMaxLayers> PMAXC; // 0.5*A(L)*sqrt(1 - THETA2**2)
    // The grid index of an energy is IE = truncation of (E/E0KEV + 0.5), a non-decreasing
    // function of E. EDGE(k) is the smallest energy whose index is k or more, so that IE is found
    // exactly from a cheap first guess E*RE0KEV and one comparison with the edges.
    Array1<float, 0, kGrid + 1> EDGE;
    float RE0KEV = 0; // 1/E0KEV, only for the first guess
};

// The whole state of one run.
struct RunState {
    Main main;
    Combs combs;
    Comtr comtr;
    Comimp comimp;
    Coef coef;
    Random2 random2;
    HotTables hot;
    StoppingChoice stopping; // the electronic stopping model of the set-up
};

} // namespace kven3n
