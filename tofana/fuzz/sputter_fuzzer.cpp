// Fuzz target: the simulator inputs KVEN0.IN, KVEN1.IN, KVEN2.IN whose last lines carry the
// sputter coefficients of the LEIS map, read when "With sputter coeficients" is ticked on three
// loaded spectra. The input holds the files one after another, separated by NUL bytes; a file the
// input does not reach is missing. Beyond "no crash": a map that is made stays within the pixel
// limit and every coefficient it uses is a positive finite number.
#include "fuzz_fixtures.h"
#include "leis_map.h"
#include "scratch_folder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tofana;
    // Three loaded spectra with the map window open on the plain map, the state in which the
    // box is ticked.
    static MapWindow openedWindow;
    static const Workbench loaded = [] {
        Workbench wb = fuzz::loadedWorkbench(3);
        wb.controls.leisMapEnabled = true;
        // Small maps keep the runs fast; the refusal of larger ones is the same path.
        wb.tables.map.pixelLimit = std::size_t{1} << 14;
        fuzz::require(!openMapWindow(wb, openedWindow).failed, "the plain map opens");
        return wb;
    }();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int n = 0; n < 3; ++n) {
        const std::string name = "KVEN" + std::to_string(n) + ".IN";
        if (rest.data() == nullptr) {
            std::remove(name.c_str());
            continue;
        }
        const std::size_t nul = rest.find('\0');
        desktop::fuzz::writeScratchFile(name, rest.substr(0, nul));
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }

    Workbench wb = loaded;
    MapWindow window = openedWindow;
    window.SWidth = 1 + static_cast<int>(size % 10);
    const Outcome out = setSputterMap(wb, window, true);
    const GreyImage& image = wb.tables.map.mapImage;
    fuzz::require(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) <=
                      wb.tables.map.pixelLimit,
                  "the map stays within the pixel limit");
    fuzz::require(image.pixels.size() ==
                      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height),
                  "one grey value per pixel");
    if (!out.failed)
        for (double c : window.coefficientPoints)
            fuzz::require(c > 0 && std::isfinite(c), "positive finite coefficients");
    fuzz::checkStore(wb);
    return 0;
}
