#include "series.h"

namespace vankimp {

Series zeroSeries(std::int64_t count, double step, std::string title) {
    Series s;
    s.title = std::move(title);
    if (count <= 0)
        return s;
    s.x.resize(static_cast<std::size_t>(count));
    s.y.assign(static_cast<std::size_t>(count), 0.0);
    for (std::int64_t i = 0; i < count; ++i)
        s.x[static_cast<std::size_t>(i)] = static_cast<double>(i) * step;
    return s;
}

} // namespace vankimp
