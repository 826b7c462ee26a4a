#include "series.h"

#include "paths.h"

#include <set>

namespace vankimp {

std::vector<std::string> legendNames(const std::vector<Series>& series) {
    std::set<std::string> sources;
    for (const Series& s : series)
        if (!s.source.empty())
            sources.insert(s.source);
    std::vector<std::string> names;
    for (const Series& s : series) {
        std::string name = s.legend.empty() ? s.title : s.legend;
        if (sources.size() > 1 && !s.source.empty())
            name = desktop::fileNameOf(s.source) + ": " + name;
        names.push_back(std::move(name));
    }
    return names;
}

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
