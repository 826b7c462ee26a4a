#include "overlay.h"

#include "kven_reader.h"
#include "number_text.h"
#include "paths.h"
#include "text_files.h"
#include "tof_dialog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

using namespace desktop;

namespace tofana {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// FWHM = 2 √(2 ln 2) σ.
constexpr double FWHM_PER_SIGMA = 2.3548200450309493;
// Colours of the overlays in the order they are added (0x00BBGGRR): orange, teal, magenta, olive.
constexpr Colour OVERLAY_COLOURS[] = {0x0070F0, 0x909000, 0xC000C0, 0x008080};

std::variant<SimulatedSpectrum, std::string> binsOf(const std::string& name, std::vector<double> lower,
                                                    std::vector<double> counts) {
    if (lower.size() != counts.size())
        return name + ": " + std::to_string(lower.size()) + " energies and " + std::to_string(counts.size()) +
               " counts";
    if (lower.size() < 2)
        return name + ": a simulated spectrum needs at least two energies";
    if (lower.front() > lower.back()) {
        std::reverse(lower.begin(), lower.end());
        std::reverse(counts.begin(), counts.end());
    }
    for (std::size_t k = 1; k < lower.size(); ++k)
        if (!(lower[k] > lower[k - 1]))
            return name + ": the energies do not rise steadily (" + exactText(lower[k - 1]) + " eV, then " +
                   exactText(lower[k]) + " eV)";
    SimulatedSpectrum s;
    s.edges = lower;
    s.edges.push_back(lower.back() + (lower.back() - lower[lower.size() - 2]));
    s.counts = std::move(counts);
    return s;
}

std::string fileLabel(const std::string& path) {
    return fileNameOf(path);
}

std::string angleText(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::variant<SimulatedSpectrum, std::string> readKvenSpectrum(const std::string& path,
                                                              const std::string& name) {
    auto read = readKvenTable(path);
    if (auto* error = std::get_if<std::string>(&read))
        return *error;
    const KvenTable& table = std::get<KvenTable>(read);
    std::vector<double> lower(table.energies.begin(), table.energies.end());
    auto bins = binsOf(name, std::move(lower), table.counts);
    if (auto* s = std::get_if<SimulatedSpectrum>(&bins)) {
        s->label = fileLabel(name);
        // " Backscattered  Particles:   angular range:  140.00 -  160.00 deg"
        if (const auto lines = readTextLines(path))
            for (const std::string& line : *lines) {
                double a = 0, b = 0;
                if (std::sscanf(line.c_str(), " Backscattered Particles: angular range: %lf - %lf deg", &a,
                                &b) == 2) {
                    s->label += ", exit " + angleText(a) + "\u2013" + angleText(b) + "\u00B0";
                    break;
                }
            }
    }
    return bins;
}

const nlohmann::json* findSpectrum(const nlohmann::json& j) {
    if (!j.is_object())
        return nullptr;
    if (const auto it = j.find("backscattered_spectrum"); it != j.end())
        return &*it;
    for (const auto& [key, value] : j.items())
        if (const nlohmann::json* found = findSpectrum(value))
            return found;
    return nullptr;
}

std::variant<SimulatedSpectrum, std::string> readJsonSpectrum(const std::string& path,
                                                              const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "Cannot open " + name;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        return name + ": not a JSON results file (byte " + std::to_string(e.byte) + ")";
    }
    const nlohmann::json* spectrum = findSpectrum(j);
    if (!spectrum)
        return name + ": no field \"backscattered_spectrum\"; not a kven3n results file";
    if (spectrum->is_null())
        return name + ": \"backscattered_spectrum\" is null (the run had no energy or angle window)";
    std::vector<double> lower, counts;
    try {
        for (const auto& e : spectrum->at("lower_edges_keV"))
            lower.push_back(e.get<double>() * 1000);
        for (const auto& c : spectrum->at("counts"))
            counts.push_back(c.get<double>());
    } catch (const nlohmann::json::exception&) {
        return name +
               ": \"backscattered_spectrum\" needs the number lists \"lower_edges_keV\" and \"counts\"";
    }
    if (lower.size() != counts.size())
        return name + ": \"lower_edges_keV\" and \"counts\" of \"backscattered_spectrum\" differ in length";
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (!(counts[k] >= 0) || !std::isfinite(counts[k]))
            return name + ": \"counts\" of \"backscattered_spectrum\", entry " + std::to_string(k + 1) +
                   ": " + exactText(counts[k]) + " is not a number of particles";
    auto bins = binsOf(name, std::move(lower), std::move(counts));
    if (auto* s = std::get_if<SimulatedSpectrum>(&bins)) {
        s->label = fileLabel(name);
        const auto& window = (*spectrum)["angle_window_deg"];
        if (window.is_array() && window.size() == 2 && window[0].is_number() && window[1].is_number())
            s->label += ", exit " + angleText(window[0].get<double>()) + "\u2013" +
                        angleText(window[1].get<double>()) + "\u00B0";
    }
    return bins;
}

std::variant<SimulatedSpectrum, std::string> readCsvSpectrum(const std::string& path,
                                                             const std::string& name) {
    const auto lines = readTextLines(path);
    if (!lines)
        return "Cannot open " + name;
    std::vector<double> lower, counts;
    for (std::size_t n = 0; n < lines->size(); ++n) {
        const std::string where = name + ":" + std::to_string(n + 1) + ": ";
        std::vector<std::string> fields;
        std::string_view rest = (*lines)[n];
        while (true) {
            const auto comma = rest.find(',');
            const std::string_view field = trimBlanks(rest.substr(0, comma));
            if (!field.empty())
                fields.emplace_back(field);
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
        if (fields.empty())
            continue; // blank lines
        const auto energy = parseDecimal(fields[0]);
        if (!energy && n == 0)
            continue; // a header line
        if (fields.size() != 2)
            return where + "a line holds an energy in eV and one count, not " +
                   std::to_string(fields.size()) + " fields";
        const auto count = parseDecimal(fields[1]);
        if (!energy || !std::isfinite(*energy))
            return where + "the energy '" + fields[0] + "' is not a number";
        if (!count || !std::isfinite(*count) || *count < 0)
            return where + "the count '" + fields[1] + "' is not a number of particles";
        lower.push_back(*energy);
        counts.push_back(*count);
    }
    auto bins = binsOf(name, std::move(lower), std::move(counts));
    if (auto* s = std::get_if<SimulatedSpectrum>(&bins))
        s->label = fileLabel(name);
    return bins;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// ---- the shown axis ---------------------------------------------------------------------------

enum class AxisKind { KvenEnergy, Channel, Time, Energy };

AxisKind axisKind(const Workbench& wb) {
    if (!wb.main.axisConverted)
        return wb.main.kvenMode ? AxisKind::KvenEnergy : AxisKind::Channel;
    return onEnergyAxis(wb) ? AxisKind::Energy : AxisKind::Time;
}

// Energy in eV of a projectile that covers the flight path in t microseconds.
double energyOfTime(const Workbench& wb, double t) {
    if (!(t > 0))
        return INF;
    const double halfMass = wb.options.currentFromFileName ? 918.5 * ELECTRON_MASS : HALF_ATOMIC_MASS_UNIT;
    return (wb.tof.projectileMass * halfMass) * (wb.tof.flightPath * wb.tof.flightPath) /
           ((t * 1e-6) * (t * 1e-6)) / ELEMENTARY_CHARGE;
}

// What each position of the axis holds of the simulated histogram: the particles of an energy
// interval, times a factor; and the energy the position stands for.
struct Positions {
    std::vector<double> lo, hi, factor, energy;
};

std::variant<Positions, std::string> positionsOf(const Workbench& wb) {
    const MainWindowState& m = wb.main;
    const auto n = static_cast<std::size_t>(std::max(0, m.channelCount));
    if (n < 2 || m.xAxis.size() < n)
        return std::string("no spectra with two or more channels are loaded to draw it on");
    Positions p;
    p.lo.resize(n);
    p.hi.resize(n);
    p.factor.assign(n, 1.0);
    p.energy.resize(n);
    const AxisKind kind = axisKind(wb);
    if (kind == AxisKind::KvenEnergy) {
        // Each row counts the particles from its energy up to the next row's.
        for (std::size_t i = 0; i < n; ++i) {
            p.lo[i] = m.xAxis[i];
            p.hi[i] = i + 1 < n ? m.xAxis[i + 1] : m.xAxis[i] + (m.xAxis[i] - m.xAxis[i - 1]);
            p.energy[i] = m.xAxis[i];
        }
        return p;
    }
    const TofState& tof = wb.tof;
    if (!(tof.projectileMass > 0) || !(tof.flightPath > 0) || tof.timeRange == 0)
        return std::string("the time-of-flight settings are not known yet (\"Calculate\" and \"Get peak "
                           "position\" of \"Time / Energy axis...\" give them)");
    const double dt = static_cast<double>(tof.timeRange) / static_cast<double>(n - 1);
    // The measured counts hold what the detector counted unless they were divided by its efficiency.
    const bool efficiency =
        !wb.options.currentFromFileName && !(kind == AxisKind::Energy && tof.detectorCorrection);
    for (std::size_t i = 0; i < n; ++i) {
        double t = 0;
        if (kind == AxisKind::Channel)
            t = static_cast<double>(n - 1 - i) * dt + tof.timeShift;
        else if (kind == AxisKind::Time)
            t = m.xAxis[i] / 1000;
        else {
            t = static_cast<double>(i) * dt + tof.timeShift;
            if (t == 0)
                t = 0.01;
        }
        p.lo[i] = energyOfTime(wb, t + dt / 2);
        p.hi[i] = energyOfTime(wb, t - dt / 2);
        p.energy[i] = kind == AxisKind::Energy ? m.xAxis[i] : energyOfTime(wb, t);
        if (efficiency)
            p.factor[i] =
                std::isfinite(p.energy[i]) ? std::max(0.0, detectorEfficiency(p.energy[i] / 1000)) : 0.0;
        if (kind == AxisKind::Energy)
            p.factor[i] *= 100 * t / p.energy[i];
    }
    return p;
}

// Width of each position along x: half the distance between its neighbours.
std::vector<double> positionWidths(const std::vector<double>& x) {
    const std::size_t n = x.size();
    std::vector<double> w(n, 0.0);
    if (n < 2)
        return std::vector<double>(n, 1.0);
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t a = j == 0 ? 0 : j - 1, b = j + 1 < n ? j + 1 : n - 1;
        w[j] = std::fabs(x[b] - x[a]) / static_cast<double>(b - a);
    }
    return w;
}

Outcome noOverlay(const Workbench& wb, std::size_t index) {
    Outcome out;
    return out.fail("there is no simulated spectrum " + std::to_string(index) + " (" +
                    std::to_string(wb.overlays.size()) + " are drawn, counted from 0)");
}

} // namespace

std::variant<SimulatedSpectrum, std::string>
spectrumFromLowerEdges(const std::string& name, std::vector<double> lowerEdges, std::vector<double> counts) {
    return binsOf(name, std::move(lowerEdges), std::move(counts));
}

std::string exactText(double v) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v + 0.0);
    return std::string(text, end);
}

