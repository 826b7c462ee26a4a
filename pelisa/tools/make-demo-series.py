#!/usr/bin/env python3
"""Writes a demo series of SDP spectra (*.1) for the README pictures of pelisa: twelve files of
two sections, the C 1s and O 1s regions, whose peaks drift by a few tenths of an eV from file to
file as a charging sample does. Usage: make-demo-series.py FOLDER"""
import math
import random
import sys
from pathlib import Path

folder = Path(sys.argv[1])
random.seed(7)
sections = [("C 1s", 295.0, 280.0, 5000, 284.8), ("O 1s", 540.0, 525.0, 3000, 531.5)]
for n in range(12):
    lines = [f"demo spectrum {n + 1}"]
    drift = 0.25 * n
    for name, first, last, height, centre in sections:
        step = -0.1
        count = int(round((first - last) / -step)) + 1
        lines.append(f" {first} {last} {step}")
        lines.append(f"region {name}")
        for i in range(count):
            e = first + i * step
            peak = height * math.exp(-((e - centre - drift) / 0.9) ** 2)
            background = 400 + 30 * (e - last)
            lines.append(str(int(random.gauss(peak + background, math.sqrt(peak + background)))))
    (folder / f"demo{n + 1:02d}.1").write_text("\r\n".join(lines) + "\r\n")
