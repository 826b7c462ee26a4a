#include "moving_average.h"

#include "rounding.h"

#include <algorithm>

namespace pelisa {

Tpole movingAverage(const Tpole& rows, int width, int n) {
    Tpole out(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& in = rows[r];
        auto& row = out[r];
        row.resize(width);
        // running sum over the window [lo, hi]
        std::int64_t sum = 0;
        int lo = 0, hi = -1;
        for (int j = 0; j < width; ++j) {
            int wantLo = std::max(j - n, 0);
            int wantHi = std::min(j + n, width - 1);
            while (hi < wantHi)
                sum += in[++hi];
            while (lo < wantLo)
                sum -= in[lo++];
            row[j] = static_cast<std::int32_t>(divTrunc(sum, hi - lo + 1));
        }
    }
    return out;
}

} // namespace pelisa
