#pragma once
// The arguments of the script commands that save a chart as a PNG or PDF picture:
// "FILE.png|FILE.pdf [WIDTH HEIGHT]", the size in pixels (a PDF page: points).
#include "line_chart.h"
#include "script_engine.h"

#include <optional>
#include <string>

namespace desktop {

constexpr int MIN_PICTURE_SIDE = 16;
constexpr int MAX_PICTURE_SIDE = 20000;

struct PictureRequest {
    std::string path;
    PictureType type = PictureType::Png;
    int width = 0;
    int height = 0;
};

// nullopt when the words do not fit: one or three words, a name ending in .png or .pdf (any
// case), a width and height of MIN_PICTURE_SIDE to MAX_PICTURE_SIDE.
std::optional<PictureRequest> pictureRequest(const Words& args, int defaultWidth, int defaultHeight);

// The usage text of such a command.
std::string pictureUsage(const std::string& command);

} // namespace desktop
