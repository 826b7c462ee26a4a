/*
 * Builds CHN records in memory, writes them into the scratch folder and loads them through
 * openChosenFiles, so fuzz targets start from a workbench with known spectra. checkStore then
 * asserts the store's shape after any operation; loadedWorkbench runs it before returning, so a
 * fixture that fails the checks stops before any target uses it.
 */
#include "fuzz_fixtures.h"

#include "chn_reader.h"
#include "loading.h"
#include "scratch_folder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tofana::fuzz {

namespace {

// Stores the value's bits least significant byte first in bytes[at] to bytes[at + 3]; negative
// values keep their two's-complement pattern, and the caller keeps at + 4 within the string.
void putLittleEndian32(std::string& bytes, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

} // namespace

// The record is a 32-byte header followed by 1024 four-byte channels, 32 + 4 × 1024 = 4128 bytes;
// for example, with scale 2, channel 100 holds 2 × (100 mod 97) = 6.
std::string chnRecord(std::int32_t realTime, std::int32_t liveTime, std::int32_t scale) {
    std::string bytes(4128, '\0');
    bytes.replace(0, 6, "\xFF\xFF\x01\x00\x01\x00", 6);
    bytes.replace(6, 2, "33");
    putLittleEndian32(bytes, 8, realTime);
    putLittleEndian32(bytes, 12, liveTime);
    bytes.replace(16, 12, "12Dec26*1405");
    putLittleEndian32(bytes, 28, 1024 << 16);
    for (int c = 0; c < 1024; ++c)
        putLittleEndian32(bytes, 32 + 4 * static_cast<std::size_t>(c), scale * (c % 97));
    return bytes;
}

// File i gets real time 1100 + i, live time 1000 and scale i + 1, so s001 holds twice the counts
// of s000; the config path points inside the scratch folder rather than the user's own.
Workbench loadedWorkbench(int count) {
    Workbench wb;
    wb.currentFolder = desktop::fuzz::scratchFolder();
    wb.tof.configPath = desktop::fuzz::scratchPath("program/Tofana.cfg");
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "s%03d.chn", i);
        desktop::fuzz::writeScratchFile(name, chnRecord(1100 + i, 1000, i + 1));
        names.push_back(name);
    }
    openChosenFiles(wb, names, FileKind::Chn);
    checkStore(wb);
    return wb;
}

// Checks the spectrum count against the store's size, then one axis value and one finite count per
// channel for each spectrum.
void checkStore(const Workbench& wb) {
    const MainWindowState& m = wb.main;
    require(m.spectrumCount == static_cast<std::int32_t>(m.spectra.size()),
            "spectrum count is the store's size");
    require(m.xAxis.size() == static_cast<std::size_t>(m.channelCount), "one axis value per channel");
    for (const Tspektrum& s : m.spectra) {
        require(s.counts.size() == static_cast<std::size_t>(m.channelCount), "one count per channel");
        for (double c : s.counts)
            require(std::isfinite(c), "finite counts");
    }
    // A KVEN store may hold no energies or one per axis row; a non-empty CHN store needs a channel
    // count within the CHN limits that equals the first spectrum's length.
    if (m.kvenMode)
        require(m.kvenEnergies.empty() || m.kvenEnergies.size() == m.xAxis.size(),
                "one energy per table row");
    else if (!m.spectra.empty())
        require(m.channelCount >= CHN_MIN_CHANNELS && m.channelCount <= CHN_MAX_CHANNELS &&
                    m.channelCount == static_cast<std::int32_t>(m.spectra.front().counts.size()),
                "a CHN store has the channel count of its files");
}

} // namespace tofana::fuzz
