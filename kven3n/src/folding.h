// Folding of a histogram of classes 1..100 with the root mean square straggling of each class:
// the count of class i is spread over its neighbours with the normal distribution of width s,
// over at least 5 classes (and 5 standard deviations) to each side, cut at classes 1 and 100.
// Shared by OUTIMP, OUTTR and OUTBS.
#pragma once

#include "run_state.h"
#include "single.h"
#include "special_functions.h"

#include <algorithm>

namespace kven3n {

// Adds the folded class i (count n, straggling s, class width w) to FOLD(1..100), accessed
// through `fold(j)`.
template <typename FoldAt> void fold_class(FoldAt&& fold, int i, float n, float s, float w) {
    if (s == 0.0f) {
        fold(i) += n;
        return;
    }
    // K = 5*(truncation of s/w + 1); only min(K, 99) matters, so large ratios are capped
    // before the conversion to an integer.
    const float ratio = s / w + 1.0f;
    const int K = ratio < 100.0f ? 5 * trunc_int(ratio) : 500;
    const int IMIN = std::min(K, i - 1);
    const int IMAX = std::min(K, 100 - i);
    for (int k = -IMIN; k <= IMAX; ++k) {
        const float P1 = NDTR((0.5f - static_cast<float>(k)) * w / s).P;
        const float P0 = NDTR((-0.5f - static_cast<float>(k)) * w / s).P;
        fold(i + k) += (P1 - P0) * n;
    }
}

} // namespace kven3n
