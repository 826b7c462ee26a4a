// Fuzz target: the import of a VANK particle file (B-row and S-row layouts), read strictly and
// in the tolerant multi-file mode, and handed to the main window's "Open...". Beyond "no crash":
// an import that succeeds holds no more particles than the file has data lines, only finite
// values, a finite average energy over no more particles than it holds, and a failed "Open..."
// keeps the table of the import before it.
#include "main_state.h"
#include "particle_import.h"
#include "particle_rows.h"
#include "scratch_folder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using desktop::fuzz::require;

bool finite(const vankimp::TParticle& p) {
    return std::isfinite(p.Energy) && std::isfinite(p.Depth) && std::isfinite(p.DirX) &&
           std::isfinite(p.DirY) && std::isfinite(p.DirZ);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vankimp;
    static const MainState loaded = [] {
        desktop::fuzz::writeScratchFile("good.txt", fuzz::particleFile(true, 4));
        MainState m;
        importFiles(m, {"good.txt"});
        return m;
    }();
    desktop::fuzz::writeScratchFile("input.txt", std::string_view(reinterpret_cast<const char*>(data), size));

    for (const bool multiFile : {false, true}) {
        ImportOptions options;
        options.multiFile = multiFile;
        const ImportResult r = importParticleFile("input.txt", options);
        if (!r.ok)
            continue;
        require(r.HeaderSkip == 11 || r.HeaderSkip == 34, "one of the two layouts");
        require(r.table.ParticleCount() <= std::max<std::int64_t>(r.lineCount - r.HeaderSkip, 0),
                "no more particles than data lines");
        require(r.energyCount <= r.table.ParticleCount(), "the energy sum counts particles held");
        const std::string average = averageEnergyText(r);
        require(!average.empty() && average.find_first_of("in") == std::string::npos,
                "a finite average energy");
        for (const TParticle& p : r.table.Particles)
            require(finite(p), "finite particle values");
    }

    MainState main = loaded;
    const Outcome out = importFiles(main, {"input.txt"});
    if (!out.ok())
        require(main.table.ParticleCount() == loaded.table.ParticleCount(),
                "a failed import keeps the table");
    return 0;
}
