// Fuzz target: a simulated spectrum for "Add simulated spectrum...", read as a CSV table, as a
// kven3n JSON results file and as a kven.out file, then drawn on a channel axis and an energy
// axis with a broadening. A spectrum that reads has rising bin edges and finite counts, and its
// points on either axis stay finite; a file that is not one adds nothing.
#include "fuzz_fixtures.h"
#include "overlay.h"
#include "scratch_folder.h"
#include "tof_dialog.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tofana;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"input.csv", "input.json", "input.out"}) {
        desktop::fuzz::writeScratchFile(name, text);
        Workbench wb = fuzz::loadedWorkbench(2);
        wb.tof.projectileMass = 4;
        wb.tof.flightPath = 1.23;
        wb.tof.timeRange = 10;
        const Outcome out = addOverlay(wb, name);
        fuzz::require(wb.overlays.size() == (out.failed ? 0u : 1u), "a refused file adds nothing");
        if (out.failed)
            continue;
        Overlay& o = wb.overlays[0];
        const SimulatedSpectrum& s = o.source;
        fuzz::require(s.edges.size() == s.counts.size() + 1 && s.counts.size() >= 2, "bins and their edges");
        for (std::size_t k = 1; k < s.edges.size(); ++k)
            fuzz::require(s.edges[k] > s.edges[k - 1], "rising edges");
        o.fwhm = static_cast<double>(size % 50);
        o.fwhmInEv = size % 2 == 1;
        for (const bool energy : {false, true}) {
            if (energy) {
                TofDialog dlg;
                dlg.energySpectrum = true;
                if (applyAxis(wb, dlg).failed)
                    break;
            }
            const auto curve = overlayCurve(wb, o);
            if (const auto* c = std::get_if<OverlayCurve>(&curve))
                for (double y : c->y)
                    fuzz::require(std::isfinite(y) || !std::isfinite(particlesBetween(s, -1e300, 1e300)),
                                  "finite points of finite counts");
        }
    }
    return 0;
}
