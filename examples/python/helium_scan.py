#!/usr/bin/env python3
"""Backscattering coefficient of helium on nickel over a scan of primary energies, simulated in
this process with kven3n (counter generator, every core) and plotted with its statistical error.

Usage: helium_scan.py [HISTORIES-PER-ENERGY] [PICTURE.png]
"""

import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import ionsurface  # noqa: E402

histories = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
picture = sys.argv[2] if len(sys.argv) > 2 else "helium_scan.png"

# kven.in: E0 [keV], EF, Z1, M1, NH, DATR, CW, IR, THETA2; spectrum window; 5000 A of nickel.
template = """{e0} 0 2 0 {nh} 0 0 0 0.05
0 {e0} 0 90
5000 0 1
28 0 1
0 0 0
0 0 0
"""
energies = [0.5, 1, 2, 3, 5, 7, 10]
fraction, error, mean_energy = [], [], []
for e0 in energies:
    r = ionsurface.simulate(template.format(e0=e0, nh=histories), threads=os.cpu_count())
    b = r["summary"]["backscattered"]
    fraction.append(b["fraction"])
    error.append(b["fraction_error"])
    mean_energy.append(b["mean_energy_eV"] / (1000 * e0))
    print(f"{e0:5.1f} keV: R = {b['fraction']:.4f} ± {b['fraction_error']:.4f}, <E>/E0 = {mean_energy[-1]:.3f}")

fig, ax = plt.subplots(figsize=(6, 4))
ax.errorbar(energies, fraction, yerr=error, fmt="o-", capsize=3, label="particle reflection coefficient")
ax.plot(energies, mean_energy, "s--", label="mean energy of the reflected / E0")
ax.set_xscale("log")
ax.set_xlabel("He energy E0 [keV]")
ax.set_ylabel("fraction")
ax.set_title(f"He on Ni, normal incidence, {histories} ions per energy")
ax.legend()
fig.tight_layout()
fig.savefig(picture, dpi=100)
print("wrote", picture)
