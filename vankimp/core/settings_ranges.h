#pragma once
// The whole-number settings of the windows with their ranges, steps and defaults: the spin
// boxes of the windows and the commands of a script both take them from here.
#include "angle_window_state.h"
#include "energy_spectrum.h"
#include "histogram_window_state.h"

namespace vankimp {

struct IntRange {
    int min;
    int max;
    int step;
};

inline constexpr IntRange ENERGY_STEP_RANGE{1, 500, 1};
inline constexpr IntRange THICKNESS_RANGE{1, 999, 5};
inline constexpr IntRange ANGLE_RANGE{0, 360, 5};   // Alpha, Beta, Gamma, Iota, Eta, Theta, Psi
inline constexpr IntRange DETEKCE_RANGE{0, 180, 5}; // the cone's "delta:"
inline constexpr IntRange ZETA_RANGE{0, 180, 5};    // the detector's "Zeta:"
inline constexpr IntRange SINT_RANGE{0, 90, 5};     // the band's "Delta:"
inline constexpr IntRange SIOTA_RANGE{-90, 90, 5};  // the band's "Iota:"
inline constexpr IntRange SIZE_RANGE{1, HistGrid::MAX_SCALE, 1};
inline constexpr IntRange CONTRAST_RANGE{1, 255, 5};

} // namespace vankimp
