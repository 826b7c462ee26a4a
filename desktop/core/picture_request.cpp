#include "picture_request.h"

#include "number_text.h"

#include <algorithm>
#include <cctype>

namespace desktop {

namespace {

std::optional<PictureType> typeOfName(const std::string& path) {
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos)
        return std::nullopt;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png")
        return PictureType::Png;
    if (extension == "pdf")
        return PictureType::Pdf;
    return std::nullopt;
}

std::optional<int> side(const std::string& word) {
    const auto v = parseWhole(word);
    if (!v || *v < MIN_PICTURE_SIDE || *v > MAX_PICTURE_SIDE)
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace

std::optional<PictureRequest> pictureRequest(const Words& args, int defaultWidth, int defaultHeight) {
    if (args.size() != 1 && args.size() != 3)
        return std::nullopt;
    const auto type = typeOfName(args[0]);
    if (!type)
        return std::nullopt;
    PictureRequest r{args[0], *type, defaultWidth, defaultHeight};
    if (args.size() == 3) {
        const auto w = side(args[1]), h = side(args[2]);
        if (!w || !h)
            return std::nullopt;
        r.width = *w;
        r.height = *h;
    }
    return r;
}

std::string pictureUsage(const std::string& command) {
    return command + " FILE.png|FILE.pdf [WIDTH HEIGHT] (the size in pixels, " +
           std::to_string(MIN_PICTURE_SIDE) + " to " + std::to_string(MAX_PICTURE_SIDE) + ")";
}

} // namespace desktop
