#pragma once
// Helpers that write small spectrum files into a scratch folder for the tests.
#include "scratch_folder.h"
#include "workbench.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tofana::testing {

using desktop::testing::readFile;

// A scratch folder, removed with everything in it at the end of the test.
struct ScratchFolder : desktop::testing::ScratchFolder {
    ScratchFolder() : desktop::testing::ScratchFolder("tofana-test") {}
};

struct ChnContent {
    std::int32_t realTime = 1000;
    std::int32_t liveTime = 1000;
    std::string startSeconds = "33";
    std::string startDateTime = "12Dec261405"; // date, century marker, hours, minutes (11 + 1 below)
    std::vector<std::int32_t> raw = std::vector<std::int32_t>(1024, 0);
};

// Writes a CHN record of as many channels as `content.raw` holds (4128 bytes for 1024), or only
// its first `bytes` bytes.
void writeChn(const std::string& path, const ChnContent& content, std::size_t bytes = SIZE_MAX);
// Writes a KVEN out file whose energy table holds the given (energy text, count) rows.
void writeKven(const std::string& path, const std::vector<std::pair<std::string, int>>& rows);
void writeText(const std::string& path, const std::string& text);

// A workbench whose current folder is `folder` and whose configuration file lies there too.
Workbench workbenchIn(const std::string& folder);
// Loads `count` CHN spectra named s000.chn, s001.chn, ... whose raw counts are given by `raw`.
Workbench loadedWorkbench(const ScratchFolder& folder, int count,
                          std::int32_t (*raw)(int spectrum, int channel));
// Three spectra of 1024 channels on an energy axis falling from about 2140 eV to 250 eV (a whole
// eV per count), beam energy 2000 eV, as the time-of-flight dialog leaves an energy axis.
Workbench energyMapStore();
// Raw counts of a peak near channel 563 over a flat background that grows with the spectrum.
std::int32_t energyPeakRaw(int spectrum, int channel);
// Three such spectra converted to an energy axis by the time-of-flight dialog (2 keV He).
Workbench energySeries(const ScratchFolder& folder);
// A store held only in memory: one ticked spectrum per row of `counts`, named s0, s1, ..., on a
// channel axis 0 .. N - 1, with the state of the main window after a loading.
Workbench storeOf(const std::vector<std::vector<double>>& counts, const std::string& folder = "");

// A command script run on `wb` as if read from the file `fileName`: its status and both streams.
struct ScriptRun {
    int status;
    std::string out, err;
};
ScriptRun runScriptText(Workbench& wb, const std::string& text, const std::string& fileName);

} // namespace tofana::testing
