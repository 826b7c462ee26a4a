#pragma once
// The Windows bitmap file form of a 24-bit picture: the one picture format the programs write
// without Qt (the maps and section images saved from command scripts).
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Encodes an uncompressed bottom-up 24-bit BMP (BITMAPINFOHEADER, 72 dpi). `rgb` holds the pixels
// row by row from the top, three bytes (red, green, blue) each: width * height * 3 bytes.
std::string encodeBmp24(int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace desktop
