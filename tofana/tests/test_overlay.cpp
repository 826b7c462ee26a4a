// Simulated spectra over the measured ones: the readers of their sources, the conversion to the
// shown axis (particles per channel through the time-of-flight kinematics), the broadening, the
// scale, and that the spectra and their tables never see them.
#include "arithmetic.h"
#include "loading.h"
#include "overlay.h"
#include "tables.h"
#include "test_support.h"
#include "tof_dialog.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tofana;
using namespace tofana::testing;

namespace {

// A peak of 10^6 particles at 1500 eV (σ 40 eV) in 10 eV bins from 200 to 2500 eV.
SimulatedSpectrum knownPeak(double background = 0) {
    SimulatedSpectrum s;
    s.label = "peak";
    // 231 edges from 200 to 2500 give 230 bins.
    for (double e = 200; e <= 2500; e += 10)
        s.edges.push_back(e);
    for (std::size_t k = 0; k + 1 < s.edges.size(); ++k) {
        // A bin takes the density at its centre, edge + 5, times its 10 eV width. The bins beside
        // 1500 hold 10^6 × 10 / (40 √(2π)) × e^(-0.0078) ≈ 98960.
        const double centre = s.edges[k] + 5, d = (centre - 1500) / 40;
        s.counts.push_back(1e6 * 10 / (40 * std::sqrt(2 * M_PI)) * std::exp(-0.5 * d * d) + background);
    }
    return s;
}

double total(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return sum;
}

// A store of `n` empty channels with the settings of the time-of-flight dialog (He, 1.23 m,
// 10 µs), without the detector efficiency (the alternative configuration has none).
Workbench timeStore(int n = 1024) {
    Workbench wb = storeOf({std::vector<double>(static_cast<std::size_t>(n), 0.0)});
    wb.options.currentFromFileName = true;
    wb.tof.projectileMass = 4;
    wb.tof.flightPath = 1.23;
    wb.tof.timeRange = 10;
    wb.tof.timeShift = 0.2;
    return wb;
}

OverlayCurve curveOf(const Workbench& wb, const Overlay& o) {
    auto c = overlayCurve(wb, o);
    // overlayCurve yields either a reason or a curve. The reason is reported, and std::get on that
    // alternative then throws std::bad_variant_access.
    if (auto* why = std::get_if<std::string>(&c))
        ADD_FAILURE() << *why;
    return std::get<OverlayCurve>(c);
}

// Converts the store to a time or energy axis as "OK" does, with the dialog's settings above.
void convert(Workbench& wb, bool energy, bool detectorCorrection = false) {
    TofDialog dlg;
    dlg.energySpectrum = energy;
    dlg.detectorCorrection = detectorCorrection;
    // An ASSERT in a void helper returns only from convert, and the caller goes on with an
    // unconverted store.
    ASSERT_FALSE(applyAxis(wb, dlg).failed);
}

// The particles an overlay curve stands for: counts per channel summed, or on the energy axis
// ∫ y dE / (200 Δt), the inverse of the transformation t/E of the counts per channel.
double particlesOnAxis(const Workbench& wb, const OverlayCurve& c) {
    if (!onEnergyAxis(wb))
        return total(c.y);
    // Δt is the time range over the channel gaps. With 1024 channels and a range of 10, it is 10 /
    // 1023 ≈ 0.00978.
    const double dt = wb.tof.timeRange / static_cast<double>(wb.main.channelCount - 1);
    double sum = 0;
    // Each inner point is weighted by half the span to its neighbours, which allows unequal steps
    // on the energy axis. The two end points are left out.
    for (std::size_t i = 1; i + 1 < c.x.size(); ++i)
        sum += c.y[i] * std::fabs(c.x[i + 1] - c.x[i - 1]) / 2;
    return sum / (200 * dt);
}

} // namespace

