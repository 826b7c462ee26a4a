#include "depth_profiles.h"

#include "number_text.h"
#include "paths.h"
#include "text_files.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace desktop;

namespace tofana {

namespace {

// Products of a profile value and 1000 need more than 64 bits for the largest values.
__extension__ using Wide = __int128;

std::int64_t rounded(double v) {
    return truncToInt64(roundHalfEven(v));
}

// Every digit, also of a value beyond the 64-bit integers (counts raised by "Multiply").
std::string valueText(double v) {
    return wholeText(roundHalfEven(v));
}

int clampPosition(double p, int n) {
    const std::int64_t r = rounded(p);
    return static_cast<int>(std::clamp<std::int64_t>(r, 0, n - 1));
}

std::vector<const Tspektrum*> tickedSpectra(const Workbench& wb) {
    std::vector<const Tspektrum*> list;
    for (const Tspektrum& s : wb.main.spectra)
        if (s.checked)
            list.push_back(&s);
    return list;
}

// The name of a spectrum in the tables: its list name, which is the file name for a loaded
// spectrum and "SUM 1" and the like for a computed one (whose file name is empty).
std::string rowName(const Tspektrum* s) {
    return s ? s->seriesTitle : std::string();
}

// One line per ticked spectrum, also when no profile is on the chart; a profile made before
// the store was loaded anew may hold more points than there are ticked spectra now.
std::size_t rowCount(const Workbench& wb, const DepthWindow& window) {
    std::size_t rows = tickedSpectra(wb).size();
    for (const DepthProfile& p : window.profiles)
        rows = std::max(rows, p.points.size());
    return rows;
}

const std::string NO_SCALE = "No depth profile: the x values of the channels give no scale "
                             "(the last channel is at 0, or the second and the last are equal).";

} // namespace

std::optional<DepthSpan> intervalPositions(const MainWindowState& m, std::string& problem) {
    return intervalPositions(m, false, problem);
}

namespace {

DepthSpan channelsInInterval(const MainWindowState& m) {
    DepthSpan span;
    span.byAxisValue = true;
    span.axis = &m.xAxis;
    const double a = m.intervalStart, b = m.intervalEnd;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m.channelCount); ++i) {
        const double x = m.xAxis[i];
        if (!(a <= x && x <= b))
            continue;
        if (span.channels.empty() || x < m.xAxis[span.lowEnd])
            span.lowEnd = i;
        if (span.channels.empty() || x > m.xAxis[span.highEnd])
            span.highEnd = i;
        span.channels.push_back(i);
    }
    return span;
}

} // namespace

std::optional<DepthSpan> intervalPositions(const MainWindowState& m, bool energyAxis, std::string& problem) {
    const int n = m.channelCount;
    if (energyAxis && m.axisConverted && n >= 1 && m.xAxis.size() >= static_cast<std::size_t>(n))
        return channelsInInterval(m);
    const std::vector<double>& x = m.xAxis;
    if (n < 2 || x.size() < static_cast<std::size_t>(n)) {
        problem = NO_SCALE;
        return std::nullopt;
    }
    const double last = x[static_cast<std::size_t>(n - 1)];
    const double a = m.intervalStart, b = m.intervalEnd;
    DepthSpan span;
    if (m.axisConverted) {
        // Times and energies fall from index 0 to N - 1: positions count from the last index.
        if (x[1] == last) {
            problem = NO_SCALE;
            return std::nullopt;
        }
        const double f = (n - 1) / (x[1] - last);
        span.lo = clampPosition((a - last) * f, n);
        span.hi = clampPosition((b - last) * f, n);
        span.fromLastIndex = true;
    } else {
        if (last == 0) {
            problem = NO_SCALE;
            return std::nullopt;
        }
        const double f = (n - 1) / last;
        span.lo = clampPosition(f * a, n);
        span.hi = clampPosition(f * b, n);
    }
    return span;
}

