"""CHN spectra and the time-of-flight and energy axis, against tofana --script."""

import datetime

import numpy as np
import pytest

import ionsurface
from conftest import chn_bytes, run_script


def read_csv_table(path):
    """A chart table written by tofana's save-as: the x column and one column per spectrum."""
    lines = path.read_text().splitlines()
    rows = [line.split(",") for line in lines[1:]]
    x = np.array([float(r[0]) for r in rows])
    counts = np.array([[float(v) for v in r[1:] if v != ""] for r in rows]).T
    return x, counts


def test_series_reads_as_tofana_loads_it(demo_series, tmp_path):
    names = " ".join(p.name for p in demo_series)
    run_script("tofana", demo_series[0].parent, f"open {names}\nsave-as loaded.csv csv\n")
    _, counts = read_csv_table(demo_series[0].parent / "loaded.csv")
    for k, path in enumerate(demo_series):
        s = ionsurface.read_chn(path)
        assert s.counts.dtype == np.int64 and s.counts.shape == (1024,)
        np.testing.assert_array_equal(s.corrected, counts[k])
        assert s.title == f"scan{k + 1:03d}"
        assert s.real_time == pytest.approx(60.0) and s.live_time == pytest.approx((2900 - k * 10) * 0.02)
        assert s.start == datetime.datetime(2026, 12, 12, 14, k, k * 5 % 60)


@pytest.mark.parametrize(
    "raw, real, live, corrected",
    [
        (3, 1000, 800, 4),  # 3.75 rounds up
        (2, 1000, 800, 2),  # 2.5 rounds to even
        (7, 3, 2, 10),  # 10.5 rounds to even
        (2**31 - 1, 2**31 - 1, 1, float((2**31 - 1) ** 2)),  # the product is formed in 64 bits
    ],
)
def test_live_time_correction(tmp_path, raw, real, live, corrected):
    path = tmp_path / "one.chn"
    path.write_bytes(chn_bytes([raw], real_time=real, live_time=live))
    s = ionsurface.read_chn(path)
    assert s.counts[0] == raw and s.corrected[0] == corrected


def test_chn_errors(tmp_path, source_dir):
    with pytest.raises(ValueError, match="only 432 bytes; a CHN spectrum needs 4128"):
        ionsurface.read_chn(source_dir / "tofana" / "tests" / "data" / "short_record.chn")
    zero = tmp_path / "zero.chn"
    zero.write_bytes(chn_bytes([1], live_time=0))
    with pytest.raises(ValueError, match="live time .* is 0"):
        ionsurface.read_chn(zero)
    with pytest.raises(FileNotFoundError):
        ionsurface.read_chn(tmp_path / "missing.chn")
    with pytest.raises(IsADirectoryError):
        ionsurface.read_chn(tmp_path)
    negative = tmp_path / "negative.chn"
    negative.write_bytes(chn_bytes([5, -7]))
    with pytest.raises(ValueError, match="channel 1 holds a negative count"):
        ionsurface.read_chn(negative)
    untyped = bytearray(chn_bytes([1]))
    untyped[0:2] = b"\0\0"
    (tmp_path / "untyped.chn").write_bytes(bytes(untyped))
    with pytest.raises(ValueError, match="not a CHN spectrum"):
        ionsurface.read_chn(tmp_path / "untyped.chn")
    odd = tmp_path / "odd.chn"
    odd.write_bytes(chn_bytes([1], date=b"99Xyz99?", time=b"ab12"))
    assert ionsurface.read_chn(odd).start is None  # the counts still read
    with pytest.raises(ValueError, match="null byte"):
        ionsurface.read_chn(str(odd) + "\0.txt")  # never the file before the null byte


def test_dialog_defaults_and_peak_shift():
    p = ionsurface.tof_peak()  # M1 4, M2 59, E0 2000 eV, 152 degrees, 1.23 m, range 10
    assert p.kinematic_factor == pytest.approx(0.774, abs=5e-4)
    assert round(p.energy_after) == 1549
    assert p.flight_time == pytest.approx(4.500, abs=5e-4)
    assert p.channel_estimate == 461
    shift = ionsurface.time_shift(500, channel_estimate=461, time_range=10)
    assert shift == pytest.approx((461 + 500 - 1024) / 1024 * 10)
    # a pick on an axis already in ns
    assert ionsurface.time_shift(4000, channel_estimate=461, time_range=10, flight_time=p.flight_time) == pytest.approx(
        p.flight_time - 4.0
    )
    with pytest.raises(ValueError, match="negative numbers"):
        ionsurface.tof_peak(m1=4, m2=1, angle=152)  # hydrogen cannot scatter helium backwards
    with pytest.raises(ValueError, match="whole number"):
        ionsurface.tof_peak(time_range=0)


def test_every_channel_the_header_counts(tmp_path):
    for channels in (512, 8192, 16384):
        path = tmp_path / f"n{channels}.chn"
        path.write_bytes(chn_bytes([3] * channels, channels=channels) + b"\x9a" * 512)  # a trailer is not read
        s = ionsurface.read_chn(path)
        assert s.counts.shape == (channels,) and s.corrected[-1] == 4  # 3 * 1000 / 800 = 3.75
    (tmp_path / "wide.chn").write_bytes(chn_bytes([1], channels=32768))
    with pytest.raises(ValueError, match="the header gives 32768 channels"):
        ionsurface.read_chn(tmp_path / "wide.chn")
    (tmp_path / "short.chn").write_bytes(chn_bytes([1], channels=2048)[:4128])
    with pytest.raises(ValueError, match="only 4128 bytes; a CHN spectrum needs 8224"):
        ionsurface.read_chn(tmp_path / "short.chn")
    # The channel width is the time range over the channel count.
    p = ionsurface.tof_peak(channels=2048)
    assert p.channel_estimate == round(p.flight_time * 2048 / 10)
    assert ionsurface.time_shift(1000, channel_estimate=p.channel_estimate, time_range=10, channels=2048) == pytest.approx(
        (p.channel_estimate + 1000 - 2048) / 2048 * 10
    )