std::variant<SimulatedSpectrum, std::string> readSimulatedSpectrum(const std::string& path,
                                                                   const std::string& name) {
    const std::string lowered = lower(fileNameOf(name));
    auto ends = [&](const std::string& tail) {
        return lowered.size() >= tail.size() &&
               lowered.compare(lowered.size() - tail.size(), tail.size(), tail) == 0;
    };
    std::variant<SimulatedSpectrum, std::string> read = ends(".json")  ? readJsonSpectrum(path, name)
                                                        : ends(".csv") ? readCsvSpectrum(path, name)
                                                                       : readKvenSpectrum(path, name);
    if (auto* s = std::get_if<SimulatedSpectrum>(&read))
        s->path = name;
    return read;
}

namespace {

// The particles below an energy, each bin's counts spread evenly over its width; `below[k]` holds
// the particles of the bins before bin k.
struct Cumulative {
    const SimulatedSpectrum& s;
    std::vector<double> below;
    explicit Cumulative(const SimulatedSpectrum& spectrum)
        : s(spectrum), below(spectrum.counts.size() + 1, 0.0) {
        for (std::size_t k = 0; k < s.counts.size(); ++k)
            below[k + 1] = below[k] + s.counts[k];
    }
    double at(double e) const {
        if (!(e > s.edges.front()))
            return 0.0;
        if (e >= s.edges.back())
            return below.back();
        const auto k =
            static_cast<std::size_t>(std::upper_bound(s.edges.begin(), s.edges.end(), e) - s.edges.begin()) -
            1; // the bin holding e
        return below[k] + s.counts[k] * (e - s.edges[k]) / (s.edges[k + 1] - s.edges[k]);
    }
    double between(double lo, double hi) const { return hi > lo ? at(hi) - at(lo) : 0.0; }
};

} // namespace

