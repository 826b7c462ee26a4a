#pragma once
// Paths as the desktop programs take them from users and scripts: both '/' and '\' separate
// folders, a relative path is taken inside the program's current folder.
#include <string>

namespace desktop {

// The part after the last '/' or '\' (the whole path when there is none).
std::string fileNameOf(const std::string& path);
// The part up to and including the last '/' or '\' (empty when there is none).
std::string folderOf(const std::string& path);
// A folder as the system names it: without a separator at its end, unless it is the root.
std::string folderName(const std::string& folder);
// `name` inside `folder`; a separator is added when the folder has none at its end.
std::string joinPath(const std::string& folder, const std::string& name);
// The path with every '\' turned into '/'.
std::string withSlashes(std::string path);
// An absolute path stays as it is; a relative one is taken inside `currentFolder`. '\' becomes '/'.
std::string resolvePath(const std::string& currentFolder, const std::string& path);
bool fileExists(const std::string& path);

} // namespace desktop
