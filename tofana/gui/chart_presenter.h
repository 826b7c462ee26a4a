#pragma once
// Maps the workbench onto a chart: one series per spectrum in list order (series i draws
// spectrum i), the axis titles and appearance, and the compound lines of a time axis. Used by
// the main window and by picture exports of command scripts alike.
#include "chart.h"
#include "depth_profiles.h"
#include "workbench.h"

#include <string>
#include <vector>

namespace tofana {

// Removes every series and draws every spectrum anew (`RedrawSpectrum` for all of them).
void drawAllSpectra(const Workbench& wb, Chart& chart);
// Visibility and colour of the existing series after ticks or colour changes.
void showTicks(const Workbench& wb, Chart& chart);
// Axis titles, logarithmic axis, line width, legend and bottom maximum.
void applyAppearance(const Workbench& wb, Chart& chart);
// The compound lines drawn after every paint of a converted time axis: a black dash-dot line
// with the bold name at each recoil time and a grey dashed line with the italic name at each
// scattering time.
std::vector<VerticalMarker> compoundMarkers(const Workbench& wb);

// The names a legend tells the curves apart by (the series titles stay as the tables use them):
// a SUB spectrum with the titles of the two spectra it was made of, a depth profile with its
// kind, plain or background corrected.
std::string legendName(const Workbench& wb, std::size_t spectrum);
std::string depthLegendName(const DepthProfile& profile);

} // namespace tofana