double particlesBetween(const SimulatedSpectrum& s, double lo, double hi) {
    return Cumulative(s).between(lo, hi);
}

std::vector<double> broaden(const std::vector<double>& x, const std::vector<double>& y,
                            const std::vector<double>& fwhm) {
    const std::size_t n = x.size();
    const std::vector<double> w = positionWidths(x);
    std::vector<double> area(n, 0.0), weight;
    for (std::size_t i = 0; i < n; ++i) {
        const double a = y[i] * w[i];
        const double sigma = fwhm[i] / FWHM_PER_SIGMA;
        if (a == 0)
            continue;
        if (!(sigma > 0) || !std::isfinite(sigma)) {
            area[i] += a;
            continue;
        }
        // The neighbours within five widths, found by walking out from i (x is monotonic).
        std::size_t first = i, last = i;
        while (first > 0 && std::fabs(x[first - 1] - x[i]) <= 5 * sigma)
            --first;
        while (last + 1 < n && std::fabs(x[last + 1] - x[i]) <= 5 * sigma)
            ++last;
        double total = 0;
        weight.resize(last - first + 1);
        for (std::size_t j = first; j <= last; ++j) {
            const double d = (x[j] - x[i]) / sigma;
            weight[j - first] = w[j] * std::exp(-0.5 * d * d);
            total += weight[j - first];
        }
        for (std::size_t j = first; j <= last; ++j)
            area[j] += a * weight[j - first] / total;
    }
    std::vector<double> out(n);
    for (std::size_t j = 0; j < n; ++j)
        out[j] = w[j] > 0 ? area[j] / w[j] : y[j];
    return out;
}

