// The time-of-flight and energy axis of tofana, run through its own workbench operations
// ("Calculate", "Get peak position", "OK" of the time-of-flight dialog), so that every number
// is the one the program computes.
#include "bindings.h"

#include "float_checks.h"
#include "tof_dialog.h"
#include "workbench.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ionsurface {

namespace {

// A dialog field holding `v` exactly: the shortest text that reads back as the same double.
std::string field(double v) {
    // std::to_chars without a format writes the shortest text that reads back as the same double;
    // for example, 0.1 gives "0.1". 64 characters are more than any double needs.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return std::string(text, end);
}

std::uint8_t time_range_byte(double range) {
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // too. For example, 20 gives byte 20, while 2.5 or 0 throw.
    if (!(range >= 1 && range <= 255) || range != std::floor(range))
        throw py::value_error("time_range = " + field(range) +
                              " microseconds: the range of the channels must be a whole number from 1 to 255 "
                              "(tofana offers 5, 10, 20 and 2)");
    return static_cast<std::uint8_t>(range);
}

double kinematic_factor(double A, double theta) {
    // Turns a floating-point failure into NaN. Under py::vectorize, one bad element then yields
    // NaN in its slot instead of aborting the whole array.
    try {
        return tofana::kinematicFactor(A, theta);
    } catch (const tofana::FpError&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// A workbench whose spectra have `channels` channels (the time range spans them all).
tofana::Workbench workbench_of(std::int32_t channels) {
    // The time axis needs at least two channels, so fewer is refused before a workbench is built.
    if (channels < 2)
        throw py::value_error("channels = " + std::to_string(channels) +
                              ": at least two channels are needed for a time axis");
    tofana::Workbench wb;
    wb.main.channelCount = channels;
    return wb;
}

py::dict calculate(double m1, double m2, double e0, double angle, double flight_path, double source_path,
                   double time_range, std::int32_t channels) {
    tofana::Workbench wb = workbench_of(channels);
    tofana::TofDialog dlg;
    // The dialog reads its inputs as text, so each number is written as the exact shortest text
    // that reads back to it. The time range goes onto the workbench directly, and a failed
    // calculation raises its last message.
    dlg.m1 = field(m1);
    dlg.m2 = field(m2);
    dlg.e0 = field(e0);
    dlg.angle = field(angle);
    dlg.flightPath = field(flight_path);
    dlg.sourcePath = field(source_path);
    dlg.timeRangeIndex = -1;
    wb.tof.timeRange = time_range_byte(time_range);
    const tofana::Outcome out = tofana::calculate(wb, dlg);
    if (out.failed)
        throw py::value_error(out.messages.back());
    py::dict d;
    // The kinematic factor comes from the mass ratio m2 / m1 and the angle, and the energy after
    // the collision is that factor times e0.
    d["kinematic_factor"] = tofana::kinematicFactor(m2 / m1, angle);
    d["energy_after_eV"] = tofana::kinematicFactor(m2 / m1, angle) * e0;
    d["flight_time_us"] = wb.tof.flightTime;
    d["channel_estimate"] = wb.tof.channelEstimate;
    return d;
}

double time_shift(std::int64_t peak, std::int32_t channel_estimate, double time_range, py::object flight_time,
                  std::int32_t channels) {
    tofana::Workbench wb = workbench_of(channels);
    tofana::TofDialog dlg;
    wb.tof.channelEstimate = channel_estimate;
    wb.tof.timeRange = time_range_byte(time_range);
    // With no flight time given, the workbench keeps its defaults. Otherwise the axis is marked as
    // converted and that flight time is used.
    if (!flight_time.is_none()) {
        wb.main.axisConverted = true;
        wb.tof.flightTime = flight_time.cast<double>();
    }
    // The peak is handed over as text, as the workbench reads it, and the resulting time shift is
    // read back.
    wb.main.peakPositionText = std::to_string(peak);
    tofana::getPeakPosition(wb, dlg);
    return wb.tof.timeShift;
}

// forcecast and c_style give a contiguous array of doubles, so spectrum s starts at data + s *
// channels. For example, counts of shape (3, 1024) become three spectra of 1024 channels each.
py::tuple convert(py::array_t<double, py::array::c_style | py::array::forcecast> counts, double m1,
                  double flight_path, double time_range, double shift, bool energy,
                  bool detector_correction) {
    if (counts.ndim() != 2)
        throw py::value_error("counts must be one spectrum or a table of spectra, one per row");
    const auto spectra = static_cast<std::size_t>(counts.shape(0));
    const auto channels = static_cast<std::size_t>(counts.shape(1));
    if (channels < 2)
        throw py::value_error("At least two channels are needed for a time axis.");
    // channelCount is a 32-bit int, so a wider table is refused before the cast.
    if (channels > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw py::value_error("too many channels");
    tofana::Workbench wb;
    tofana::MainWindowState& m = wb.main;
    m.channelCount = static_cast<std::int32_t>(channels);
    // The x axis starts as the channel indices 0 to n - 1, and applyAxis rewrites it together with
    // the counts in place.
    m.xAxis.resize(channels);
    for (std::size_t i = 0; i < channels; ++i)
        m.xAxis[i] = static_cast<double>(i);
    const double* data = counts.data();
    for (std::size_t s = 0; s < spectra; ++s) {
        tofana::Tspektrum sp;
        sp.counts.assign(data + s * channels, data + (s + 1) * channels);
        sp.checked = true;
        m.spectra.push_back(std::move(sp));
    }
    m.spectrumCount = static_cast<std::int32_t>(spectra);
    wb.tof.projectileMass = m1;
    wb.tof.flightPath = flight_path;
    wb.tof.timeRange = time_range_byte(time_range);
    wb.tof.timeShift = shift;
    tofana::TofDialog dlg;
    dlg.energySpectrum = energy;
    dlg.detectorCorrection = detector_correction;
    const tofana::Outcome out = tofana::applyAxis(wb, dlg);
    if (out.failed)
        throw py::value_error(out.messages.back());
    // The result has the input's shape, filled row by row from the converted spectra.
    py::array_t<double> result({static_cast<py::ssize_t>(spectra), static_cast<py::ssize_t>(channels)});
    double* r = result.mutable_data();
    for (std::size_t s = 0; s < spectra; ++s)
        std::copy(m.spectra[s].counts.begin(), m.spectra[s].counts.end(), r + s * channels);
    // Returns the converted axis together with the table of converted counts.
    return py::make_tuple(to_array(std::move(m.xAxis)), result);
}

} // namespace

void add_axis(py::module_& m) {
    // py::vectorize lets these accept a scalar or an array and applies them element by element,
    // with NumPy broadcasting.
    m.def("kinematic_factor", py::vectorize(kinematic_factor), py::arg("mass_ratio"), py::arg("angle"));
    m.def("detector_efficiency", py::vectorize(tofana::detectorEfficiency), py::arg("keV"));
    m.def("calculate", &calculate, py::arg("m1"), py::arg("m2"), py::arg("e0"), py::arg("angle"),
          py::arg("flight_path"), py::arg("source_path"), py::arg("time_range"), py::arg("channels"));
    m.def("time_shift", &time_shift, py::arg("peak"), py::arg("channel_estimate"), py::arg("time_range"),
          py::arg("flight_time"), py::arg("channels"));
    m.def("convert", &convert, py::arg("counts"), py::arg("m1"), py::arg("flight_path"),
          py::arg("time_range"), py::arg("time_shift"), py::arg("energy"), py::arg("detector_correction"));
}

} // namespace ionsurface