double plainDepthValue(const std::vector<double>& counts, const DepthSpan& span) {
    double sum = 0;
    if (span.byAxisValue) {
        for (std::size_t i : span.channels)
            sum += counts[i];
        return sum;
    }
    for (int p = span.lo; p <= span.hi; ++p)
        sum += counts[span.index(p, counts.size())];
    return sum;
}

std::pair<std::size_t, std::size_t> backgroundEnds(const DepthSpan& span, std::size_t n) {
    if (span.byAxisValue)
        return {span.lowEnd, span.highEnd};
    return {span.index(span.lo, n), span.index(span.hi, n)};
}

double correctedDepthValue(const std::vector<double>& counts, const DepthSpan& span) {
    if (span.byAxisValue) {
        const std::size_t lo = span.lowEnd, hi = span.highEnd;
        const std::vector<double>& x = *span.axis;
        if (span.channels.size() < 2 || !(x[hi] > x[lo]))
            return 0;
        const double first = counts[lo], last = counts[hi];
        const double run = x[hi] - x[lo];
        double sum = 0;
        for (std::size_t i : span.channels)
            sum += counts[i] - (first + (last - first) * (x[i] - x[lo]) / run);
        return roundHalfEven(sum);
    }
    if (span.hi <= span.lo)
        return 0;
    const std::size_t n = counts.size();
    const double first = counts[span.index(span.lo, n)];
    const double last = counts[span.index(span.hi, n)];
    double sum = 0;
    for (int p = span.lo; p <= span.hi; ++p) {
        const double background = first + (last - first) * (p - span.lo) / (span.hi - span.lo);
        sum += counts[span.index(p, n)] - background;
    }
    return roundHalfEven(sum);
}

Colour depthProfileColour(int n) {
    // The 2nd to 16th profiles take the table colours 1 to 15, later ones cycle through them;
    // white (colour 5) is replaced by red, as for the spectra themselves.
    const int entry = ((n - 2) % 15 + 15) % 15 + 1;
    return entry == 5 ? seriesColour(1) : seriesColour(entry);
}

Outcome openDepthWindow(Workbench& wb, DepthWindow& window) {
    Outcome out;
    MainWindowState& m = wb.main;
    if (m.checkedCount <= 1)
        return out.fail("Only " + std::to_string(m.checkedCount) + " spectra chosen!! Choose more!");
    if (!m.intervalChosen)
        return out.fail("Interval have not been chosen, please choose.");
    m.depthValues.assign(static_cast<std::size_t>(m.checkedCount), 0.0);
    ++m.depthWindowCount;
    wb.controls.listPanelEnabled = false;
    window = DepthWindow{};
    window.pointBuffer.assign(static_cast<std::size_t>(m.checkedCount), 0);
    out = addDepthProfile(wb, window, false);
    // The first profile takes the chart's own colour; blue keeps it apart from the red second one.
    if (!window.profiles.empty())
        window.profiles.back().colour = FIRST_PROFILE_COLOUR;
    return out;
}

void closeDepthWindow(Workbench& wb) {
    if (wb.main.depthWindowCount > 0)
        --wb.main.depthWindowCount;
    if (wb.main.depthWindowCount == 0)
        wb.controls.listPanelEnabled = true;
}

