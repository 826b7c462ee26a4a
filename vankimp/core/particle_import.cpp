#include "particle_import.h"

#include "message_tally.h"
#include "text_pieces.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include <sys/stat.h>

namespace vankimp {

namespace {

constexpr std::size_t BLOCK = 1 << 20;            // bytes read at once
constexpr std::int64_t PROGRESS_STRIDE = 1 << 16; // bytes between two progress calls
constexpr std::int64_t LAYOUT_LINE = 37;
constexpr int B_HEADER_SKIP = 11;
constexpr int S_HEADER_SKIP = 34;
constexpr std::size_t B_ROW_LENGTH = 90;
constexpr std::size_t S_ROW_LENGTH = 89;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads a file in large blocks and hands out its lines in place (without the line end; CR LF
// and LF both end a line). A line is valid until the next call.
class LineReader {
  public:
    explicit LineReader(std::FILE* f) : file_(f), buffer_(bufferSize(f)) {}

    bool next(std::string_view& line) {
        while (true) {
            const char* start = buffer_.data() + begin_;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
            if (lf) {
                line = trimCr(std::string_view(start, static_cast<std::size_t>(lf - start)));
                begin_ = static_cast<std::size_t>(lf - buffer_.data()) + 1;
                return true;
            }
            if (eof_) {
                if (begin_ == end_)
                    return false;
                line = trimCr(std::string_view(start, end_ - begin_));
                begin_ = end_;
                return true;
            }
            refill();
        }
    }

    // Counts the line ends of the rest of the file without handing the lines out (a last line
    // without a line end counts too); false when the rest holds a NUL byte.
    bool countRest(std::int64_t& lines) {
        bool lastWasEnd = true;
        bool any = false;
        while (true) {
            const char* start = buffer_.data() + begin_;
            const std::size_t n = end_ - begin_;
            if (n > 0) {
                if (std::memchr(start, '\0', n))
                    return false;
                lines += std::count(start, start + n, '\n');
                lastWasEnd = start[n - 1] == '\n';
                any = true;
                begin_ = end_;
            }
            if (eof_)
                break;
            refill();
        }
        if (any && !lastWasEnd)
            ++lines;
        return true;
    }

    // Bytes of the file handed out so far.
    std::int64_t consumed() const { return bytesRead_ - static_cast<std::int64_t>(end_ - begin_); }
    bool failed() const { return failed_; }
    int errorNumber() const { return errno_; }

  private:
    // A block, or less for a small file: the whole file and one byte more, so that a single
    // read finds its end.
    static std::size_t bufferSize(std::FILE* f) {
        struct stat info {};
        if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
            return BLOCK;
        const auto size = static_cast<std::uint64_t>(info.st_size);
        return static_cast<std::size_t>(std::clamp<std::uint64_t>(size + 1, 4096, BLOCK));
    }

    static std::string_view trimCr(std::string_view s) {
        if (!s.empty() && s.back() == '\r')
            s.remove_suffix(1);
        return s;
    }

    void refill() {
        // Keeps the unfinished line at the front; a line longer than the buffer doubles it.
        const std::size_t rest = end_ - begin_;
        if (begin_ > 0)
            std::memmove(buffer_.data(), buffer_.data() + begin_, rest);
        begin_ = 0;
        end_ = rest;
        if (end_ == buffer_.size())
            buffer_.resize(buffer_.size() * 2);
        const std::size_t wanted = buffer_.size() - end_;
        errno = 0;
        const std::size_t got = std::fread(buffer_.data() + end_, 1, wanted, file_);
        end_ += got;
        bytesRead_ += static_cast<std::int64_t>(got);
        if (got < wanted) {
            eof_ = true;
            if (std::ferror(file_)) {
                failed_ = true;
                errno_ = errno;
            }
        }
    }

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    int errno_ = 0;
    std::int64_t bytesRead_ = 0;
};

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string readError(const std::string& path, int err) {
    return concat({"Cannot read ", quoted(path), ": ", std::strerror(err ? err : EIO), "."});
}

// One fixed-column field of a row, 1-based inclusive columns.
struct Column {
    const char* name;
    std::size_t first;
    std::size_t last;
    double TParticle::*member;
};

// In the order the fields are read.
constexpr Column B_COLUMNS[] = {{"Energy", 11, 22, &TParticle::Energy},
                                {"DirX", 61, 70, &TParticle::DirX},
                                {"DirY", 71, 80, &TParticle::DirY},
                                {"DirZ", 81, 90, &TParticle::DirZ},
                                {"Depth", 27, 37, &TParticle::Depth}};
// S rows as the multi-file mode reads them, by fixed columns.
constexpr Column S_COLUMNS[] = {{"Energy", 11, 22, &TParticle::Energy},
                                {"Depth", 26, 36, &TParticle::Depth},
                                {"DirX", 60, 69, &TParticle::DirX},
                                {"DirY", 70, 79, &TParticle::DirY},
                                {"DirZ", 80, 89, &TParticle::DirZ}};

struct Token {
    int offset; // token number before the column shift
    double TParticle::*member;
};
// In the order the fields are read.
constexpr Token S_TOKENS[] = {{3, &TParticle::Energy},
                              {7, &TParticle::DirX},
                              {8, &TParticle::DirY},
                              {9, &TParticle::DirZ},
                              {4, &TParticle::Depth}};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A field of a row, read where it stands in the buffer: blanks around it allowed, '.' as the
// decimal point whatever the user's number format, and only a finite number. The same rule as
// the shared number texts, without copying the field: a million rows hold five million fields.
bool readNumber(const char* begin, const char* end, double& value) {
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

class Parser {
  public:
    Parser(const std::string& path, const ImportOptions& options, ImportResult& result)
        : path_(path), options_(options), result_(result) {}

    // False when the import must stop (result_.error says why).
    bool line(std::string_view text, std::int64_t k) {
        if (text.size() == B_ROW_LENGTH && text[0] == 'B') {
            ++result_.particleRows;
            return bRow(text, k);
        }
        if (text.size() == S_ROW_LENGTH && text[0] == 'S') {
            ++result_.particleRows;
            options_.multiFile ? sRowByColumns(text) : sRowByTokens(text, k);
        }
        return true;
    }

    void finish() {
        if (!missingToken_.empty())
            result_.messages.push_back(missingToken_.message());
        if (badToken_.empty())
            return;
        result_.messages.push_back(badToken_.message());
    }

  private:
    void add(const TParticle& p) {
        result_.table.Particles.push_back(p);
        addEnergy(p);
    }

    void addEnergy(const TParticle& p) {
        result_.EnergySum += p.Energy;
        result_.wideEnergySum += p.Energy;
        ++result_.energyCount;
    }

    bool bRow(std::string_view text, std::int64_t k) {
        TParticle p;
        for (const Column& c : B_COLUMNS) {
            const char* begin = text.data() + c.first - 1;
            const char* end = text.data() + c.last;
            if (readNumber(begin, end, p.*c.member))
                continue;
            if (options_.multiFile) {
                p.*c.member = 0;
                continue;
            }
            result_.error = concat(
                {"Cannot import ", quoted(path_), ": line ", std::to_string(k), ", field ", c.name,
                 " (columns ", std::to_string(c.first), " to ", std::to_string(c.last), "): \"",
                 std::string_view(begin, static_cast<std::size_t>(end - begin)), "\" is not a number."});
            return false;
        }
        add(p);
        return true;
    }

    void sRowByColumns(std::string_view text) {
        TParticle p;
        for (const Column& c : S_COLUMNS)
            if (!readNumber(text.data() + c.first - 1, text.data() + c.last, p.*c.member))
                p.*c.member = 0;
        add(p);
    }

    // An S row is a particle whatever its tokens hold. A missing token or one that is not a
    // number is reported and ends the reading of the row: the fields read before it stay, the
    // rest stay 0, and its energy is not added to the sum. A missing token also moves every
    // later S row of the file one token to the left.
    void sRowByTokens(std::string_view text, std::int64_t k) {
        std::string_view tokens[S_ROW_LENGTH];
        int count = 0;
        for (std::size_t i = 0; i < text.size();) {
            while (i < text.size() && isBlank(text[i]))
                ++i;
            const std::size_t start = i;
            while (i < text.size() && !isBlank(text[i]))
                ++i;
            if (i > start)
                tokens[count++] = text.substr(start, i - start);
        }
        TParticle& p = result_.table.Particles.emplace_back();
        for (const Token& t : S_TOKENS) {
            const int index = t.offset + result_.ColumnShift;
            if (index < 0 || index >= count) {
                missingToken_.note(
                    k, concat({"Error in adding text to string list in ", std::to_string(k), ". row."}));
                --result_.ColumnShift;
                return;
            }
            const std::string_view token = tokens[index];
            if (!readNumber(token.data(), token.data() + token.size(), p.*t.member)) {
                std::string joined;
                for (int i = 0; i < count; ++i) {
                    if (i > 0)
                        joined += ',';
                    joined += tokens[i];
                }
                badToken_.note(k, concat({"Error in converting ", joined, " string to number in ",
                                          std::to_string(k), ". row."}));
                return;
            }
        }
        addEnergy(p);
    }

    const std::string& path_;
    const ImportOptions& options_;
    ImportResult& result_;
    MessageTally missingToken_{"rows"};
    MessageTally badToken_{"rows"};
};

ImportResult failed(std::string error) {
    ImportResult r;
    r.error = std::move(error);
    return r;
}

} // namespace

ImportResult importParticleFile(const std::string& path, const ImportOptions& options,
                                const ImportProgress& progress) {
    const auto report = [&](ImportPhase phase, int percent) {
        if (progress)
            progress(phase, percent);
    };

    // Counting pass: the lines of the file and line 37, which decides the layout.
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return failed(concat({"Cannot open ", quoted(path), ": ", std::strerror(errno), "."}));
    std::int64_t lines = 0;
    std::string layoutLine;
    bool haveLayoutLine = false;
    {
        LineReader reader(file.get());
        std::string_view text;
        while (lines < LAYOUT_LINE && reader.next(text)) {
            if (text.find('\0') != std::string_view::npos)
                return failed(concat({quoted(path), " is not a text file (line ", std::to_string(lines + 1),
                                      " holds binary data)."}));
            ++lines;
            if (lines == LAYOUT_LINE) {
                layoutLine = text;
                haveLayoutLine = true;
            }
        }
        report(ImportPhase::Counting, 0);
        if (haveLayoutLine && !reader.countRest(lines))
            return failed(
                concat({quoted(path), " is not a text file (it holds binary data after line 37)."}));
        if (reader.failed())
            return failed(readError(path, reader.errorNumber()));
    }
    if (!haveLayoutLine || layoutLine.empty())
        return failed("Wrong file content!!");

    ImportResult result;
    result.lineCount = lines;
    result.HeaderSkip = layoutLine[0] == 'B' ? B_HEADER_SKIP : S_HEADER_SKIP;
    // Line HeaderSkip + 2 holds the first record, line N the last.
    const std::int64_t firstDataLine = result.HeaderSkip + 2;
    result.table.Particles.reserve(static_cast<std::size_t>(lines - firstDataLine + 1));

    // Parse pass.
    std::rewind(file.get());
    LineReader reader(file.get());
    Parser parser(path, options, result);
    std::int64_t nextReport = 0;
    std::string_view text;
    for (std::int64_t k = 1; k <= lines && reader.next(text); ++k) {
        if (reader.consumed() >= nextReport) {
            report(ImportPhase::Parsing, static_cast<int>((k - 1) * 100 / (lines - 1)) + 1);
            nextReport = reader.consumed() + PROGRESS_STRIDE;
        }
        if (k >= firstDataLine && !parser.line(text, k))
            return failed(result.error);
    }
    if (reader.failed())
        return failed(readError(path, reader.errorNumber()));
    report(ImportPhase::Parsing, 100);
    // A text that only looks long enough (a log, a table of another program) is not a particle
    // list: it would replace the table of the last import by rows of zeros.
    if (result.particleRows == 0)
        return failed("no particle rows found in " + path);
    parser.finish();
    result.ok = true;
    return result;
}

namespace {

std::string averageText(double average) {
    char buffer[400];
    // Fixed notation with 4 decimals is correctly rounded from the exact binary value, halves
    // to even.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, average, std::chars_format::fixed, 4);
    if (ec != std::errc())
        return {};
    std::string text(buffer, end);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return text;
}

} // namespace

std::string averageEnergyText(double energySum, std::int64_t count) {
    if (count <= 0)
        return "0";
    return averageText(energySum / static_cast<double>(count));
}

std::string averageEnergyText(const ImportResult& r) {
    if (r.energyCount <= 0 || std::isfinite(r.EnergySum))
        return averageEnergyText(r.EnergySum, r.energyCount);
    return averageText(static_cast<double>(r.wideEnergySum / static_cast<long double>(r.energyCount)));
}

} // namespace vankimp
