// The energy spectrum with both direction filters and the thickness filter, the main chart's
// state, and its CSV table.
#include "main_state.h"
#include "particle_files.h"
#include "rounding.h"
#include "saving.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace vankimp;
using namespace vankimp::testing;

namespace {

// Degrees to radians with pi to full double precision, unlike the twelve-digit pi the box itself
// uses.
constexpr double DEG = 3.14159265358979323846 / 180;

// A direction inside the default angle box (Alpha 132..138, Beta and Gamma 0..180).
TParticle inBox(double energy, double depth = 0) {
    // cos(135°)² + 0.5² + 0.5² = 1, so this is a unit direction with Alpha 135, inside the default
    // box 132..138.
    return particle(energy, depth, std::cos(135 * DEG), 0.5, 0.5);
}

// The particles go straight into the table and `imported` is set, as an import leaves it, without
// reading a file.
MainState stateWith(std::vector<TParticle> particles) {
    MainState s;
    s.table.Particles = std::move(particles);
    s.imported = true;
    return s;
}

// `back()` needs a non-empty chart, so callers use it only after a command has succeeded.
const Series& lastSeries(const MainState& s) {
    return s.chart.series.back();
}

TEST(Rounding, NintHalvesToEven) {
    // 0.49999999999999994 is the largest double below 0.5 and must give 0, and 2^52 + 1 must stay
    // exact; NaN gives 0 and values beyond the int64 range clamp to its limits.
    const std::pair<double, std::int64_t> cases[] = {{0.5, 0},
                                                     {1.5, 2},
                                                     {2.5, 2},
                                                     {-0.5, 0},
                                                     {-1.5, -2},
                                                     {-2.5, -2},
                                                     {0.49999999999999994, 0},
                                                     {1e15 + 0.5, 1000000000000000},
                                                     {4503599627370497.0, 4503599627370497},
                                                     {std::nan(""), 0},
                                                     {1e300, INT64_MAX},
                                                     {-1e300, INT64_MIN}};
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(nint(v), expected) << v;
}

TEST(EnergySpectrum, DefaultBinsAndBounds) {
    // The box converts degrees with the twelve-digit pi; cos(138 deg) of that value is what a
    // particle must stay strictly above.
    const double atMaxAlpha = std::cos(138 / 180.0 * 3.14159265358);
    // Of the six particles only 1012, 1510 and -1 count: 1520 lies past the last bin, the one at
    // exactly the maximum Alpha sits on the box edge, and DirX 0 is Alpha 90, outside the box.
    MainState s = stateWith({inBox(1012), inBox(1510), inBox(1520), inBox(-1),
                             particle(1012, 0, atMaxAlpha, 0.5, 0.5), particle(1012, 0, 0, 0.5, 0.5)});
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    const Series& sp = lastSeries(s);
    // With the default step 20 and maximum 1500 there are 1500 / 20 + 1 = 76 points.
    ASSERT_EQ(sp.x.size(), 76u); // 0, 20, ..., 1500
    EXPECT_EQ(sp.x[75], 1500);
    EXPECT_EQ(sp.y[50], 1); // nint(1012) div 20; the particle at the box edge is not counted
    EXPECT_EQ(sp.y[75], 1); // 1510; 1520 falls beyond the last bin
    EXPECT_EQ(sp.y[0], 1);  // -1 div 20 is 0: division truncates toward zero
    EXPECT_EQ(std::accumulate(sp.y.begin(), sp.y.end(), 0.0), 3);
    EXPECT_EQ(s.mode, ChartMode::EnergyMode);
    EXPECT_TRUE(s.ChartActive);
    EXPECT_FALSE(s.SavedFlag);
    EXPECT_EQ(s.chart.title, "Energy spectrum");
    EXPECT_EQ(s.chart.bottomTitle, "Energy [eV]");
}

TEST(EnergySpectrum, EnergiesRoundHalfToEvenBeforeTheDivision) {
    // With step 1, nint gives 30, 32, 32 and 33: both 31.5 and 32.5 go to the even 32, so bin 31
    // stays empty.
    MainState s = stateWith({inBox(30.5), inBox(31.5), inBox(32.5), inBox(33.49)});
    s.settings.EnergyStep = 1;
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    const Series& sp = lastSeries(s);
    EXPECT_EQ(sp.y[30], 1);
    EXPECT_EQ(sp.y[31], 0);
    EXPECT_EQ(sp.y[32], 2);
    EXPECT_EQ(sp.y[33], 1);
}

TEST(EnergySpectrum, ThicknessFilterKeepsParticlesStrictlyAboveTheLayerDepth) {
    // Thickness 20 means 2.0 Angstrom.
    MainState s = stateWith({inBox(100, 1.99), inBox(100, 2.0), inBox(100, 0), inBox(100, 5)});
    s.settings.thicknessFilter = true;
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    EXPECT_EQ(lastSeries(s).y[5], 2);
}

TEST(EnergySpectrum, MaximumEnergyMustBeAWholeNumber) {
    // A fraction, letters, an empty text and a number too large are each refused; the chart stays
    // empty and the mode keeps its default, DepthMode.
    for (const char* text : {"15.5", "abc", "", "99999999999"}) {
        SCOPED_TRACE(text);
        MainState s = stateWith({inBox(100)});
        s.settings.MaxEnergyText = text;
        const Outcome out = energySpectrumCommand(s);
        ASSERT_FALSE(out.ok());
        EXPECT_EQ(*out.error, "You must set integer number as maximum energy.");
        EXPECT_TRUE(s.chart.series.empty());
        EXPECT_EQ(s.mode, ChartMode::DepthMode);
    }
    MainState s = stateWith({inBox(100)});
    // Blanks around the number are accepted: 200 / 20 + 1 gives 11 points.
    s.settings.MaxEnergyText = " 200 ";
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    EXPECT_EQ(lastSeries(s).x.size(), 11u);
}

TEST(ConeFilter, DetectorDirectionByEachWayOfGivingIt) {
    struct Case {
        const char* name;
        ConeInput input;
        int theta, fi, psi;
        std::int64_t cosZ;
    };
    // Zeta 45, Iota 0 lies in the xy plane; Iota 90 lifts it into z. The rotation with Psi 90
    // gives c = sin(Theta) = sin(140 deg), 50 degrees from the z axis.
    const Case cases[] = {{"zeta/iota", ConeInput::ZetaIota, 45, 0, 0, 90},
                          {"zeta/iota up", ConeInput::ZetaIota, 0, 90, 0, 0},
                          {"alpha/beta", ConeInput::AlphaBeta, 45, 0, 0, 90},
                          {"rotation", ConeInput::Rotation, 45, 0, 90, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumSettings st;
        st.coneInput = c.input;
        st.Theta = c.theta;
        st.Fi = c.fi;
        st.Spsi = c.psi;
        const ConeDirection d = coneDirection(st);
        EXPECT_EQ(d.CosZ, c.cosZ);
        EXPECT_NEAR(d.a * d.a + d.b * d.b + d.c * d.c, 1, 0.04);
    }
}

TEST(ConeFilter, HalfAngleAndDirectionlessParticles) {
    SpectrumSettings st;
    st.mode = FilterMode::Cone;
    st.coneInput = ConeInput::ZetaIota;
    st.Theta = 0;
    st.Fi = 90; // the detector looks along +z... up to rounding of cos(90 deg)
    const ConeDirection d = coneDirection(st);
    const TParticle along = particle(100, 0, d.a, d.b, d.c);
    // At 4° from +z this particle counts, while the one at 6° falls outside the cone.
    const TParticle within = particle(100, 0, std::sin(4 * DEG), 0, std::cos(4 * DEG));
    const TParticle outside = particle(100, 0, std::sin(6 * DEG), 0, std::cos(6 * DEG));
    const TParticle none = particle(100, 0, 0, 0, 0);
    // Each run starts from a fresh state, so only `quietCone` differs; the two directionless
    // particles, indices 3 and 4, are named in one message unless it is quiet.
    for (bool quiet : {false, true}) {
        MainState s = stateWith({along, within, outside, none, none});
        s.settings = st;
        s.options.quietCone = quiet;
        const Outcome out = energySpectrumCommand(s);
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(lastSeries(s).y[5], 2);
        if (quiet)
            EXPECT_TRUE(out.messages.empty());
        else
            EXPECT_EQ(out.messages, std::vector<std::string>{"velikost nula (2 particles in all: 3, 4)"});
        // Detekce 0: nothing passes, not even the particle along the detector.
        s.settings.Detekce = 0;
        ASSERT_TRUE(energySpectrumCommand(s).ok());
        EXPECT_EQ(lastSeries(s).y[5], 0);
    }
}

TEST(MainChart, OverlayClearAndDelete) {
    MainState s = stateWith({inBox(100, 0.5), inBox(300, 0.25)});
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    // Two energy spectra in a row stack; a depth profile replaces them, and the next spectrum
    // replaces it in turn.
    EXPECT_EQ(s.chart.series.size(), 2u); // repeated presses overlay spectra
    ASSERT_TRUE(depthProfileCommand(s).ok());
    EXPECT_EQ(s.chart.series.size(), 1u);
    EXPECT_EQ(s.mode, ChartMode::DepthMode);
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    EXPECT_EQ(s.chart.series.size(), 1u); // after the depth profile a spectrum starts afresh
    deleteLastSpectrum(s);
    EXPECT_FALSE(s.SavedFlag);
    EXPECT_FALSE(s.ChartActive);
    // Deleting from an empty chart marks it saved, whereas deleting the last real spectrum left it
    // unsaved.
    deleteLastSpectrum(s); // on an empty chart
    EXPECT_TRUE(s.SavedFlag);
    EXPECT_FALSE(s.ChartActive);
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    // The readout truncates toward zero: 1234.9 shows 1234 and -0.7 shows 0, with no minus sign.
    mouseReadout(s, 1234.9, -0.7);
    EXPECT_EQ(s.Xcor + " " + s.Ycor, "1234 0");
    // Clearing resets the readout to "X Y" and marks the chart saved, so closing asks nothing.
    chartClear(s);
    EXPECT_EQ(s.Xcor + " " + s.Ycor, "X Y");
    EXPECT_TRUE(s.SavedFlag);
    EXPECT_FALSE(closeNeedsQuestion(s));
}

TEST(MainChart, ASaveThatFailsLeavesTheDataUnsaved) {
    MainState s = stateWith({inBox(100)});
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    ScratchFolder folder;
    const std::string path = folder.file("no such folder/spectra.csv");
    // A path into a folder that does not exist fails the CSV write; the failing picture writer
    // then fails the bitmap save, and neither may clear the need to ask on close.
    const Outcome out = saveMainChart(s, path, SaveKind::Csv, {});
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(*out.error, "Cannot write \"" + path + "\".");
    EXPECT_TRUE(closeNeedsQuestion(s));
    const auto failingPicture = [](const std::string&, desktop::PictureType) { return false; };
    EXPECT_FALSE(saveMainChart(s, folder.file("a.bmp"), SaveKind::Bitmap, failingPicture).ok());
    EXPECT_TRUE(closeNeedsQuestion(s));
    ASSERT_TRUE(saveMainChart(s, folder.file("a.csv"), SaveKind::Csv, {}).ok());
    EXPECT_FALSE(closeNeedsQuestion(s));
}

TEST(MainChart, SpectrumTableLeavesOutTheLastPointAndEmptyFieldsForShortSeries) {
    // 40, 41 and 45 all fall in bin 2 (x 40) and 1490 in bin 74 (x 1480).
    MainState s = stateWith({inBox(40), inBox(41), inBox(45), inBox(1490)});
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    s.settings.MaxEnergyText = "60"; // a shorter spectrum after the longer one
    ASSERT_TRUE(energySpectrumCommand(s).ok());
    // The table follows `MaxEnergy`, which still holds 60 from the last computation, not the
    // edited text: 60 / 20 = 3 lines, for x 0, 20 and 40.
    s.settings.MaxEnergyText = "1500"; // the table follows the last computation's settings
    std::vector<std::string> lines = mainCsvLines(s);
    EXPECT_EQ(lines.size(), 3u); // 60 div 20
    s.chart.series.push_back(s.chart.series[0]);
    s.MaxEnergy = 1500;
    lines = mainCsvLines(s);
    // With `MaxEnergy` 1500 there are 1500 / 20 = 75 lines, dropping the point at 1500; the short
    // middle spectrum still gives its own last point, 60, and then leaves its field empty from x
    // 80 on.
    ASSERT_EQ(lines.size(), 75u); // x = 0 .. 1480
    EXPECT_EQ(lines[2], "40,,3,3,3");
    EXPECT_EQ(lines[3], "60,,0,0,0");
    EXPECT_EQ(lines[4], "80,,0,,0");
    EXPECT_EQ(lines[74], "1480,,1,,1");
}

} // namespace
