#pragma once
// The depth profile: the depths of the particles in bins of the "Energy/depth step:" width,
// read in 0.01 Angstrom.
#include "particles.h"
#include "series.h"

#include <cstdint>

namespace vankimp {

struct DepthProfile {
    double MaxDepth = 0; // the largest depth of the table [Angstrom], 0 when none is above 0
    Series series;       // x = 0, step, 2 step, ... in 0.01 Angstrom
};

Outcome depthProfile(const ParticleTable& table, std::int32_t binStep, DepthProfile& profile);

// The number of points of a depth profile: nint(100 MaxDepth) div step + 1.
std::int64_t depthPointCount(double maxDepth, std::int32_t binStep);

} // namespace vankimp
