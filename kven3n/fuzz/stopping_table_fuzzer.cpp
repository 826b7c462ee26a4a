// Fuzz target: the reader of a user's stopping table (--stopping-table) and the set-up of a run
// with it. The input is the text of the table; the run is that of its first pair, 2 keV ions of
// its Z1 on 1000 A of its Z2.
//
// Beyond "no crash": a table the reader accepts has increasing positive energies and positive
// stopping values per pair, and a run it serves has positive finite stopping at every grid point.
#include "electronic_stopping.h"
#include "errors.h"
#include "kven3n.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace kven3n;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "the stopping table breaks: %s\n", what);
        std::abort();
    }
}

const Coef& shipped_coef() {
    static const Coef coef = [] {
        Coef c;
        ListDirectedReader reader = ListDirectedReader::open(KVEN3N_SCOEF_PATH, "scoef.dat");
        read_scoef(reader, c);
        return c;
    }();
    return coef;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    StoppingTable table;
    try {
        table = parse_stopping_table(text, "lab.txt");
    } catch (const InputError&) {
        return 0;
    }
    require(!table.curves.empty(), "an accepted table has a pair");
    for (const StoppingCurve& c : table.curves) {
        require(!c.E.empty() && c.E.size() == c.S.size(), "a pair has points");
        for (std::size_t k = 0; k < c.E.size(); ++k) {
            require(c.E[k] > 0 && std::isfinite(c.E[k]) && c.S[k] > 0 && std::isfinite(c.S[k]),
                    "points positive and finite");
            require(k == 0 || c.E[k] > c.E[k - 1], "energies increasing");
        }
    }
    static const auto fresh = std::make_unique<RunState>();
    static const auto state = std::make_unique<RunState>();
    RunState& s = *state;
    s = *fresh;
    s.coef = shipped_coef();
    const StoppingCurve& first = table.curves.front();
    const std::string kven_in = "2 0 " + std::to_string(first.Z1) + " 0 10 0 0 0 0.05\n0 2 0 90\n1000 0 1\n" +
                                std::to_string(first.Z2) + " 0 1\n0 0 0\n0 0 0\n";
    try {
        ListDirectedReader in("kven.in", kven_in);
        read_input(in, s);
        derive_and_validate(s);
        s.stopping.model = StoppingModel::Table;
        s.stopping.set_table("lab.txt");
        std::ostringstream screen;
        setup(s, screen, &table);
    } catch (const InputError&) {
        return 0;
    } catch (const ValidationError&) {
        return 0;
    }
    for (int i = 1; i <= kGrid; ++i) {
        require(s.main.SE(1, i) > 0.0f && std::isfinite(s.main.SE(1, i)), "stopping positive and finite");
    }
    return 0;
}
