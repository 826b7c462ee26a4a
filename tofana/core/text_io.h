#pragma once
// Text files: read accepting CR LF or LF line ends, written with CR LF. Paths accept both
// '/' and '\' as folder separators.
#include <optional>
#include <string>
#include <vector>

namespace tofana {

// All lines of a text file without their line ends (and without a UTF-8 byte order mark); nullopt when it
// cannot be opened.
std::optional<std::vector<std::string>> readTextLines(const std::string& path);
// Writes each line followed by CR LF, replacing the file; false when it cannot be written.
bool writeTextLines(const std::string& path, const std::vector<std::string>& lines);

// The part after the last '/' or '\' (the whole path when there is none).
std::string fileNameOf(const std::string& path);
// The part up to and including the last '/' or '\' (empty when there is none).
std::string folderOf(const std::string& path);
// A folder as the system names it: without a separator at its end, unless it is the root.
std::string folderName(const std::string& folder);
// `name` inside `folder`; a separator is added when the folder has none at its end.
std::string joinPath(const std::string& folder, const std::string& name);
// An absolute path stays as it is; a relative one is taken inside `currentFolder`.
std::string resolvePath(const std::string& currentFolder, const std::string& path);
bool fileExists(const std::string& path);

} // namespace tofana
