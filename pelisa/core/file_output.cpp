#include "file_output.h"

#include "xps_error.h"

#include <fstream>

namespace pelisa {

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".")
        return name;
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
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
