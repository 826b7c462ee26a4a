#include "fixed_format.h"

#include <charconv>
#include <cmath>

namespace kven3n {

namespace {

void append_padded(std::string& out, std::string_view text, int w) {
    const auto width = static_cast<std::size_t>(w);
    if (text.size() > width) {
        out.append(width, '*');
        return;
    }
    out.append(width - text.size(), ' ');
    out.append(text);
}

} // namespace

void append_i(std::string& out, std::int64_t value, int w) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    append_padded(out, std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), w);
}

void append_f(std::string& out, float value, int w, int d) {
    // std::to_chars in fixed notation writes the exact binary value rounded to d decimals
    // (ties to even) and never follows the locale. 48 integer digits cover every finite float.
    char buf[96];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::fixed, d);
    char* end = res.ptr;
    if (res.ec != std::errc{}) {
        out.append(static_cast<std::size_t>(w), '*');
        return;
    }
    if (d == 0 && std::isfinite(value)) {
        *end++ = '.';
    }
    append_padded(out, std::string_view(buf, static_cast<std::size_t>(end - buf)), w);
}

std::string format_i(std::int64_t value, int w) {
    std::string s;
    append_i(s, value, w);
    return s;
}

std::string format_f(float value, int w, int d) {
    std::string s;
    append_f(s, value, w, d);
    return s;
}

} // namespace kven3n
