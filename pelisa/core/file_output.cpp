#include "file_output.h"

#include "xps_error.h"

#include <fstream>
#include <string_view>

namespace pelisa {

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".")
        return name;
    const bool separated = std::string_view(FOLDER_SEPARATORS).find(folder.back()) != std::string_view::npos;
    return folder + (separated ? "" : "/") + name;
}

void writeWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw XpsError("Cannot create file \"" + path + "\"");
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out.flush())
        throw XpsError("Cannot write file \"" + path + "\"");
}

} // namespace pelisa
