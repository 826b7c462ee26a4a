#pragma once
// Simulated spectra over the measured ones. A simulation gives particles per energy bin; the
// chart shows the measured spectra per channel, per time-of-flight channel or, after "Energy
// spectrum", transformed to energy. An overlay is drawn on whichever axis is shown, through the
// kinematics and settings of the time-of-flight dialog (M1, flight path, time range, time shift):
//
//   * channel and time axes: each channel's time interval t ± Δt/2 is an energy interval
//     through E = (M1 u / 2) L1² / t²; the channel gets the simulated particles of that
//     interval, ρ(E) |dE/dt| Δt with ρ the particles per eV (the Jacobian of the conversion);
//   * energy axis: the same particles per channel, transformed as the measured counts were,
//     100 t / E, so that a factor that scales the overlay to a measured spectrum on one axis
//     scales it on the other too;
//   * a KVEN energy axis: the particles of each row's energy bin.
//
// The measured counts hold what the detector counted: unless they were divided by the
// detector efficiency ("Energy spectrum" with "Detector  correction"), the overlay is
// multiplied by it as well. A Gaussian broadening (instrument resolution) is applied after the
// conversion; it moves counts between positions and keeps their area. Overlays are recomputed
// from their source whenever they are drawn, so an overlay follows the axis when it changes.
#include "workbench.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tofana {

// Reads a simulated spectrum: the backscattered energy spectrum of a kven.out file (or of a
// `kven3n --json` results file, by its extension .json), or a CSV table of energy in eV and
// particles per bin, with an optional header line and an empty field between the two (as
// vankimp saves its energy spectrum). Energies are the lower edges of the bins. The error text
// names the file and the line (or field).
std::variant<SimulatedSpectrum, std::string> readSimulatedSpectrum(const std::string& path,
                                                                   const std::string& name);

// A histogram from the lower edges of its bins (eV, rising or falling) and its counts; the last
// bin is as wide as the one before it. `name` names the source in an error.
std::variant<SimulatedSpectrum, std::string>
spectrumFromLowerEdges(const std::string& name, std::vector<double> lowerEdges, std::vector<double> counts);

// The points of an overlay on the shown axis: x the axis values of the spectra, y the scaled
// and broadened counts; or the reason none can be drawn (the dialog's settings are not known).
struct OverlayCurve {
    std::vector<double> x, y;
};
std::variant<OverlayCurve, std::string> overlayCurve(const Workbench& wb, const Overlay& overlay);
// The same before the scale is applied.
std::variant<OverlayCurve, std::string> unscaledCurve(const Workbench& wb, const Overlay& overlay);
// Particles of the simulated histogram between two energies (eV), bins split linearly.
double particlesBetween(const SimulatedSpectrum& s, double lo, double hi);
// Spreads every point by a Gaussian of the given full widths at half maximum (one per point,
// in units of x) so that the area Σ y Δx stays.
std::vector<double> broaden(const std::vector<double>& x, const std::vector<double>& y,
                            const std::vector<double>& fwhm);

// The commands: "Add simulated spectrum...", removing one, the scale and the broadening.
Outcome addOverlay(Workbench& wb, const std::string& path);
Outcome removeOverlay(Workbench& wb, std::size_t index);
Outcome scaleOverlayBy(Workbench& wb, std::size_t index, double factor);
// Scales the overlay to spectrum `item` by the area (or the height) inside the picked interval.
Outcome scaleOverlayTo(Workbench& wb, std::size_t index, std::size_t item, bool byHeight);
Outcome setOverlayWidth(Workbench& wb, std::size_t index, double fwhm, bool inEv);

// The overlay's points as a CSV file of its own: what it is and how it is drawn, then one line
// per point ("x,counts").
std::vector<std::string> overlayTable(const Workbench& wb, const Overlay& overlay);
Outcome saveOverlay(const Workbench& wb, std::size_t index, const std::string& path);
// The legend text: the source and the scale in use.
std::string overlayLegend(const Overlay& overlay);
// A number as the overlay tables write it: the shortest text that reads back the same.
std::string exactText(double v);

} // namespace tofana
