#include "energy_spectrum.h"

#include "message_tally.h"
#include "number_text.h"
#include "rounding.h"
#include "text_pieces.h"

#include <cmath>
#include <limits>

namespace vankimp {

namespace {

// The angle box converts degrees with this twelve-digit value of pi and the cone with the full
// one: a box limit lies a hair away from the same cone angle, which matters only for a particle
// exactly on the limit, and keeps box spectra the same as those made before with these limits.
constexpr double BOX_PI = 3.14159265358;

double boxRadians(int degreesValue) {
    return degreesValue / 180.0 * BOX_PI;
}

double coneRadians(double degreesValue) {
    return degreesValue / 180 * PI;
}

struct Box {
    double xMin, xMax, yMin, yMax, zMin, zMax; // cosines of the min and max angles

    bool passes(const TParticle& p) const {
        return xMax < p.DirX && p.DirX < xMin && yMax < p.DirY && p.DirY < yMin && zMax < p.DirZ &&
               p.DirZ < zMin;
    }
};

Box makeBox(const SpectrumSettings& s) {
    return {std::cos(boxRadians(s.MinCosX)), std::cos(boxRadians(s.MaxCosX)),
            std::cos(boxRadians(s.MinCosY)), std::cos(boxRadians(s.MaxCosY)),
            std::cos(boxRadians(s.MinCosZ)), std::cos(boxRadians(s.MaxCosZ))};
}

} // namespace

ConeDirection coneDirection(const SpectrumSettings& s) {
    ConeDirection d;
    if (s.coneInput == ConeInput::AlphaBeta) {
        d.a = std::cos(coneRadians(s.CosX));
        d.b = std::cos(coneRadians(s.CosY));
    } else {
        d.a = std::cos(coneRadians(s.Theta + 90.0));
        d.b = std::cos(coneRadians(s.Fi)) * std::sin(coneRadians(s.Theta + 90.0));
    }
    const double rest = 1 - d.a * d.a - d.b * d.b;
    if (rest >= 0)
        d.c = std::sin(coneRadians(s.Fi)) > 0 ? std::sqrt(rest) : -std::sqrt(rest);
    if (s.coneInput == ConeInput::Rotation) {
        const double u = (-s.Seta) / 180.0 * PI + PI / 2;
        const double v = coneRadians(s.Szeta);
        const double w = coneRadians(s.Spsi);
        d.a = std::sin(v) * std::cos(w) * std::cos(u) + std::cos(v) * std::sin(u);
        d.b = std::cos(v) * std::cos(u) - std::sin(v) * std::cos(w) * std::sin(u);
        d.c = std::sin(v) * std::sin(w);
    }
    d.CosZ = nint(degrees(arcCos(d.c)));
    return d;
}

std::optional<std::int32_t> parseMaxEnergy(const std::string& text) {
    const auto v = desktop::parseWhole(text);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

Outcome energySpectrum(const ParticleTable& table, const SpectrumSettings& s, bool quietCone,
                       SpectrumRun& run) {
    const auto maxEnergy = parseMaxEnergy(s.MaxEnergyText);
    if (!maxEnergy)
        return Outcome::failure(MAX_ENERGY_MESSAGE);
    const std::int64_t lastBin = divTrunc(*maxEnergy, s.EnergyStep);
    if (lastBin >= MAX_POINTS)
        return Outcome::failure(concat({"The maximum energy gives more than ", std::to_string(MAX_POINTS),
                                        " bins; choose a larger step or a smaller maximum energy."}));
    run.BinStep = s.EnergyStep;
    run.MaxEnergy = *maxEnergy;
    run.series = zeroSeries(lastBin + 1, s.EnergyStep);

    const bool cone = s.mode == FilterMode::Cone;
    const Box box = makeBox(s);
    const ConeDirection dir = coneDirection(s);
    run.CosZ = dir.CosZ;
    const double detectorNorm = std::sqrt(dir.a * dir.a + dir.b * dir.b + dir.c * dir.c);
    const double delta = coneRadians(s.Detekce);
    const double thickness = s.Thickness / 10.0;

    Outcome out;
    MessageTally noDirection("particles");
    const auto& particles = table.Particles;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const TParticle& p = particles[i];
        bool passes = false;
        if (cone) {
            const double dot = dir.a * p.DirX + dir.b * p.DirY + dir.c * p.DirZ;
            const double norm = std::sqrt(p.DirX * p.DirX + p.DirY * p.DirY + p.DirZ * p.DirZ) * detectorNorm;
            if (norm == 0) {
                if (!quietCone)
                    noDirection.note(static_cast<std::int64_t>(i), "velikost nula");
                continue;
            }
            // arcCos takes a ratio beyond +-1 by rounding as +-1: a particle exactly along the
            // detector direction passes.
            passes = arcCos(dot / norm) < delta;
        } else {
            passes = box.passes(p);
        }
        if (!passes)
            continue;
        const std::int64_t bin = divTrunc(nint(p.Energy), s.EnergyStep);
        if (bin < 0 || bin > lastBin)
            continue;
        if (s.thicknessFilter && !(thickness > p.Depth))
            continue;
        run.series.y[static_cast<std::size_t>(bin)] += 1;
    }
    if (!noDirection.empty())
        out.messages.push_back(noDirection.message());
    return out;
}

std::string filterName(const SpectrumSettings& s) {
    auto deg = [](int v) { return std::to_string(v) + "\u00b0"; };
    auto range = [](int a, int b) { return std::to_string(a) + "\u2013" + std::to_string(b) + "\u00b0"; };
    std::string text;
    if (s.mode == FilterMode::DirectionalCosines) {
        text = "box \u03b1 " + range(s.MinCosX, s.MaxCosX) + ", \u03b2 " + range(s.MinCosY, s.MaxCosY) +
               ", \u03b3 " + range(s.MinCosZ, s.MaxCosZ);
    } else {
        text = "cone \u03b4 " + deg(s.Detekce) + " at ";
        switch (s.coneInput) {
        case ConeInput::AlphaBeta:
            text += "\u03b1 " + deg(s.CosX) + ", \u03b2 " + deg(s.CosY);
            break;
        case ConeInput::ZetaIota:
            text += "\u03b6 " + deg(s.Theta) + ", \u03b9 " + deg(s.Fi);
            break;
        case ConeInput::Rotation:
            text += "\u03b7 " + deg(s.Seta) + ", \u03b8 " + deg(s.Szeta) + ", \u03c8 " + deg(s.Spsi);
            break;
        }
    }
    if (s.thicknessFilter)
        text += ", within " + std::to_string(s.Thickness / 10) + "." + std::to_string(s.Thickness % 10) +
                " \u00c5";
    return text + ", step " + std::to_string(s.EnergyStep) + " eV";
}

} // namespace vankimp
