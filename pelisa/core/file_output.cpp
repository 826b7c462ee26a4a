#include "file_output.h"

#include "text_files.h"
#include "xps_error.h"

#include <string_view>

namespace pelisa {

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".")
        return name;
    const bool separated = std::string_view(FOLDER_SEPARATORS).find(folder.back()) != std::string_view::npos;
    return folder + (separated ? "" : "/") + name;
}

void writeWholeFile(const std::string& path, const std::string& content) {
    switch (desktop::writeWholeFile(path, content)) {
    case desktop::WriteStatus::NotCreated:
        throw XpsError("Cannot create file \"" + path + "\"");
    case desktop::WriteStatus::NotWritten:
        throw XpsError("Cannot write file \"" + path + "\"");
    case desktop::WriteStatus::Written:
        break;
    }
}

} // namespace pelisa
