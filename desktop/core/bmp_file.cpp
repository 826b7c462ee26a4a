#include "bmp_file.h"

namespace desktop {

namespace {

void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

std::string encodeBmp24(int width, int height, const std::vector<std::uint8_t>& rgb) {
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    const std::uint32_t stride = (w * 3 + 3) & ~3u; // rows are padded to 4 bytes
    const std::uint32_t dataSize = stride * h;
    std::string out;
    out.reserve(54 + dataSize);
    out += "BM";
    put32(out, 54 + dataSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40); // BITMAPINFOHEADER
    put32(out, w);
    put32(out, h); // positive: rows stored bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0); // no compression
    put32(out, dataSize);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (std::uint32_t y = h; y-- > 0;) {
        const std::size_t row = static_cast<std::size_t>(y) * w * 3;
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x) * 3;
            out.push_back(static_cast<char>(rgb[i + 2]));
            out.push_back(static_cast<char>(rgb[i + 1]));
            out.push_back(static_cast<char>(rgb[i]));
        }
        out.append(stride - w * 3, '\0');
    }
    return out;
}

} // namespace desktop
