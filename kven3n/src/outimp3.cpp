#include "outimp3.h"

#include "fixed_format.h"
#include "folding.h"

namespace kven3n {

void fold_depth(const Comimp& imp, float CW, Array1<float, 1, 100>& FOLD) {
    FOLD.fill(0.0f);
    auto at = [&FOLD](int j) -> float& { return FOLD(j); };
    for (int i = 1; i <= kClasses; ++i) {
        fold_class(at, i, static_cast<float>(imp.IRP(i)), imp.MRS(i), CW);
    }
}

void OUTIMP(const RunState& s, std::ostream& out, float CW) {
    Array1<float, 1, 100> FOLD;
    fold_depth(s.comimp, CW, FOLD);
    out << "\n\n"
           "   1-D Particle Distribution :\n"
           "         Depth(A)            Particles               Particles\n"
           "                        w/o electr.straggling  with electr.straggling\n";
    for (int I = 1; I <= kClasses; ++I) {
        out << Line()
                   .x(1)
                   .f(static_cast<float>(I - 1) * CW, 9, 0)
                   .a("-")
                   .f(static_cast<float>(I) * CW, 9, 0)
                   .x(6)
                   .i(s.comimp.IRP(I), 12)
                   .x(12)
                   .f(FOLD(I), 12, 1)
                   .str()
            << "\n";
    }
}

} // namespace kven3n
