#pragma once
// Messages and table lines are put together from pieces in one pass.
#include <initializer_list>
#include <string>
#include <string_view>

namespace vankimp {

inline std::string concat(std::initializer_list<std::string_view> pieces) {
    std::string text;
    std::size_t size = 0;
    for (std::string_view p : pieces)
        size += p.size();
    text.reserve(size);
    for (std::string_view p : pieces)
        text += p;
    return text;
}

} // namespace vankimp
