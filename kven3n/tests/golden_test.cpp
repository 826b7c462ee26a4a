// The one golden-file regression: a tiny input with a fixed seed, the whole "kven.out" compared
// with the two date-stamp lines masked. The reference is regenerated on purpose only, by running
// this test with KVEN3N_UPDATE_GOLDEN=1, never edited by hand.
#include "kven3n.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kven3n {
namespace {

namespace fs = std::filesystem;

using test::mask_dates;
using test::read_file;

fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("kven3n_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(Golden, TinyRunReproducesKvenOut) {
    const fs::path golden_dir = fs::path(test::source_dir()) / "tests" / "data" / "golden";
    const fs::path dir = scratch("golden");
    fs::copy_file(golden_dir / "kven.in", dir / "kven.in");
    fs::copy_file(fs::path(test::source_dir()) / "data" / "scoef.dat", dir / "scoef.dat");
    std::ostringstream screen;
    run_program(dir, screen);
    const std::string got = mask_dates(read_file(dir / "kven.out"));
    const fs::path reference = golden_dir / "kven.out.masked";
    const char* update = std::getenv("KVEN3N_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(reference, std::ios::binary) << got;
        GTEST_SKIP() << "golden file regenerated: " << reference;
    }
    const std::string want = read_file(reference);
    ASSERT_FALSE(want.empty()) << "missing " << reference << "; run with KVEN3N_UPDATE_GOLDEN=1";
    EXPECT_EQ(got, want);
    // The same input reproduces the file byte for byte, the date stamps aside.
    std::ostringstream screen2;
    run_program(dir, screen2);
    EXPECT_EQ(mask_dates(read_file(dir / "kven.out")), got);
    EXPECT_EQ(mask_dates(screen2.str()), mask_dates(screen.str()));
    fs::remove_all(dir);
}

} // namespace
} // namespace kven3n
