#include "number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

namespace desktop {

double roundHalfEven(double v) {
    if (!std::isfinite(v))
        return v;
    const double lower = std::floor(v);
    const double fraction = v - lower; // exact for every double
    if (fraction > 0.5)
        return lower + 1.0;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

template <typename Int> static Int clampedTrunc(double v) {
    if (std::isnan(v))
        return 0;
    const double t = std::trunc(v);
    if (t <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (t >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

std::int32_t truncToInt32(double v) {
    return clampedTrunc<std::int32_t>(v);
}
std::int64_t truncToInt64(double v) {
    return clampedTrunc<std::int64_t>(v);
}
std::int32_t roundToInt32(double v) {
    return clampedTrunc<std::int32_t>(roundHalfEven(v));
}
std::int64_t roundToInt64(double v) {
    return clampedTrunc<std::int64_t>(roundHalfEven(v));
}

std::string wholeText(double v) {
    // Every digit of the whole part, also beyond the 64-bit integers (counts raised by a
    // factor can get there), so a table never shows a capped value.
    return fixedText(std::trunc(v), 0);
}

std::string fixedText(double v, int decimals) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return "0";
    std::string text(buffer, end);
    if (!text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string padLeft(std::string s, std::size_t width) {
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::optional<double> parseDecimal(std::string_view text, char separator) {
    std::string s(trimBlanks(text));
    if (s.empty())
        return std::nullopt;
    if (separator != '.') {
        if (s.find('.') != std::string::npos)
            return std::nullopt;
        for (char& c : s)
            if (c == separator)
                c = '.';
    }
    const char* begin = s.data();
    if (*begin == '+')
        ++begin;
    double value = 0;
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseWhole(std::string_view text) {
    const std::string_view s = trimBlanks(text);
    if (s.empty())
        return std::nullopt;
    const char* begin = s.data();
    if (*begin == '+')
        ++begin;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

char userDecimalSeparator() {
    try {
        const std::locale user("");
        return std::use_facet<std::numpunct<char>>(user).decimal_point();
    } catch (const std::exception&) {
        return '.';
    }
}

} // namespace desktop
