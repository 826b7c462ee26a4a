/*
 * Drives the time-of-flight dialog that turns channel spectra into time or energy spectra.
 * calculate reads the masses, angle, beam energy and paths, stores them in wb.tof, and derives the
 * kinematic factor, the flight time and the expected channel. getPeakPosition turns a picked peak
 * into a time shift from that estimate. applyAxis can first divide the counts by the beam current,
 * then rewrites the x axis using the mass, flight path, time range and shift stored by the earlier
 * steps. The dialog's fields are loaded from and saved to an eight-line config file.
 */
#include "tof_dialog.h"

#include "float_checks.h"
#include "list_rules.h"
#include "number_text.h"
#include "paths.h"
#include "text_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <numbers>
#include <optional>

using namespace desktop;

namespace tofana {

namespace {

const std::string NEGATIVE_OR_LETTERS = "You can not enter any negative numbers nor letters!!";
const std::string DIVISION_BY_ZERO = "Division by zero!!";

std::string faultMessage(const FpError& e) {
    // Every fault other than a division by zero gets the negative-number-or-letters message.
    return e.fault == FpFault::DivisionByZero ? DIVISION_BY_ZERO : NEGATIVE_OR_LETTERS;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Mass unit of the flight times: u, or the proton mass in the alternative configuration.
double massUnit(const Workbench& wb) {
    return wb.options.currentFromFileName ? 1837 * ELECTRON_MASS : ATOMIC_MASS_UNIT;
}
double halfMassUnit(const Workbench& wb) {
    return wb.options.currentFromFileName ? 918.5 * ELECTRON_MASS : HALF_ATOMIC_MASS_UNIT;
}

struct Inputs {
    double m1, m2, angle, e0, flightPath, sourcePath;
};

std::optional<Inputs> readInputs(const TofDialog& dlg) {
    // An empty field reads as 0; the decimal mark is always a point.
    auto read = [](const std::string& text) -> std::optional<double> {
        // A non-empty field that does not parse gives nothing.
        return trimBlanks(text).empty() ? std::optional<double>(0.0) : parseDecimal(text, '.');
    };
    const auto m1 = read(dlg.m1), m2 = read(dlg.m2), angle = read(dlg.angle), e0 = read(dlg.e0),
               l1 = read(dlg.flightPath), l2 = read(dlg.sourcePath);
    // One bad field refuses them all, and none of the values is used.
    if (!m1 || !m2 || !angle || !e0 || !l1 || !l2)
        return std::nullopt;
    return Inputs{*m1, *m2, *angle, *e0, *l1, *l2};
}

// Flight times in ns of the recoiled atom and of the projectile scattered from it.
void computeCompoundLines(Workbench& wb, const Inputs& in, Outcome& out) {
    const double theta = radians(in.angle);
    for (Tcompound& c : wb.unit.compounds) {
        const double m = static_cast<double>(c.mass);
        // The flag is cleared first, so a compound whose computation stops early shows no lines.
        c.hasLines = false;
        try {
            c.recoilLine = checkedDiv((in.m1 + m) * ATOMIC_MASS_UNIT_NS * in.flightPath,
                                      checkedSqrt(8 * in.m1 * in.e0 * ELEMENTARY_CHARGE * ATOMIC_MASS_UNIT) *
                                          std::cos(theta));
            double km = 0;
            try {
                km = kinematicFactor(checkedDiv(m, in.m1), in.angle);
            } catch (const FpError& e) {
                // The square root in kinematicFactor fails when the mass ratio is below sin θ;
                // only this compound is skipped.
                if (e.fault == FpFault::InvalidOperation)
                    continue; // the projectile cannot be scattered by so light an atom at this angle
                throw;
            }
            c.scatterLine = checkedSqrt(checkedDiv(in.flightPath * in.flightPath * ATOMIC_MASS_UNIT * in.m1,
                                                   km * 2 * in.e0 * ELEMENTARY_CHARGE)) *
                            1e9;
            c.hasLines = true;
        } catch (const FpError&) {
            // Any other fault is only noted, so calculate still succeeds; the loop ends here, and
            // later compounds are not visited.
            out.note("Division by zero for compound " + c.name);
            return;
        }
    }
}

// Current of a title that ends in blank-separated digits ("15 35" gives 35).
std::optional<std::int64_t> currentFromTitle(const std::string& title) {
    // "1535" (no blank), "15 " (blank at the end) and "15 3a" give nothing.
    const auto blank = title.find_last_of(' ');
    if (blank == std::string::npos || blank + 1 == title.size())
        return std::nullopt;
    const std::string digits = title.substr(blank + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return parseWhole(digits);
}

std::string zeroChargeMessage(const Tspektrum& s) {
    return "Spectrum " + s.seriesTitle +
           " has a current or live time of 0: its counts cannot be divided by the charge.";
}

Outcome normalizeByFileNameCurrent(Workbench& wb) {
    Outcome out;
    for (Tspektrum& s : wb.main.spectra) {
        const auto current = currentFromTitle(s.title);
        // Every title must end in a current; the first one that does not stops the normalisation.
        if (!current)
            return out.fail(
                "Bad filename: " + s.title +
                ". You must separate number of file from current by space (e.g. 15 35, where 35 is current)");
        if (*current == 0)
            return out.fail(zeroChargeMessage(s));
        // Only digits are accepted, so the current is never negative; here it is held to the int32
        // field.
        if (*current > std::numeric_limits<std::int32_t>::max())
            return out.fail("The current " + std::to_string(*current) + " at the end of " + s.title +
                            " is beyond the range of a current in pA");
        // 2^63/100 as a double rounds up past the last count whose product with 100 fits in 64
        // bits, so the exact path takes only the counts below it.
        constexpr double LARGEST_EXACT = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 100);
        const std::int64_t divisor = *current;
        if (!changeCounts(s, [divisor](std::size_t, double c) {
                // Worked example: count 1234.7 truncates to 1234, and with current 35 the integer
                // division 123400 / 35 gives 3525.
                const double whole = std::trunc(c);
                // Beyond the range of exact products the count is far past the whole numbers a
                // double holds exactly anyway; it is divided as it is, never capped first.
                return std::fabs(whole) < LARGEST_EXACT
                           ? static_cast<double>(static_cast<std::int64_t>(whole) * 100 / divisor)
                           : std::trunc(whole * 100 / static_cast<double>(divisor));
            }))
            return out.fail("Include current: " + countsTooLarge(s));
        s.current = static_cast<std::int32_t>(*current);
    }
    wb.main.currentIncluded = true;
    return out;
}

Outcome normalizeByCurrentFile(Workbench& wb) {
    Outcome out;
    const std::string path = resolvePath(wb.currentFolder, "current.txt");
    const auto lines = readTextLines(path);
    if (!lines)
        return out.fail("File of sample currents \"current.txt\" not found. Data are uncorrected!");
    // Spectra must appear in current.txt in list order, because each search starts after the last
    // matched line.
    std::size_t next = 0; // the file is read once, front to back
    for (Tspektrum& s : wb.main.spectra) {
        // An empty title, or one not found in the remaining lines, runs the search to the end and
        // stops the loop, so that spectrum and all after it keep their counts.
        while (next < lines->size() && (s.title.empty() || (*lines)[next].find(s.title) == std::string::npos))
            ++next;
        if (next == lines->size())
            break;
        const std::string& line = (*lines)[next];
        // The current follows the blank after the title (titles may hold blanks themselves).
        const auto blank = line.find(' ', line.find(s.title) + s.title.size());
        // Example: with title "run 7", the line "run 7 250" gives the text "250".
        const std::string text = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        const auto current = parseWhole(text);
        // Line numbers in messages count from 1.
        const std::string where = "current.txt:" + std::to_string(next + 1) + ": the current '" +
                                  std::string(trimBlanks(text)) + "' of " + s.title;
        if (!current)
            return out.fail(where + " is not a whole number");
        if (*current < std::numeric_limits<std::int32_t>::min() ||
            *current > std::numeric_limits<std::int32_t>::max())
            return out.fail(where + " is beyond the range of a current in pA");
        ++next;
        // Both factors lie within 32 bits, so the product fits in 64; a zero current or zero live
        // time gives charge 0.
        const std::int64_t charge = *current * s.liveTime;
        if (charge == 0)
            return out.fail(zeroChargeMessage(s));
        if (!changeCounts(s, [charge](std::size_t, double c) {
                // This equals c·50000 / charge: count 200 with current 10 and live time 100
                // (charge 1000) gives 200000 / 20 = 10000.
                return roundHalfEven(c * 1000 / (static_cast<double>(charge) * 0.02));
            }))
            return out.fail("Include current: " + countsTooLarge(s));
        s.current = static_cast<std::int32_t>(*current);
    }
    wb.controls.leftAxisTitle = "Counts/nC";
    wb.main.currentIncluded = true;
    return out;
}

// Energy axis from the channel mapping: positions ascend in time and the counts are reversed
// and multiplied by the Jacobian t / E (and divided by the detector efficiency on request).
// M1 and L1 are those of the last "Calculate".
Outcome convertToEnergy(Workbench& wb, const TofDialog& dlg) {
    Outcome out;
    MainWindowState& m = wb.main;
    const int n = m.channelCount;
    const double range = wb.tof.timeRange;
    std::vector<double> t(static_cast<std::size_t>(n)), energy(static_cast<std::size_t>(n)),
        divisor(static_cast<std::size_t>(n));
    try {
        for (int i = 0; i < n; ++i) {
            // With n = 3, range 2 and shift 0 the times are 0, 1 and 2, and the first is moved to
            // 0.01 so the energy division has a non-zero divisor.
            double ti = i * range / (n - 1) + wb.tof.timeShift;
            if (ti == 0)
                ti = 0.01;
            // E = m1 · halfMassUnit · L1² / (t·1e-6)² divided by the elementary charge, so the
            // shortest times give the highest energies.
            const double e = checkedDiv((wb.tof.projectileMass * halfMassUnit(wb)) *
                                            (wb.tof.flightPath * wb.tof.flightPath),
                                        (ti * 1e-6) * (ti * 1e-6)) /
                             ELEMENTARY_CHARGE;
            // The efficiency polynomial takes the energy divided by 1000.
            const double eta = dlg.detectorCorrection ? detectorEfficiency(e / 1000) : 1.0;
            // The result is discarded: the call only checks that neither the energy nor the
            // efficiency is zero before the counts are divided by them.
            checkedDiv(1.0, e * eta);
            t[static_cast<std::size_t>(i)] = ti;
            energy[static_cast<std::size_t>(i)] = e;
            divisor[static_cast<std::size_t>(i)] = eta;
        }
    } catch (const FpError& e) {
        return out.fail(faultMessage(e));
    }
    // Every spectrum is converted before any is changed: a count beyond the whole numbers that
    // the table can hold stops the conversion with every spectrum as it was.
    constexpr double WHOLE_LIMIT = 9223372036854775808.0; // 2^63
    std::vector<std::vector<double>> converted;
    for (const Tspektrum& s : m.spectra) {
        Tspektrum copy;
        // Reversing lines up the count of the last channel with position 0.
        copy.counts.assign(s.counts.rbegin(), s.counts.rend());
        if (!changeCounts(copy, [&](std::size_t i, double c) {
                // Each count becomes 100·t·c/E, truncated toward zero after the optional division
                // by the efficiency.
                const double v = 100 * t[i] * c / energy[i];
                const double w = std::trunc(dlg.detectorCorrection ? v / divisor[i] : v);
                return std::fabs(w) < WHOLE_LIMIT ? w + 0.0
                                                  : std::numeric_limits<double>::infinity(); // never -0
            })) {
            // The title is copied only for the failure message.
            copy.seriesTitle = s.seriesTitle;
            return out.fail("Energy spectrum: " + countsTooLarge(copy));
        }
        converted.push_back(std::move(copy.counts));
    }
    for (std::size_t k = 0; k < m.spectra.size(); ++k)
        m.spectra[k].counts = std::move(converted[k]);
    // The axis takes the energies in position order, so it descends as the time rises.
    m.xAxis = energy;
    return out;
}

void convertToTime(Workbench& wb) {
    MainWindowState& m = wb.main;
    const int n = m.channelCount;
    for (int i = n - 1; i >= 0; --i) {
        double& x = m.xAxis[static_cast<std::size_t>(i)];
        // An axis converted before is only shifted by timeShift·1000; a raw axis is rebuilt as
        // ((n−1−i)·range/(n−1) + shift)·1000, so n = 3, range 2 and shift 0.5 give 2500, 1500 and
        // 500.
        if (m.axisConverted)
            x = x + wb.tof.timeShift * 1000;
        else
            x = (static_cast<double>(static_cast<std::int64_t>(n - 1 - i) * wb.tof.timeRange) / (n - 1) +
                 wb.tof.timeShift) *
                1000;
    }
}

} // namespace

double kinematicFactor(double A, double thetaDegrees) {
    const double theta = radians(thetaDegrees);
    const double s = std::sin(theta);
    // K = ((cos θ + √(A² − sin² θ)) / (A + 1))²: A = 2 at 90° gives (√3 / 3)² = 1/3; A below sin θ
    // fails in checkedSqrt, and A = −1 fails in the division.
    const double k = checkedDiv(std::cos(theta) + checkedSqrt(A * A - s * s), A + 1);
    return k * k;
}

double detectorEfficiency(double x) {
    // A sixth-degree polynomial; convertToEnergy passes the energy divided by 1000.
    return -8.674e-6 * std::pow(x, 6) + 3.41836e-4 * std::pow(x, 5) - 0.005747815 * std::pow(x, 4) +
           0.053019497 * std::pow(x, 3) - 0.284246992 * x * x + 0.847116607 * x - 0.115306765;
}

Outcome openTofDialog(Workbench& wb, TofDialog& dlg) {
    // Peak picking stays on while the dialog is open, and closeTofDialog turns it off.
    wb.main.peakPickMode = true;
    const std::string local = resolvePath(wb.currentFolder, "Tofana.cfg");
    // A Tofana.cfg in the spectra folder takes precedence over the one at configPath; with
    // neither, the fields stay as they are.
    if (fileExists(local))
        return readTofConfig(local, dlg);
    if (!wb.tof.configPath.empty() && fileExists(wb.tof.configPath))
        return readTofConfig(wb.tof.configPath, dlg);
    return {};
}

void closeTofDialog(Workbench& wb) {
    wb.main.peakPickMode = false;
}

Outcome calculate(Workbench& wb, TofDialog& dlg) {
    Outcome out;
    const auto in = readInputs(dlg);
    if (!in)
        return out.fail(NEGATIVE_OR_LETTERS);
    TofState& tof = wb.tof;
    // These are stored before any computation, so a refused calculation still leaves the new mass,
    // paths and beam energy in place.
    tof.projectileMass = in->m1;
    tof.flightPath = in->flightPath;
    tof.sourcePath = in->sourcePath;
    wb.main.beamEnergy = in->e0;
    double k = 0, flightTime = 0;
    try {
        k = kinematicFactor(checkedDiv(in->m2, in->m1), in->angle);
        const double unitMass = massUnit(wb) * in->m1;
        // t2 is the source path over the incident speed √(2·E0·e / (m1·unit)); the flight path
        // term uses the scattered speed, with K·E0 in place of E0.
        const double t2 = checkedDiv(in->sourcePath * 1e6,
                                     checkedSqrt(checkedDiv(2 * in->e0 * ELEMENTARY_CHARGE, unitMass)));
        flightTime = checkedDiv(in->flightPath * 1e6,
                                checkedSqrt(checkedDiv(2 * k * in->e0 * ELEMENTARY_CHARGE, unitMass))) +
                     t2;
    } catch (const FpError& e) {
        return out.fail(faultMessage(e));
    }
    tof.flightTime = flightTime;
    // An index outside 0..3, such as −1, keeps the previous time range.
    if (dlg.timeRangeIndex >= 0 && dlg.timeRangeIndex < 4)
        tof.timeRange = TIME_RANGES[dlg.timeRangeIndex];
    dlg.tofText = padLeft(fixedText(flightTime, 3), 4);
    // e1Text shows the scattered energy K·E0.
    dlg.e1Text = padLeft(fixedText(k * in->e0, 0), 4);
    if (tof.timeRange == 0)
        return out.fail("Choose the range of the time axis!");
    // A flight time whose channel the estimate cannot hold (a flight path of kilometres, say)
    // gets no estimate rather than a capped one.
    const double estimate = roundHalfEven(flightTime * timeAxisChannels(wb) / tof.timeRange);
    // The negated comparison also refuses NaN, which fails every comparison.
    if (!(std::fabs(estimate) <= std::numeric_limits<std::int32_t>::max()))
        return out.fail("The flight time lies beyond the channels of any time axis: no channel can be "
                        "estimated.");
    tof.channelEstimate = static_cast<std::int32_t>(estimate);
    dlg.channelText = std::to_string(tof.channelEstimate);
    dlg.getPeakEnabled = true;
    dlg.timeRangeEnabled = false;
    // Compound lines are computed only in the default configuration.
    if (!wb.options.currentFromFileName)
        computeCompoundLines(wb, *in, out);
    return out;
}

Outcome getPeakPosition(Workbench& wb, TofDialog& dlg) {
    Outcome out;
    TofState& tof = wb.tof;
    dlg.peakPositionText = wb.main.peakPositionText;
    const auto p = parseWhole(dlg.peakPositionText);
    if (!p) {
        // Without a pick the shift is kept and only a note is given; OK is still enabled below.
        out.note("Before you push this button, you must choose spectra peak first!!");
    } else {
        // The channel sums are formed in floating point: a pick far outside the channels holds a
        // position near the limits of 64-bit integers.
        const double position = static_cast<double>(*p);
        const double estimate = tof.channelEstimate;
        const double n = timeAxisChannels(wb);
        // A converted axis shows times scaled by 1000, hence position/1000; otherwise estimate
        // 2000, pick 2100, 4000 channels and range 5 give (2000 + 2100 − 4000) / 4000 · 5 = 0.125.
        if (wb.main.axisConverted)
            tof.timeShift = tof.flightTime - position / 1000;
        else
            tof.timeShift = (estimate + position - n) / n * tof.timeRange;
        // The shown shift is the pick's distance from the estimate in time units: 100 / 4000 · 5 =
        // 0.125 for the numbers above.
        tof.shiftText = padLeft(fixedText((position - estimate) / n * tof.timeRange, 3), 4);
        dlg.shiftText = tof.shiftText;
    }
    dlg.okEnabled = true;
    return out;
}

Outcome applyAxis(Workbench& wb, TofDialog& dlg) {
    Outcome out;
    MainWindowState& m = wb.main;
    // With one channel, n − 1 would be zero in both conversions.
    if (m.channelCount < 2)
        return out.fail("At least two channels are needed for a time axis.");
    if (dlg.includeCurrent) {
        // Current normalisation runs first, so the energy counts are built from the normalised
        // ones.
        out = wb.options.currentFromFileName ? normalizeByFileNameCurrent(wb) : normalizeByCurrentFile(wb);
        if (out.failed)
            return out;
    }
    if (dlg.energySpectrum) {
        Outcome energy = convertToEnergy(wb, dlg);
        // Only the last message of the energy conversion is passed on.
        if (energy.failed)
            return out.fail(energy.messages.back());
    } else {
        convertToTime(wb);
    }
    m.axisConverted = true;
    wb.tof.detectorCorrection = dlg.energySpectrum && dlg.detectorCorrection;
    forgetInterval(wb);
    ControlState& c = wb.controls;
    if (dlg.energySpectrum) {
        c.bottomAxisTitle = "Energy of particles [eV]";
        c.timeEnergyEnabled = false;
        c.bottomAxisAutoMax = false;
        c.bottomAxisMax = energyAxisMaximum(wb);
    } else {
        c.bottomAxisTitle = "Time of flight [ns]";
        // The mass-lines control is made visible only in the default configuration, while the flag
        // is set in both.
        if (!wb.options.currentFromFileName)
            c.showMassLinesVisible = true;
        wb.unit.showMassLines = true;
    }
    closeTofDialog(wb);
    return out;
}

double energyAxisMaximum(const Workbench& wb) {
    // The channels next to zero flight time stand for energies of megaelectronvolts, far above
    // any scattered projectile (whose energy is at most E0): the chart ends a tenth above the
    // beam energy, or above the highest energy whose position holds counts when that is lower.
    const std::vector<double>& x = wb.main.xAxis;
    if (x.empty())
        return 0;
    // Position 0 holds the shortest time and so the highest energy; the top starts there.
    double top = x.front();
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The first position where any spectrum has a non-zero count caps the top at 1.1 times its
        // energy: with 50000 eV there and beam 20000 eV the top becomes 22000.
        const bool counted = std::any_of(wb.main.spectra.begin(), wb.main.spectra.end(),
                                         [i](const Tspektrum& s) { return s.counts[i] != 0; });
        if (counted) {
            top = std::min(top, 1.1 * x[i]);
            break;
        }
    }
    if (wb.main.beamEnergy > 0)
        top = std::min(top, 1.1 * wb.main.beamEnergy);
    if (top <= x.back()) // nothing of the axis would be left to see
        top = x.front();
    return static_cast<double>(truncToInt64(top));
}

void setEnergySpectrum(Workbench& wb, TofDialog& dlg, bool ticked) {
    // Setting the same state again does nothing; otherwise the correction box is enabled in the
    // default configuration, and it is never disabled here.
    if (dlg.energySpectrum == ticked)
        return;
    dlg.energySpectrum = ticked;
    if (!wb.options.currentFromFileName)
        dlg.detectorCorrectionEnabled = true;
}

Outcome readTofConfig(const std::string& path, TofDialog& dlg) {
    Outcome out;
    const auto lines = readTextLines(path);
    // A file that cannot be read changes nothing and reports nothing.
    if (!lines)
        return out;
    // Missing lines give empty fields, which readInputs reads as 0.
    auto line = [&](std::size_t i) { return i < lines->size() ? (*lines)[i] : std::string(); };
    // Lines in the order they are written: M1, M2, angle, E0, source path, flight path.
    dlg.m1 = line(0);
    dlg.m2 = line(1);
    dlg.angle = line(2);
    dlg.e0 = line(3);
    dlg.sourcePath = line(4);
    dlg.flightPath = line(5);
    const auto index = parseWhole(line(6));
    // A bad index is only noted: the six fields read above stay set, and timeRangeIndex keeps its
    // value.
    if (!index || *index < -1 || *index > 3) {
        out.note(path + ":7: the time range index '" + line(6) + "' is not one of -1, 0, 1, 2, 3");
        return out;
    }
    dlg.timeRangeIndex = static_cast<int>(*index);
    return out;
}

bool writeTofConfig(const std::string& path, const TofDialog& dlg, const std::string& currentFolder) {
    // The eighth line, the current folder, is written, but readTofConfig does not read it back.
    return writeTextLines(path, {dlg.m1, dlg.m2, dlg.angle, dlg.e0, dlg.sourcePath, dlg.flightPath,
                                 std::to_string(dlg.timeRangeIndex), currentFolder});
}

static Outcome saveValues(const std::string& path, const TofDialog& dlg, const std::string& currentFolder) {
    Outcome out;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Folder-creation errors go to ec and are ignored; only a failed write is reported.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    if (!writeTofConfig(path, dlg, currentFolder))
        out.fail("Cannot write " + path);
    return out;
}

Outcome saveValuesToProgramDirectory(const Workbench& wb, const TofDialog& dlg) {
    return saveValues(wb.tof.configPath, dlg, folderName(wb.currentFolder));
}

Outcome saveValuesToSpectraDirectory(const Workbench& wb, const TofDialog& dlg) {
    return saveValues(resolvePath(wb.currentFolder, "Tofana.cfg"), dlg, folderName(wb.currentFolder));
}

std::string defaultConfigPath() {
    // Empty variables count as unset; the last fallback is a relative name, taken against the
    // process's working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return joinPath(joinPath(xdg, "tofana"), "Tofana.cfg");
    if (const char* home = std::getenv("HOME"); home && *home)
        return joinPath(joinPath(joinPath(home, ".config"), "tofana"), "Tofana.cfg");
    return "Tofana.cfg";
}

} // namespace tofana
