#include "text_files.h"

#include <fstream>

namespace desktop {

std::optional<std::vector<std::string>> readTextLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A UTF-8 byte order mark that some editors put at the start is no part of the text.
        if (lines.empty() && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        lines.push_back(line);
    }
    if (in.bad())
        return std::nullopt;
    return lines;
}

bool writeTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (const std::string& line : lines)
        out << line << "\r\n";
    out.flush();
    return static_cast<bool>(out);
}

WriteStatus writeWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return WriteStatus::NotCreated;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out.flush())
        return WriteStatus::NotWritten;
    return WriteStatus::Written;
}

} // namespace desktop
