// Fuzz target: a command script of vankimp's script mode, parsed and run in the scratch folder,
// which holds a B-row and an S-row particle file. Scripts that name a path outside the folder are
// not run. Beyond "no crash": every picture asked for lies inside the scratch folder.
#include "particle_rows.h"
#include "scratch_folder.h"
#include "script_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

namespace df = desktop::fuzz;

void writeFixtures() {
    df::clearScratchFolder();
    df::writeScratchFile("b.txt", vankimp::fuzz::particleFile(true, 6));
    df::writeScratchFile("s.txt", vankimp::fuzz::particleFile(false, 6));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vankimp;
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (!df::confinedScript(script))
        return -1; // not kept in the corpus
    static const bool prepared = (writeFixtures(), true);
    (void)prepared;
    // The direction map's grid is large and allocated once per program; it is replaced only
    // after an input has filled it, so that no input sees the map of an earlier one.
    static Session session;
    session.main = MainState{};
    if (session.grid->MapScale() != 0)
        session.grid = std::make_unique<HistGrid>();

    ScriptPictures pictures;
    pictures.mainChart = [](const MainState&, const std::string& path, desktop::PictureType) {
        df::require(df::insideScratch(path), "charts saved inside the scratch folder");
        return true;
    };
    pictures.angleChart = [](const AngleWindowState&, const std::string& path, desktop::PictureType) {
        df::require(df::insideScratch(path), "angle charts saved inside the scratch folder");
        return true;
    };
    pictures.map = [](const GreyMap& map, const std::string& path) {
        df::require(df::insideScratch(path), "maps saved inside the scratch folder");
        df::require(map.grey.size() ==
                        static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height),
                    "one grey value per map pixel");
        return true;
    };
    std::istringstream in(script);
    std::ostringstream out, err;
    VankimpScript runner(session, pictures, out, err);
    runner.run(in, "fuzz.vks");
    if (df::mayWriteFiles(script))
        writeFixtures();
    return 0;
}
