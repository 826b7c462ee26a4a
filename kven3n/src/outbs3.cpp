#include "outbs3.h"

#include "fixed_format.h"
#include "outtr3.h"

#include <memory>

namespace kven3n {

void write_backscattered_spectrum(const Combs& b, std::ostream& out) {
    out << "\n"
        << Line()
               .a(" Backscattered  Particles:   angular range: ")
               .f(b.BA0, 7, 2)
               .a(" - ")
               .f(b.BA1, 7, 2)
               .a(" deg")
               .str()
        << "\n Energy [keV]  # of particles\n"
        << Line().x(1).rep('-', 32).str() << "\n";
    for (int i = 1; i <= kClasses; ++i) {
        const float edge = b.BE0KEV + static_cast<float>(i - 1) * (b.BE1KEV - b.BE0KEV) / 100.0f;
        out << Line().x(1).f(edge, 10, 3).i(b.MBSRES(i), 10).str() << "\n";
    }
}

void OUTBS(const RunState& s, std::ostream& out, float DE, float DABS) {
    const Combs& b = s.combs;
    auto counts = std::make_unique<CountTable>();
    auto rms = std::make_unique<FoldTable>();
    for (int i = 1; i <= 101; ++i) {
        for (int a = 1; a <= 10; ++a) {
            (*counts)(i, a) = b.MBS(5, i, a);
            (*rms)(i, a) = b.MESBS(i, a);
        }
    }
    out << "\n ALL Backscattered  Particles: Energy-Angle Correlation  ANY # COLLISIONS\n";
    write_table_head(out, DABS);
    write_table_body(out, *counts);

    auto FOLD = std::make_unique<FoldTable>();
    auto printed = std::make_unique<CountTable>();
    fold_table(*counts, *rms, DE, *FOLD);
    truncate_fold_table(*FOLD, *printed);
    out << "\n ALL Backscattered  Particles: Energy-Angle Correlation  ANY # COLLISIONS\n"
           " corrected for energy loss straggling\n";
    write_table_head(out, DABS);
    write_table_body(out, *printed);

    if (b.BE0KEV < b.BE1KEV && b.BA0 < b.BA1) {
        write_backscattered_spectrum(b, out);
    }
}

} // namespace kven3n
