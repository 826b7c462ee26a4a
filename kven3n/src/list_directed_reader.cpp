/*
 * Splits a free-format numeric file into lines and reads records from them token by token, storing
 * each token through an Item's pointer as a single-precision real or a 32-bit integer. open loads
 * the whole file into memory and the constructor splits it into lines. read_record starts at
 * next_line_ and moves it past the last line it used, so records must be read in file order.
 * Conversion errors from parse_real and parse_integer are caught there and thrown again with the
 * file, record, line and value position in front.
 */
#include "list_directed_reader.h"

#include "errors.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kven3n {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}
// A value ends at a blank, comma or slash, so "1,2" and "3/" split without spaces.
bool ends_value(char c) {
    return is_blank(c) || c == ',' || c == '/';
}

std::string quoted(std::string_view text) {
    std::string s;
    s.reserve(text.size() + 2);
    s.push_back('"');
    s.append(text);
    s.push_back('"');
    return s;
}

} // namespace

float parse_real(std::string_view text, std::string_view context) {
    std::string t(text);
    std::size_t pos = 0;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        pos = 1;
    }
    // A value must start with a digit or a point after its sign: this keeps "inf" and "nan" out.
    if (pos >= t.size() || !(std::isdigit(static_cast<unsigned char>(t[pos])) || t[pos] == '.')) {
        throw InputError(std::string(context) + ": " + quoted(text) + " is not a number");
    }
    for (char& c : t) {
        if (c == 'd' || c == 'D') {
            c = 'e'; // Fortran double-precision exponent letter
        }
    }
    // from_chars takes a leading minus but not a plus, so only a plus is stepped over.
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    const char* last = t.data() + t.size();
    float value = 0.0f;
    // from_chars rounds the decimal text once, directly to single precision.
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    // For example "1e39" is beyond the largest float, about 3.4e38, and gets this message instead
    // of "not a number".
    if (res.ec == std::errc::result_out_of_range) {
        throw InputError(std::string(context) + ": " + quoted(text) +
                         " is out of the range of single-precision numbers");
    }
    // Trailing text such as "1.5x" stops the parse before the end and is refused here.
    if (res.ec != std::errc{} || res.ptr != last) {
        throw InputError(std::string(context) + ": " + quoted(text) + " is not a number");
    }
    return value;
}

std::int32_t parse_integer(std::string_view text, std::string_view context) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    std::int32_t value = 0;
    const auto res = std::from_chars(first, last, value);
    // The test first != last refuses an empty text and a lone "+".
    if (res.ec == std::errc{} && res.ptr == last && first != last) {
        return value;
    }
    if (res.ec == std::errc::result_out_of_range) {
        throw InputError(std::string(context) + ": " + quoted(text) +
                         " is out of the range of 32-bit integers");
    }
    // For example "2.0" stops the integer parse at the point but passes parse_real, so it gets the
    // advice to drop the point. "2.x" fails both and falls through to the plain message.
    if (text.find_first_of(".eEdD") != std::string_view::npos) {
        // Tell apart a real written where an integer belongs from plain garbage.
        bool real_ok = true;
        try {
            (void)parse_real(text, context);
        } catch (const InputError&) {
            real_ok = false;
        }
        if (real_ok) {
            throw InputError(std::string(context) + ": " + quoted(text) +
                             " is an integer written with a decimal point or exponent;"
                             " write it without one");
        }
    }
    throw InputError(std::string(context) + ": " + quoted(text) + " is not an integer");
}

ListDirectedReader::ListDirectedReader(std::string file_name, std::string_view text)
    : file_name_(std::move(file_name)) {
    std::size_t start = 0;
    // A final newline leaves start equal to the size and adds no empty line. Empty lines inside
    // the text are kept, and read_record skips them.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines_.emplace_back(line);
        start = end + 1;
    }
}

ListDirectedReader ListDirectedReader::open(const std::filesystem::path& path, std::string display_name) {
    std::error_code ec;
    // The error code is ignored, so a path that cannot be checked falls through to the open test
    // below.
    if (std::filesystem::is_directory(path, ec)) {
        throw InputError(display_name + ": cannot read it: it is a folder, not a file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw InputError(display_name +
                         ": cannot open the file: it is missing or unreadable in the working folder");
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        throw InputError(display_name + ": cannot read the file");
    }
    return ListDirectedReader(std::move(display_name), ss.str());
}

// Returns the count of items handled; a slash returns early with fewer. If a value throws,
// next_line_ is left unchanged.
std::size_t ListDirectedReader::read_record(std::span<const Item> items, std::string_view record) {
    std::size_t line = next_line_;
    std::size_t col = 0;
    bool after_value = false; // the last thing read was a value (a comma after it separates)
    std::size_t k = 0;
    while (k < items.size()) {
        if (line >= lines_.size()) {
            throw InputError(file_name_ + ", " + std::string(record) + ": the file ends (after line " +
                             std::to_string(lines_.size()) + ") before the record is complete (" +
                             std::to_string(k) + " of " + std::to_string(items.size()) + " values read; " +
                             items[k].name + " is missing)");
        }
        const std::string& s = lines_[line];
        while (col < s.size() && is_blank(s[col])) {
            ++col;
        }
        if (col >= s.size()) { // a line end separates like a blank
            ++line;
            col = 0;
            continue;
        }
        const char c = s[col];
        // The next record starts on the line after the slash, even if text follows it.
        if (c == '/') { // the slash ends the record; the remaining values stay unchanged
            next_line_ = line + 1;
            return k;
        }
        if (c == ',') {
            ++col;
            // For "1,,3", the first comma only closes value 1 and the second is a null value, so
            // item 2 keeps its value. A comma that opens the record is likewise null.
            if (after_value) {
                after_value = false; // the separator after a value
            } else {
                ++k; // a null value: the variable keeps its value
            }
            continue;
        }
        std::size_t end = col;
        while (end < s.size() && !ends_value(s[end])) {
            ++end;
        }
        const std::string_view text(s.data() + col, end - col);
        // The empty context makes each parse message begin with ": ", which fits after the
        // location added in the catch.
        try {
            if (items[k].real != nullptr) {
                *items[k].real = parse_real(text, "");
            } else {
                *items[k].integer = parse_integer(text, "");
            }
        } catch (const InputError& e) { // the message starts with ": " after the empty context
            throw InputError(file_name_ + ", " + std::string(record) + ", line " + std::to_string(line + 1) +
                             ", value " + std::to_string(k + 1) + " (" + items[k].name + ")" + e.what());
        }
        ++k;
        col = end;
        after_value = true;
    }
    // If the record ended at the end of a line, the next record starts on the line after it.
    next_line_ = line + 1; // the rest of the last line used is skipped
    return k;
}

} // namespace kven3n
