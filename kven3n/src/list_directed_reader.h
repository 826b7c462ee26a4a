// List-directed (free-format) reading of numeric records, as the simulator reads "kven.in" and
// "scoef.dat":
//   - values are separated by blanks, tabs, commas or line ends; a record may span lines;
//   - every record starts on a new line; values after the last one needed on the last line
//     used are ignored;
//   - a slash ends the record early and leaves the values not yet read unchanged;
//   - a null value (two commas in a row, or a comma opening the record) leaves its variable
//     unchanged;
//   - a real converts straight to the nearest single-precision value (no rounding through
//     double); an integer must be written without a decimal point or exponent;
//   - lines may end in LF or CR LF.
// Repeat counts ("3*0") and quoted strings are not part of this reader. Every error names the
// file, the record, the line and the text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kven3n {

// One value of a record: where to store it and its name for messages.
struct Item {
    float* real = nullptr;           // set for a real value
    std::int32_t* integer = nullptr; // set for an integer value
    const char* name = "";
};
inline Item real_item(float& v, const char* name) {
    return Item{&v, nullptr, name};
}
inline Item int_item(std::int32_t& v, const char* name) {
    return Item{nullptr, &v, name};
}

class ListDirectedReader {
  public:
    // `file_name` is used in messages; `text` is the whole file.
    ListDirectedReader(std::string file_name, std::string_view text);

    // Reads a whole file, named `display_name` in messages; throws InputError when it cannot be
    // opened or read.
    static ListDirectedReader open(const std::filesystem::path& path, std::string display_name);

    // Reads one record into `items`, starting on the next unread line. `record` names the
    // record in messages (e.g. "record 3 (layer 1: DX RHO FSTOP)"). Throws InputError when the
    // file ends before all values are read or a value is malformed. Returns the number of values
    // assigned or left null before a slash ended the record (items.size() when no slash).
    std::size_t read_record(std::span<const Item> items, std::string_view record);

    const std::string& file_name() const { return file_name_; }

  private:
    std::string file_name_;
    std::vector<std::string> lines_;
    std::size_t next_line_ = 0; // index of the line where the next record starts
};

// Converts one value text; throws InputError naming `context` on failure. Exposed for tests.
float parse_real(std::string_view text, std::string_view context);
std::int32_t parse_integer(std::string_view text, std::string_view context);

} // namespace kven3n
