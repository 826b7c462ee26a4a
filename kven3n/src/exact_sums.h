// Exact sums for the counter generator. Summing single-precision reals depends on the order of
// the additions, so a run split over threads or machines would not add up to the same bits as
// one stream. These sums hold each value as a fixed-point integer with 32 binary places: the
// integer additions are exact and give the same total in any order, which is rounded once to
// single precision at the end.
#pragma once

#include "arrays.h"
#include "errors.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace kven3n {

__extension__ typedef __int128 Fixed;

// Values up to 2**62 (a squared energy of 2 GeV) keep 2**31 additions within the 127 bits.
inline Fixed to_fixed(double v) {
    if (!(std::fabs(v) < 0x1p62)) {
        throw ArithmeticFault("a tally value (" + std::to_string(v) +
                              ") lies beyond the range of the exact sums of the counter generator");
    }
    return static_cast<Fixed>(v * 0x1p32); // exact scaling, truncation below 2**-32
}
inline double fixed_to_double(Fixed x) {
    return static_cast<double>(x) * 0x1p-32;
}
inline float fixed_to_float(Fixed x) {
    return static_cast<float>(fixed_to_double(x));
}

struct ExactSums {
    Fixed EB = 0, ET = 0, XSUM = 0;    // exit energies, final depths
    Fixed EB2 = 0, ET2 = 0, XSUM2 = 0; // their squares
    Array1<Fixed, 1, 101> MRS;         // DR2 per depth class
    Array2<Fixed, 101, 10> MESBS;      // DE2 per backscattered energy and angle class
    Array2<Fixed, 101, 10> MESTR;      // DE2 per transmitted energy and angle class

    void add(const ExactSums& o) {
        EB += o.EB;
        ET += o.ET;
        XSUM += o.XSUM;
        EB2 += o.EB2;
        ET2 += o.ET2;
        XSUM2 += o.XSUM2;
        for (int i = 1; i <= 101; ++i) {
            MRS(i) += o.MRS(i);
            for (int a = 1; a <= 10; ++a) {
                MESBS(i, a) += o.MESBS(i, a);
                MESTR(i, a) += o.MESTR(i, a);
            }
        }
    }
};

} // namespace kven3n
