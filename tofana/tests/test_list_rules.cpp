// The spectrum list (ticks, auto check, "All", "None"), the interval pick and the hover hint.
#include "list_rules.h"
#include "loading.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace tofana;
using namespace tofana::testing;

namespace {

Workbench listOf(int count, const std::set<int>& ticked) {
    Workbench wb;
    wb.main.spectra.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        wb.main.spectra[static_cast<std::size_t>(i)].checked = ticked.count(i) > 0;
    wb.main.spectrumCount = count;
    recountChecked(wb);
    return wb;
}

std::set<int> tickedItems(const Workbench& wb) {
    std::set<int> items;
    for (std::size_t i = 0; i < wb.main.spectra.size(); ++i)
        if (wb.main.spectra[i].checked)
            items.insert(static_cast<int>(i));
    return items;
}

} // namespace

TEST(AutoCheck, ToggledItemMovesTheWindowOfTickedSpectra) {
    const struct {
        std::set<int> before;
        int item;
        bool tick;
        std::set<int> after;
    } cases[] = {
        {{3, 4, 5}, 3, false, {4, 5, 6}}, // unticking the first of a block ticks the item after it
        {{3, 4, 5}, 5, false, {2, 3, 4}}, // unticking the last ticks the item before it
        {{7}, 7, false, {8}},             // both neighbours differ: the next item
        {{9}, 9, false, {}},              // the last item has no next one
        {{0, 1}, 0, false, {1, 2}},       // a missing item before the first counts as unticked
        {{8, 9}, 9, false, {7, 8}},
        {{0, 1, 2}, 5, true, {0, 1, 2, 5}}, // the walk reaches the end with the old state: nothing more
        {{8}, 6, true, {6}}, // ticking before a run of unticked items unticks the ticked one after it
    };
    for (const auto& c : cases) {
        Workbench wb = listOf(10, c.before);
        wb.unit.autoCheck = true;
        setItemTick(wb, c.item, c.tick);
        EXPECT_EQ(tickedItems(wb), c.after) << "item " << c.item;
        EXPECT_EQ(wb.main.checkedCount, static_cast<int>(c.after.size()));
    }
}

TEST(SpectrumList, ClicksRecountAndShowSubtractOnlyForTwoTickedSpectra) {
    Workbench wb = listOf(4, {0, 1, 2, 3});
    setItemTick(wb, 3, false);
    EXPECT_EQ(wb.unit.activeSeriesIndex, 2);
    EXPECT_FALSE(wb.controls.subtractVisible);
    setItemTick(wb, 0, false);
    EXPECT_TRUE(wb.controls.subtractVisible);
    tickAll(wb); // "All" and "None" leave "Subtract" as it is
    EXPECT_TRUE(wb.controls.subtractVisible);
    EXPECT_EQ(wb.main.checkedCount, 4);
    EXPECT_EQ(wb.unit.activeSeriesIndex, 0);
    tickNone(wb);
    EXPECT_TRUE(wb.controls.subtractVisible);
    EXPECT_EQ(wb.main.checkedCount, 0);
    EXPECT_EQ(wb.unit.activeSeriesIndex, -1);
}

TEST(IntervalPick, TwoDoubleClicksChooseASortedIntervalOrAZeroInterval) {
    Workbench wb = listOf(2, {0, 1});
    mouseMoveOnChart(wb, 120.9, 33.7);
    EXPECT_EQ(wb.controls.statusPanels[0], "120");
    EXPECT_EQ(wb.controls.statusPanels[1], "33");
    EXPECT_FALSE(doubleClickOnChart(wb).intervalCompleted);
    EXPECT_EQ(wb.controls.statusPanels[2], "Canal choosen: 120");
    mouseMoveOnChart(wb, 100.2, 0);
    const PickResult second = doubleClickOnChart(wb);
    EXPECT_TRUE(second.intervalCompleted);
    EXPECT_TRUE(second.outcome.messages.empty());
    EXPECT_EQ(wb.main.intervalStart, 100);
    EXPECT_EQ(wb.main.intervalEnd, 120);
    EXPECT_TRUE(wb.main.intervalChosen);
    EXPECT_EQ(wb.controls.statusPanels[2], "Interval choosen: 100 to 120");

    doubleClickOnChart(wb);
    const PickResult zero = doubleClickOnChart(wb);
    EXPECT_EQ(zero.outcome.messages, std::vector<std::string>{"Zero interval"});
    EXPECT_FALSE(zero.outcome.failed);
    EXPECT_FALSE(wb.main.intervalChosen);
    EXPECT_EQ(wb.controls.statusPanels[2], "Empty Interval");
}

TEST(IntervalPick, PeakPickModeRecordsTheTruncatedPosition) {
    Workbench wb = listOf(1, {0});
    wb.main.peakPickMode = true;
    mouseMoveOnChart(wb, 500.8, 0);
    EXPECT_EQ(doubleClickOnChart(wb).marker, PickMarker::Peak);
    EXPECT_EQ(wb.main.peakPositionText, "500");
    EXPECT_FALSE(wb.unit.firstPointPicked);
}

TEST(HoverHint, ShowsTimesOfChnSpectraAndNothingForKvenSpectra) {
    ScratchFolder folder;
    ChnContent c;
    c.realTime = 1000;
    c.liveTime = 123;
    writeChn(folder.file("a.chn"), c);
    Workbench wb = workbenchIn(folder.path());
    openChosenFiles(wb, {folder.file("a.chn")}, FileKind::Chn);
    EXPECT_EQ(hoverHint(wb, 0), "Real time = 20 s\rLive time = 2.46 s\rDate = 12Dec26\rTime = 14:05:33");
    wb.main.currentIncluded = true;
    wb.main.spectra[0].current = 35;
    EXPECT_EQ(hoverHint(wb, 0).substr(hoverHint(wb, 0).rfind('\r')), "\rCurrent = 35 pA");
    writeKven(folder.file("k.out"), {{"0.500", 1}, {"0.600", 2}});
    openChosenFiles(wb, {folder.file("k.out")}, FileKind::Kven);
    EXPECT_EQ(hoverHint(wb, 0), "");
}
