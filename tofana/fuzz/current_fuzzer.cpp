// Fuzz target: current.txt, read by "OK" of the time-of-flight dialog with "Include current"
// ticked, on two loaded spectra. Whatever the file holds, the counts stay finite numbers, one
// per channel.
#include "fuzz_fixtures.h"
#include "scratch_folder.h"
#include "tof_dialog.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tofana;
    static const Workbench loaded = [] {
        Workbench wb = fuzz::loadedWorkbench(2);
        TofDialog dlg;
        dlg.timeRangeIndex = 0;
        calculate(wb, dlg);
        return wb;
    }();
    desktop::fuzz::writeScratchFile("current.txt",
                                    std::string_view(reinterpret_cast<const char*>(data), size));
    Workbench wb = loaded;
    TofDialog dlg;
    dlg.timeRangeIndex = 0;
    dlg.includeCurrent = true;
    wb.main.peakPositionText = "100";
    calculate(wb, dlg);
    getPeakPosition(wb, dlg);
    applyAxis(wb, dlg);
    fuzz::checkStore(wb);
    return 0;
}
