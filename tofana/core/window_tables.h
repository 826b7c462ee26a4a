#pragma once
// Working tables that every open window of one kind shares for the whole run of the program:
// the interval widths of the depth profiles, the preview of the smoothing dialog and the LEIS
// map with the values behind its pixels. They live in one object next to the spectrum store.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tofana {

// Shared by all depth-profile windows.
struct DepthTables {
    // Per profile position on a depth chart: its interval width, or 1 once averaged. Re-sized by
    // whichever window adds a profile to the number of profiles on its chart.
    std::vector<std::int32_t> profileWidths;
};

// Shared by all smoothing dialogs.
struct SmoothTables {
    std::vector<std::vector<double>> smoothedPreview; // rounded result of the last "Try"
    std::uint8_t previewWindow = 0;                   // window length of that "Try"; 0 none
    // The counts the preview was made from: an OK uses the preview only on the same spectra.
    std::vector<std::vector<double>> previewSource;
    bool previewShown = false; // the main chart draws the preview instead of the counts
};

// A grey-scale picture; unpainted pixels are white.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // row by row, top row first

    void reset(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 255);
    }
    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // Sets a pixel; positions outside the picture are not drawn.
    void set(int x, int y, std::uint8_t grey) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = grey;
    }
};

// Shared by all LEIS map windows.
// Pictures larger than this are refused rather than drawn. A sputter or energy map also keeps
// the value of every pixel as a double, so the limit bounds the memory of a map to about 300 MB
// (a 1024-channel map up to 32768 columns wide).
constexpr std::size_t MAP_PIXEL_LIMIT = std::size_t{1} << 25;

struct MapTables {
    GreyImage mapImage;                         // the map in full size
    std::vector<std::vector<double>> mapValues; // energy map: per spectrum; sputter map: per channel
    double mapMaximum = 0;                      // full scale of the grey scale
    double pixelStep = 1.0;                     // eV per image row in energy mode
    std::vector<double> sputterCoefficients;    // one per spectrum, from its KVEN input file
    std::size_t pixelLimit = MAP_PIXEL_LIMIT;   // larger maps are refused
};

struct WindowTables {
    DepthTables depth;
    SmoothTables smooth;
    MapTables map;
};

} // namespace tofana