TEST(OverlayAxes, APeakKeepsItsParticlesOnTheChannelTimeAndEnergyAxes) {
    Overlay o;
    o.source = knownPeak();
    for (const int n : {1024, 4096}) {
        SCOPED_TRACE(n);
        Workbench wb = timeStore(n);
        EXPECT_NEAR(particlesOnAxis(wb, curveOf(wb, o)), 1e6, 1e6 * 0.01);
        // The copy goes to the time axis, while wb stays on channels until it is converted to
        // energy.
        Workbench time = wb;
        convert(time, false);
        EXPECT_NEAR(particlesOnAxis(time, curveOf(time, o)), 1e6, 1e6 * 0.01);
        convert(wb, true);
        EXPECT_NEAR(particlesOnAxis(wb, curveOf(wb, o)), 1e6, 1e6 * 0.01);
    }
}

TEST(OverlayAxes, ChannelsConvertedToEnergyGiveTheOverlayOfTheEnergyAxis) {
    // The overlay drawn on channels, loaded as a measured spectrum and converted by "OK" with
    // "Energy spectrum", is the overlay drawn on the energy axis, up to the cut of the counts;
    // with and without the detector efficiency.
    for (const bool correction : {false, true}) {
        SCOPED_TRACE(correction);
        Workbench wb = timeStore();
        wb.options.currentFromFileName = false;
        Overlay o;
        // A background of 50 per bin and a scale of 1000 keep the counts large across the axis.
        o.source = knownPeak(50);
        o.scale = 1000;
        wb.main.spectra[0].counts = curveOf(wb, o).y;
        convert(wb, true, correction);
        const OverlayCurve energy = curveOf(wb, o);
        const std::vector<double>& measured = wb.main.spectra[0].counts;
        for (std::size_t i = 0; i < measured.size(); ++i)
            ASSERT_NEAR(measured[i], energy.y[i], 1.0 + 1e-9 * energy.y[i]) << i;
        // and the energy axis shows the known spectrum, 200 Δt ρ(E) with ρ the particles per eV,
        // within the 10 eV bins: between the densities of the bins 5 eV below and above.
        if (correction) {
            // The Δt of timeStore's 1024 channels over 10 µs.
            const double dt = 10.0 / 1023;
            const SimulatedSpectrum& s = o.source;
            auto density = [&s](double e) {
                // Bin index from the first edge: 1500 eV gives (1500 - 200) / 10 = 130. The count
                // over the 10 eV width gives particles per eV.
                const auto k = static_cast<std::size_t>((e - s.edges[0]) / 10);
                return s.counts[k] / 10;
            };
            for (std::size_t i = 0; i < measured.size(); ++i)
                if (energy.x[i] > 1300 && energy.x[i] < 1700) {
                    const double a = density(energy.x[i] - 5), b = density(energy.x[i] + 5);
                    // Removing the scale of 1000 and the factor 200 Δt leaves particles per eV.
                    const double rho = energy.y[i] / (1000 * 200 * dt);
                    EXPECT_GE(rho, 0.99 * std::min(a, b)) << energy.x[i];
                    EXPECT_LE(rho, 1.01 * std::max(a, b)) << energy.x[i];
                }
        }
    }
}

TEST(OverlayBroadening, KeepsTheAreaOnEveryAxisAndLowersThePeak) {
    const struct {
        bool energy;
        double fwhm;
        bool inEv;
    } cases[] = {{false, 20, false}, {false, 60, true}, {true, 60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fwhm);
        Workbench wb = timeStore();
        if (c.energy)
            convert(wb, true);
        Overlay o;
        o.source = knownPeak();
        const OverlayCurve sharp = curveOf(wb, o);
        o.fwhm = c.fwhm;
        o.fwhmInEv = c.inEv;
        const OverlayCurve broad = curveOf(wb, o);
        // Area within 0.1%; the peak must drop below 90% of the sharp one.
        EXPECT_NEAR(particlesOnAxis(wb, broad), particlesOnAxis(wb, sharp),
                    1e-3 * particlesOnAxis(wb, sharp));
        EXPECT_LT(*std::max_element(broad.y.begin(), broad.y.end()),
                  0.9 * *std::max_element(sharp.y.begin(), sharp.y.end()));
    }
    // A FWHM of 60 eV near 1500 eV spans a few channels: the same spread as about that many channels.
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<double> y{0, 0, 0, 0, 100, 0, 0, 0, 0};
    // A FWHM of 2.35482 = 2√(2 ln 2) channels, so the 100 counts spread but keep their sum.
    const std::vector<double> spread = broaden(x, y, std::vector<double>(9, 2.3548200450309493));
    EXPECT_NEAR(total(spread), 100, 1e-9);
    EXPECT_NEAR(spread[3] / spread[4], std::exp(-0.5), 1e-12); // σ of one channel
}

