// Fuzz target: a command script of the "XPS processing tool", parsed and run in the scratch
// folder, which holds two SDP files of two sections and a CSV table. Scripts that name a path
// outside the folder are not run. Beyond "no crash": the exports land in the scratch folder (the
// folder of the opened spectra stays inside it) and a loaded series stays sound.
#include "command_script.h"
#include "pelisa_fuzz_checks.h"
#include "scratch_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

namespace df = desktop::fuzz;

void writeFixtures() {
    df::clearScratchFolder();
    df::writeScratchFile("a.1",
                         "spectrum a\r\n 1200 1199.6 -0.1\r\nregion 1\r\n10\r\n20\r\n30\r\n40\r\n50\r\n"
                         " 290 289.8 -0.1\r\nregion 2\r\n5\r\n6\r\n7\r\n");
    df::writeScratchFile("b.1",
                         "spectrum b\r\n 1200 1199.6 -0.1\r\nregion 1\r\n12\r\n25\r\n31\r\n44\r\n52\r\n"
                         " 290 289.8 -0.1\r\nregion 2\r\n4\r\n9\r\n2\r\n");
    df::writeScratchFile("t.csv", "1,2,3,4\r\n5,6,7,8\r\n9,10,11,12\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pelisa;
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (!df::confinedScript(script))
        return -1; // not kept in the corpus
    static const bool prepared = (writeFixtures(), true);
    (void)prepared;

    XpsSession session;
    session.setNotify([](const std::string&) {});
    std::istringstream in(script);
    std::ostringstream out, err;
    runScript(in, "fuzz.xps", session, out, err);

    fuzz::require(df::insideScratch(session.spectraFolder()),
                  "the spectra folder stays inside the scratch folder");
    fuzz::checkSeries(session.xps(), 0);
    if (df::mayWriteFiles(script))
        writeFixtures();
    return 0;
}
