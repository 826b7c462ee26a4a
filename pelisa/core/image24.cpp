#include "image24.h"

#include "bmp_file.h"
#include "file_output.h"

namespace pelisa {

void Image24::resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * h * 3, 0);
}

Rgb Image24::at(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

void Image24::set(int x, int y, Rgb c) {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    pixels[i] = c.r;
    pixels[i + 1] = c.g;
    pixels[i + 2] = c.b;
}

void Image24::drawVerticalLine(int x, Rgb c) {
    if (x < 0 || x >= width)
        return;
    for (int y = 0; y < height; ++y)
        set(x, y, c);
}

void writeBmp(const Image24& image, const std::string& path) {
    writeWholeFile(path, desktop::encodeBmp24(image.width, image.height, image.pixels));
}

} // namespace pelisa