def test_kinematic_factor_on_arrays():
    k = ionsurface.kinematic_factor(np.array([59 / 4, 1.0 / 4]), np.array([152.0, 152.0]))
    assert k[0] == pytest.approx(0.7743529787930606) and np.isnan(k[1])
    assert ionsurface.kinematic_factor(1e9, 90.0) == pytest.approx(1.0)


def test_time_axis():
    t = ionsurface.time_axis(time_range=10)
    assert t[1023] == 0 and t[0] == pytest.approx(10000)
    assert np.all(np.diff(t) < 0)
    shifted = ionsurface.time_axis(time_range=10, time_shift=-0.5, channels=8)
    np.testing.assert_allclose(shifted, ((7 - np.arange(8)) * 10 / 7 - 0.5) * 1000)


def test_energy_axis_as_tofana_converts(demo_series):
    folder = demo_series[0].parent
    names = " ".join(p.name for p in demo_series[:3])
    script = (
        f"open {names}\ntime-energy-axis\nset m1 4\nset m2 59\nset e0 2000\nset angle 152\n"
        "set source-path 0\nset flight-path 1.23\nset time-axis 10\nset energy-spectrum on\n"
        "set detector-correction on\ncalculate\npick 563\nget-peak-position\nok\nsave-as energy.csv csv\n"
    )
    run_script("tofana", folder, script)
    x, counts = read_csv_table(folder / "energy.csv")
    p = ionsurface.tof_peak(time_range=10)
    shift = ionsurface.time_shift(563, channel_estimate=p.channel_estimate, time_range=10)
    spectra = np.array([ionsurface.read_chn(path).corrected for path in demo_series[:3]])
    energy, converted = ionsurface.energy_spectrum(
        spectra, m1=4, flight_path=1.23, time_range=10, time_shift=shift, detector_correction=True
    )
    np.testing.assert_allclose(energy, x, atol=1e-3)
    np.testing.assert_array_equal(converted, counts)
    one_energy, one = ionsurface.energy_spectrum(
        spectra[0], m1=4, flight_path=1.23, time_range=10, time_shift=shift, detector_correction=True
    )
    np.testing.assert_array_equal(one, counts[0])


def read_overlay_table(path):
    """The points of tofana's save-simulated: five lines of what it is, then x,counts."""
    lines = path.read_text().splitlines()
    rows = [line.split(",") for line in lines[5:]]
    return lines[:5], np.array([float(r[0]) for r in rows]), np.array([float(r[1]) for r in rows])


def test_simulated_overlay_gives_the_points_of_tofana(demo_series):
    folder = demo_series[0].parent
    energies = np.arange(400.0, 2000.0, 10.0)
    counts = 1000 * np.exp(-0.5 * ((energies - 1500) / 30) ** 2) + 20
    (folder / "sim.csv").write_text("Energy [eV],Counts\n" + "".join(f"{e:.0f},{c!r}\n" for e, c in zip(energies, counts)))
    setting = "time-energy-axis\nset time-axis 10\nset m2 63.5\ncalculate\npick 563\nget-peak-position\n"
    script = (
        f"open {demo_series[0].name}\nadd-simulated sim.csv\n{setting}close-dialog\n"
        "simulated-width 0 12 eV\nsave-simulated 0 channels.csv\n"
        f"{setting}set energy-spectrum on\nset detector-correction on\nok\n"
        "simulated-scale 0 2.5\nsimulated-width 0 25\nsave-simulated 0 energy.csv\n"
    )
    run_script("tofana", folder, script)
    p = ionsurface.tof_peak(m2=63.5, time_range=10)
    shift = ionsurface.time_shift(563, channel_estimate=p.channel_estimate, time_range=10)
    setting = dict(m1=4, flight_path=1.23, time_range=10, time_shift=shift)
    head, x, y = read_overlay_table(folder / "channels.csv")
    assert head[3:] == ["FWHM,12,eV", "Channels,Counts"]
    px, py = ionsurface.simulated_overlay(energies, counts, axis="channel", fwhm=12, fwhm_in_ev=True, **setting)
    np.testing.assert_array_equal(px, x)
    np.testing.assert_allclose(py, y, rtol=1e-12, atol=1e-12)
    head, x, y = read_overlay_table(folder / "energy.csv")
    assert head[2] == "Scale,2.5,typed"
    px, py = ionsurface.simulated_overlay(
        energies, counts, axis="energy", detector_correction=True, fwhm=25, scale=2.5, **setting
    )
    np.testing.assert_allclose(px, x, rtol=1e-15)
    np.testing.assert_allclose(py, y, rtol=1e-12, atol=1e-12)
    # The particles stay: counts per channel summed give the histogram's particles, as the
    # detector counts them (times its efficiency).
    _, per_channel = ionsurface.simulated_overlay(energies, counts, axis="channel", **setting)
    counted = counts * ionsurface.detector_efficiency((energies + 5) / 1000)
    assert per_channel.sum() == pytest.approx(counted.sum(), rel=1e-2)
    with pytest.raises(ValueError, match="one of 'channel', 'time', 'energy'"):
        ionsurface.simulated_overlay(energies, counts, axis="depth", **setting)
