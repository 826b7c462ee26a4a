#pragma once
// A simulated spectrum drawn over the measured ones (an overlay): the energy histogram of a
// simulation, with the scale and the instrument broadening it is drawn with. Overlays are kept
// apart from the measured spectra: sums, subtraction, normalising, depth profiles and the
// exports of the measured spectra never see them.
#include <cstdint>
#include <string>
#include <vector>

namespace tofana {

// Particles per energy bin; bin k runs from edges[k] to edges[k + 1] (eV, ascending).
struct SimulatedSpectrum {
    std::string path;  // the file it was read from, as named
    std::string label; // legend text: "kven.out, exit 23–33°" or the file name
    std::vector<double> edges;
    std::vector<double> counts;
};

struct Overlay {
    SimulatedSpectrum source;
    double scale = 1;
    std::string scaleRule = "typed"; // how the scale was found
    double fwhm = 0;                 // Gaussian broadening (full width at half maximum); 0 none
    bool fwhmInEv = false;           // the width is in eV, not in units of the shown axis
    std::uint32_t colour = 0;        // 0x00BBGGRR
};

} // namespace tofana
