#include "arithmetic.h"

#include "number_text.h"
#include "paths.h"
#include "text_files.h"

#include <cmath>
#include <limits>
#include <optional>

using namespace desktop;

namespace tofana {

namespace {

const std::string ONE_CANAL = "You must choose one and only one spectra canal!";

std::vector<std::size_t> checkedPositions(const Workbench& wb) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < wb.main.spectra.size(); ++i)
        if (wb.main.spectra[i].checked)
            positions.push_back(i);
    return positions;
}

std::optional<std::int32_t> toInt32(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

bool scale(Tspektrum& s, double factor) {
    return changeCounts(s, [factor](std::size_t, double c) { return roundHalfEven(c * factor); });
}

// Reference channel of "Normalize": the picked channel, or on a converted axis the channel of
// the picked time counted from the longest time of channel 0.
std::optional<std::int64_t> referenceChannel(Workbench& wb) {
    if (!wb.main.axisConverted)
        return wb.main.intervalStart;
    if (onEnergyAxis(wb)) {
        // Energies are not linear in the channel: the channel whose energy lies nearest the pick.
        const std::vector<double>& x = wb.main.xAxis;
        std::optional<std::int64_t> k;
        double best = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double d = std::fabs(x[i] - wb.unit.cursorX);
            if (!k || d < best) {
                k = static_cast<std::int64_t>(i);
                best = d;
            }
        }
        if (k)
            wb.controls.statusPanels[2] = std::to_string(*k);
        return k;
    }
    if (wb.tof.timeRange == 0 || wb.main.xAxis.empty())
        return std::nullopt;
    const std::int64_t k = truncToInt64((wb.main.xAxis[0] - wb.unit.cursorX) * timeAxisChannels(wb) /
                                        (wb.tof.timeRange * 1000.0));
    wb.controls.statusPanels[2] = std::to_string(k);
    return k;
}

} // namespace

Outcome sumChecked(Workbench& wb) {
    Outcome out;
    const auto positions = checkedPositions(wb);
    if (positions.empty())
        return out.fail("At least one spectrum must be marked!!");
    Tspektrum sum;
    sum.counts.assign(static_cast<std::size_t>(wb.main.channelCount), 0.0);
    std::int64_t live = 0, real = 0;
    for (std::size_t p : positions) {
        const Tspektrum& s = wb.main.spectra[p];
        for (std::size_t j = 0; j < sum.counts.size(); ++j)
            sum.counts[j] += s.counts[j];
        live += s.liveTime;
        real += s.realTime;
    }
    const auto liveTime = toInt32(live), realTime = toInt32(real);
    if (!liveTime || !realTime)
        return out.fail("The summed live or real time exceeds the range of the time fields.");
    for (std::size_t j = 0; j < sum.counts.size(); ++j)
        if (!std::isfinite(sum.counts[j]))
            return out.fail("The sum of the marked spectra exceeds the range of a number in channel " +
                            std::to_string(j) + "; no SUM spectrum is made.");
    sum.liveTime = *liveTime;
    sum.realTime = *realTime;
    ++wb.unit.sumCounter;
    sum.colour = BLACK;
    sum.seriesTitle = "SUM " + std::to_string(wb.unit.sumCounter);
    appendComputedSpectrum(wb, std::move(sum));
    return out;
}

Outcome subtractChecked(Workbench& wb) {
    Outcome out;
    const auto positions = checkedPositions(wb);
    if (positions.size() < 2)
        return out.fail("Two spectra must be marked!!");
    const std::size_t a = positions[0], b = positions[1];
    const Tspektrum& sa = wb.main.spectra[a];
    const Tspektrum& sb = wb.main.spectra[b];
    Tspektrum diff;
    diff.counts.resize(sa.counts.size());
    for (std::size_t j = 0; j < diff.counts.size(); ++j)
        diff.counts[j] = sb.counts[j] - sa.counts[j];
    const auto liveTime = toInt32(std::int64_t{sb.liveTime} - sa.liveTime);
    const auto realTime = toInt32(std::int64_t{sb.realTime} - sa.realTime);
    if (!liveTime || !realTime)
        return out.fail("The difference of the live or real times exceeds the range of the time fields.");
    for (std::size_t j = 0; j < diff.counts.size(); ++j)
        if (!std::isfinite(diff.counts[j]))
            return out.fail("The difference of the marked spectra exceeds the range of a number in channel " +
                            std::to_string(j) + "; no SUB spectrum is made.");
    diff.liveTime = *liveTime;
    diff.realTime = *realTime;
    diff.colour = SCROLLBAR_COLOUR;
    diff.seriesTitle = "SUB " + std::to_string(a) + "-" + std::to_string(b);
    appendComputedSpectrum(wb, std::move(diff));
    wb.controls.subtractVisible = false;
    return out;
}

