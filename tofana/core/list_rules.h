#pragma once
// The spectrum list and the chart read-outs: which spectra are ticked and drawn, the auto-check
// rule, the two-step interval pick and the hover hint.
#include "workbench.h"

#include <string>
#include <vector>

namespace tofana {

// Auto check: with the old tick states and the item d just toggled, the item whose tick is
// toggled as well to keep the number of ticked items constant, or -1. A missing neighbour at
// either end of the list counts as having the other state.
int autoCheckPartner(const std::vector<bool>& oldStates, int d);
// The user set the check mark of `item` (a click on its box); nothing happens when it already
// has that state.
void setItemTick(Workbench& wb, int item, bool ticked);
// "All" and "None".
void tickAll(Workbench& wb);
void tickNone(Workbench& wb);
// Mouse over the chart at axis values (x, y): read-out in status panels 1 and 2.
void mouseMoveOnChart(Workbench& wb, double x, double y);

// What a double-click on the chart drew.
enum class PickMarker { Peak, IntervalEnd };
struct PickResult {
    PickMarker marker = PickMarker::IntervalEnd;
    bool intervalCompleted = false; // the second end: the markers vanish after a short wait
    Outcome outcome;
};
// Double-click on the chart at the last mouse position.
PickResult doubleClickOnChart(Workbench& wb);

// Forgets a picked interval and a pending first end: after a loading or an axis conversion their
// x values are in the units of an axis that is gone.
void forgetInterval(Workbench& wb);

// The hint of list item `item`, lines separated by a carriage return; empty for KVEN data.
std::string hoverHint(const Workbench& wb, int item);
// Seconds of a tick count (20 ms), in general form with up to 15 significant digits.
std::string secondsText(std::int32_t ticks);

} // namespace tofana
