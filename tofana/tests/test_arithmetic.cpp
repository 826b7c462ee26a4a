// "SUM", "Subtract", "Normalize", "Multiply" and "Realtime Correction".
#include "arithmetic.h"
#include "list_rules.h"
#include "loading.h"
#include "number_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace desktop;
using namespace tofana;
using namespace tofana::testing;

namespace {

// Spectrum s has (s + 1) × (channel mod 7 + 1) counts, and 50, 200 and 0 at channel 100.
std::int32_t stepRaw(int s, int channel) {
    if (channel == 100)
        return s == 0 ? 50 : s == 1 ? 200 : 0;
    return (s + 1) * (channel % 7 + 1);
}

void pickOnce(Workbench& wb, double x) {
    mouseMoveOnChart(wb, x, 0);
    doubleClickOnChart(wb);
}

} // namespace

TEST(Sum, AddsTheTickedSpectraIntoNumberedSums) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 3, stepRaw);
    wb.main.spectra[2].liveTime = 500;
    setItemTick(wb, 1, false);
    ASSERT_FALSE(sumChecked(wb).failed);
    ASSERT_EQ(wb.main.spectrumCount, 4);
    const Tspektrum& sum = wb.main.spectra[3];
    EXPECT_EQ(sum.seriesTitle, "SUM 1");
    EXPECT_EQ(sum.title, "");
    EXPECT_EQ(sum.colour, BLACK);
    EXPECT_TRUE(sum.checked);
    EXPECT_EQ(sum.counts[3], 1 * 4 + 3 * 4);
    EXPECT_EQ(sum.liveTime, 1500);
    EXPECT_EQ(sum.realTime, 2000);
    EXPECT_EQ(wb.main.checkedCount, 3);
    sumChecked(wb);
    EXPECT_EQ(wb.main.spectra[4].seriesTitle, "SUM 2");
    reopenAllInDir(wb);
    sumChecked(wb);
    EXPECT_EQ(wb.main.spectra.back().seriesTitle, "SUM 1");
    tickNone(wb);
    const Outcome none = sumChecked(wb);
    ASSERT_TRUE(none.failed);
    EXPECT_EQ(none.messages.back(), "At least one spectrum must be marked!!");
}

TEST(Subtract, SecondTickedMinusFirstTicked) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 3, stepRaw);
    wb.main.spectra[0].liveTime = 400;
    setItemTick(wb, 1, false);
    ASSERT_TRUE(wb.controls.subtractVisible);
    ASSERT_FALSE(subtractChecked(wb).failed);
    const Tspektrum& sub = wb.main.spectra[3];
    EXPECT_EQ(sub.seriesTitle, "SUB 0-2");
    EXPECT_EQ(sub.counts[3], 3 * 4 - 1 * 4);
    EXPECT_EQ(sub.counts[100], -50);
    EXPECT_EQ(sub.liveTime, 600);
    EXPECT_EQ(sub.colour, SCROLLBAR_COLOUR);
    EXPECT_FALSE(wb.controls.subtractVisible);
}

TEST(Normalize, ScalesTheTickedSpectraToTheHighestAtThePickedChannel) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 3, stepRaw);
    setItemTick(wb, 2, false);
    const Outcome unpicked = normalizeChecked(wb);
    ASSERT_TRUE(unpicked.failed);
    EXPECT_EQ(unpicked.messages.back(), "You must choose one and only one spectra canal!");
    pickOnce(wb, 100.4);
    ASSERT_FALSE(normalizeChecked(wb).failed);
    EXPECT_EQ(wb.main.spectra[0].counts[100], 200);
    EXPECT_EQ(wb.main.spectra[0].counts[3], 16); // × 4
    EXPECT_EQ(wb.main.spectra[1].counts[3], 8);  // × 1
    EXPECT_FALSE(wb.unit.firstPointPicked);

    // A ticked spectrum with 0 at the channel: earlier spectra stay normalised.
    tickAll(wb);
    pickOnce(wb, 100);
    const Outcome zero = normalizeChecked(wb);
    ASSERT_TRUE(zero.failed);
    EXPECT_EQ(zero.messages.back(), "Division by zero!!");
    EXPECT_FALSE(wb.unit.firstPointPicked);

    pickOnce(wb, 5000); // beyond the channels
    EXPECT_EQ(normalizeChecked(wb).messages.back(), "You must choose one and only one spectra canal!");
}

TEST(Normalize, OnAConvertedAxisThePickedTimeGivesTheChannel) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, stepRaw);
    wb.main.axisConverted = true;
    wb.tof.timeRange = 10;
    wb.main.xAxis[0] = 10000;
    pickOnce(wb, 10000 - 100 * 10000.0 / 1024 - 0.5); // channel 100 counted from the longest time
    ASSERT_FALSE(normalizeChecked(wb).failed);
    EXPECT_EQ(wb.controls.statusPanels[2], "100");
    EXPECT_EQ(wb.main.spectra[0].counts[100], 200);
}

