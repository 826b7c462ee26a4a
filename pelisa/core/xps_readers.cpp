#include "xps_readers.h"

#include "xps_error.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

namespace pelisa {

namespace {

[[noreturn]] void failAt(const std::string& path, std::size_t lineIndex, const std::string& text) {
    throw XpsError("File " + path + ", line " + std::to_string(lineIndex + 1) + ": " + text);
}

bool startsWithBlank(const std::string& line) {
    return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

std::vector<std::string> blankSeparatedWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A decimal number with '.' as point and an optional sign; "inf", "nan" and values beyond
// the double range are refused, since every energy computed from them would be meaningless.
double parseDecimal(const std::string& word, const std::string& path, std::size_t lineIndex) {
    double v = 0;
    const bool plus = word[0] == '+';
    const char* begin = word.data() + (plus ? 1 : 0);
    const char* last = word.data() + word.size();
    auto [end, ec] = std::from_chars(begin, last, v, std::chars_format::general);
    if (ec != std::errc() || end != last || (plus && begin < last && *begin == '-') || !std::isfinite(v))
        failAt(path, lineIndex, quotedExcerpt(word) + " is not a valid number");
    return v;
}

void readSectionHeader(TXPSdata& section, const std::string& path, const std::vector<std::string>& lines,
                       std::size_t at) {
    if (lines[at].empty())
        failAt(path, at, "empty line where a section header is expected");
    auto words = blankSeparatedWords(lines[at]);
    if (words.size() < 3)
        failAt(path, at, "a section header needs three numbers (first energy, last energy, energy step)");
    section.EnergyFirst = parseDecimal(words[0], path, at);
    section.EnergyLast = parseDecimal(words[1], path, at);
    section.EnergyStep = parseDecimal(words[2], path, at);
}

// Reads the data lines from `at` into `row`; returns the index of the next header line
// or lines.size() at the end of the file.
std::size_t readDataLines(std::vector<std::int32_t>& row, const std::string& path,
                          const std::vector<std::string>& lines, std::size_t at) {
    if (at >= lines.size())
        failAt(path, at, "the file ends where a data line is expected");
    row.clear();
    for (; at < lines.size() && !startsWithBlank(lines[at]); ++at) {
        if (lines[at].empty())
            failAt(path, at, "empty line where a data line is expected");
        std::int32_t v = 0;
        if (!tabulo::parseInt32(lines[at], v))
            failAt(path, at, quotedExcerpt(lines[at]) + " is not a valid integer value");
        row.push_back(v);
    }
    return at;
}

void readSdpFile(TXPS& xps, std::size_t f, std::size_t fileCount, const std::string& path) {
    std::vector<std::string> lines = readTextLines(path);
    // A file may end with one empty line after its last value: that line only closes the
    // data of the last section and holds no value.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::size_t current = 1; // line 1 is a title, line 2 the first section header
    std::size_t s = 0;
    while (current + 1 < lines.size()) {
        if (f == 0) {
            xps.Items.emplace_back();
            xps.Items.back().Rows = static_cast<std::int32_t>(fileCount);
            xps.Items.back().Raw.resize(fileCount);
        } else if (s == xps.Items.size()) {
            break; // sections beyond those of the first file are not read
        }
        TXPSdata& section = xps.Items[s];
        const std::size_t header = current;
        readSectionHeader(section, path, lines, current);
        const std::size_t firstData = current + 2;
        current = readDataLines(section.Raw[f], path, lines, firstData);
        if (section.Raw[f].empty())
            failAt(path, firstData, "section " + std::to_string(s + 1) + " holds no values");
        const auto count = static_cast<std::int32_t>(section.Raw[f].size());
        // The exports and read-outs compute the energy of every column and the span between the
        // header's two energies: both must stay numbers.
        const double lastColumn = section.EnergyFirst + (count - 1.0) * section.EnergyStep;
        if (!std::isfinite(section.EnergyFirst - section.EnergyLast) || !std::isfinite(lastColumn))
            failAt(path, header,
                   "the energies of section " + std::to_string(s + 1) + " run beyond the range of a number");
        if (f == 0)
            section.Width = count;
        else if (count != section.Width)
            failAt(path, header,
                   "section " + std::to_string(s + 1) + " holds " + std::to_string(count) +
                       " values, the first file holds " + std::to_string(section.Width));
        ++s;
    }
    if (s == 0)
        throw XpsError("File " + path + " holds no section");
    if (s < xps.Items.size())
        failAt(path, lines.size() - 1,
               "the file ends after section " + std::to_string(s) + ", the first file holds " +
                   std::to_string(xps.Items.size()) + " sections");
}

} // namespace

std::vector<std::string> readTextLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw XpsError("Cannot open file " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    if (in.bad())
        throw XpsError("Cannot read file " + path);
    return lines;
}

InputFormat formatOfPath(const std::string& path) {
    if (path.size() < 4)
        return InputFormat::Sdp;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".vms" || ext == ".npl")
        return InputFormat::Vamas;
    return ext == ".csv" ? InputFormat::Csv : InputFormat::Sdp;
}

TXPS readSdpFiles(const std::vector<std::string>& paths) {
    TXPS xps;
    for (std::size_t f = 0; f < paths.size(); ++f)
        readSdpFile(xps, f, paths.size(), paths[f]);
    return xps;
}

namespace {

// 0-based line index of table row `row`: comment lines give no row.
std::size_t lineOfRow(const std::string& path, std::size_t row) {
    const std::vector<std::string> lines = readTextLines(path);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].empty() || lines[i][0] != '#') {
            if (row == 0)
                return i;
            --row;
        }
    return lines.size();
}

TXPSdata readCsvSection(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw XpsError("Cannot open file " + path);
    TXPSdata section;
    try {
        tabulo::loadCsv(in, section.Raw);
    } catch (const tabulo::ConversionError& e) {
        throw XpsError("File " + path + ", line " + std::to_string(e.line()) + ": " +
                       quotedExcerpt(e.token()) + " is not a valid integer value");
    } catch (const tabulo::InputError&) {
        throw XpsError("Cannot read file " + path);
    }
    if (section.Raw.empty())
        throw XpsError("File " + path + " holds no rows");
    if (section.Raw[0].empty())
        failAt(path, lineOfRow(path, 0), "the first row holds no values");
    section.Rows = static_cast<std::int32_t>(section.Raw.size());
    section.Width = static_cast<std::int32_t>(section.Raw[0].size());
    for (std::size_t r = 1; r < section.Raw.size(); ++r)
        if (section.Raw[r].size() < section.Raw[0].size())
            failAt(path, lineOfRow(path, r),
                   "row " + std::to_string(r + 1) + " holds " + std::to_string(section.Raw[r].size()) +
                       " values, the first row holds " + std::to_string(section.Width));
    section.EnergyLast = 0;
    section.EnergyFirst = 1024;
    section.EnergyStep = 1;
    return section;
}

} // namespace

TXPS readCsvFiles(const std::vector<std::string>& paths) {
    TXPS xps;
    for (const std::string& path : paths) {
        xps.Items.clear();
        xps.Items.push_back(readCsvSection(path));
    }
    return xps;
}

} // namespace pelisa
