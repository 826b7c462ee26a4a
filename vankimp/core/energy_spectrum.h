#pragma once
// The energy spectrum of the main window: the particles that fly into a chosen range of
// directions (an angle box of the direction cosines, or a cone around a detector direction) and,
// optionally, come from a thin surface layer, counted in energy bins.
#include "particles.h"
#include "series.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vankimp {

enum class FilterMode { DirectionalCosines, Cone };
// How the detector direction of the cone is given.
enum class ConeInput {
    AlphaBeta, // by the angles to the x and y axes (SpeedButton2)
    ZetaIota,  // by the elevation and azimuth (SpeedButton1)
    Rotation   // by the three rotation angles Eta, Theta, Psi (SpeedButton3)
};

// The settings of the main window, with its defaults. Angles in whole degrees.
struct SpectrumSettings {
    int EnergyStep = 20;                // "Energy/depth step:", the bin width
    std::string MaxEnergyText = "1500"; // "Max energy:"
    bool thicknessFilter = false;       // "Layer thickness:" ticked
    int Thickness = 20;                 // in 0.1 Angstrom
    FilterMode mode = FilterMode::DirectionalCosines;
    int MinCosX = 132, MaxCosX = 138; // Alpha min - max
    int MinCosY = 0, MaxCosY = 180;   // Beta
    int MinCosZ = 0, MaxCosZ = 180;   // Gamma
    int Detekce = 5;                  // cone half-angle
    int CosX = 132, CosY = 140;       // Alpha, Beta of the detector
    int Theta = 45, Fi = 0;           // Zeta, Iota of the detector
    int Seta = 28, Szeta = 140, Spsi = 0;
    ConeInput coneInput = ConeInput::ZetaIota;
};

// The detector direction of the cone and the angle shown in the read-only Gamma field.
struct ConeDirection {
    double a = 0, b = 0, c = 0;
    std::int64_t CosZ = 0;
};
ConeDirection coneDirection(const SpectrumSettings& s);

// The filter of a spectrum in words, as a legend tells spectra apart: "box α 132–138°,
// β 0–180°, γ 0–180°" or "cone δ 5° at ζ 45°, ι 0°", the layer filter "within 2 Å" when ticked,
// and the bin step "step 20 eV".
std::string filterName(const SpectrumSettings& s);

// "Max energy:" read as a whole number (blanks around it allowed); nullopt when it is not one.
std::optional<std::int32_t> parseMaxEnergy(const std::string& text);

struct SpectrumRun {
    Series series;
    std::int32_t BinStep = 0;
    std::int32_t MaxEnergy = 0;
    std::int64_t CosZ = 0;
};

// Counts the particles of the table into bins of EnergyStep up to MaxEnergy. The cone mode's
// "velikost nula" (a particle without a direction) is given once, unless `quietCone`.
Outcome energySpectrum(const ParticleTable& table, const SpectrumSettings& s, bool quietCone,
                       SpectrumRun& run);

inline constexpr char MAX_ENERGY_MESSAGE[] = "You must set integer number as maximum energy.";
// Series longer than this are refused: the chart and the tables could not hold them.
inline constexpr std::int64_t MAX_POINTS = 10'000'000;

} // namespace vankimp