TEST(OverlayScale, ByAreaOrHeightGivesTheFactorOfTheMeasuredSpectrum) {
    Workbench wb = timeStore();
    Overlay o;
    o.source = knownPeak(20);
    // The scaling calls address overlays by index in the store, so the overlay is added first.
    wb.overlays.push_back(o);
    const OverlayCurve c = curveOf(wb, o);
    for (std::size_t i = 0; i < c.y.size(); ++i)
        wb.main.spectra[0].counts[i] = 3 * c.y[i];
    EXPECT_EQ(scaleOverlayTo(wb, 0, 0, false).messages.back(),
              "Interval not choosen!! (the scale is taken inside the picked interval)");
    wb.main.intervalStart = 500;
    wb.main.intervalEnd = 600;
    wb.main.intervalChosen = true;
    for (const bool height : {false, true}) {
        ASSERT_FALSE(scaleOverlayTo(wb, 0, 0, height).failed);
        // The counts are exactly 3 × the curve, so area and height both give 3 to within 1e-12.
        EXPECT_NEAR(wb.overlays[0].scale, 3, 1e-12);
        EXPECT_EQ(wb.overlays[0].scaleRule, std::string(height ? "height" : "area") + " of s0 in 500 to 600");
    }
    ASSERT_FALSE(scaleOverlayBy(wb, 0, 0.25).failed);
    EXPECT_EQ(wb.overlays[0].scale, 0.25);
    EXPECT_EQ(curveOf(wb, wb.overlays[0]).y[550], 0.25 * c.y[550]);
    // A negative factor is refused, and so is index 1, since only one overlay exists.
    EXPECT_TRUE(scaleOverlayBy(wb, 0, -1).failed);
    EXPECT_TRUE(scaleOverlayBy(wb, 1, 2).failed);
    // An interval where the simulation holds nothing cannot scale it.
    wb.main.intervalStart = 1020; // flight times near 0: far above the simulated energies
    wb.main.intervalEnd = 1023;
    EXPECT_TRUE(scaleOverlayTo(wb, 0, 0, false).failed);
    // A failed scaling leaves the earlier factor of 0.25.
    EXPECT_EQ(wb.overlays[0].scale, 0.25);
}

TEST(OverlaySources, KvenJsonAndCsvFilesGiveBinsAndALegend) {
    ScratchFolder folder;
    writeKven(folder.file("kven.out"), {{"0.950", 3}, {"1.000", 8}, {"1.050", 2}});
    writeText(
        folder.file("run.json"),
        R"({"results": {"histograms": {"backscattered_spectrum": {"energy_window_keV": [0.95, 1.1],)"
        R"("angle_window_deg": [23, 33], "lower_edges_keV": [0.95, 1.0, 1.05], "counts": [3, 8, 2]}}}})");
    writeText(folder.file("cone.csv"), "950,,3\r\n1000,,8\r\n1050,,2\r\n");
    // A heading, falling energies and a blank last line still give the same rising bins.
    writeText(folder.file("plain.csv"), "Energy [eV],Counts\n1050,2\n1000,8\n950,3\n\n");
    const struct {
        std::string name, label;
    } cases[] = {{"kven.out", "kven.out, exit 140\u2013160\u00B0"},
                 {"run.json", "run.json, exit 23\u201333\u00B0"},
                 {"cone.csv", "cone.csv"},
                 {"plain.csv", "plain.csv"}};
    for (const auto& c : cases) {
        Workbench wb = workbenchIn(folder.path());
        const Outcome out = addOverlay(wb, c.name);
        ASSERT_FALSE(out.failed) << out.messages.back();
        ASSERT_EQ(wb.overlays.size(), 1u);
        const SimulatedSpectrum& s = wb.overlays[0].source;
        // KVEN and JSON labels carry the exit angles; CSV labels give only the file name.
        EXPECT_EQ(s.label, c.label);
        // The last edge, 1100, lies one step of 50 eV past the last lower edge.
        EXPECT_EQ(s.edges, (std::vector<double>{950, 1000, 1050, 1100})) << c.name;
        EXPECT_EQ(s.counts, (std::vector<double>{3, 8, 2})) << c.name;
        // Bins count by the share of their width inside the range: half of 950–1000 gives 1.5, all
        // of 1000–1050 gives 8, and half of 1050–1100 gives 1.
        EXPECT_DOUBLE_EQ(particlesBetween(s, 975, 1075), 1.5 + 8 + 1);
    }
}