Outcome addDepthProfile(Workbench& wb, DepthWindow& window, bool corrected) {
    Outcome out;
    MainWindowState& m = wb.main;
    if (!m.intervalChosen)
        return out.fail("Interval not choosen!!");
    std::string problem;
    const auto span = intervalPositions(m, onEnergyAxis(wb), problem);
    if (!span)
        return out.fail(problem);
    const auto ticked = tickedSpectra(wb);
    // Spectra appended by summing while the window is open take part in later profiles.
    m.depthValues.assign(ticked.size(), 0.0);
    if (corrected)
        window.backgroundLines.clear();
    const std::size_t n = static_cast<std::size_t>(m.channelCount);
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        const std::vector<double>& c = ticked[i]->counts;
        if (corrected) {
            const auto [lo, hi] = backgroundEnds(*span, n);
            if (!span->byAxisValue || !span->channels.empty())
                window.backgroundLines.push_back({m.xAxis[lo], c[lo], m.xAxis[hi], c[hi]});
            m.depthValues[i] = correctedDepthValue(c, *span);
        } else {
            m.depthValues[i] = plainDepthValue(c, *span);
        }
    }
    DepthProfile profile;
    profile.title = std::to_string(m.intervalStart) + " to " + std::to_string(m.intervalEnd);
    profile.points = m.depthValues;
    profile.corrected = corrected;
    window.profiles.push_back(std::move(profile));
    if (window.profiles.size() == 2) // two curves need the legend to be told apart
        window.legendVisible = true;
    wb.tables.depth.profileWidths.resize(window.profiles.size());
    // Positions picked far outside the chart can lie further apart than a 32-bit width holds.
    wb.tables.depth.profileWidths.back() =
        desktop::truncToInt32(static_cast<double>(std::int64_t{m.intervalEnd} - m.intervalStart));
    const int count = static_cast<int>(window.profiles.size());
    window.profiles.back().colour =
        wb.options.currentFromFileName ? automaticColour(count - 1) : depthProfileColour(count);
    return out;
}

void normalizeProfiles(DepthWindow& window) {
    for (DepthProfile& profile : window.profiles) {
        std::int64_t m = 0;
        for (double v : profile.points)
            m = std::max(m, rounded(v));
        if (m <= 0)
            continue; // nothing to scale to
        for (double& v : profile.points)
            v = static_cast<double>(Wide{rounded(v)} * 1000 / m);
    }
}

void averageProfiles(Workbench& wb, DepthWindow& window) {
    std::vector<std::int32_t>& widths = wb.tables.depth.profileWidths;
    for (std::size_t j = 0; j < window.profiles.size(); ++j) {
        // A width of 0 (or a position that another window's profiles no longer cover) divides by 1.
        const std::int64_t width = j < widths.size() && widths[j] != 0 ? widths[j] : 1;
        for (double& v : window.profiles[j].points)
            v = static_cast<double>(rounded(v) / width);
        if (j < widths.size())
            widths[j] = 1;
    }
}

void clearProfiles(DepthWindow& window) {
    window.profiles.clear();
}

Outcome noiseCorrection(Workbench& wb, const DepthWindow& window) {
    Outcome out;
    if (window.profiles.empty())
        return out.fail("There is no depth profile to correct the noise with.");
    std::vector<double> means;
    for (const DepthProfile& p : window.profiles) {
        double sum = 0;
        for (double v : p.points)
            sum += v;
        const double mean = p.points.empty() ? 0 : sum / static_cast<double>(p.points.size());
        if (mean == 0 || !std::isfinite(mean))
            return out.fail("The depth profile " + p.title +
                            " has a mean of 0; the noise correction is not made.");
        means.push_back(mean);
    }
    // Work on copies first, so that a failure leaves every spectrum as it was.
    std::vector<std::pair<Tspektrum*, std::vector<double>>> changed;
    std::size_t r = 0;
    for (Tspektrum& s : wb.main.spectra) {
        if (!s.checked)
            continue;
        double sum = 0;
        int used = 0;
        for (std::size_t j = 0; j < window.profiles.size(); ++j) {
            const auto& points = window.profiles[j].points;
            if (r < points.size()) {
                sum += points[r] / means[j];
                ++used;
            }
        }
        ++r;
        if (used == 0)
            continue; // a spectrum that no profile covers stays as it is
        const double f = sum / used;
        if (f == 0 || !std::isfinite(f))
            return out.fail("The depth profiles are 0 at spectrum " + s.seriesTitle +
                            "; the noise correction is not made.");
        std::vector<double> counts(s.counts.size());
        for (std::size_t c = 0; c < counts.size(); ++c) {
            counts[c] = roundHalfEven(s.counts[c] / f);
            if (!std::isfinite(counts[c]))
                return out.fail(countsTooLarge(s));
        }
        changed.emplace_back(&s, std::move(counts));
    }
    for (auto& [s, counts] : changed)
        s->counts = std::move(counts);
    return out;
}

