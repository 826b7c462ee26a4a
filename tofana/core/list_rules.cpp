#include "list_rules.h"

#include "number_text.h"

#include <charconv>

using namespace desktop;

namespace tofana {

int autoCheckPartner(const std::vector<bool>& oldStates, int d) {
    const int n = static_cast<int>(oldStates.size());
    if (d < 0 || d >= n)
        return -1;
    const bool s = oldStates[static_cast<std::size_t>(d)];
    auto state = [&](int i) {
        return (i < 0 || i >= n) ? !s : static_cast<bool>(oldStates[static_cast<std::size_t>(i)]);
    };
    if (state(d + 1) == s) {
        int e = d + 1;
        while (e < n - 1 && state(e) == s)
            ++e;
        return state(e) != s ? e : -1;
    }
    if (state(d - 1) == s) {
        int e = d - 1;
        while (e > 0 && state(e) == s)
            --e;
        return state(e) != s ? e : -1;
    }
    return d < n - 1 ? d + 1 : -1;
}

void setItemTick(Workbench& wb, int item, bool ticked) {
    auto& spectra = wb.main.spectra;
    if (item < 0 || item >= static_cast<int>(spectra.size()) ||
        spectra[static_cast<std::size_t>(item)].checked == ticked)
        return;
    std::vector<bool> oldStates;
    for (const Tspektrum& s : spectra)
        oldStates.push_back(s.checked);
    spectra[static_cast<std::size_t>(item)].checked = ticked;
    if (wb.unit.autoCheck) {
        const int partner = autoCheckPartner(oldStates, item);
        if (partner >= 0)
            spectra[static_cast<std::size_t>(partner)].checked =
                !spectra[static_cast<std::size_t>(partner)].checked;
    }
    recountChecked(wb);
    wb.controls.subtractVisible = wb.main.checkedCount == 2;
}

void tickAll(Workbench& wb) {
    for (Tspektrum& s : wb.main.spectra) {
        AdvanceProgress(wb, wb.main.spectrumCount);
        s.checked = true;
        wb.unit.activeSeriesIndex = 0;
    }
    wb.main.checkedCount = wb.main.spectrumCount;
}

void tickNone(Workbench& wb) {
    for (Tspektrum& s : wb.main.spectra)
        s.checked = false;
    wb.main.checkedCount = 0;
    wb.unit.activeSeriesIndex = -1;
}

void mouseMoveOnChart(Workbench& wb, double x, double y) {
    if (wb.unit.activeSeriesIndex == -1)
        return;
    wb.unit.cursorX = x;
    wb.unit.cursorY = y;
    wb.controls.statusPanels[0] = std::to_string(truncToInt64(x));
    wb.controls.statusPanels[1] = std::to_string(truncToInt64(y));
}

PickResult doubleClickOnChart(Workbench& wb) {
    PickResult result;
    UnitState& u = wb.unit;
    MainWindowState& m = wb.main;
    if (m.peakPickMode) {
        result.marker = PickMarker::Peak;
        m.peakPositionText = std::to_string(truncToInt64(u.cursorX));
        return result;
    }
    if (!u.firstPointPicked) {
        m.intervalStart = truncToInt32(u.cursorX);
        wb.controls.statusPanels[2] = "Canal choosen: " + std::to_string(m.intervalStart);
        u.firstPointPicked = true;
        return result;
    }
    m.intervalEnd = truncToInt32(u.cursorX);
    u.firstPointPicked = false;
    result.intervalCompleted = true;
    if (m.intervalEnd < m.intervalStart)
        std::swap(m.intervalStart, m.intervalEnd);
    if (m.intervalEnd == m.intervalStart) {
        result.outcome.note("Zero interval");
        wb.controls.statusPanels[2] = "Empty Interval";
        m.intervalChosen = false;
    } else {
        m.intervalChosen = true;
        wb.controls.statusPanels[2] =
            "Interval choosen: " + std::to_string(m.intervalStart) + " to " + std::to_string(m.intervalEnd);
    }
    return result;
}

void forgetInterval(Workbench& wb) {
    wb.main.intervalChosen = false;
    wb.unit.firstPointPicked = false;
    wb.controls.statusPanels[2] = "Empty Interval";
}

std::string secondsText(std::int32_t ticks) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, ticks * 0.02, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string hoverHint(const Workbench& wb, int item) {
    if (item < 0 || item >= static_cast<int>(wb.main.spectra.size()) || wb.main.kvenMode)
        return {};
    const Tspektrum& s = wb.main.spectra[static_cast<std::size_t>(item)];
    const std::string& dt = s.startDateTime;
    auto part = [&](std::size_t from, std::size_t count) {
        return from < dt.size() ? dt.substr(from, count) : std::string();
    };
    std::string hint = "Real time = " + secondsText(s.realTime) +
                       " s\rLive time = " + secondsText(s.liveTime) + " s\rDate = " + part(0, 7) +
                       "\rTime = " + part(8, 2) + ":" + part(10, 2) + ":" + s.startSeconds;
    if (wb.main.currentIncluded)
        hint += "\rCurrent = " + std::to_string(s.current) + " pA";
    return hint;
}

} // namespace tofana
