#!/usr/bin/env python3
"""A measured series of CHN spectra converted to energy and plotted, as tofana's
"Time / Energy axis..." with "Energy spectrum" ticked would show it.

Usage: chn_series_energy.py [FOLDER-OF-CHN-FILES] [PICTURE.png]
Without a folder the demo sputter series of tofana (tofana/tools/make-demo-series.py) is
written into a temporary folder and used.
"""

import pathlib
import subprocess
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import ionsurface  # noqa: E402

folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 and sys.argv[1] else None
picture = sys.argv[2] if len(sys.argv) > 2 else "chn_series_energy.png"
if folder is None:
    folder = pathlib.Path(tempfile.mkdtemp())
    maker = pathlib.Path(__file__).resolve().parents[2] / "tofana" / "tools" / "make-demo-series.py"
    subprocess.run([sys.executable, str(maker), str(folder)], check=True)

spectra = [ionsurface.read_chn(p) for p in sorted(folder.glob("*.chn"))]
counts = np.array([s.corrected for s in spectra])  # live-time corrected, as tofana loads them

# 2 keV helium scattered from copper through 152 degrees, 1.23 m to the detector, 10 us range.
peak = ionsurface.tof_peak(m1=4, m2=63.55, e0=2000, angle=152, flight_path=1.23, time_range=10)
picked = int(np.argmax(counts[0]))  # the copper peak of the first scan, in channels
shift = ionsurface.time_shift(picked, channel_estimate=peak.channel_estimate, time_range=10)
energy, converted = ionsurface.energy_spectrum(counts, m1=4, flight_path=1.23, time_range=10, time_shift=shift)

print(f"copper peak expected at {peak.energy_after:.0f} eV, channel {peak.channel_estimate}; "
      f"picked channel {picked}, time shift {shift:.3f} us")
fig, ax = plt.subplots(figsize=(8, 4.5))
colours = plt.cm.viridis(np.linspace(0, 1, len(spectra)))
for s, c, colour in zip(spectra, converted, colours):
    ax.plot(energy, c, color=colour, lw=1, label=f"{s.title} {s.start:%H:%M:%S}" if s.start else s.title)
ax.axvline(peak.energy_after, color="grey", ls="--", lw=1)
ax.set_xlim(200, 1900)
ax.set_xlabel("Energy of particles [eV]")
ax.set_ylabel("Counts (t/E weighted)")
ax.set_title("Sputter series, 2 keV He on Cu, 152°")
ax.legend(fontsize=7, ncol=2)
fig.tight_layout()
fig.savefig(picture, dpi=100)
print("wrote", picture)
