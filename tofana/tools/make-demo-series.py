#!/usr/bin/env python3
"""Writes a demo sputter series of twelve CHN spectra (scan001.chn ... scan012.chn) into the
folder given as argument: a background, a copper and an oxygen scattering peak whose heights
change from scan to scan, with counting noise."""
import math
import random
import struct
import sys

folder = sys.argv[1] if len(sys.argv) > 1 else "."
random.seed(3)
for n in range(12):
    raw = []
    for ch in range(1024):
        background = 40 * math.exp(-((ch - 300) / 260.0) ** 2) + 5
        copper = (400 - 25 * n) * math.exp(-((ch - 563) / 9.0) ** 2)
        oxygen = (60 + 18 * n) * math.exp(-((ch - 700) / 14.0) ** 2)
        mean = background + copper + oxygen
        raw.append(max(0, int(random.gauss(mean, math.sqrt(mean)))))
    record = bytearray(4128)
    struct.pack_into("<hhh", record, 0, -1, 1, 1)
    record[6:8] = b"%02d" % (n * 5 % 60)
    struct.pack_into("<ii", record, 8, 3000, 2900 - n * 10)
    record[16:28] = b"12Dec261" + b"14%02d" % n
    struct.pack_into("<hh", record, 28, 0, 1024)
    struct.pack_into("<1024i", record, 32, *raw)
    with open("%s/scan%03d.chn" % (folder, n + 1), "wb") as f:
        f.write(bytes(record))