std::variant<OverlayCurve, std::string> unscaledCurve(const Workbench& wb, const Overlay& overlay) {
    auto positions = positionsOf(wb);
    if (auto* why = std::get_if<std::string>(&positions))
        return std::move(*why);
    const Positions& p = std::get<Positions>(positions);
    const std::size_t n = p.lo.size();
    OverlayCurve c;
    c.x.assign(wb.main.xAxis.begin(), wb.main.xAxis.begin() + static_cast<std::ptrdiff_t>(n));
    c.y.resize(n);
    const Cumulative particles(overlay.source);
    for (std::size_t i = 0; i < n; ++i)
        c.y[i] = particles.between(p.lo[i], p.hi[i]) * p.factor[i] + 0.0; // never -0
    if (overlay.fwhm > 0) {
        std::vector<double> fwhm(n, overlay.fwhm);
        const AxisKind kind = axisKind(wb);
        if (overlay.fwhmInEv && kind != AxisKind::Energy && kind != AxisKind::KvenEnergy)
            // eV into axis units through the local slope of the energy along the axis.
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t a = i == 0 ? 0 : i - 1, b = i + 1 < n ? i + 1 : n - 1;
                const double slope = std::fabs((p.energy[b] - p.energy[a]) / (c.x[b] - c.x[a]));
                fwhm[i] = std::isfinite(slope) && slope > 0 ? overlay.fwhm / slope : 0.0;
            }
        c.y = broaden(c.x, c.y, fwhm);
    }
    return c;
}

std::variant<OverlayCurve, std::string> overlayCurve(const Workbench& wb, const Overlay& overlay) {
    auto curve = unscaledCurve(wb, overlay);
    if (auto* c = std::get_if<OverlayCurve>(&curve))
        for (double& y : c->y)
            y *= overlay.scale;
    return curve;
}

Outcome addOverlay(Workbench& wb, const std::string& path) {
    Outcome out;
    auto read = readSimulatedSpectrum(resolvePath(wb.currentFolder, path), path);
    if (auto* error = std::get_if<std::string>(&read))
        return out.fail(std::move(*error));
    Overlay overlay;
    overlay.source = std::move(std::get<SimulatedSpectrum>(read));
    overlay.colour = OVERLAY_COLOURS[wb.overlays.size() % std::size(OVERLAY_COLOURS)];
    auto curve = unscaledCurve(wb, overlay);
    if (auto* why = std::get_if<std::string>(&curve))
        out.note("The simulated spectrum " + overlay.source.label + " is not drawn yet: " + *why);
    wb.overlays.push_back(std::move(overlay));
    return out;
}

Outcome removeOverlay(Workbench& wb, std::size_t index) {
    if (index >= wb.overlays.size())
        return noOverlay(wb, index);
    wb.overlays.erase(wb.overlays.begin() + static_cast<std::ptrdiff_t>(index));
    return {};
}

Outcome scaleOverlayBy(Workbench& wb, std::size_t index, double factor) {
    Outcome out;
    if (index >= wb.overlays.size())
        return noOverlay(wb, index);
    if (!std::isfinite(factor) || !(factor > 0))
        return out.fail("the scale of a simulated spectrum is a number above 0, not " + exactText(factor));
    wb.overlays[index].scale = factor;
    wb.overlays[index].scaleRule = "typed";
    return out;
}

