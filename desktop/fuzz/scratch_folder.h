#pragma once
// Helpers of the fuzz targets of the desktop programs: a scratch folder that holds every file a
// target reads or writes, and the check that keeps a fuzzed command script inside it.
#include "script_engine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace desktop::fuzz {

// Stops the target with a message when an invariant of the reader under test is broken.
inline void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

// Whether a script may have written files (any "save" command), so the fixtures are rewritten.
inline bool mayWriteFiles(std::string_view script) {
    std::string lower(script);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("save") != std::string::npos;
}

// A fresh folder in memory (/dev/shm, else the system's temporary folder), made the working
// folder of the process (and its home and configuration folder) on first use and removed with
// everything in it when the process ends. Files rewritten for every input stay off the disk.
inline const std::string& scratchFolder() {
    // Never destroyed: the clean-up at exit still needs the name.
    static const std::string& folder = *new std::string([] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "suite-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
            std::perror("scratch folder");
            std::abort();
        }
        ::setenv("HOME", pattern.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return pattern;
    }());
    return folder;
}

inline std::string scratchPath(const std::string& name) {
    return scratchFolder() + "/" + name;
}

inline void writeScratchFile(const std::string& name, std::string_view content) {
    std::ofstream out(scratchPath(name), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Removes everything in the scratch folder, so that no input sees the files of an earlier one.
inline void clearScratchFolder() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// True when `path` (relative paths taken in the scratch folder) lies inside the scratch folder.
// An empty folder stands for the working folder, which is the scratch folder. The test is on the
// text of the path: scripts cannot climb out with ".." nor make links, and names longer than the
// system allows would defeat a look-up on the disk.
inline bool insideScratch(const std::string& path) {
    if (path.empty())
        return true;
    const std::filesystem::path p(path);
    const std::string full =
        (p.is_absolute() ? p : std::filesystem::path(scratchFolder()) / p).lexically_normal().string();
    const auto& root = scratchFolder();
    return full.compare(0, root.size(), root) == 0 &&
           (full.size() == root.size() || full[root.size()] == '/');
}

// A script may name files only inside the scratch folder: no word may be an absolute path (with
// '/' or '\' as separator), start at the home folder or climb out with "..". Scripts that do are
// not run at all; the programs themselves accept such paths, as a user expects.
inline bool confinedScript(std::string_view script) {
    std::size_t start = 0;
    while (start <= script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        const auto words = splitWords(std::string(script.substr(start, end - start)));
        if (words) {
            for (const std::string& word : *words) {
                if (word.find("..") != std::string::npos || word.find('~') == 0)
                    return false;
                if (!word.empty() && (word[0] == '/' || word[0] == '\\'))
                    return false;
            }
        }
        start = end + 1;
    }
    return true;
}

} // namespace desktop::fuzz
