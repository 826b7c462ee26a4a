#!/usr/bin/env python3
"""Writes a demo XPS series into the folder given as argument, for the README pictures:
xps001.1 ... xps080.1, SDP files of one C 1s region (292 to 280 eV in steps of 0.05 eV) whose
peak drifts by 0.02 eV from file to file, as when the sample charges, with counting noise."""
import math
import random
import sys

folder = sys.argv[1] if len(sys.argv) > 1 else "."
random.seed(5)
points = 241
for n in range(80):
    centre = 285.0 + 0.02 * n
    lines = ["C 1s charging series", " 292 280 -0.05", "C 1s"]
    for i in range(points):
        energy = 292 - 0.05 * i
        mean = 900 + 60 * (energy - 280) + 5200 * math.exp(-((energy - centre) / 0.55) ** 2)
        lines.append(str(max(0, int(random.gauss(mean, math.sqrt(mean))))))
    with open("%s/xps%03d.1" % (folder, n + 1), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
