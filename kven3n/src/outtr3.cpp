#include "outtr3.h"

#include "fixed_format.h"
#include "folding.h"
#include "single.h"

#include <memory>

namespace kven3n {

void fold_table(const CountTable& count, const FoldTable& rms, float DE, FoldTable& FOLD) {
    FOLD.fill(0.0f);
    for (int a = 1; a <= kAngleClasses; ++a) {
        auto at = [&FOLD, a](int j) -> float& { return FOLD(j, a); };
        for (int i = 1; i <= kClasses; ++i) {
            fold_class(at, i, static_cast<float>(count(i, a)), rms(i, a), DE);
        }
    }
    for (int i = 1; i <= kClasses; ++i) {
        for (int a = 1; a <= kAngleClasses; ++a) {
            FOLD(i, 10) = FOLD(i, 10) + FOLD(i, a);
        }
    }
    for (int a = 1; a <= 10; ++a) {
        for (int i = 1; i <= kClasses; ++i) {
            FOLD(101, a) = FOLD(101, a) + FOLD(i, a);
        }
    }
}

void write_table_head(std::ostream& out, float width) {
    out << " relative energy E/E0(%) vs. angle of emission (degrees)\n"
           " E vertically down             angle horizontal -----> \n"
           " bottom line and right column are vertical and horizontal sums\n";
    Line head;
    head.x(10);
    for (int k = 1; k <= kAngleClasses; ++k) {
        // IOUT(k). An edge beyond the integer range (a huge class width) is far too wide for
        // its field anyway: it is written as asterisks without the conversion.
        const float edge = static_cast<float>(k) * width;
        if (edge < 2147483648.0f) {
            head.i(trunc_int(edge), 6);
        } else {
            head.rep('*', 6);
        }
    }
    out << head.a(" degrees").str() << "\n";
    out << Line().x(1).rep('-', 79).str() << "\n";
}

void write_table_body(std::ostream& out, const CountTable& table) {
    for (int i = 1; i <= kClasses; ++i) {
        Line row;
        row.x(1).i(i, 6).i(table(i, 1), 9);
        for (int a = 2; a <= 9; ++a) {
            row.i(table(i, a), 6);
        }
        out << row.i(table(i, 10), 10).str() << "\n";
    }
    out << Line().x(1).rep('-', 79).str() << "\n";
    Line bottom;
    bottom.x(4).i(table(101, 1), 12);
    for (int a = 2; a <= 9; ++a) {
        bottom.i(table(101, a), 6);
    }
    out << bottom.i(table(101, 10), 10).str() << "\n";
}

namespace {

// The truncations of a folded table, as printed.
void truncate_table(const FoldTable& FOLD, CountTable& out) {
    for (int i = 1; i <= 101; ++i) {
        for (int a = 1; a <= 10; ++a) {
            const float v = FOLD(i, a);
            out(i, a) = v < 2147483647.0f && v > -2147483647.0f ? trunc_int(v) : 0;
        }
    }
}

} // namespace

void OUTTR(const RunState& s, std::ostream& out, float DE, float DATR) {
    const Comtr& tr = s.comtr;
    out << "\n Transmitted  Particles     energy - angle correlation\n";
    write_table_head(out, DATR);
    write_table_body(out, tr.MTR);

    auto FOLD = std::make_unique<FoldTable>();
    auto printed = std::make_unique<CountTable>();
    fold_table(tr.MTR, tr.MESTR, DE, *FOLD);
    truncate_table(*FOLD, *printed);
    out << "\n Transmitted Particles: Energy-Angle Correlation  ANY # COLLISIONS\n"
           " corrected for energy loss straggling\n";
    write_table_head(out, DATR);
    write_table_body(out, *printed);
}

void truncate_fold_table(const FoldTable& FOLD, CountTable& out) {
    truncate_table(FOLD, out);
}

} // namespace kven3n
