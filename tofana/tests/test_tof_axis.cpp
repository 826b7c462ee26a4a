// Time-of-flight computation: kinematics, peak shift, the time and energy axes, the charge
// normalisation from current.txt and Tofana.cfg. Reference values come from an independent
// double-precision evaluation of the same formulas.
#include "arithmetic.h"
#include "depth_profiles.h"
#include "loading.h"
#include "number_text.h"
#include "test_support.h"
#include "tof_dialog.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tofana;
using namespace tofana::testing;

namespace {
const std::string DATA = TOFANA_TEST_DATA;

std::int32_t rampRaw(int, int channel) {
    return channel + 1;
}
std::int32_t flatRaw(int, int) {
    return 7;
}

// The dialog opened on a store, with the time range 10 chosen and "Calculate" run.
TofDialog calculatedDialog(Workbench& wb) {
    TofDialog dlg;
    openTofDialog(wb, dlg);
    dlg.timeRangeIndex = 1;
    EXPECT_FALSE(calculate(wb, dlg).failed);
    return dlg;
}

void pickPeak(Workbench& wb, TofDialog& dlg, const std::string& position) {
    wb.main.peakPositionText = position;
    ASSERT_FALSE(getPeakPosition(wb, dlg).failed);
}

// The refusal of "Add depth profile" on the workbench, empty when a profile is added.
std::string addDepthProfileRefusal(Workbench& wb) {
    DepthWindow window;
    const Outcome out = addDepthProfile(wb, window, false);
    return out.messages.empty() ? std::string() : out.messages.back();
}

} // namespace

TEST(TofCalculate, DefaultsGiveEnergyFlightTimeAndChannel) {
    Workbench wb;
    TofDialog dlg;
    openTofDialog(wb, dlg);
    EXPECT_TRUE(wb.main.peakPickMode);
    dlg.timeRangeIndex = 1;
    const Outcome out = calculate(wb, dlg);
    EXPECT_FALSE(out.failed);
    EXPECT_NEAR(kinematicFactor(59.0 / 4, 152), 0.77435, 1e-5);
    EXPECT_EQ(dlg.e1Text, "1549");
    EXPECT_EQ(dlg.tofText, "4.500");
    EXPECT_EQ(dlg.channelText, "461");
    EXPECT_EQ(wb.main.beamEnergy, 2000);
    EXPECT_TRUE(dlg.getPeakEnabled);
    EXPECT_FALSE(dlg.timeRangeEnabled);
}

TEST(TofCalculate, CompoundLinesLeaveOutWhatTheProjectileCannotReach) {
    Workbench wb;
    TofDialog dlg = calculatedDialog(wb);
    const auto& c = wb.unit.compounds;
    EXPECT_TRUE(c[0].hasLines);
    EXPECT_NEAR(c[0].recoilLine, -8970.0209, 1e-3); // cos 152° < 0: recoils at negative times
    EXPECT_FALSE(c[1].hasLines);                    // H is lighter than 4 u × sin 152°
    EXPECT_TRUE(c[4].hasLines);
    EXPECT_NEAR(c[4].scatterLine, 9.32916e6, 1e2); // with the single-precision mass 4.002999782562256
}

TEST(TofCalculate, BadInputsGiveTheirMessagesAndKeepTheOutputs) {
    const struct {
        std::string m1, m2, e0;
        std::string message;
    } cases[] = {
        {"abc", "59", "2000", "You can not enter any negative numbers nor letters!!"},
        {"4", "1", "2000", "You can not enter any negative numbers nor letters!!"}, // A < sin θ
        {"4", "59", "-5", "You can not enter any negative numbers nor letters!!"},
        {"0", "59", "2000", "Division by zero!!"},
    };
    for (const auto& c : cases) {
        Workbench wb;
        TofDialog dlg;
        dlg.timeRangeIndex = 1;
        dlg.tofText = "previous";
        dlg.m1 = c.m1;
        dlg.m2 = c.m2;
        dlg.e0 = c.e0;
        const Outcome out = calculate(wb, dlg);
        ASSERT_TRUE(out.failed) << c.m1 << " " << c.m2 << " " << c.e0;
        EXPECT_EQ(out.messages.back(), c.message);
        EXPECT_EQ(dlg.tofText, "previous");
    }
}

