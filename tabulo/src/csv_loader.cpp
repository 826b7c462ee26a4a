#include "csv_loader.h"

#include <istream>
#include <limits>

namespace tabulo {

ConversionError::ConversionError(long line, std::string token)
    : std::runtime_error("line " + std::to_string(line) + ": '" + token + "' is not a valid integer value"),
      line_(line), token_(std::move(token)) {}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

int digitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d < base ? d : -1;
}

// Length of the hexadecimal prefix at the start of `s` ('$', 'x', 'X', "0x", "0X"), or 0.
std::size_t hexPrefix(std::string_view s) {
    if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X'))
        return 1;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        return 2;
    return 0;
}

bool isBlankOnly(std::string_view s) {
    for (char c : s)
        if (!isBlank(c))
            return false;
    return true;
}

} // namespace

bool parseInt32(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (std::size_t p = hexPrefix(text.substr(i)); p > 0) {
        base = 16;
        i += p;
    }
    if (i >= text.size())
        return false;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        int d = digitValue(text[i], base);
        if (d < 0)
            return false;
        magnitude = magnitude * base + d;
        if (magnitude > limit)
            return false;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

namespace {

// Splits one line at commas into `row`. Fields after the last integer that are empty
// (or blank) are dropped; any other field must convert.
void parseLine(std::string_view line, long lineNumber, Row& row) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = line.find(',', start);
        fields.push_back(
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    while (!fields.empty() && isBlankOnly(fields.back()))
        fields.pop_back();
    for (std::string_view field : fields) {
        std::int32_t v = 0;
        if (!parseInt32(field, v))
            throw ConversionError(lineNumber, std::string(field));
        row.push_back(v);
    }
}

} // namespace

void loadCsv(const LineSource& next, TsDynpole& table) {
    TsDynpole rows;
    std::string line;
    long lineNumber = 0;
    while (next(line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '#')
            continue;
        rows.emplace_back();
        parseLine(line, lineNumber, rows.back());
    }
    table = std::move(rows);
}

void loadCsv(std::istream& input, TsDynpole& table) {
    loadCsv(
        [&input](std::string& line) {
            if (std::getline(input, line))
                return true;
            if (input.bad())
                throw InputError("read error");
            return false;
        },
        table);
}

} // namespace tabulo
