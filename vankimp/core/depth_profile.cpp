#include "depth_profile.h"

#include "energy_spectrum.h"
#include "rounding.h"
#include "text_pieces.h"

namespace vankimp {

std::int64_t depthPointCount(double maxDepth, std::int32_t binStep) {
    // Beyond the largest series the count only needs to say "too many".
    const std::int64_t last = divTrunc(nint(100 * maxDepth), binStep);
    return last > MAX_POINTS ? MAX_POINTS + 1 : last + 1;
}

Outcome depthProfile(const ParticleTable& table, std::int32_t binStep, DepthProfile& profile) {
    double maxDepth = 0;
    for (const TParticle& p : table.Particles)
        if (p.Depth > maxDepth)
            maxDepth = p.Depth;
    const std::int64_t points = depthPointCount(maxDepth, binStep);
    if (points > MAX_POINTS)
        return Outcome::failure(concat({"The largest depth gives more than ", std::to_string(MAX_POINTS),
                                        " bins; choose a larger step."}));
    profile.MaxDepth = maxDepth;
    profile.series = zeroSeries(points, binStep);
    for (const TParticle& p : table.Particles) {
        const std::int64_t bin = divTrunc(nint(100 * p.Depth), binStep);
        if (bin >= 0 && bin < points)
            profile.series.y[static_cast<std::size_t>(bin)] += 1;
    }
    return {};
}

} // namespace vankimp
