#pragma once
// The angle window's histograms: five one-degree spectra of the angles derived from each
// particle's direction cosines, and one filtered spectrum of alpha or kappa for the particles
// whose direction lies in a band.
#include "particles.h"
#include "series.h"

#include <cstdint>
#include <functional>

namespace vankimp {

// The five angles of one particle, whole degrees in 0..360.
struct AngleSet {
    int alpha = 0;
    int beta = 0;
    int gamma = 0;
    int iota = 0;
    int kappa = 0;
    bool iotaUndefined = false; // Y = Z = 0: iota kept the previous particle's value
};

// `previousIota` is what iota keeps when the direction has neither a y nor a z component.
AngleSet angleSet(const TParticle& p, int previousIota);
// The kappa rule on the components X and Q: -atan(X/Q) for Q > 0, 180 - atan(X/Q) for Q < 0, 90
// for Q = 0, in whole degrees. Kappa is negative for X > 0 and Q > 0; it is brought into 0..359
// by adding 360, the same direction one turn on.
int kappaAngle(double x, double q);

enum class FilteredAngle { Alpha, Kappa };

struct AngleWindowSettings {
    int Sint = 20; // "Delta:", band half-width [deg], 0..90
    int Siota = 0; // "Iota:", band centre [deg], -90..90
    FilteredAngle angle = FilteredAngle::Kappa;
    bool ChCop = false; // "Coplanar XY"
};

// Called now and then with the progress 0..100 of a computation.
using Progress = std::function<void(int percent)>;

inline constexpr int ANGLE_POINTS = 361;

// "ANGLE SPECTRA": the five series in the order they are added to the chart (beta "beta",
// gamma "gama", iota "iota+180", kappa "Kappa", alpha "alpha").
Outcome angleSpectra(const ParticleTable& table, std::vector<Series>& added, const Progress& progress = {});
// "FILTERING": one series, titled "Alpha " or "Kappa " followed by `seriesNumber` (the chart's
// series count after it is added).
Outcome filteredSpectrum(const ParticleTable& table, const AngleWindowSettings& s, int seriesNumber,
                         Series& added, const Progress& progress = {});

} // namespace vankimp
