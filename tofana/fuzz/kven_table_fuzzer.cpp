// Fuzz target: the energy table of a KVEN out file, read alone and loaded into the store as the
// first and the second of two files. A table that loads has one whole-eV energy per count, and the store
// keeps one count per energy for every spectrum.
#include "fuzz_fixtures.h"
#include "kven_reader.h"
#include "loading.h"
#include "scratch_folder.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tofana;
    desktop::fuzz::writeScratchFile("input.kven.out",
                                    std::string_view(reinterpret_cast<const char*>(data), size));

    const auto read = readKvenTable("input.kven.out");
    if (const auto* table = std::get_if<KvenTable>(&read)) {
        fuzz::require(table->energies.size() == table->counts.size(), "one energy per count");
        for (double c : table->counts)
            fuzz::require(std::isfinite(c) && c == std::trunc(c), "whole numbers of particles");
    }

    Workbench wb;
    wb.currentFolder = desktop::fuzz::scratchFolder();
    openChosenFiles(wb, {"input.kven.out", "input.kven.out"}, FileKind::Kven);
    fuzz::checkStore(wb);
    if (std::holds_alternative<KvenTable>(read))
        fuzz::require(wb.main.spectra.size() == 2, "a readable table loads as both files");
    return 0;
}
