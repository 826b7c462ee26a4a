// Loader of comma-separated integer tables: the C++ side shared by the tabulo
// library and by pelisa, which compiles csv_loader.cpp in by path.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tabulo {

using Row = std::vector<std::int32_t>;
// TsDynpole: rows of signed 32-bit integers; rows may differ in length or be empty.
using TsDynpole = std::vector<Row>;

// A field that is not an integer. `line` is 1-based; `token` is the field as written.
class ConversionError : public std::runtime_error {
  public:
    ConversionError(long line, std::string token);
    long line() const { return line_; }
    const std::string& token() const { return token_; }

  private:
    long line_;
    std::string token_;
};

// A failure of the input itself (a read error reported by the line source).
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Converts one field: leading blanks, optional '+' or '-', then decimal digits or a
// hexadecimal number introduced by '$', 'x', 'X' or "0x". Nothing may follow the
// digits; the value must fit a signed 32-bit integer. Returns false otherwise.
bool parseInt32(std::string_view text, std::int32_t& value);

// Fills `line` with the next line without its line end and returns true, or returns
// false at the end of the input. Throws InputError on a read error.
using LineSource = std::function<bool(std::string& line)>;

// Reads every line of `next`. A line starting with '#' is a comment; every other line,
// also an empty one, is one row. A line is split at commas; empty fields at the end of
// a line add nothing, any other field must be an integer. On success `table` is
// replaced by the rows read; on an error `table` is left unchanged and reading stops
// after the failing line.
void loadCsv(const LineSource& next, TsDynpole& table);

// The same for an open stream; lines may end in CR LF or LF.
void loadCsv(std::istream& input, TsDynpole& table);

} // namespace tabulo
