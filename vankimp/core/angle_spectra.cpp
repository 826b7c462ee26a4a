#include "angle_spectra.h"

#include "message_tally.h"
#include "rounding.h"
#include "text_pieces.h"

#include <algorithm>
#include <cmath>

namespace vankimp {

namespace {

// Brings an angle of -360..-1 into 0..359.
int wrapped(std::int64_t angle) {
    return static_cast<int>(angle < 0 ? angle + 360 : angle);
}

int degreesOfAtan(double v) {
    return static_cast<int>(nint(degrees(std::atan(v))));
}

int degreesOfArcCos(double v) {
    return static_cast<int>(nint(degrees(arcCos(v))));
}

// 0 or the undefined-iota message, shown once per computation.
void noteUndefinedIota(MessageTally& tally, std::size_t index) {
    tally.note(static_cast<std::int64_t>(index),
               concat({"Invalid operation!!! Iont", std::to_string(index)}));
}

// Progress in about a hundred steps, not per particle.
class ProgressSteps {
  public:
    ProgressSteps(const Progress& progress, std::size_t total) : progress_(progress), total_(total) {}
    void at(std::size_t i) {
        if (!progress_ || i < next_)
            return;
        progress_(static_cast<int>(i * 101 / total_));
        next_ = i + std::max<std::size_t>(total_ / 100, 1);
    }
    void done() {
        if (progress_)
            progress_(0);
    }

