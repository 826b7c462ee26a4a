// Helpers for the tests: a run state set up from an input text and the shipped scoef.dat.
#pragma once

#include "kven3n.h"
#include "list_directed_reader.h"
#include "run_state.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace kven3n::test {

// The whole content of a file, byte for byte.
inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The output with its date-stamp lines masked, so that runs at different times compare equal.
inline std::string mask_dates(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind(" month/day/year: ", 0) == 0) {
            line = " month/day/year: <masked>";
        }
        out += line + "\n";
    }
    return out;
}

inline std::string source_dir() {
    return KVEN3N_SOURCE_DIR;
}

inline void load_scoef(RunState& s) {
    ListDirectedReader in = ListDirectedReader::open(source_dir() + "/data/scoef.dat", "scoef.dat");
    read_scoef(in, s.coef);
}

// Reads `kven_in` and applies the defaults, without building tables.
inline std::unique_ptr<RunState> state_from_input(const std::string& kven_in) {
    auto s = std::make_unique<RunState>();
    load_scoef(*s);
    ListDirectedReader in("kven.in", kven_in);
    read_input(in, *s);
    derive_and_validate(*s);
    return s;
}

// The same with every table built and the generator initialised.
inline std::unique_ptr<RunState> built_state(const std::string& kven_in) {
    auto s = state_from_input(kven_in);
    build_tables(*s);
    init_random(*s);
    return s;
}

// Units in the last place between two floats.
inline long ulp_distance(float a, float b) {
    if (a == b) {
        return 0;
    }
    long n = 0;
    float x = a < b ? a : b;
    const float hi = a < b ? b : a;
    while (x < hi && n < 1000000) {
        x = std::nextafter(x, hi);
        ++n;
    }
    return n;
}

} // namespace kven3n::test
