// tofana's simulated-spectrum overlay on NumPy arrays: a simulated energy histogram drawn on the
// channel, time or energy axis of a time-of-flight setting, through the same workbench code as
// "Add simulated spectrum..." in the program.
#include "bindings.h"

#include "overlay.h"
#include "tof_dialog.h"
#include "workbench.h"

#include <cmath>
#include <limits>

namespace ionsurface {

namespace {

// Builds a workbench that holds one empty spectrum on a channel axis. It converts that axis to
// time or energy when asked, then lets overlayCurve draw the histogram on it. The result is
// returned as (x, y) arrays.
py::tuple overlay_curve(py::array_t<double, py::array::c_style | py::array::forcecast> energies,
                        py::array_t<double, py::array::c_style | py::array::forcecast> counts,
                        const std::string& axis, double m1, double flight_path, double time_range,
                        double time_shift, std::int32_t channels, bool detector_correction, double fwhm,
                        bool fwhm_in_ev, double scale) {
    // forcecast converts the element type to double but leaves the shape unchanged, so the shape
    // is checked here.
    if (energies.ndim() != 1 || counts.ndim() != 1)
        throw py::value_error("energies and counts must be one-dimensional arrays");
    if (axis != "channel" && axis != "time" && axis != "energy")
        throw py::value_error("axis = '" + axis + "': one of 'channel', 'time', 'energy'");
    if (channels < 2)
        throw py::value_error("channels = " + std::to_string(channels) + ": at least two are needed");
    // The value ends up in a uint8 time range, so only whole numbers from 1 to 255 pass. NaN fails
    // the >= test.
    if (!(time_range >= 1 && time_range <= 255) || time_range != std::floor(time_range))
        throw py::value_error("time_range must be a whole number of microseconds from 1 to 255");
    const double* e = energies.data();
    const double* c = counts.data();
    // Both arrays are copied into vectors. The result is either a spectrum or a message string,
    // and the message is raised as ValueError.
    auto source = tofana::spectrumFromLowerEdges("energies", std::vector<double>(e, e + energies.shape(0)),
                                                 std::vector<double>(c, c + counts.shape(0)));
    if (auto* error = std::get_if<std::string>(&source))
        throw py::value_error(*error);

    tofana::Workbench wb;
    tofana::MainWindowState& m = wb.main;
    // The channel axis holds the plain channel numbers; channels = 4 gives 0, 1, 2, 3.
    m.channelCount = channels;
    m.xAxis.resize(static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < m.xAxis.size(); ++i)
        m.xAxis[i] = static_cast<double>(i);
    // The workbench gets one checked spectrum, all zeros, with the same length as the channel
    // axis, so no measured counts enter.
    tofana::Tspektrum empty;
    empty.counts.assign(static_cast<std::size_t>(channels), 0.0);
    empty.checked = true;
    m.spectra.push_back(std::move(empty));
    m.spectrumCount = 1;
    wb.tof.projectileMass = m1;
    wb.tof.flightPath = flight_path;
    wb.tof.timeRange = static_cast<std::uint8_t>(time_range);
    wb.tof.timeShift = time_shift;
    // On the channel axis there is nothing to convert. Otherwise applyAxis rescales the axis, and
    // when it fails, its last message becomes the error.
    if (axis != "channel") {
        tofana::TofDialog dlg;
        dlg.energySpectrum = axis == "energy";
        dlg.detectorCorrection = detector_correction;
        const tofana::Outcome out = tofana::applyAxis(wb, dlg);
        if (out.failed)
            throw py::value_error(out.messages.back());
    }
    tofana::Overlay overlay;
    // The variant holds a SimulatedSpectrum here, since the string case has already thrown.
    overlay.source = std::move(std::get<tofana::SimulatedSpectrum>(source));
    overlay.scale = scale;
    overlay.fwhm = fwhm;
    overlay.fwhmInEv = fwhm_in_ev;
    // The negated tests also reject NaN and infinities.
    if (!(std::isfinite(scale) && scale > 0) || !(std::isfinite(fwhm) && fwhm >= 0))
        throw py::value_error("scale must be above 0 and fwhm 0 or more");
    auto curve = tofana::overlayCurve(wb, overlay);
    if (auto* why = std::get_if<std::string>(&curve))
        throw py::value_error(*why);
    auto& points = std::get<tofana::OverlayCurve>(curve);
    // Both vectors go to NumPy without a copy.
    return py::make_tuple(to_array(std::move(points.x)), to_array(std::move(points.y)));
}

} // namespace

void add_overlay(py::module_& m) {
    m.def("overlay_curve", &overlay_curve, py::arg("energies"), py::arg("counts"), py::arg("axis"),
          py::arg("m1"), py::arg("flight_path"), py::arg("time_range"), py::arg("time_shift"),
          py::arg("channels"), py::arg("detector_correction"), py::arg("fwhm"), py::arg("fwhm_in_ev"),
          py::arg("scale"));
}

} // namespace ionsurface
