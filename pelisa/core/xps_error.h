#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace pelisa {

// A failure that ends the current command; what() is the text shown to the user.
class XpsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Text of a file as a message quotes it: between single quotes, control bytes (a NUL byte would
// end the message) written as \xNN, and at most about 80 characters of a long text, cut at a
// character boundary and marked by "...".
inline std::string quotedExcerpt(const std::string& text) {
    constexpr std::size_t LIMIT = 80;
    std::size_t end = text.size() > LIMIT ? LIMIT : text.size();
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end; // not inside a UTF-8 sequence
    std::string out = "'";
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (end < text.size())
        out += "...";
    return out + "'";
}

} // namespace pelisa
