// Fuzz target: Tofana.cfg of the spectra's folder, read when the time-of-flight dialog opens; the
// values read then go through "Calculate", "Get peak position" and "OK" on two loaded spectra.
// The time range index read is one of -1..3, and the store stays sound.
#include "fuzz_fixtures.h"
#include "scratch_folder.h"
#include "tof_dialog.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tofana;
    static const Workbench loaded = fuzz::loadedWorkbench(2);
    desktop::fuzz::writeScratchFile("Tofana.cfg",
                                    std::string_view(reinterpret_cast<const char*>(data), size));
    Workbench wb = loaded;
    TofDialog dlg;
    openTofDialog(wb, dlg);
    fuzz::require(dlg.timeRangeIndex >= -1 && dlg.timeRangeIndex <= 3, "time range index within -1..3");
    wb.main.peakPositionText = "200";
    calculate(wb, dlg);
    getPeakPosition(wb, dlg);
    dlg.energySpectrum = size % 2 == 1;
    applyAxis(wb, dlg);
    closeTofDialog(wb);
    fuzz::checkStore(wb);
    return 0;
}
