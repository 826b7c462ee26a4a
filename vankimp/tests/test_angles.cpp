// The angle set of a direction, "ANGLE SPECTRA", "FILTERING" and the angle window's table.
#include "angle_window_state.h"
#include "csv_tables.h"
#include "particle_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace vankimp;
using namespace vankimp::testing;

namespace {

TParticle direction(double x, double y, double z) {
    return particle(100, 0, x, y, z);
}

TEST(AngleSet, ExamplesOfEachCase) {
    struct Case {
        const char* name;
        TParticle p;
        int iota, alpha, kappa, beta, gamma;
        bool undefined;
    };
    const Case cases[] = {
        {"case 1", direction(-0.5, -0.5, -std::sqrt(0.5)), 55, 240, 135, 120, 135, false},
        {"case 3", direction(-0.6, 0.8, 0), 360, 233, 37, 323, 270, false},
        {"no direction", direction(0, 0, 0), 77, 270, 90, 270, 270, true},
        // kappa = -37 for X > 0 and Y > 0: one turn on, 323
        {"kappa wraps", direction(0.6, 0.8, 0), 360, 307, 323, 323, 270, false},
        {"case 2", direction(-0.6, 0.64, 0.48), 217, 127, 43, 310, 299, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AngleSet a = angleSet(c.p, 77);
        EXPECT_EQ(a.iota, c.iota);
        EXPECT_EQ(a.alpha, c.alpha);
        EXPECT_EQ(a.kappa, c.kappa);
        EXPECT_EQ(a.beta, c.beta);
        EXPECT_EQ(a.gamma, c.gamma);
        EXPECT_EQ(a.iotaUndefined, c.undefined);
    }
}

TEST(AngleSpectra, FiveSeriesInChartOrderCountingEveryParticle) {
    ParticleTable table;
    table.Particles = {direction(-0.6, 0.8, 0), direction(0, 0, 0), direction(0.6, 0.8, 0),
                       direction(0, 0, 0)};
    AngleWindowState w;
    const Outcome out = angleSpectraCommand(table, w);
    ASSERT_EQ(w.series.size(), 5u);
    EXPECT_TRUE(w.legendVisible);
    const char* titles[] = {"beta", "gama", "iota+180", "Kappa", "alpha"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.series[i].title, titles[i]);
        EXPECT_EQ(w.series[i].y.size(), 361u);
        EXPECT_EQ(std::accumulate(w.series[i].y.begin(), w.series[i].y.end(), 0.0), 4); // the last one too
    }
    // The directionless particles keep the iota of the particle before them: 360.
    EXPECT_EQ(w.series[2].y[360], 4);
    EXPECT_EQ(w.series[3].y[323], 1);
    EXPECT_EQ(out.messages,
              std::vector<std::string>{"Invalid operation!!! Iont1 (2 particles in all: 1, 3)"});
}

TEST(Filtering, BandTestsAndTitles) {
    ParticleTable table;
    // iota 55, 217, 360 and an up-going one (iota 270).
    table.Particles = {direction(-0.5, -0.5, -std::sqrt(0.5)), direction(-0.6, 0.64, 0.48),
                       direction(-0.6, 0.8, 0), direction(-0.6, 0, 0.8)};
    struct Case {
        const char* name;
        FilteredAngle angle;
        int delta, centre;
        bool coplanar;
        std::vector<int> counted; // the points of the series that get a count
    };
    const Case cases[] = {
        // t = 0, d = 0: lo = 0, hi = 360, every particle passes
        {"alpha all", FilteredAngle::Alpha, 0, 0, false, {127, 233, 240, 233}},
        // iota within 180 +- 40 or, the band crossing 0, iota >= 320 or iota <= 40
        {"alpha band", FilteredAngle::Alpha, 40, 0, false, {127, 233}},
        // coplanar: sin(-20 deg) <= Z <= sin(20 deg)
        {"alpha coplanar", FilteredAngle::Alpha, 20, 0, true, {233}},
        // kappa of the particles with |Z| <= sin(20 deg), the plane not turned
        {"kappa", FilteredAngle::Kappa, 20, 0, false, {37}},
        // turned by 40 degrees: P = cos(40) Z - sin(40) Y
        {"kappa turned", FilteredAngle::Kappa, 20, 40, false, {149, 37}},
        {"kappa coplanar", FilteredAngle::Kappa, 10, 50, true, {90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AngleWindowState w;
        w.settings.angle = c.angle;
        w.settings.Sint = c.delta;
        w.settings.Siota = c.centre;
        w.settings.ChCop = c.coplanar;
        ASSERT_TRUE(filteringCommand(table, w).ok());
        std::vector<double> expected(361, 0);
        for (int a : c.counted)
            expected[static_cast<std::size_t>(a)] += 1;
        EXPECT_EQ(w.series.at(0).y, expected);
    }
}

TEST(Filtering, BandEdgesAreSinesOfTheAngleTimesPiOver180) {
    // sin(24 * pi / 180) and sin(24 * (pi / 180)) differ in the last bit: a particle one bit
    // beyond the edge must stay out of the band.
    const double edge = std::sin(24 * 3.14159265358979323846 / 180);
    ParticleTable table;
    table.Particles = {direction(-0.6, -0.5, edge), direction(-0.6, -0.5, std::nextafter(edge, 1.0))};
    struct Case {
        const char* name;
        FilteredAngle angle;
        int delta, centre;
        bool coplanar;
    };
    const Case cases[] = {{"alpha coplanar", FilteredAngle::Alpha, 20, 4, true},
                          {"kappa coplanar", FilteredAngle::Kappa, 20, 4, true},
                          {"kappa", FilteredAngle::Kappa, 24, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AngleWindowState w;
        w.settings = {c.delta, c.centre, c.angle, c.coplanar};
        ASSERT_TRUE(filteringCommand(table, w).ok());
        EXPECT_EQ(std::accumulate(w.series[0].y.begin(), w.series[0].y.end(), 0.0), 1);
    }
}

TEST(Filtering, TitleCarriesTheSeriesCount) {
    ParticleTable table;
    table.Particles = {direction(-0.6, 0.8, 0)};
    AngleWindowState w;
    angleSpectraCommand(table, w);
    filteringCommand(table, w);
    EXPECT_EQ(w.series.back().title, "Kappa 6");
    // The legend keeps each title and says what it is.
    EXPECT_EQ(legendNames(w.series),
              std::vector<std::string>({"beta (angle to the y axis)", "gama (γ, angle to the z axis)",
                                        "iota+180 (ι, azimuth about the x axis)",
                                        "Kappa (κ, azimuth about the z axis)", "alpha (angle to the x axis)",
                                        "Kappa 6 (κ in the band 0 ± 20°)"}));
    w.settings.angle = FilteredAngle::Alpha;
    w.settings.ChCop = true;
    filteringCommand(table, w);
    EXPECT_EQ(w.series.back().title, "Alpha 7");
    EXPECT_EQ(legendNames(w.series).back(), "Alpha 7 (alpha in the band 0 ± 20°, coplanar XY)");
    clearGraph(w);
    filteringCommand(table, w);
    EXPECT_EQ(w.series.back().title, "Alpha 1");
}

TEST(AngleTable, HeaderCountsAndComponents) {
    Series s = zeroSeries(361, 1, "Kappa");
    s.y[0] = 4;
    s.y[60] = 10;
    s.y[180] = 3;
    Series t = zeroSeries(361, 1, "Alpha 2");
    const std::vector<std::string> lines = angleCsvLines({s, t});
    ASSERT_EQ(lines.size(), 362u);
    EXPECT_EQ(lines[0],
              "Angle [deg],,Kappa count,Alpha 2 count,,,,(Kappa count)*cos(Kappa),(Kappa count)*sin(Kappa)"
              ",,(Alpha 2 count)*cos(Alpha 2),(Alpha 2 count)*sin(Alpha 2)");
    EXPECT_EQ(lines[1], "0,,4,0,,,,4,0,,0,0");
    EXPECT_EQ(lines[61], "60,,10,0,,,,5,9,,0,0");   // 10 cos 60 = 5, 10 sin 60 = 8.66
    EXPECT_EQ(lines[181], "180,,3,0,,,,-3,0,,0,0"); // sin(pi) * 3 is a hair above 0
}

} // namespace
