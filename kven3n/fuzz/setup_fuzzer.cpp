// Fuzz target: the simulator's reading of "kven.in" and "scoef.dat" and the whole set-up (tables,
// checks, random generator), without any history. The input is the text of "kven.in"; when it
// holds a NUL byte, the text after it is read as "scoef.dat" instead of the shipped table.
//
// Beyond "no crash": a run description that passes set-up has a target the histories can run on
// (1..10 layers of 1..7 elements with positive finite thicknesses, densities and fractions that
// sum to 1, finite positive stopping tables and ordered grid edges).
#include "errors.h"
#include "kven3n.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace kven3n;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "set-up accepted a target that breaks: %s\n", what);
        std::abort();
    }
}

const Coef& shipped_coef() {
    static const Coef coef = [] {
        std::ifstream in(KVEN3N_SCOEF_PATH, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ListDirectedReader reader("scoef.dat", text.str());
        Coef c;
        read_scoef(reader, c);
        return c;
    }();
    return coef;
}

void check_target(const RunState& s) {
    const Main& m = s.main;
    require(m.L >= 1 && m.L <= kMaxLayers, "layer count within 1..10");
    require(m.E0 > 0.0f && std::isfinite(m.E0), "E0 positive and finite");
    for (int L = 1; L <= m.L; ++L) {
        require(m.N(L) >= 1 && m.N(L) <= kMaxElements, "element count within 1..7");
        require(m.DX(L) > 0.0f && std::isfinite(m.XX(L + 1)), "thickness positive and finite");
        require(m.RHO(L) > 0.0f, "density positive");
        float sum = 0.0f;
        for (int j = 1; j <= m.N(L); ++j) {
            require(m.T(L, j) >= 0.0f, "fraction not negative");
            sum += m.T(L, j);
        }
        require(std::fabs(sum - 1.0f) < 1e-3f, "fractions normalised to 1");
        for (int i = 1; i <= kGrid; ++i) {
            require(m.SE(L, i) > 0.0f && std::isfinite(m.SE(L, i)), "stopping positive and finite");
        }
    }
    for (int k = 1; k <= kGrid + 1; ++k) {
        require(s.hot.EDGE(k - 1) <= s.hot.EDGE(k), "grid edges ordered");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = text.find('\0');
    // One state for the whole process, reset to a fresh one for every input: the state is large,
    // and a new allocation per input would cost more than the set-up of a failing input.
    static const auto fresh = std::make_unique<RunState>();
    static const auto state = std::make_unique<RunState>();
    RunState& s = *state;
    s = *fresh;
    try {
        if (nul == std::string_view::npos) {
            s.coef = shipped_coef();
        } else {
            ListDirectedReader scoef("scoef.dat", text.substr(nul + 1));
            read_scoef(scoef, s.coef);
        }
        ListDirectedReader in("kven.in", text.substr(0, nul));
        read_input(in, s);
        derive_and_validate(s);
        std::ostringstream screen;
        setup(s, screen);
    } catch (const InputError&) {
        return 0;
    } catch (const ValidationError&) {
        return 0;
    }
    check_target(s);
    return 0;
}
