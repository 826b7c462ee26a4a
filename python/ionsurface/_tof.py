"""The time-of-flight and energy axis of tofana's dialog "Time / Energy axis...", computed by
tofana's own operations."""

import dataclasses

import numpy as np

from . import _core


def kinematic_factor(mass_ratio, angle):
    """Kinematic factor K = E1/E0 of a single elastic binary collision.

    mass_ratio  target atom mass / projectile mass (array or scalar)
    angle       scattering angle in degrees (array or scalar)
    Returns K = ((cos t + sqrt(A^2 - sin^2 t)) / (A + 1))^2, as float64 (NaN where the target
    atom is too light to scatter the projectile through that angle, A < sin t).
    """
    return _core.kinematic_factor(mass_ratio, angle)


def detector_efficiency(keV):
    """The detector efficiency that tofana's "Detector correction" divides by, at energies in keV
    (array or scalar); a polynomial of degree 6."""
    return _core.detector_efficiency(keV)


@dataclasses.dataclass
class TofPeak:
    """The results of "Calculate" in tofana's time-of-flight dialog.

    kinematic_factor  K = E1/E0
    energy_after      E1 = K * E0, the projectile energy after the collision, eV
    flight_time       time of flight from the source over the target to the detector, microseconds
    channel_estimate  the channel where the peak should lie on a time range of time_range
    """

    kinematic_factor: float
    energy_after: float
    flight_time: float
    channel_estimate: int


def tof_peak(m1=4.0, m2=59.0, e0=2000.0, angle=152.0, flight_path=1.23, source_path=0.0, time_range=10, channels=1024):
    """Computes a scattering peak as tofana's "Calculate" does.

    m1, m2       projectile and target atom mass, u
    e0           primary energy, eV
    angle        scattering angle, degrees
    flight_path  target to detector, m; source_path: source to target, m
    time_range   full time range of the channels, microseconds (tofana offers 5, 10, 20, 2)
    channels     channel count of the spectra (that of their CHN files); each channel is
                 time_range / channels wide
    Returns a TofPeak (defaults: those of the dialog). Raises ValueError with tofana's message
    for inputs it refuses (a negative root, a division by zero).
    """
    d = _core.calculate(m1, m2, e0, angle, flight_path, source_path, time_range, int(channels))
    return TofPeak(d["kinematic_factor"], d["energy_after_eV"], d["flight_time_us"], d["channel_estimate"])


def time_shift(peak, *, channel_estimate, time_range, flight_time=None, channels=1024):
    """The time shift that moves a picked peak to its computed place ("Get peak position").

    peak              the picked x value as a whole number: a channel, or on an axis already
                      converted to time a time in ns (then give flight_time)
    channel_estimate  TofPeak.channel_estimate; time_range in microseconds
    flight_time       TofPeak.flight_time in microseconds, for a pick on a time axis
    channels          channel count of the spectra
    Returns the shift in microseconds.
    """
    return _core.time_shift(int(peak), int(channel_estimate), time_range, flight_time, int(channels))


def time_axis(*, time_range, time_shift=0.0, channels=1024):
    """Time of flight of every channel in ns, as tofana's "OK" sets it on a channel axis:
    ((channels - 1 - i) * time_range / (channels - 1) + time_shift) * 1000; channel 0 has the
    longest time. time_range and time_shift in microseconds."""
    x, _ = _core.convert(np.zeros((1, channels)), 0.0, 0.0, time_range, time_shift, False, False)
    return x


def energy_spectrum(counts, *, m1, flight_path, time_range, time_shift=0.0, detector_correction=False):
    """Converts channel spectra to energy spectra as tofana's "OK" with "Energy spectrum" does.

    counts        one spectrum (1-D) or one spectrum per row (2-D) on the channel axis, e.g.
                  ChnSpectrum.corrected
    m1            projectile mass, u; flight_path: target to detector, m
    time_range    full range of the channels, microseconds; time_shift: microseconds
    detector_correction  divide by detector_efficiency as "Detector correction" does
    Returns (energy, converted): energy in eV of each position, the positions ascending in time
    (descending in energy; position i belongs to channel N-1-i), and the counts reversed and
    multiplied by the Jacobian, trunc(100 * t * c / E), in the shape of counts. Raises
    ValueError with tofana's message when the conversion fails.
    """
    a = np.asarray(counts, dtype=np.float64)
    x, converted = _core.convert(np.atleast_2d(a), m1, flight_path, time_range, time_shift, True, detector_correction)
    return x, converted.reshape(a.shape)


def simulated_overlay(
    energies,
    counts,
    *,
    axis="channel",
    m1,
    flight_path,
    time_range,
    time_shift=0.0,
    channels=1024,
    detector_correction=False,
    fwhm=0.0,
    fwhm_in_ev=False,
    scale=1.0,
):
    """A simulated energy spectrum on the axis of measured time-of-flight spectra, as tofana draws
    it with "Add simulated spectrum..." (the same code).

    energies, counts  the simulated histogram: lower bin edges in eV (rising or falling, the last
                      bin as wide as the one before it) and particles per bin, e.g. the columns of
                      read_kven_out's spectrum
    axis              "channel" (before any conversion), "time" (after "OK"), or "energy" (after "OK"
                      with "Energy spectrum")
    m1, flight_path, time_range, time_shift, channels
                      the time-of-flight setting: projectile mass (u), target to detector (m), full
                      range of the channels (microseconds), shift (microseconds), channel count
    detector_correction
                      "Detector correction" of the energy conversion: the measured counts were divided
                      by the detector efficiency, so the overlay is not multiplied by it (on every
                      other axis it is, as the measured counts hold what the detector counted)
    fwhm, fwhm_in_ev  Gaussian broadening after the conversion, full width at half maximum in units
                      of the axis (or in eV); it keeps the area
    scale             factor the points are multiplied by
    Returns (x, y): x the axis value of every channel position as tofana holds it (channel number,
    time in ns, or energy in eV), y the simulated particles per channel (on the energy axis
    transformed by 100 t / E as the measured counts are). Raises ValueError for a histogram or
    setting tofana refuses.
    """
    return _core.overlay_curve(
        np.asarray(energies, dtype=np.float64),
        np.asarray(counts, dtype=np.float64),
        axis,
        m1,
        flight_path,
        time_range,
        time_shift,
        int(channels),
        bool(detector_correction),
        float(fwhm),
        bool(fwhm_in_ev),
        float(scale),
    )
