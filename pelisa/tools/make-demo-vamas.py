#!/usr/bin/env python3
"""Writes a demo VAMAS depth profile (profile.vms) for the README picture of pelisa: 60 sputter
cycles through 6 nm of silicon oxide into silicon, regions O 1s and Si 2p, recorded as count
rates on a kinetic-energy axis (Al K alpha), as an instrument exports them. The oxide charges
less as it thins, so its peaks drift towards lower binding energy. Usage: make-demo-vamas.py FOLDER"""
import math
import random
import sys
from pathlib import Path

FORMAT = "VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4"
SOURCE, WORK_FUNCTION, TIME, SCANS = 1486.6, 4.5, 0.05, 4
CYCLES = 60
random.seed(11)


def rate(counts):
    return f"{random.gauss(counts, math.sqrt(counts)) / (TIME * SCANS):.2f}"


def region_block(cycle, species, transition, first_be, last_be, peaks):
    step = 0.05
    count = int(round((first_be - last_be) / step)) + 1
    oxide = max(0.0, 1 - cycle / 40)  # oxide fraction left at this cycle
    values = []
    for i in range(count):
        be = first_be - i * step
        total = 200 + 8 * (be - last_be)
        for centre, height, in_oxide in peaks:
            share = oxide if in_oxide else 1 - oxide
            drift = 1.2 * oxide if in_oxide else 0.0
            total += height * share * math.exp(-((be - centre - drift) / 0.75) ** 2)
        values.append(rate(total))
    lines = [f"{species} {transition} cycle {cycle + 1}", "SiO2 on Si", "2024", "11", "5", "10",
             str(cycle // 2), str(30 * (cycle % 2)), "1", "1", f"etched {cycle * 20} s", "XPS",
             str(cycle * 20), "Al", "18", "1", "+1", str(SOURCE), "300", "400", "400", "54.7", "0",
             "FAT", "20", "1", str(WORK_FUNCTION), "0", "300", "700", "0", "0", species, transition,
             "-1", "Kinetic Energy", "eV", f"{SOURCE - WORK_FUNCTION - first_be:.2f}", str(step), "1",
             "Intensity", "c/s", "pulse counting", str(TIME), str(SCANS), "0", "3000", "1e-6",
             "1000", "1000", "45", "0", "continuous", "0", "0", "0", "0", str(count)]
    numbers = [float(v) for v in values]
    lines += [f"{min(numbers):.2f}", f"{max(numbers):.2f}"] + values
    return lines


lines = [FORMAT, "Surface lab", "demo spectrometer", "operator", "SiO2/Si depth profile", "1",
         "argon sputtering, 20 s per cycle", "SDP", "REGULAR", "2", "1", "Etch time", "s", "0",
         "0", "0", "0", str(2 * CYCLES)]
for cycle in range(CYCLES):
    lines += region_block(cycle, "O", "1s", 540.0, 526.0, [(532.9, 6000, True)])
    lines += region_block(cycle, "Si", "2p", 108.0, 96.0, [(103.6, 2500, True), (99.4, 5000, False)])
lines.append("end of experiment")
(Path(sys.argv[1]) / "profile.vms").write_text("\r\n".join(lines) + "\r\n")