void showNoise(DepthWindow& window) {
    for (DepthProfile& profile : window.profiles) {
        std::vector<double>& y = profile.points;
        const auto n = static_cast<std::ptrdiff_t>(y.size());
        for (std::ptrdiff_t a = 5; a <= n - 6; ++a) {
            double mean = 0;
            for (std::ptrdiff_t t = -5; t <= 5; ++t)
                mean += y[static_cast<std::size_t>(a + t)] / 11;
            y[static_cast<std::size_t>(a)] = roundHalfEven(y[static_cast<std::size_t>(a)] - mean);
        }
    }
}

std::vector<std::string> depthDatTable(Workbench& wb, const DepthWindow& window) {
    std::vector<std::string> lines{"Depth profile of structure:"};
    std::string header = "Filename      ";
    for (const DepthProfile& p : window.profiles)
        header.append("    ").append(p.title);
    lines.push_back(std::move(header));
    const auto ticked = tickedSpectra(wb);
    const std::size_t rows = rowCount(wb, window);
    for (std::size_t r = 0; r < rows; ++r) {
        std::string line = rowName(r < ticked.size() ? ticked[r] : nullptr);
        for (const DepthProfile& p : window.profiles) {
            const std::string value = r < p.points.size() ? valueText(p.points[r]) : std::string();
            const std::size_t t = p.title.size(), v = value.size();
            line += ' ';
            if (v <= t + 3)
                line.append(t + 4 - v, ' ');
            line += value;
        }
        lines.push_back(std::move(line));
        AdvanceProgress(wb, static_cast<int>(rows));
    }
    return lines;
}

std::vector<std::string> depthCsvTable(Workbench& wb, const DepthWindow& window) {
    std::vector<std::string> lines{"Depth profile of structure:"};
    std::string header = "Filename/Interval";
    for (const DepthProfile& p : window.profiles)
        header.append(",").append(p.title);
    lines.push_back(std::move(header));
    const auto ticked = tickedSpectra(wb);
    const std::size_t rows = rowCount(wb, window);
    for (std::size_t r = 0; r < rows; ++r) {
        std::string line = rowName(r < ticked.size() ? ticked[r] : nullptr);
        for (const DepthProfile& p : window.profiles)
            line.append(",").append(r < p.points.size() ? valueText(p.points[r]) : std::string());
        lines.push_back(std::move(line));
        AdvanceProgress(wb, static_cast<int>(rows));
    }
    return lines;
}

void drawDepthProfiles(const DepthWindow& window, desktop::Chart& chart) {
    chart.removeAllSeries();
    chart.setAxisTitles("file #", "Counts");
    for (const DepthProfile& p : window.profiles) {
        const int series = chart.addSeries(p.title, p.colour);
        std::vector<double> x(p.points.size());
        for (std::size_t k = 0; k < x.size(); ++k)
            x[k] = static_cast<double>(k);
        chart.setPoints(series, x, p.points);
    }
    chart.setLegendVisible(window.legendVisible);
}

std::string withTypeExtension(const std::string& path, SaveType type) {
    if (fileNameOf(path).find('.') != std::string::npos)
        return path;
    switch (type) {
    case SaveType::Bitmap:
        return path + ".bmp";
    case SaveType::Data:
        return path + ".dat";
    case SaveType::Csv:
        return path + ".csv";
    case SaveType::Svg:
        return path + ".svg";
    }
    return path;
}

Outcome saveDepthProfiles(Workbench& wb, const DepthWindow& window, const std::string& path, SaveType type,
                          const PictureWriter& writePicture) {
    return writeChartFile(
        resolvePath(wb.currentFolder, withTypeExtension(path, type)), type,
        [&] { return depthDatTable(wb, window); }, [&] { return depthCsvTable(wb, window); }, writePicture);
}

} // namespace tofana
