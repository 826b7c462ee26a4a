// Writing whole files into the folder of the opened spectra.
#pragma once

#include <string>

namespace pelisa {

// Folder separators of the platform. On POSIX systems '\\' is an ordinary character of
// a file name; command scripts turn it into '/' before opening.
#ifdef _WIN32
constexpr const char* FOLDER_SEPARATORS = "/\\";
#else
constexpr const char* FOLDER_SEPARATORS = "/";
#endif

// `folder` joined with `name`; "." or an empty folder gives `name` alone.
std::string joinPath(const std::string& folder, const std::string& name);

// Creates or overwrites `path` with `content` byte for byte; throws XpsError naming the
// file when it cannot be created or written.
void writeWholeFile(const std::string& path, const std::string& content);

} // namespace pelisa
