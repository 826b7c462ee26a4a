#!/usr/bin/env python3
"""Angular distribution of backscattered helium, from the particles of one simulation run in
this process: the particles per unit solid angle against the exit angle from the surface
normal, beside the cosine law, and the energy of the particles against that angle.

Usage: angular_distribution.py [HISTORIES] [PICTURE.png]
"""

import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import ionsurface  # noqa: E402

histories = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
picture = sys.argv[2] if len(sys.argv) > 2 else "angular_distribution.png"

# 2 keV helium on 5000 A of nickel at normal incidence.
kven_in = f"""2 0 2 0 {histories} 0 0 0 0.05
0 2 0 90
5000 0 1
28 0 1
0 0 0
0 0 0
"""
results, particles = ionsurface.simulate(kven_in, threads=os.cpu_count(), particles=True)
back = particles[particles["fate"] == "back"]
theta = np.degrees(np.arccos(-back["dir_x"]))  # exit angle from the outward surface normal
edges = np.arange(0, 91, 5.0)
counts, _ = np.histogram(theta, bins=edges)
solid_angle = 2 * np.pi * (np.cos(np.radians(edges[:-1])) - np.cos(np.radians(edges[1:])))
per_sr = counts / solid_angle / results["summary"]["histories"]
error = np.sqrt(counts) / solid_angle / results["summary"]["histories"]
centre = 0.5 * (edges[:-1] + edges[1:])
b = results["summary"]["backscattered"]
cosine = b["fraction"] / np.pi * np.cos(np.radians(centre))  # a cosine law with the same total
print(f"{len(back)} backscattered of {results['summary']['histories']} "
      f"(R = {b['fraction']:.4f} ± {b['fraction_error']:.4f})")

fig, (ax1, ax2) = plt.subplots(1, 2, figsize=(10, 4))
ax1.errorbar(centre, per_sr, yerr=error, fmt="o", ms=4, capsize=2, label="simulated")
ax1.plot(centre, cosine, "--", label="cosine law, same total")
ax1.set_xlabel("exit angle from the surface normal [deg]")
ax1.set_ylabel("backscattered per ion and steradian")
ax1.legend()
hb = ax2.hist2d(theta, back["energy"], bins=[edges, 60], cmap="Greys")
fig.colorbar(hb[3], ax=ax2, label="particles")
ax2.set_xlabel("exit angle from the surface normal [deg]")
ax2.set_ylabel("energy [eV]")
fig.suptitle(f"2 keV He on Ni, {results['summary']['histories']} ions")
fig.tight_layout()
fig.savefig(picture, dpi=100)
print("wrote", picture)