TEST(Normalize, OnAnEnergyAxisThePickedEnergyGivesTheNearestChannel) {
    ScratchFolder folder;
    Workbench wb = energySeries(folder);
    const std::size_t peak = 1023 - 563;
    wb.unit.firstPointPicked = true;
    wb.unit.cursorX = wb.main.xAxis[peak] + 0.4;
    ASSERT_FALSE(normalizeChecked(wb).failed);
    EXPECT_EQ(wb.controls.statusPanels[2], std::to_string(peak));
    const double top = wb.main.spectra[0].counts[peak];
    for (const Tspektrum& s : wb.main.spectra)
        EXPECT_EQ(s.counts[peak], top);
}

TEST(Multiply, RowsAreMatchedInListOrderByTheLastThreeCharacters) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 3, stepRaw);
    wb.options.userDecimal = userDecimalSeparator();
    const std::string half = std::string("2") + wb.options.userDecimal + "5";
    // Written by an editor that starts its files with a byte order mark.
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    writeText(folder.file("multiply.csv"), byteOrderMark + "000,2\r\n002," + half + "\r\n");
    ASSERT_FALSE(multiplyByFile(wb).failed);
    EXPECT_EQ(wb.main.spectra[0].counts[3], 8);
    EXPECT_EQ(wb.main.spectra[1].counts[3], 8);  // no row for s001
    EXPECT_EQ(wb.main.spectra[2].counts[3], 30); // 12 × 2.5
    EXPECT_EQ(wb.main.spectra[2].counts[0], 8);  // 3 × 2.5 = 7.5 -> 8

    writeText(folder.file("multiply.csv"), "000,2\n001,two\n");
    const Outcome bad = multiplyByFile(wb);
    ASSERT_TRUE(bad.failed);
    EXPECT_EQ(bad.messages.back(), "multiply.csv:2: the factor 'two' is not a number");
    EXPECT_EQ(wb.main.spectra[0].counts[3], 16); // multiplied before the bad row
    std::remove(folder.file("multiply.csv").c_str());
    EXPECT_EQ(multiplyByFile(wb).messages.back(), "File multiply.csv was not found!!");
}

TEST(Arithmetic, CountsBeyondTheRangeOfANumberAreRefusedAndTheSpectrumKept) {
    // After `prepare`, `step` would make counts that are not finite: it must fail naming the
    // spectrum and leave that spectrum exactly as it was. Spectrum s001 holds 1 in channel 5 and
    // 10^9 elsewhere, s000 holds 1 everywhere.
    struct Case {
        const char* name;
        std::function<void(Workbench&, const ScratchFolder&)> prepare;
        std::function<Outcome(Workbench&)> step;
        std::size_t spectrum;
        std::string message;
    };
    auto raiseFirst = [](Workbench& wb, const ScratchFolder& folder) {
        writeText(folder.file("multiply.csv"), "000,1e300\n");
        ASSERT_FALSE(multiplyByFile(wb).failed);
    };
    auto multiplyBoth = [](const char* factors) {
        return [factors](Workbench& wb, const ScratchFolder& folder) {
            writeText(folder.file("multiply.csv"), factors);
            ASSERT_FALSE(multiplyByFile(wb).failed);
        };
    };
    const std::vector<Case> cases{
        {"the sum of two raised spectra", multiplyBoth("000,1.7e308\n001,1e299\n"), sumChecked, 1,
         "The sum of the marked spectra exceeds the range of a number in channel 0; no SUM spectrum is "
         "made."},
        {"the difference of two raised spectra", multiplyBoth("000,-1.7e308\n001,1e299\n"), subtractChecked,
         1,
         "The difference of the marked spectra exceeds the range of a number in channel 0; no SUB spectrum "
         "is "
         "made."},
        {"a factor of multiply.csv",
         [](Workbench&, const ScratchFolder& folder) {
             writeText(folder.file("multiply.csv"), "001,1e300\n");
         },
         multiplyByFile, 1,
         "multiply.csv:1: with the factor '1e300' the counts of spectrum s001 would grow beyond the range "
         "of a number; the spectrum is left unchanged."},
        {"normalising to the height of a raised spectrum",
         [raiseFirst](Workbench& wb, const ScratchFolder& folder) {
             raiseFirst(wb, folder);
             pickOnce(wb, 5);
         },
         normalizeChecked, 1,
         "Normalize: the counts of spectrum s001 would grow beyond the range of a number; the spectrum is "
         "left unchanged."},
        {"the live-time correction applied again to a raised spectrum",
         [raiseFirst](Workbench& wb, const ScratchFolder& folder) {
             // s000 recorded with a live time of one tick in a real time of 2 × 10^9 ticks.
             ChnContent record;
             record.realTime = 2000000000;
             record.liveTime = 1;
             record.raw.assign(1024, 1);
             writeChn(folder.file("s000.chn"), record);
             ASSERT_FALSE(loadDialogPaths(wb).failed);
             ASSERT_FALSE(setRealtimeCorrection(wb, false).failed);
             raiseFirst(wb, folder);
         },
         [](Workbench& wb) { return setRealtimeCorrection(wb, true); }, 0,
         "Realtime Correction: the counts of spectrum s000 would grow beyond the range of a number; the "
         "spectrum is left unchanged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        Workbench wb = loadedWorkbench(
            folder, 2, [](int s, int channel) { return s == 1 && channel != 5 ? 1000000000 : 1; });
        c.prepare(wb, folder);
        const std::vector<double> before = wb.main.spectra[c.spectrum].counts;
        const Outcome out = c.step(wb);
        ASSERT_TRUE(out.failed);
        EXPECT_EQ(out.messages.back(), c.message);
        EXPECT_EQ(wb.main.spectra.size(), 2u); // no spectrum made
        EXPECT_EQ(wb.main.spectra[c.spectrum].counts, before);
    }
}