Outcome scaleOverlayTo(Workbench& wb, std::size_t index, std::size_t item, bool byHeight) {
    Outcome out;
    if (index >= wb.overlays.size())
        return noOverlay(wb, index);
    if (item >= wb.main.spectra.size())
        return out.fail("there is no spectrum " + std::to_string(item) + " in the list");
    if (!wb.main.intervalChosen)
        return out.fail("Interval not choosen!! (the scale is taken inside the picked interval)");
    Overlay& overlay = wb.overlays[index];
    auto curve = unscaledCurve(wb, overlay);
    if (auto* why = std::get_if<std::string>(&curve))
        return out.fail("The simulated spectrum cannot be drawn: " + *why);
    const OverlayCurve& c = std::get<OverlayCurve>(curve);
    const std::vector<double>& counts = wb.main.spectra[item].counts;
    const std::vector<double> w = positionWidths(c.x);
    const double a = wb.main.intervalStart, b = wb.main.intervalEnd;
    double measured = 0, simulated = 0;
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        if (c.x[i] < std::min(a, b) || c.x[i] > std::max(a, b))
            continue;
        if (byHeight) {
            measured = std::max(measured, counts[i]);
            simulated = std::max(simulated, c.y[i]);
        } else {
            measured += counts[i] * w[i];
            simulated += c.y[i] * w[i];
        }
    }
    const std::string interval =
        std::to_string(wb.main.intervalStart) + " to " + std::to_string(wb.main.intervalEnd);
    if (!(simulated > 0))
        return out.fail("The simulated spectrum holds no particles in " + interval +
                        ": it cannot be scaled there.");
    const double factor = measured / simulated;
    if (!std::isfinite(factor) || !(factor > 0))
        return out.fail("Spectrum " + wb.main.spectra[item].seriesTitle + " holds no counts in " + interval +
                        ": the simulated spectrum cannot be scaled to it.");
    overlay.scale = factor;
    overlay.scaleRule = std::string(byHeight ? "height" : "area") + " of " +
                        wb.main.spectra[item].seriesTitle + " in " + interval;
    return out;
}

Outcome setOverlayWidth(Workbench& wb, std::size_t index, double fwhm, bool inEv) {
    Outcome out;
    if (index >= wb.overlays.size())
        return noOverlay(wb, index);
    if (!std::isfinite(fwhm) || fwhm < 0)
        return out.fail("the width of the broadening is a number of 0 or more, not " + exactText(fwhm));
    wb.overlays[index].fwhm = fwhm;
    wb.overlays[index].fwhmInEv = inEv;
    return out;
}

std::string overlayLegend(const Overlay& overlay) {
    char factor[32];
    std::snprintf(factor, sizeof factor, "%.4g", overlay.scale);
    return "simulated: " + overlay.source.label + " \u00D7 " + factor;
}

std::vector<std::string> overlayTable(const Workbench& wb, const Overlay& overlay) {
    std::vector<std::string> lines{"Simulated spectrum," + overlay.source.label,
                                   "File," + overlay.source.path,
                                   "Scale," + exactText(overlay.scale) + "," + overlay.scaleRule,
                                   "FWHM," + exactText(overlay.fwhm) + "," +
                                       (overlay.fwhmInEv ? std::string("eV") : std::string("axis units")),
                                   wb.controls.bottomAxisTitle + ",Counts"};
    auto curve = overlayCurve(wb, overlay);
    if (const auto* c = std::get_if<OverlayCurve>(&curve))
        for (std::size_t i = 0; i < c->x.size(); ++i)
            lines.push_back(exactText(c->x[i]) + "," + exactText(c->y[i]));
    return lines;
}

Outcome saveOverlay(const Workbench& wb, std::size_t index, const std::string& path) {
    Outcome out;
    if (index >= wb.overlays.size())
        return noOverlay(wb, index);
    const Overlay& overlay = wb.overlays[index];
    if (auto curve = overlayCurve(wb, overlay); std::holds_alternative<std::string>(curve))
        return out.fail("The simulated spectrum cannot be drawn: " + std::get<std::string>(curve));
    if (!writeTextLines(resolvePath(wb.currentFolder, path), overlayTable(wb, overlay)))
        return out.fail("Cannot write " + path);
    return out;
}

} // namespace tofana
