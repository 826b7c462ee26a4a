#pragma once
// The particle table: one record per particle row of an imported VANK particle file.
#include <cstdint>
#include <vector>

namespace vankimp {

// One particle as the simulation wrote it. The two spare fields keep the record layout of
// seven doubles; the reader never fills them.
struct TParticle {
    double Energy = 0; // kinetic energy [eV]
    double Depth = 0;  // depth below the surface (x position) [Angstrom]
    double Spare1 = 0;
    double Spare2 = 0;
    double DirX = 0; // direction cosine along x, the depth axis
    double DirY = 0;
    double DirZ = 0;
};

// Holds exactly the particle rows of the latest successful import, in file order; lines of the
// data range that are not particle rows leave no record.
struct ParticleTable {
    std::vector<TParticle> Particles;

    std::int32_t ParticleCount() const { return static_cast<std::int32_t>(Particles.size()); }
};

} // namespace vankimp
