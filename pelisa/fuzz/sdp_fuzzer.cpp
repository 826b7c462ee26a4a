// Fuzz target: SDP files, read as a series of one file or (when the input holds a NUL byte) of
// the two files before and after it. A series that loads has one row per file in every section,
// each with the section's width of values.
#include "pelisa_fuzz_checks.h"
#include "scratch_folder.h"
#include "xps_error.h"
#include "xps_readers.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pelisa;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = text.find('\0');
    std::vector<std::string> paths{desktop::fuzz::scratchPath("a.1")};
    desktop::fuzz::writeScratchFile("a.1", text.substr(0, nul));
    if (nul != std::string_view::npos) {
        paths.push_back(desktop::fuzz::scratchPath("b.1"));
        desktop::fuzz::writeScratchFile("b.1", text.substr(nul + 1));
    }
    try {
        const TXPS xps = readSdpFiles(paths);
        fuzz::require(xps.Count() >= 1, "a series has a section");
        fuzz::checkSeries(xps, paths.size());
    } catch (const XpsError&) {
    }
    return 0;
}
