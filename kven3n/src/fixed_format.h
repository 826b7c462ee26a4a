// Fixed-column text fields of the results file and the console: Iw and Fw.d.
//   Iw    an integer right-justified in w columns.
//   Fw.d  a real rounded to d decimals (halves to even on exact ties, from the exact binary
//         value), right-justified in w columns, always with a decimal point: with d = 0 the
//         point ends the number ("123."). Reals below 1 keep their leading "0" ("0.500").
// A value too wide for its field fills the field with w asterisks. The decimal point is always
// '.', whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kven3n {

void append_i(std::string& out, std::int64_t value, int w);
void append_f(std::string& out, float value, int w, int d);

// A line assembled field by field, left to right.
class Line {
  public:
    Line& a(std::string_view text) {
        s_.append(text);
        return *this;
    }
    Line& x(int blanks) {
        s_.append(static_cast<std::size_t>(blanks), ' ');
        return *this;
    }
    Line& rep(char c, int n) {
        s_.append(static_cast<std::size_t>(n), c);
        return *this;
    }
    Line& i(std::int64_t value, int w) {
        append_i(s_, value, w);
        return *this;
    }
    Line& f(float value, int w, int d) {
        append_f(s_, value, w, d);
        return *this;
    }
    const std::string& str() const { return s_; }
    // Empties the line but keeps its storage, so that a line rebuilt in a loop allocates once.
    Line& clear() {
        s_.clear();
        return *this;
    }
    void reserve(std::size_t n) { s_.reserve(n); }

  private:
    std::string s_;
};

// Shorthands for single fields, mostly for tests.
std::string format_i(std::int64_t value, int w);
std::string format_f(float value, int w, int d);

} // namespace kven3n