Outcome normalizeChecked(Workbench& wb) {
    Outcome out;
    if (!wb.unit.firstPointPicked)
        return out.fail(ONE_CANAL);
    const auto k = referenceChannel(wb);
    if (!k || *k < 0 || *k >= wb.main.channelCount) {
        wb.unit.firstPointPicked = false;
        return out.fail(ONE_CANAL);
    }
    const auto channel = static_cast<std::size_t>(*k);
    const auto positions = checkedPositions(wb);
    double m = 0;
    for (std::size_t p : positions)
        if (wb.main.spectra[p].counts[channel] > m)
            m = wb.main.spectra[p].counts[channel];
    wb.unit.firstPointPicked = false;
    for (std::size_t p : positions) {
        Tspektrum& s = wb.main.spectra[p];
        const double c = s.counts[channel];
        if (c == 0) {
            if (m == 0)
                return out.fail("No marked spectrum has more than 0 counts in channel " + std::to_string(*k) +
                                ": there is no height to normalize to.");
            return out.fail("Division by zero!!");
        }
        if (!scale(s, m / c))
            return out.fail("Normalize: " + countsTooLarge(s));
    }
    return out;
}

Outcome multiplyByFile(Workbench& wb) {
    Outcome out;
    const auto lines = readTextLines(resolvePath(wb.currentFolder, "multiply.csv"));
    if (!lines)
        return out.fail("File multiply.csv was not found!!");
    std::size_t row = 0;
    for (Tspektrum& s : wb.main.spectra) {
        if (row >= lines->size())
            break;
        const std::string& line = (*lines)[row];
        const auto comma = line.find(',');
        const std::string key = line.substr(0, comma);
        const std::string& name = s.seriesTitle;
        if (name.size() < 3 || name.compare(name.size() - 3, 3, key) != 0)
            continue;
        const std::string factorText = comma == std::string::npos ? std::string() : line.substr(comma + 1);
        const auto factor = parseDecimal(factorText, wb.options.userDecimal);
        if (!factor)
            return out.fail("multiply.csv:" + std::to_string(row + 1) + ": the factor '" + factorText +
                            "' is not a number");
        if (!scale(s, *factor))
            return out.fail("multiply.csv:" + std::to_string(row + 1) + ": with the factor '" + factorText +
                            "' " + countsTooLarge(s));
        ++row;
    }
    return out;
}

Outcome setRealtimeCorrection(Workbench& wb, bool ticked) {
    Outcome out;
    if (wb.controls.realtimeTicked == ticked)
        return out;
    wb.controls.realtimeTicked = ticked;
    for (Tspektrum& s : wb.main.spectra) {
        // A real time of 0 is refused both ways: a correction that could not be removed must
        // not be applied again, which would wipe the counts and correct those after it twice.
        if (s.liveTime == 0 || s.realTime == 0)
            return out.fail("Spectrum " + s.seriesTitle + " has a " + (s.liveTime == 0 ? "live" : "real") +
                            " time of 0: its live-time correction cannot be " +
                            (ticked ? "applied." : "removed."));
        const double r = static_cast<double>(s.realTime) / s.liveTime;
        if (!changeCounts(
                s, [r, ticked](std::size_t, double c) { return roundHalfEven(ticked ? r * c : c / r); }))
            return out.fail("Realtime Correction: " + countsTooLarge(s));
    }
    return out;
}

} // namespace tofana
