/*
 * Builds the grey-scale LEIS map into the shared wb.tables.map and saves it. openMapWindow resets
 * the window, chooses energy mode from the disabled time/energy control, and takes mapMaximum over
 * all counts, which every later greyLevel call scales by; it then builds the plain or energy map,
 * and setSputterMap switches between plain and sputter maps. Each builder refuses a picture above
 * pixelLimit. The energy and sputter builders also fill mapValues, which mapCsvTable writes in
 * energy mode, while other modes write the counts directly; saveMapBitmap writes mapImage through
 * writeGreyBitmap.
 */
#include "leis_map.h"

#include "bmp_file.h"
#include "number_text.h"
#include "paths.h"
#include "text_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace desktop;

namespace tofana {

namespace {

const std::string MAP_FILE_BASE = "LEIS_map_data";

std::int64_t rounded(double v) {
    return truncToInt64(roundHalfEven(v));
}

// The shortest text that reads back as the same number.
std::string shortestText(double v) {
    // When to_chars reports an error the text falls back to "0".
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

Outcome tooLarge(double width, double height) {
    Outcome out;
    return out.fail("The map would be " + wholeText(width) + " x " + wholeText(height) +
                    " pixels, too large to draw; no map is made.");
}

// The product is taken in double, so columns × rows cannot overflow an integer; 2000 columns ×
// 4096 rows gives 8,192,000 pixels to compare with pixelLimit.
bool fits(const MapTables& t, double width, double height) {
    return width * height <= static_cast<double>(t.pixelLimit);
}

// n is the spectrum's place in the list, counted from 0, so the first spectrum reads KVEN0.IN.
std::string kvenInputName(const Workbench& wb, std::size_t n) {
    // The alternative configuration names the simulator's input files in lower case.
    return wb.options.currentFromFileName ? "kven" + std::to_string(n) + ".in"
                                          : "KVEN" + std::to_string(n) + ".IN";
}

} // namespace

// A zero, negative or NaN maximum gives black; otherwise the clamped value is scaled to 0..255 and
// rounded, so 100 of 400 gives 63.75, hence 64.
std::uint8_t greyLevel(double value, double maximum) {
    if (!(maximum > 0))
        return 0;
    const double v = std::clamp(value, 0.0, maximum);
    return static_cast<std::uint8_t>(rounded(255 * v / maximum));
}

Outcome openMapWindow(Workbench& wb, MapWindow& window) {
    window = MapWindow{};
    // An energy conversion disables "Time / Energy axis..." until the next loading.
    window.energyMode = !wb.controls.timeEnergyEnabled;
    MapTables& t = wb.tables.map;
    if (window.energyMode)
        t.pixelStep = 1.0;
    // Taken over every spectrum in the list, and kept for every later build in this window, the
    // sputter map included.
    t.mapMaximum = 0;
    for (const Tspektrum& s : wb.main.spectra)
        for (double c : s.counts)
            t.mapMaximum = std::max(t.mapMaximum, c);
    return window.energyMode ? buildEnergyMap(wb, window) : buildPlainMap(wb);
}

Outcome setSputterMap(Workbench& wb, MapWindow& window, bool ticked) {
    window.sputter = ticked;
    // Cleared first because buildSputterMap does not reset the picture when it refuses one.
    wb.tables.map.mapImage.reset(0, 0);
    return ticked ? buildSputterMap(wb, window) : buildPlainMap(wb);
}

Outcome buildPlainMap(Workbench& wb) {
    MapTables& t = wb.tables.map;
    const int n = wb.main.channelCount;
    const int columns = static_cast<int>(wb.main.spectra.size());
    if (!fits(t, columns, n)) {
        t.mapImage.reset(0, 0); // no picture of an earlier map stays behind
        return tooLarge(columns, n);
    }
    t.mapImage.reset(columns, n);
    for (int i = 0; i < columns; ++i) {
        const std::vector<double>& c = wb.main.spectra[static_cast<std::size_t>(i)].counts;
        // Channel j goes to row n - 1 - j, so channel 0 lands on the last row.
        for (int j = 0; j < n; ++j)
            t.mapImage.set(i, n - 1 - j, greyLevel(c[static_cast<std::size_t>(j)], t.mapMaximum));
    }
    return {};
}

// Table rows kept above the picture for the step past the beam energy: far more than any
// channel spacing near the beam energy (a few tens of eV).
constexpr int ROWS_ABOVE_PICTURE = 4096;

// For each spectrum, walks from the last channel towards channel 0 while energies stay below the
// beam energy, and between neighbouring channels fills one row per electronvolt of rounded energy
// gap by linear interpolation; row k holds the k-th step above the lowest energy.
Outcome buildEnergyMap(Workbench& wb, MapWindow& window) {
    MapTables& t = wb.tables.map;
    const std::vector<double>& x = wb.main.xAxis;
    const auto n = static_cast<std::ptrdiff_t>(wb.main.channelCount);
    const double beam = wb.main.beamEnergy;
    const int columns = static_cast<int>(wb.main.spectra.size());
    t.mapValues.assign(static_cast<std::size_t>(columns), {});
    // With no channels nothing can be interpolated: a zero-height picture of the right width and
    // one empty value column per spectrum remain.
    if (n < 1) {
        t.mapImage.reset(columns, 0);
        return {};
    }
    // Energies fall with the index, so the last channel holds the lowest energy.
    const double lowest = x[static_cast<std::size_t>(n - 1)];
    // For example, lowest 120 eV, beam 2000 eV and step 1 give 1880 rows; a beam below the lowest
    // energy gives 0.
    const double rows = std::max(0.0, std::trunc((beam - lowest) / t.pixelStep));
    // A non-finite row count is refused like an oversize picture.
    if (!std::isfinite(rows) || !fits(t, columns, rows)) {
        t.mapImage.reset(0, 0);
        return tooLarge(columns, rows);
    }
    const int height = static_cast<int>(rows);
    t.mapImage.reset(columns, height);

    // Keeps where the walk of the last column stopped, for the upper energy in the status bar.
    std::ptrdiff_t stop = n - 1;
    for (int i = 0; i < columns; ++i) {
        const std::vector<double>& c = wb.main.spectra[static_cast<std::size_t>(i)].counts;
        std::vector<double>& values = t.mapValues[static_cast<std::size_t>(i)];
        int k = 0;
        // Neighbouring positions whose energies round to the same electronvolt form a run; its
        // row starts from the mean of the run's counts.
        double runSum = 0;
        int runLength = 0;
        std::ptrdiff_t j = n - 1;
        // The walk ends at channel 0 or at the first channel whose energy reaches the beam energy.
        while (j >= 1 && x[static_cast<std::size_t>(j)] < beam) {
            const auto uj = static_cast<std::size_t>(j);
            // The rounded gap in eV to the next channel: 1003.4 and 1000.6 round to 1003 and 1001,
            // so d = 2.
            const std::int64_t d = rounded(x[uj - 1]) - rounded(x[uj]);
            if (d > 0) {
                // Averages this channel with the preceding run of channels sharing its rounded
                // energy: run counts 10 and 20 plus this 30 give 20.
                const double start = (runSum + c[uj]) / (runLength + 1);
                // The ramp reaches the next channel's count after d rows: start 20, next 50 and d
                // = 3 give rows 20, 30, 40.
                const double slope = (c[uj - 1] - start) / static_cast<double>(d);
                double v = start;
                // The step past the beam energy runs above the picture: its values are kept for
                // the table but not painted. Only a flight time near 0 on a converted axis gives
                // that step astronomic energies; rows beyond a generous margin are not kept then.
                for (std::int64_t s = 0; s < d && k < height + ROWS_ABOVE_PICTURE; ++s) {
                    v = std::clamp(v, 0.0, t.mapMaximum);
                    values.push_back(v);
                    // Rows at or past the picture height lie beyond the beam energy and are only
                    // stored in values.
                    if (k < height)
                        t.mapImage.set(i, k, greyLevel(v, t.mapMaximum));
                    ++k;
                    v += slope;
                }
                runSum = 0;
                runLength = 0;
            } else if (d == 0) {
                runSum += c[uj];
                ++runLength;
            } else {
                runSum = 0;
                runLength = 0;
            }
            --j;
        }
        stop = j;
    }
    window.statusPanels[2] = "1 px = " + shortestText(t.pixelStep) + "eV";
    // The channel just after the stopping point is the highest energy walked; when no step was
    // taken, stop + 1 would be n, so it is held at n - 1.
    const double highest = x[static_cast<std::size_t>(std::min(stop + 1, n - 1))];
    // The map's rows are whole electronvolts: so is the range.
    window.statusPanels[3] =
        "Energy range: (" + fixedText(lowest, 0) + " - " + fixedText(highest, 0) + ") eV";
    return {};
}

// Reads one coefficient per spectrum from the simulator input files, then gives each spectrum but
// the last a band of columns ramping from its counts to the next spectrum's.
Outcome buildSputterMap(Workbench& wb, MapWindow& window) {
    Outcome out;
    MapTables& t = wb.tables.map;
    const int w = window.SWidth;
    const std::size_t count = wb.main.spectra.size();
    const int n = wb.main.channelCount;
    t.sputterCoefficients.assign(count, 0.0);
    window.coefficientPoints.clear();
    // smallest starts at the largest 32-bit value; if no coefficient is read, total is 0 and the
    // picture is 0 wide.
    double smallest = 2147483647.0, total = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string name = kvenInputName(wb, k);
        const auto lines = readTextLines(joinPath(wb.currentFolder, name));
        if (!lines) {
            out.note("File " + name + " not found");
            // Reading stops at the first missing file; the coefficients of later spectra stay 0
            // and give them no columns.
            break;
        }
        // The coefficient follows the simulator's input on the last line, from its 25th character.
        const std::string last = lines->empty() ? std::string() : lines->back();
        // A last line of 24 characters or fewer, or an empty file, gives an empty text.
        const std::string text = last.size() > 24 ? last.substr(24) : std::string();
        const auto value = parseDecimal(text, '.');
        if (!value || !(*value > 0) || !std::isfinite(*value)) {
            // The reported line is the line count, at least 1 for an empty file.
            out.note("File " + name + ", line " + std::to_string(std::max<std::size_t>(lines->size(), 1)) +
                     ": the text from the 25th character on, \"" + text +
                     "\", is not a positive sputter coefficient");
            break;
        }
        t.sputterCoefficients[k] = *value;
        window.coefficientPoints.push_back(*value);
        smallest = std::min(smallest, *value);
        total += *value;
    }
    // Coefficients 1, 2, 3 with SWidth 2 give trunc(6 / 1) × 2 = 12 columns.
    const double width = std::trunc(total / smallest) * w;
    if (!fits(t, width, n)) {
        Outcome refused = tooLarge(width, n);
        // Notes from reading stay ahead of the refusal message.
        out.messages.insert(out.messages.end(), refused.messages.begin(), refused.messages.end());
        out.failed = true;
        return out;
    }
    t.mapImage.reset(static_cast<int>(width), n);
    // Here mapValues holds one vector per channel, not one per spectrum as in the energy map.
    t.mapValues.assign(static_cast<std::size_t>(n), {});
    const auto& coef = t.sputterCoefficients;
    for (int j = 0; j < n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        // The alternative configuration puts channel 0 at the top.
        const int row = wb.options.currentFromFileName ? j : n - 1 - j;
        std::vector<double>& values = t.mapValues[uj];
        values.reserve(static_cast<std::size_t>(t.mapImage.width));
        int column = 0;
        for (std::size_t k = 0; k + 1 < count; ++k) {
            // The column count is rounded from w x coefficient / c_min formed in this order; the
            // quotient taken first can round a half the other way (3 x 0.09 / 0.06 gives 5, not 4).
            const std::int64_t columns = rounded(w * coef[k] / smallest);
            const double relative = coef[k] / smallest;
            double v = wb.main.spectra[k].counts[uj];
            const double step = (wb.main.spectra[k + 1].counts[uj] - v) / w;
            // The rounded column counts can add up past the width, so painting stops at the
            // picture edge.
            for (std::int64_t s = 0; s < columns && column < t.mapImage.width; ++s) {
                values.push_back(v);
                t.mapImage.set(column, row, greyLevel(v, t.mapMaximum));
                // Dividing by the relative coefficient spreads the ramp over w × relative columns:
                // w 2 and relative 2 reach the next count after 4 columns.
                v += step / relative;
                ++column;
            }
        }
    }
    return out;
}

void mapMouseMove(MapWindow& window, int column, int row) {
    window.statusPanels[0] = std::to_string(column);
    // The scroll offset turns the visible row into the picture row.
    window.statusPanels[1] = std::to_string(row + window.scrollPosition);
}

std::vector<std::string> mapCsvTable(const Workbench& wb, const MapWindow& window) {
    std::vector<std::string> lines;
    // Each value is rounded half to even and followed by a comma, the last field included.
    auto field = [](double v) { return wholeText(roundHalfEven(v)) + ","; };
    if (!window.energyMode) {
        // Outside energy mode there is one line per channel and one field per spectrum, taken from
        // the counts, not from the picture.
        for (std::size_t j = 0; j < static_cast<std::size_t>(wb.main.channelCount); ++j) {
            std::string line;
            for (const Tspektrum& s : wb.main.spectra)
                line += field(s.counts[j]);
            lines.push_back(std::move(line));
        }
        return lines;
    }
    const auto& values = wb.tables.map.mapValues;
    // The line count follows the first column: shorter columns get bare commas, and values of
    // longer columns beyond it are not written.
    const std::size_t rows = values.empty() ? 0 : values.front().size();
    for (std::size_t k = 0; k < rows; ++k) {
        std::string line;
        for (const auto& row : values)
            line += k < row.size() ? field(row[k]) : ",";
        lines.push_back(std::move(line));
    }
    return lines;
}

Outcome saveMapCsv(const Workbench& wb, const MapWindow& window, std::string* written) {
    Outcome out;
    std::string path;
    // Takes the first number whose file does not yet exist, so earlier map files are not
    // overwritten.
    for (int n = 0;; ++n) {
        path = joinPath(wb.currentFolder, MAP_FILE_BASE + std::to_string(n) + ".csv");
        if (!fileExists(path))
            break;
    }
    if (!writeTextLines(path, mapCsvTable(wb, window)))
        return out.fail("Cannot write " + path);
    // The name is handed back only after a successful write.
    if (written)
        *written = path;
    return out;
}

Outcome saveMapBitmap(const Workbench& wb, const std::string& path) {
    Outcome out;
    const std::string target = resolvePath(wb.currentFolder, path);
    if (!writeGreyBitmap(wb.tables.map.mapImage, target))
        out.fail("Cannot write " + target);
    return out;
}

bool writeGreyBitmap(const GreyImage& image, const std::string& path) {
    // Each grey byte is copied into all three colour bytes of a 24-bit pixel.
    std::vector<std::uint8_t> rgb(image.pixels.size() * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = image.pixels[i];
    return writeWholeFile(path, encodeBmp24(image.width, image.height, rgb)) == WriteStatus::Written;
}

} // namespace tofana
