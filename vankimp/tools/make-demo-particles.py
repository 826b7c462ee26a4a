#!/usr/bin/env python3
"""Writes demonstration particle files (B rows) into a folder, for the README pictures.

Each file holds the particles of 2 keV helium backscattered from one element: the energy
follows the binary-collision kinematic factor of the scattering angle, lowered by the
electronic loss on the way in and out, over a background of multiply scattered particles.
Usage: make-demo-particles.py FOLDER [PARTICLES-PER-FILE]
"""
import math
import os
import random
import sys

E0 = 2000.0  # eV
HELIUM = 4.0026
TARGETS = [("silicon", 28.09), ("oxygen", 16.00), ("carbon", 12.01)]


def kinematic_factor(mass, theta):
    s = math.sin(theta)
    root = math.sqrt(max(mass * mass - HELIUM * HELIUM * s * s, 0.0))
    return ((root + HELIUM * math.cos(theta)) / (mass + HELIUM)) ** 2


def field(value, width, decimals):
    text = f"{value:.{decimals}f}"
    return text.rjust(width)


def b_row(number, energy, depth, x, y, z):
    row = "B" + str(number % 10000000).rjust(8) + " "   # columns 1-10
    row += field(energy, 12, 4)                         # 11-22 energy
    row += " " * 4                                      # 23-26
    row += field(depth, 11, 4)                          # 27-37 depth
    row += " " + field(y * 10, 10, 3) + " " + field(z * 10, 10, 3) + " "  # 38-60 positions
    row += field(x, 10, 6) + field(y, 10, 6) + field(z, 10, 6)            # 61-90 cosines
    assert len(row) == 90, len(row)
    return row


def write(folder, name, mass, count, rng):
    header = ["  VANK particle list (demonstration)", f"  projectile He, E0 = {E0:.0f} eV",
              f"  target {name}", ""] + [f"  note {i}" for i in range(1, 8)]
    header.append("  #  energy[eV]    depth[A]   y[A]     z[A]     cos(x)    cos(y)    cos(z)")
    rows = []
    for n in range(1, count + 1):
        # Leaving through the surface, most often near the normal; the azimuth favours the four
        # open directions of a cubic surface.
        cos_x = -math.sqrt(rng.random())
        sin_x = math.sqrt(1 - cos_x * cos_x)
        phi = rng.uniform(0, 2 * math.pi)
        while rng.random() * 1.8 > 1 + 0.8 * math.cos(4 * phi):
            phi = rng.uniform(0, 2 * math.pi)
        theta = math.acos(cos_x)                    # scattering angle from the beam along +x
        depth = rng.expovariate(1 / 3.0)            # Angstrom
        peak = E0 * kinematic_factor(mass, theta)
        if rng.random() < 0.75:
            energy = peak - 25 * depth + rng.gauss(0, 15)
        else:  # multiply scattered: a tail towards low energies
            energy = peak * (1 - rng.betavariate(1.2, 3.0))
        energy = max(energy, 1.0)
        rows.append(b_row(n, energy, depth, cos_x, sin_x * math.cos(phi), sin_x * math.sin(phi)))
    with open(os.path.join(folder, f"{name}.txt"), "w", newline="") as f:
        f.write("\r\n".join(header + rows) + "\r\n")


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    rng = random.Random(2026)
    for name, mass in TARGETS:
        write(folder, name, mass, count, rng)


if __name__ == "__main__":
    main()
