/*
 * Builds fixtures for the tests: binary CHN spectrum files and KVEN text tables written to disk,
 * workbenches rooted in a scratch folder, in-memory stores built directly from count vectors,
 * captured script runs, and a series converted to an energy axis. loadedWorkbench writes CHN files
 * and then loads them through the real file-opening path. The energy helpers layer time-of-flight
 * dialog steps on top of that, and those steps must run in the order shown.
 */
#include "test_support.h"

#include "loading.h"
#include "script.h"
#include "tof_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tofana::testing {

// Writes v little-endian into four bytes that must already exist at offset. operator[] does not
// grow the string.
static void put32(std::string& bytes, std::size_t offset, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b)
        bytes[offset + static_cast<std::size_t>(b)] = static_cast<char>((u >> (8 * b)) & 0xFF);
}

// The record is a 32-byte header plus 4 bytes per channel; 1024 channels make 4128 bytes. Header
// offsets stay fixed only if startSeconds has at least 2 characters and startDateTime at least 11.
// Otherwise replace shortens the record. Passing a smaller `bytes` writes a truncated file.
void writeChn(const std::string& path, const ChnContent& c, std::size_t bytes) {
    const std::size_t n = c.raw.size();
    std::string record(32 + 4 * n, '\0');
    put32(record, 0, -1);
    record.replace(6, 2, c.startSeconds.substr(0, 2));
    put32(record, 8, c.realTime);
    put32(record, 12, c.liveTime);
    const std::string dt = c.startDateTime.substr(0, 7) + "1" + c.startDateTime.substr(7, 4);
    record.replace(16, 12, dt);
    // The channel count goes in the upper 16 bits of the word at offset 28.
    put32(record, 28, static_cast<std::int32_t>(n << 16));
    for (std::size_t i = 0; i < n; ++i)
        put32(record, 32 + 4 * i, c.raw[i]);
    std::ofstream(path, std::ios::binary)
        .write(record.data(), static_cast<std::streamsize>(std::min(bytes, record.size())));
}

// A fixed header and trailer surround the rows. Each row is the energy text right-aligned in 10
// columns, followed by the count in 10 columns.
void writeKven(const std::string& path, const std::vector<std::pair<std::string, int>>& rows) {
    std::ostringstream text;
    text << " month/day/year: 12/12/26     hour:min:sec: 14:05:33\n\n Program KVEN3N\n\n";
    text << " Backscattered  Particles:   angular range:  140.00 -  160.00 deg\n";
    text << " Energy [keV]  # of particles\n --------------------------------\n";
    for (const auto& [energy, count] : rows) {
        char line[64];
        std::snprintf(line, sizeof line, " %10s%10d\n", energy.c_str(), count);
        text << line;
    }
    text << " month/day/year: 12/12/26     hour:min:sec: 14:07:01\n\n";
    writeText(path, text.str());
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The folder gets a trailing slash, the configuration file lives under its config subfolder, and
// '.' is the decimal separator.
Workbench workbenchIn(const std::string& folder) {
    Workbench wb;
    wb.currentFolder = folder + "/";
    wb.tof.configPath = folder + "/config/Tofana.cfg";
    wb.options.userDecimal = '.';
    return wb;
}

Workbench loadedWorkbench(const ScratchFolder& folder, int count, std::int32_t (*raw)(int, int)) {
    std::vector<std::string> paths;
    for (int s = 0; s < count; ++s) {
        ChnContent c;
        for (int ch = 0; ch < 1024; ++ch)
            c.raw[static_cast<std::size_t>(ch)] = raw(s, ch);
        char name[16];
        std::snprintf(name, sizeof name, "s%03d.chn", s);
        writeChn(folder.file(name), c);
        paths.push_back(folder.file(name));
    }
    Workbench wb = workbenchIn(folder.path());
    openChosenFiles(wb, paths, FileKind::Chn);
    return wb;
}

// The channel count comes from the first spectrum; empty input gives 0 channels and no spectra.
// Every spectrum is named "s<index>", is checked, and has live and real times of 100.
Workbench storeOf(const std::vector<std::vector<double>>& counts, const std::string& folder) {
    Workbench wb = workbenchIn(folder);
    ResetWorkbench(wb);
    wb.main.channelCount = counts.empty() ? 0 : static_cast<std::int32_t>(counts.front().size());
    for (std::int32_t i = 0; i < wb.main.channelCount; ++i)
        wb.main.xAxis.push_back(i);
    for (std::size_t s = 0; s < counts.size(); ++s) {
        Tspektrum spectrum;
        spectrum.checked = true;
        spectrum.counts = counts[s];
        spectrum.title = spectrum.seriesTitle = std::string("s").append(std::to_string(s));
        spectrum.liveTime = spectrum.realTime = 100;
        wb.main.spectra.push_back(std::move(spectrum));
    }
    wb.main.spectrumCount = wb.main.checkedCount = static_cast<std::int32_t>(counts.size());
    return wb;
}

ScriptRun runScriptText(Workbench& wb, const std::string& text, const std::string& fileName) {
    std::istringstream in(text);
    std::ostringstream out, err;
    ScriptRunner runner(wb, nullptr, out, err);
    const int status = runner.run(in, fileName);
    return {status, out.str(), err.str()};
}

// A Ni-like peak near channel 563 of a time spectrum over a flat background.
std::int32_t energyPeakRaw(int spectrum, int channel) {
    // At channel 563 of spectrum 0 this gives 40 + 900 = 940. The value falls to about 40 + 900/e
    // ≈ 371 six channels away.
    const double d = (channel - 563) / 6.0;
    return static_cast<std::int32_t>(40 + spectrum + std::lround(900 * std::exp(-d * d)));
}

// The series converted to an energy axis by the time-of-flight dialog (2 keV He, default set-up).
Workbench energySeries(const ScratchFolder& folder) {
    // Each dialog step depends on the previous one: open, calculate, find the peak at 563, choose
    // the energy spectrum, and apply the axis. Any failure throws.
    Workbench wb = loadedWorkbench(folder, 3, energyPeakRaw);
    TofDialog dlg;
    openTofDialog(wb, dlg);
    dlg.timeRangeIndex = 1;
    calculate(wb, dlg);
    wb.main.peakPositionText = "563";
    getPeakPosition(wb, dlg);
    setEnergySpectrum(wb, dlg, true);
    if (applyAxis(wb, dlg).failed || !onEnergyAxis(wb))
        throw std::runtime_error("the energy axis of the test series failed");
    return wb;
}

Workbench energyMapStore() {
    const std::size_t n = 1024;
    std::vector<double> x(n), counts(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The energy falls from 250 + 1023·1.85 = 2142.55 eV at position 0 to 250 eV at position
        // 1023. Each count equals its rounded energy, so a map cell reads back the energy it lies
        // on.
        x[i] = 250 + static_cast<double>(n - 1 - i) * 1.85; // falls to 250 eV at the last position
        counts[i] = std::nearbyint(x[i]);
    }
    Workbench wb = storeOf({counts, counts, counts});
    wb.main.xAxis = x;
    wb.main.axisConverted = true;
    wb.controls.timeEnergyEnabled = false;
    wb.main.beamEnergy = 2000;
    return wb;
}

} // namespace tofana::testing
