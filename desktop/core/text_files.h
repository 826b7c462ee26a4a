#pragma once
// Text files of the desktop programs: read accepting CR LF or LF line ends (and a UTF-8 byte
// order mark at the start), written with CR LF; and whole files written byte for byte.
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// All lines of a text file without their line ends (and without a UTF-8 byte order mark); nullopt when it
// cannot be opened.
std::optional<std::vector<std::string>> readTextLines(const std::string& path);
// Writes each line followed by CR LF, replacing the file; false when it cannot be written.
bool writeTextLines(const std::string& path, const std::vector<std::string>& lines);

enum class WriteStatus { Written, NotCreated, NotWritten };
// Creates or replaces `path` with `content` byte for byte.
WriteStatus writeWholeFile(const std::string& path, const std::string& content);

} // namespace desktop
