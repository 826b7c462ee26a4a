// Fuzz target: a command script of the workbench, parsed and run in the scratch folder, which
// holds three CHN spectra, two KVEN out files, current.txt, multiply.csv, Tofana.cfg and the
// simulator inputs with the sputter coefficients of the LEIS map. Scripts
// that name a path outside the folder are not run. Beyond "no crash": pictures are asked for and
// the current folder ends up only inside the scratch folder, and the store stays sound.
#include "fuzz_fixtures.h"
#include "scratch_folder.h"
#include "script.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

using namespace tofana;
namespace df = desktop::fuzz;

const char* const KVEN_OUT = " month/day/year: 12/12/26     hour:min:sec: 14:05:33\r\n"
                             "\r\n"
                             " Energy [keV]  # of particles\r\n"
                             " --------------------------------\r\n"
                             "      0.500         3\r\n"
                             "      0.650        13\r\n"
                             "      0.800        23\r\n"
                             "      0.950        33\r\n"
                             " month/day/year: 12/12/26     hour:min:sec: 14:07:01\r\n";

void writeFixtures() {
    df::clearScratchFolder();
    for (int i = 0; i < 3; ++i)
        df::writeScratchFile("s00" + std::to_string(i) + ".chn", fuzz::chnRecord(1100 + i, 1000 - i, i + 1));
    df::writeScratchFile("a.kven.out", KVEN_OUT);
    df::writeScratchFile("b.kven.out", KVEN_OUT);
    df::writeScratchFile("current.txt", "s000 120\r\ns001 80\r\ns002 100\r\n");
    df::writeScratchFile("multiply.csv", "000,1.5\r\n001,2\r\n002,0.25\r\n");
    df::writeScratchFile("Tofana.cfg", "4\r\n59\r\n152\r\n2000\r\n0\r\n1.23\r\n0\r\n.\r\n");
    for (int i = 0; i < 3; ++i)
        df::writeScratchFile("KVEN" + std::to_string(i) + ".IN",
                             "2 0 4 0 1000 0 0 0 0.05\r\n0 0 0\r\nsputter coefficient    " +
                                 std::to_string(i + 1) + ".25\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (!df::confinedScript(script))
        return -1; // not kept in the corpus
    static const bool prepared = (writeFixtures(), true);
    (void)prepared;

    Workbench wb;
    wb.currentFolder = df::scratchFolder();
    wb.tof.configPath = df::scratchPath("program/Tofana.cfg");
    const PictureWriter picture = [](const std::string& path, SaveType) {
        fuzz::require(df::insideScratch(path), "pictures written inside the scratch folder");
        return true;
    };
    std::istringstream in(script);
    std::ostringstream out, err;
    ScriptRunner runner(wb, picture, out, err);
    runner.setDepthPictureWriter([](const DepthWindow&, const std::string& path, SaveType) {
        fuzz::require(df::insideScratch(path), "depth pictures written inside the scratch folder");
        return true;
    });
    runner.run(in, "fuzz.tof");

    fuzz::require(df::insideScratch(wb.currentFolder), "the current folder stays inside the scratch folder");
    fuzz::checkStore(wb);
    if (df::mayWriteFiles(script))
        writeFixtures();
    return 0;
}