TEST(TofCalculate, WithoutAnyTimeRangeShowsTheFlightTimeAndAsksForARange) {
    Workbench wb;
    TofDialog dlg;
    const Outcome out = calculate(wb, dlg);
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(out.messages.back(), "Choose the range of the time axis!");
    EXPECT_EQ(dlg.tofText, "4.500");
    EXPECT_FALSE(dlg.getPeakEnabled);
    // A flight path so long that its channel is beyond any count of channels: the flight time is
    // shown, no channel is estimated.
    TofDialog far;
    far.timeRangeIndex = 1;
    far.flightPath = "1e200";
    const Outcome beyond = calculate(wb, far);
    ASSERT_TRUE(beyond.failed);
    EXPECT_EQ(beyond.messages.back(),
              "The flight time lies beyond the channels of any time axis: no channel can be estimated.");
    EXPECT_EQ(far.tofText.substr(0, 6), "365867");
    EXPECT_EQ(far.channelText, "");
    EXPECT_FALSE(far.getPeakEnabled);
    // A later dialog without a selection uses the range chosen before.
    TofDialog chosen;
    chosen.timeRangeIndex = 2;
    calculate(wb, chosen);
    TofDialog later;
    EXPECT_FALSE(calculate(wb, later).failed);
    EXPECT_EQ(later.channelText, "230");
}

TEST(TofPeak, PickedChannelGivesTheTimeShift) {
    Workbench wb;
    TofDialog dlg = calculatedDialog(wb);
    pickPeak(wb, dlg, "500");
    EXPECT_DOUBLE_EQ(wb.tof.timeShift, -63.0 / 1024 * 10);
    EXPECT_EQ(dlg.shiftText, "0.381");
    EXPECT_TRUE(dlg.okEnabled);

    // Picks at the far ends of the 64-bit positions (a pick far off the chart) give the shift of
    // the formula, with the right sign.
    for (const auto& [text, position] : {std::pair{"9223372036854775807", 9223372036854775807.0},
                                         std::pair{"-9223372036854775808", -9223372036854775808.0}}) {
        SCOPED_TRACE(text);
        TofDialog far = calculatedDialog(wb);
        pickPeak(wb, far, text);
        const double estimate = wb.tof.channelEstimate;
        EXPECT_DOUBLE_EQ(wb.tof.timeShift, (estimate + position - 1024) / 1024 * 10);
        EXPECT_EQ(far.shiftText.front() == '-', position < 0);
    }

    TofDialog unpicked = calculatedDialog(wb);
    wb.main.peakPositionText.clear();
    const Outcome out = getPeakPosition(wb, unpicked);
    EXPECT_EQ(out.messages,
              std::vector<std::string>{"Before you push this button, you must choose spectra peak first!!"});
    EXPECT_TRUE(unpicked.okEnabled);
}

TEST(TofAxis, TimeAxisRunsFromTheRangeDownToTheShift) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 1, flatRaw);
    TofDialog dlg = calculatedDialog(wb);
    pickPeak(wb, dlg, "563"); // (461 + 563 - 1024) / 1024 × 10: no shift
    ASSERT_FALSE(applyAxis(wb, dlg).failed);
    EXPECT_EQ(wb.main.xAxis[0], 10000);
    EXPECT_EQ(wb.main.xAxis[1023], 0);
    EXPECT_DOUBLE_EQ(wb.main.xAxis[1], 1022.0 * 10 / 1023 * 1000);
    EXPECT_EQ(wb.main.spectra[0].counts[5], 7);
    EXPECT_TRUE(wb.main.axisConverted);
    EXPECT_FALSE(wb.main.peakPickMode);
    EXPECT_EQ(wb.controls.bottomAxisTitle, "Time of flight [ns]");
    EXPECT_TRUE(wb.controls.showMassLinesVisible);
    EXPECT_TRUE(wb.unit.showMassLines);

    // A second conversion adds the new shift to the times.
    TofDialog again = calculatedDialog(wb);
    pickPeak(wb, again, "4000"); // ns: shift = 4.500170 - 4.000 µs
    ASSERT_FALSE(applyAxis(wb, again).failed);
    EXPECT_NEAR(wb.main.xAxis[1023], 500.170, 1e-3);
}

