// A 24-bit colour picture with direct pixel access, and its BMP file form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelisa {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb BLUE{0, 0, 255};
constexpr Rgb GREEN{0, 255, 0};

// Pixels row by row from the top, three bytes (red, green, blue) each.
struct Image24 {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    void resize(int w, int h);
    bool empty() const { return width == 0 || height == 0; }
    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb c);
    void drawVerticalLine(int x, Rgb c); // over the full height; outside columns are ignored
};

// Writes an uncompressed bottom-up 24-bit BMP; throws XpsError when the file cannot be written.
void writeBmp(const Image24& image, const std::string& path);

} // namespace pelisa