TEST(OverlaySources, BadFilesAreRefusedNamingFileAndLineAndChangeNothing) {
    ScratchFolder folder;
    writeText(folder.file("three.csv"), "950,3\n1000,8,1\n");
    writeText(folder.file("word.csv"), "950,3\n1000,eight\n");
    writeText(folder.file("negative.csv"), "950,3\n1000,-8\n");
    writeText(folder.file("one.csv"), "950,3\n");
    writeText(folder.file("unsorted.csv"), "950,3\n1000,8\n990,2\n");
    writeText(folder.file("null.json"), R"({"histograms": {"backscattered_spectrum": null}})");
    writeText(folder.file("other.json"), R"({"depth": [1, 2]})");
    writeText(folder.file("broken.json"), R"({"histograms": )");
    writeText(folder.file("negative.json"),
              R"({"backscattered_spectrum": {"lower_edges_keV": [0.95, 1.0], "counts": [3, -8]}})");
    writeText(folder.file("no table.out"), " Program KVEN3N\n");
    const struct {
        std::string name, message;
    } cases[] = {
        {"three.csv", "three.csv:2: a line holds an energy in eV and one count, not 3 fields"},
        {"word.csv", "word.csv:2: the count 'eight' is not a number of particles"},
        {"negative.csv", "negative.csv:2: the count '-8' is not a number of particles"},
        {"one.csv", "one.csv: a simulated spectrum needs at least two energies"},
        {"unsorted.csv", "unsorted.csv: the energies do not rise steadily (1000 eV, then 990 eV)"},
        {"null.json",
         "null.json: \"backscattered_spectrum\" is null (the run had no energy or angle window)"},
        {"other.json", "other.json: no field \"backscattered_spectrum\"; not a kven3n results file"},
        {"broken.json", "broken.json: not a JSON results file (byte 16)"},
        {"negative.json",
         "negative.json: \"counts\" of \"backscattered_spectrum\", entry 2: -8 is not a number of "
         "particles"},
        {"missing.csv", "Cannot open missing.csv"},
    };
    Workbench wb = workbenchIn(folder.path());
    writeText(folder.file("good.csv"), "950,3\n1000,8\n");
    ASSERT_FALSE(addOverlay(wb, "good.csv").failed);
    // Each message is matched whole, and each refusal leaves only the one good overlay.
    for (const auto& c : cases) {
        const Outcome out = addOverlay(wb, c.name);
        ASSERT_TRUE(out.failed) << c.name;
        EXPECT_EQ(out.messages.back(), c.message);
        EXPECT_EQ(wb.overlays.size(), 1u);
    }
    const Outcome kven = addOverlay(wb, "no table.out");
    ASSERT_TRUE(kven.failed);
    // For the table without a heading, only the file name in the message is checked.
    EXPECT_NE(kven.messages.back().find("no table.out"), std::string::npos) << kven.messages.back();
}