TEST(TofAxis, EnergyAxisReversesAndTransformsTheIntensity) {
    ScratchFolder folder;
    for (const bool correction : {false, true}) {
        Workbench wb = loadedWorkbench(folder, 1, rampRaw);
        TofDialog dlg = calculatedDialog(wb);
        pickPeak(wb, dlg, "563");
        setEnergySpectrum(wb, dlg, true);
        EXPECT_TRUE(dlg.detectorCorrectionEnabled);
        dlg.detectorCorrection = correction;
        ASSERT_FALSE(applyAxis(wb, dlg).failed);
        const auto& x = wb.main.xAxis;
        const auto& counts = wb.main.spectra[0].counts;
        EXPECT_NEAR(x[0], 313636620.92146, 1e-3); // t = 0 becomes 0.01 µs
        EXPECT_NEAR(x[1023], 313.63662092146, 1e-9);
        // Position 1023 holds channel 0 (raw 1), position 1022 channel 1 (raw 2).
        EXPECT_EQ(counts[1023], correction ? 25 : 3);
        EXPECT_EQ(counts[1022], correction ? 51 : 6);
        EXPECT_EQ(counts[0], 0);
        EXPECT_EQ(wb.controls.bottomAxisTitle, "Energy of particles [eV]");
        EXPECT_FALSE(wb.controls.timeEnergyEnabled);
        // The axis ends a tenth above E0 = 2000 eV, not at the megaelectronvolts of position 10.
        EXPECT_FALSE(wb.controls.bottomAxisAutoMax);
        EXPECT_EQ(wb.controls.bottomAxisMax, 2200);
    }
}

TEST(TofAxis, EnergyAxisEndsWhereTheSpectraAre) {
    // Counts only below 1500 eV: the chart ends a tenth above the highest energy with counts.
    const std::vector<double> x{3e6, 1e5, 1800, 1500, 900, 400};
    const struct {
        double beamEnergy;
        std::vector<double> counts;
        double maximum;
    } cases[] = {
        {2000, {0, 0, 0, 5, 9, 2}, 1650},
        {1000, {0, 0, 0, 5, 9, 2}, 1100},   // E0 with its margin is lower still
        {2000, {0, 4, 7, 5, 9, 2}, 2200},   // counts up to high energies: E0 with its margin
        {2000, {0, 0, 0, 0, 0, 0}, 2200},   // nothing counted
        {100, {0, 0, 0, 5, 9, 2}, 3000000}, // E0 below the whole axis: all of it
    };
    for (const auto& c : cases) {
        Workbench wb = storeOf({c.counts});
        wb.main.xAxis = x;
        wb.main.beamEnergy = c.beamEnergy;
        EXPECT_EQ(energyAxisMaximum(wb), c.maximum) << c.beamEnergy;
    }
}

TEST(TofAxis, AConversionForgetsTheIntervalPickedOnTheOldAxis) {
    ScratchFolder folder;
    for (const bool energy : {false, true}) {
        Workbench wb = loadedWorkbench(folder, 2, flatRaw);
        wb.main.intervalStart = 539;
        wb.main.intervalEnd = 589;
        wb.main.intervalChosen = true;
        wb.unit.firstPointPicked = true;
        TofDialog dlg = calculatedDialog(wb);
        pickPeak(wb, dlg, "563");
        setEnergySpectrum(wb, dlg, energy);
        ASSERT_FALSE(applyAxis(wb, dlg).failed);
        EXPECT_FALSE(wb.main.intervalChosen);
        EXPECT_FALSE(wb.unit.firstPointPicked);
        EXPECT_EQ(wb.controls.statusPanels[2], "Empty Interval");
        EXPECT_EQ(addDepthProfileRefusal(wb), "Interval not choosen!!");
    }
}

