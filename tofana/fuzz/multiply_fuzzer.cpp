// Fuzz target: multiply.csv, applied by "Multiply" to three loaded spectra, with '.' or ',' as
// the user's decimal mark (the input's first byte chooses). The counts stay finite whole numbers.
#include "arithmetic.h"
#include "fuzz_fixtures.h"
#include "scratch_folder.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tofana;
    if (size == 0)
        return 0;
    static const Workbench loaded = fuzz::loadedWorkbench(3);
    desktop::fuzz::writeScratchFile("multiply.csv",
                                    std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    Workbench wb = loaded;
    wb.options.userDecimal = data[0] % 2 == 0 ? '.' : ',';
    multiplyByFile(wb);
    fuzz::checkStore(wb);
    for (const Tspektrum& s : wb.main.spectra)
        for (double c : s.counts)
            fuzz::require(c == std::trunc(c), "whole counts after Multiply");
    return 0;
}