TEST(OverlayStore, OverlaysNeverEnterTheSpectraOrTheirTables) {
    ScratchFolder folder;
    auto raw = [](int s, int channel) { return (channel * 7 + s) % 50; };
    Workbench plain = loadedWorkbench(folder, 2, raw);
    writeText(folder.file("sim.csv"), "300,10\n1500,90\n2000,1\n");
    Workbench with = plain;
    // Both stores get the same time-of-flight settings, so the overlay is their only difference.
    with.tof.projectileMass = plain.tof.projectileMass = 4;
    with.tof.flightPath = plain.tof.flightPath = 1.23;
    with.tof.timeRange = plain.tof.timeRange = 10;
    ASSERT_FALSE(addOverlay(with, "sim.csv").failed);
    for (Workbench* wb : {&plain, &with}) {
        ASSERT_FALSE(sumChecked(*wb).failed);
        ASSERT_FALSE(saveAs(*wb, wb == &plain ? "plain.csv" : "with.csv", SaveType::Csv, nullptr).failed);
        ASSERT_FALSE(saveAs(*wb, wb == &plain ? "plain.dat" : "with.dat", SaveType::Data, nullptr).failed);
    }
    EXPECT_EQ(with.main.spectra.size(), 3u);
    // Identical files show that the overlay reaches neither the sum nor the saved tables.
    EXPECT_EQ(readFile(folder.file("plain.csv")), readFile(folder.file("with.csv")));
    EXPECT_EQ(readFile(folder.file("plain.dat")), readFile(folder.file("with.dat")));
}

TEST(OverlayScript, AddScaleBroadenPrintAndSave) {
    ScratchFolder folder;
    Workbench wb =
        loadedWorkbench(folder, 1, [](int, int channel) { return channel > 500 && channel < 600 ? 90 : 3; });
    writeText(folder.file("sim.csv"), "Energy [eV],Counts\n1400,0\n1500,500\n1550,700\n1600,0\n");
    const ScriptRun run =
        runScriptText(wb,
                      "add-simulated sim.csv\n"
                      "time-energy-axis\nset time-axis 10\ncalculate\npick 563\nget-peak-position\n"
                      "close-dialog\n"
                      "pick 500\npick 600\n"
                      "simulated-scale 0 area 0\nsimulated-width 0 30 eV\nprint overlays\n"
                      "save-simulated 0 overlay.csv\nremove-simulated 0\nprint overlays\n"
                      "remove-simulated 0\n",
                      "s.tof");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err.substr(0, run.err.find('\n')),
        "The simulated spectrum sim.csv is not drawn yet: the time-of-flight settings are not known yet "
        "(\"Calculate\" and \"Get peak position\" of \"Time / Energy axis...\" give them)");
    EXPECT_NE(run.err.find("s.tof:16: there is no simulated spectrum 0 (0 are drawn, counted from 0)"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("0 sim.csv, scale "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" (area of s000 in 500 to 600), FWHM 30 eV, 1024 points\n"), std::string::npos)
        << run.out;
    const std::string table = readFile(folder.file("overlay.csv"));
    EXPECT_EQ(table.substr(0, table.find("Scale,")), "Simulated spectrum,sim.csv\r\nFile,sim.csv\r\n");
    EXPECT_NE(table.find("\r\nFWHM,30,eV\r\nChannels,Counts\r\n0,"), std::string::npos);
}

TEST(OverlayAxes, OnTheEnergiesOfAKvenTableEachRowGetsItsBin) {
    ScratchFolder folder;
    writeKven(folder.file("kven.out"), {{"0.950", 3}, {"1.000", 8}, {"1.050", 2}, {"1.100", 5}});
    Workbench wb = workbenchIn(folder.path());
    ASSERT_FALSE(openChosenFiles(wb, {folder.file("kven.out")}, FileKind::Kven).failed);
    ASSERT_FALSE(addOverlay(wb, "kven.out").failed);
    // The table loaded both as a spectrum and as an overlay. On its own energies each row lands in
    // its own bin, so the curve equals the loaded counts.
    const OverlayCurve c = curveOf(wb, wb.overlays[0]);
    EXPECT_EQ(c.x, (std::vector<double>{950, 1000, 1050, 1100}));
    EXPECT_EQ(c.y, wb.main.spectra[0].counts);
}