TEST(RealtimeCorrection, RemovingAndApplyingReturnsTheLoadedCounts) {
    ScratchFolder folder;
    ChnContent c;
    c.realTime = 1000;
    c.liveTime = 800;
    for (int i = 0; i < 1024; ++i)
        c.raw[static_cast<std::size_t>(i)] = i * 37 % 1000;
    writeChn(folder.file("a.chn"), c);
    Workbench wb = workbenchIn(folder.path());
    openChosenFiles(wb, {folder.file("a.chn")}, FileKind::Chn);
    const std::vector<double> loaded = wb.main.spectra[0].counts;
    ASSERT_FALSE(setRealtimeCorrection(wb, false).failed);
    EXPECT_EQ(wb.main.spectra[0].counts[1], 37); // 46 / 1.25 = 36.8
    ASSERT_FALSE(setRealtimeCorrection(wb, true).failed);
    for (std::size_t j = 0; j < loaded.size(); ++j)
        EXPECT_NEAR(wb.main.spectra[0].counts[j], loaded[j], 1.0) << j;
}

TEST(RealtimeCorrection, SpectrumWithLiveTimeZeroIsNamed) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, stepRaw); // equal live times
    subtractChecked(wb);
    const Outcome out = setRealtimeCorrection(wb, false);
    ASSERT_TRUE(out.failed);
    EXPECT_NE(out.messages.back().find("SUB 0-1"), std::string::npos);
    EXPECT_EQ(wb.main.spectra[0].counts[0], 1); // changed before the SUB spectrum: stays changed
}

TEST(RealtimeCorrection, SpectrumWithRealTimeZeroIsRefusedBothWaysAndKeepsItsCounts) {
    // Equal real times, different live times: their difference has real time 0.
    ScratchFolder folder;
    for (const auto& [name, live] : {std::pair{"a.chn", 2900}, std::pair{"b.chn", 2800}}) {
        ChnContent c;
        c.realTime = 3000;
        c.liveTime = live;
        for (int i = 0; i < 1024; ++i)
            c.raw[static_cast<std::size_t>(i)] = 100 + i % 50 + (live == 2800 ? 30 : 0);
        writeChn(folder.file(name), c);
    }
    Workbench wb = workbenchIn(folder.path());
    openChosenFiles(wb, {folder.file("a.chn"), folder.file("b.chn")}, FileKind::Chn);
    ASSERT_FALSE(subtractChecked(wb).failed);
    setItemTick(wb, 1, false);
    setItemTick(wb, 2, false);
    ASSERT_FALSE(sumChecked(wb).failed); // SUM 1 of the first spectrum, after SUB 0-1 in the list
    const auto loaded = wb.main.spectra[0].counts;
    const auto sub = wb.main.spectra[2].counts;
    const auto sum = wb.main.spectra[3].counts;
    for (const bool ticked : {false, true}) {
        const Outcome out = setRealtimeCorrection(wb, ticked);
        ASSERT_TRUE(out.failed) << ticked;
        EXPECT_NE(out.messages.back().find("SUB 0-1"), std::string::npos);
    }
    EXPECT_EQ(wb.main.spectra[2].counts, sub);
    EXPECT_EQ(wb.main.spectra[3].counts, sum); // never removed, so never applied twice
    for (std::size_t j = 0; j < loaded.size(); ++j)
        EXPECT_NEAR(wb.main.spectra[0].counts[j], loaded[j], 1.0) << j;
}