  private:
    const Progress& progress_;
    std::size_t total_;
    std::size_t next_ = 0;
};

// The band's angles in radians, evaluated as value * pi / 180 in this order: value * (pi / 180)
// can differ in the last bit, which moves a band edge past a particle that lies exactly on it.
double bandRadians(double degreesValue) {
    return degreesValue * PI / 180;
}

void count(Series& s, int angle) {
    if (angle >= 0 && angle < ANGLE_POINTS)
        s.y[static_cast<std::size_t>(angle)] += 1;
}

} // namespace

int kappaAngle(double x, double q) {
    if (q > 0)
        return wrapped(-degreesOfAtan(x / q));
    if (q < 0)
        return wrapped(180 - degreesOfAtan(x / q));
    return 90;
}

namespace {

// Which of the three cases of the iota and alpha rules a direction falls in.
int caseOf(double Y, double Z) {
    if (Z < 0 && Y < 0)
        return 1;
    if (Y > 0 && Z != 0)
        return 2;
    return 3;
}

// Iota; false when it is undefined (Y = Z = 0) and `iota` was left as it is.
bool iotaOf(double Y, double Z, int kase, int& iota) {
    if (kase == 1)
        iota = degreesOfAtan(Z / Y);
    else if (kase == 2)
        iota = degreesOfAtan(Z / Y) + 180;
    else if (Y != 0)
        iota = degreesOfAtan(Z / Y) + 360;
    else if (Z > 0)
        iota = 270;
    else if (Z < 0)
        iota = 90;
    else
        return false;
    return true;
}

int alphaOf(double X, int kase) {
    return kase == 2 ? degreesOfArcCos(X) : 360 - degreesOfArcCos(X);
}

} // namespace

AngleSet angleSet(const TParticle& p, int previousIota) {
    const double X = p.DirX, Y = p.DirY, Z = p.DirZ;
    AngleSet a;
    const int kase = caseOf(Y, Z);
    a.iota = previousIota;
    a.iotaUndefined = !iotaOf(Y, Z, kase, a.iota);
    a.alpha = alphaOf(X, kase);
    a.kappa = kappaAngle(X, Y);
    a.beta = Z < 0 ? degreesOfArcCos(Y) : 360 - degreesOfArcCos(Y);
    a.gamma = Y < 0 ? degreesOfArcCos(Z) : 360 - degreesOfArcCos(Z);
    return a;
}

Outcome angleSpectra(const ParticleTable& table, std::vector<Series>& added, const Progress& progress) {
    Series alpha = zeroSeries(ANGLE_POINTS, 1, "alpha");
    Series beta = zeroSeries(ANGLE_POINTS, 1, "beta");
    Series gamma = zeroSeries(ANGLE_POINTS, 1, "gama");
    Series iota = zeroSeries(ANGLE_POINTS, 1, "iota+180");
    Series kappa = zeroSeries(ANGLE_POINTS, 1, "Kappa");
    MessageTally undefinedIota("particles");
    ProgressSteps steps(progress, table.Particles.size());
    int previousIota = 0;
    for (std::size_t i = 0; i < table.Particles.size(); ++i) {
        steps.at(i);
        const AngleSet a = angleSet(table.Particles[i], previousIota);
        if (a.iotaUndefined)
            noteUndefinedIota(undefinedIota, i);
        previousIota = a.iota;
        count(alpha, a.alpha);
        count(gamma, a.gamma);
        count(beta, a.beta);
        count(iota, a.iota);
        count(kappa, a.kappa);
    }
    // Each legend gives the series' short name and, in plain words, the angle it counts.
    alpha.legend = "alpha (angle to the x axis)";
    beta.legend = "beta (angle to the y axis)";
    gamma.legend = "gama (γ, angle to the z axis)";
    iota.legend = "iota+180 (ι, azimuth about the x axis)";
    kappa.legend = "Kappa (κ, azimuth about the z axis)";
    added = {std::move(beta), std::move(gamma), std::move(iota), std::move(kappa), std::move(alpha)};
    steps.done();
    Outcome out;
    if (!undefinedIota.empty())
        out.messages.push_back(undefinedIota.message());
    return out;
}

Outcome filteredSpectrum(const ParticleTable& table, const AngleWindowSettings& s, int seriesNumber,
                         Series& added, const Progress& progress) {
    const int t = s.Siota;
    const int d = s.Sint;
    const bool alphaFilter = s.angle == FilteredAngle::Alpha;
    Series series = zeroSeries(ANGLE_POINTS, 1,
                               std::string(alphaFilter ? "Alpha " : "Kappa ") + std::to_string(seriesNumber));
    series.legend = series.title + " (" + (alphaFilter ? "alpha" : "κ") + " in the band " +
                    std::to_string(t) + " ± " + std::to_string(d) + "°" + (s.ChCop ? ", coplanar XY)" : ")");
    const int lo = t - d < 0 ? t - d + 360 : t - d;
    const int hi = t + d > 0 ? t + d : t + d + 360;
    // Alpha, coplanar: the z cosine between the sines of the band's edges.
    const double zLow = std::sin(bandRadians(t - d));
    const double zHigh = std::sin(bandRadians(t + d));
    // Kappa: the band in the plane turned by t about the x axis (or the xy plane itself).
    const double theta = bandRadians(t);
    const double r = s.ChCop ? t : 0;
    const double pLow = std::sin(bandRadians(std::max(r - d, -90.0)));
    const double pHigh = std::sin(bandRadians(std::min(r + d, 90.0)));

    MessageTally undefinedIota("particles");
    ProgressSteps steps(progress, table.Particles.size());
    int previousIota = 0;
    for (std::size_t i = 0; i < table.Particles.size(); ++i) {
        steps.at(i);
        const TParticle& p = table.Particles[i];
        if (alphaFilter) {
            const int kase = caseOf(p.DirY, p.DirZ);
            int iota = previousIota;
            if (!iotaOf(p.DirY, p.DirZ, kase, iota))
                noteUndefinedIota(undefinedIota, i);
            previousIota = iota;
            bool inBand = false;
            if (s.ChCop)
                inBand = zLow <= p.DirZ && p.DirZ <= zHigh;
            else if (t + 180 - d <= iota && iota <= t + 180 + d)
                inBand = true;
            else if (t - d < 0 && 0 < t + d)
                inBand = iota >= lo || iota <= hi;
            else
                inBand = lo <= iota && iota <= hi;
            if (inBand)
                count(series, alphaOf(p.DirX, kase));
        } else {
            double P = p.DirZ, Q = p.DirY;
            if (!s.ChCop) {
                Q = std::cos(theta) * p.DirY + std::sin(theta) * p.DirZ;
                P = std::cos(theta) * p.DirZ - std::sin(theta) * p.DirY;
            }
            if (pLow <= P && P <= pHigh)
                count(series, kappaAngle(p.DirX, Q));
        }
    }
    added = std::move(series);
    steps.done();
    Outcome out;
    if (!undefinedIota.empty())
        out.messages.push_back(undefinedIota.message());
    return out;
}

} // namespace vankimp