TEST(TofAxis, TheLoadedChannelCountSetsTheChannelWidth) {
    ScratchFolder folder;
    for (const int n : {1024, 2048, 16384}) {
        SCOPED_TRACE(n);
        ChnContent c;
        c.raw.assign(static_cast<std::size_t>(n), 7);
        writeChn(folder.file("n.chn"), c);
        Workbench wb = workbenchIn(folder.path());
        ASSERT_FALSE(openChosenFiles(wb, {folder.file("n.chn")}, FileKind::Chn).failed);
        TofDialog dlg = calculatedDialog(wb);
        const double estimate = desktop::roundHalfEven(wb.tof.flightTime * n / 10);
        EXPECT_EQ(dlg.channelText, std::to_string(static_cast<int>(estimate)));
        pickPeak(wb, dlg, std::to_string(n / 2));
        EXPECT_DOUBLE_EQ(wb.tof.timeShift, (estimate + n / 2 - n) / n * 10);
        ASSERT_FALSE(applyAxis(wb, dlg).failed);
        const auto last = static_cast<std::size_t>(n - 1);
        EXPECT_NEAR(wb.main.xAxis[last], wb.tof.timeShift * 1000, 1e-9);
        EXPECT_NEAR(wb.main.xAxis[0], (10 + wb.tof.timeShift) * 1000, 1e-9);
        // "Normalize" finds the channel of a picked time with the same width.
        wb.unit.firstPointPicked = true;
        wb.unit.cursorX = wb.main.xAxis[0] - 100.5 * 10000.0 / n;
        ASSERT_FALSE(normalizeChecked(wb).failed);
        EXPECT_EQ(wb.controls.statusPanels[2], "100");
    }
}

TEST(TofCurrent, CurrentFileReadOnceInListOrder) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 3, flatRaw);
    // s000 is found on line 2; the search for s001 then starts after it and reaches the end.
    writeText(folder.file("current.txt"), "s001 30\r\ns000 10\r\ns002 20\r\n");
    TofDialog dlg = calculatedDialog(wb);
    pickPeak(wb, dlg, "563");
    dlg.includeCurrent = true;
    ASSERT_FALSE(applyAxis(wb, dlg).failed);
    // 7 counts over 20 s at 10 pA: 7 × 1000 / (10 × 1000 × 0.02) = 35 counts per nC.
    EXPECT_EQ(wb.main.spectra[0].counts[0], 35);
    EXPECT_EQ(wb.main.spectra[0].current, 10);
    EXPECT_EQ(wb.main.spectra[1].counts[0], 7);
    EXPECT_EQ(wb.main.spectra[2].counts[0], 7);
    EXPECT_TRUE(wb.main.currentIncluded);
    EXPECT_EQ(wb.controls.leftAxisTitle, "Counts/nC");
}

TEST(TofCurrent, MissingOrMalformedFileStopsBeforeTheAxisIsConverted) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, flatRaw);
    TofDialog dlg = calculatedDialog(wb);
    pickPeak(wb, dlg, "563");
    dlg.includeCurrent = true;
    Outcome out = applyAxis(wb, dlg);
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(out.messages.back(),
              "File of sample currents \"current.txt\" not found. Data are uncorrected!");
    writeText(folder.file("current.txt"), "s000 10\ns001 1O\n");
    out = applyAxis(wb, dlg);
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(out.messages.back(), "current.txt:2: the current '1O' of s001 is not a whole number");
    EXPECT_EQ(wb.main.spectra[0].counts[0], 35); // corrected before the bad line: stays corrected
    EXPECT_FALSE(wb.main.axisConverted);
    EXPECT_TRUE(wb.main.peakPickMode);
    writeText(folder.file("current.txt"), "s000 10\ns001 3000000000\n");
    out = applyAxis(wb, dlg);
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(out.messages.back(),
              "current.txt:2: the current '3000000000' of s001 is beyond the range of a current in pA");
    EXPECT_EQ(wb.main.spectra[1].current, 0);
}

