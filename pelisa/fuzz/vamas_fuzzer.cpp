// Fuzz target: VAMAS files. A file that reads gives blocks whose values agree with their counts;
// a file that loads as a series is written back and reads again to the same rows and energies.
#include "pelisa_fuzz_checks.h"
#include "scratch_folder.h"
#include "vamas.h"
#include "vamas_series.h"
#include "xps_error.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pelisa;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const vamas::File file = vamas::parse(text, "fuzz.vms");
        fuzz::require(!file.blocks.empty(), "a file has a block");
        for (const vamas::Block& b : file.blocks) {
            fuzz::require(b.ordinates.size() == b.correspondingVariables.size(),
                          "one value list per variable");
            for (const auto& values : b.ordinates)
                fuzz::require(values.size() == b.abscissa.size(), "one value per abscissa point");
            const std::size_t written =
                file.header.scanMode == "IRREGULAR" ? b.ordinates.size() + 1 : b.ordinates.size();
            fuzz::require(b.numberOfOrdinateValues == b.abscissa.size() * written,
                          "the count of values as written");
        }
    } catch (const XpsError&) {
        return 0;
    }
    const std::string path = desktop::fuzz::scratchPath("a.vms");
    desktop::fuzz::writeScratchFile("a.vms", text);
    try {
        VamasSeries series;
        TXPS xps = readVamasFiles({path}, series);
        fuzz::checkSeries(xps, 0);
        desktop::fuzz::writeScratchFile("b.vms", writeVamasSeries(xps, series, {path}));
        VamasSeries again;
        const TXPS back = readVamasFiles({desktop::fuzz::scratchPath("b.vms")}, again);
        fuzz::require(back.Count() == xps.Count(), "the written series has the sections read");
        for (int n = 0; n < xps.Count(); ++n) {
            fuzz::require(back.Items[n].Raw == xps.Items[n].Raw, "the written rows read back");
            fuzz::require(back.Items[n].EnergyFirst == xps.Items[n].EnergyFirst &&
                              back.Items[n].EnergyStep == xps.Items[n].EnergyStep,
                          "the written energies read back");
        }
    } catch (const XpsError&) {
    }
    return 0;
}
