#include "paths.h"

#include <filesystem>

namespace desktop {

static std::size_t lastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

std::string fileNameOf(const std::string& path) {
    const auto pos = lastSeparator(path);
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string folderOf(const std::string& path) {
    const auto pos = lastSeparator(path);
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string folderName(const std::string& folder) {
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        return folder.substr(0, folder.size() - 1);
    return folder;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

std::string withSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string resolvePath(const std::string& currentFolder, const std::string& path) {
    const std::string p = withSlashes(path);
    if (p.empty() || std::filesystem::path(p).is_absolute() || currentFolder.empty())
        return p;
    return joinPath(currentFolder, p);
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace desktop