TEST(TofAxis, CountsBeyondTheRangeOfTheTableAreRefusedAndKept) {
    // s000 raised by multiply.csv so far that the charge normalisation or the energy
    // transformation would carry it past what a count can hold: "OK" stops with the spectrum
    // named, its counts as they were and the axis not converted.
    struct Case {
        const char* factor;
        bool includeCurrent;
        bool energy;
        std::string message;
    };
    const std::vector<Case> cases{
        {"1e307", true, false,
         "Include current: the counts of spectrum s000 would grow beyond the range of a number; the "
         "spectrum is left unchanged."},
        // 10^19 × 100 t / E is beyond the 64-bit whole numbers near the end of the energy axis.
        {"1e19", false, true,
         "Energy spectrum: the counts of spectrum s000 would grow beyond the range of a number; the "
         "spectrum is left unchanged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScratchFolder folder;
        Workbench wb = loadedWorkbench(folder, 2, flatRaw);
        writeText(folder.file("multiply.csv"), std::string("000,") + c.factor + "\n");
        writeText(folder.file("current.txt"), "s000 1\ns001 1\n");
        ASSERT_FALSE(multiplyByFile(wb).failed);
        const std::vector<double> before = wb.main.spectra[0].counts;
        TofDialog dlg = calculatedDialog(wb);
        pickPeak(wb, dlg, "563");
        setEnergySpectrum(wb, dlg, c.energy);
        dlg.includeCurrent = c.includeCurrent;
        const Outcome out = applyAxis(wb, dlg);
        ASSERT_TRUE(out.failed);
        EXPECT_EQ(out.messages.back(), c.message);
        EXPECT_EQ(wb.main.spectra[0].counts, before);
        EXPECT_FALSE(wb.main.axisConverted);
    }
}

TEST(TofConfig, SavedValuesComeBackAndAShortFileKeepsWhatItHas) {
    ScratchFolder folder;
    Workbench wb = workbenchIn(folder.path());
    TofDialog dlg;
    dlg.m1 = "1";
    dlg.m2 = "28";
    dlg.angle = "140";
    dlg.e0 = "3000";
    dlg.timeRangeIndex = 3;
    ASSERT_FALSE(saveValuesToProgramDirectory(wb, dlg).failed);
    EXPECT_EQ(readFile(wb.tof.configPath),
              "1\r\n28\r\n140\r\n3000\r\n0\r\n1.23\r\n3\r\n" + folder.path() + "\r\n");
    TofDialog reopened;
    EXPECT_TRUE(openTofDialog(wb, reopened).messages.empty());
    EXPECT_EQ(reopened.angle, "140");
    EXPECT_EQ(reopened.e0, "3000");
    EXPECT_EQ(reopened.timeRangeIndex, 3);

    // The current folder's Tofana.cfg has priority; this one has only four lines.
    writeText(folder.file("Tofana.cfg"), readFile(DATA + "/short_config.cfg"));
    TofDialog shortened;
    const Outcome out = openTofDialog(wb, shortened);
    EXPECT_FALSE(out.failed);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_NE(out.messages[0].find("Tofana.cfg:7"), std::string::npos);
    EXPECT_EQ(shortened.m2, "20");
    EXPECT_EQ(shortened.e0, "3000");
    EXPECT_EQ(shortened.flightPath, "");
    EXPECT_EQ(shortened.timeRangeIndex, -1);
    EXPECT_TRUE(wb.main.peakPickMode);
}

TEST(TofCurrent, AlternativeConfigurationTakesTheCurrentFromTheFileName) {
    ScratchFolder folder;
    ChnContent c;
    c.raw.assign(1024, 7);
    writeChn(folder.file("15 35.chn"), c);
    writeChn(folder.file("16.chn"), c);
    Workbench wb = workbenchIn(folder.path());
    wb.options.currentFromFileName = true;
    openChosenFiles(wb, {folder.file("15 35.chn")}, FileKind::Chn);
    TofDialog dlg = calculatedDialog(wb);
    EXPECT_EQ(dlg.tofText, "4.518"); // with the proton mass of 1837 electron masses
    EXPECT_FALSE(wb.unit.compounds[0].hasLines);
    pickPeak(wb, dlg, "563");
    setEnergySpectrum(wb, dlg, true);
    EXPECT_FALSE(dlg.detectorCorrectionEnabled);
    setEnergySpectrum(wb, dlg, false);
    dlg.includeCurrent = true;
    ASSERT_FALSE(applyAxis(wb, dlg).failed);
    EXPECT_EQ(wb.main.spectra[0].counts[0], 20); // 7 × 100 div 35
    EXPECT_EQ(wb.main.spectra[0].current, 35);
    EXPECT_EQ(wb.controls.leftAxisTitle, "Counts");

    openChosenFiles(wb, {folder.file("16.chn")}, FileKind::Chn);
    TofDialog bad = calculatedDialog(wb);
    pickPeak(wb, bad, "563");
    bad.includeCurrent = true;
    const Outcome out = applyAxis(wb, bad);
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(out.messages.back(),
              "Bad filename: 16. You must separate number of file from current by space (e.g. 15 35, "
              "where 35 is current)");

    writeChn(folder.file("17 3000000000.chn"), c);
    openChosenFiles(wb, {folder.file("17 3000000000.chn")}, FileKind::Chn);
    TofDialog huge = calculatedDialog(wb);
    pickPeak(wb, huge, "563");
    huge.includeCurrent = true;
    EXPECT_EQ(applyAxis(wb, huge).messages.back(),
              "The current 3000000000 at the end of 17 3000000000 is beyond the range of a current in pA");
    EXPECT_EQ(wb.main.spectra[0].current, 0);

    // Counts raised beyond the 64-bit whole numbers are divided as they are, not capped first;
    // counts that the factor 100 would carry past every number are refused.
    writeChn(folder.file("18 1.chn"), c);
    for (const char* factor : {"1e300", "1e307"}) {
        SCOPED_TRACE(factor);
        openChosenFiles(wb, {folder.file("18 1.chn")}, FileKind::Chn);
        writeText(folder.file("multiply.csv"), std::string("8 1,") + factor + "\n");
        ASSERT_FALSE(multiplyByFile(wb).failed);
        const double raised = wb.main.spectra[0].counts[0];
        TofDialog large = calculatedDialog(wb);
        pickPeak(wb, large, "563");
        large.includeCurrent = true;
        const Outcome result = applyAxis(wb, large);
        if (factor == std::string("1e300")) {
            ASSERT_FALSE(result.failed);
            EXPECT_DOUBLE_EQ(wb.main.spectra[0].counts[0], 7e302);
        } else {
            ASSERT_TRUE(result.failed);
            EXPECT_EQ(result.messages.back(),
                      "Include current: the counts of spectrum 18 1 would grow beyond the "
                      "range of a number; the spectrum is left unchanged.");
            EXPECT_EQ(wb.main.spectra[0].counts[0], raised);
        }
    }

    // A count at the last double below 2^63/100 rounded up: the factor 100 would carry the
    // 64-bit product past its range, so it is divided in floating point.
    c.raw.assign(1024, 1);
    writeChn(folder.file("19 1.chn"), c);
    openChosenFiles(wb, {folder.file("19 1.chn")}, FileKind::Chn);
    writeText(folder.file("multiply.csv"), "9 1,92233720368547760\n");
    ASSERT_FALSE(multiplyByFile(wb).failed);
    ASSERT_EQ(wb.main.spectra[0].counts[0], 92233720368547760.0);
    TofDialog edge = calculatedDialog(wb);
    pickPeak(wb, edge, "563");
    edge.includeCurrent = true;
    ASSERT_FALSE(applyAxis(wb, edge).failed);
    EXPECT_EQ(wb.main.spectra[0].counts[0], 9223372036854776000.0);
}
