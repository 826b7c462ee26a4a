#!/usr/bin/env python3
"""Rate of ionsurface.read_particles on files of a million particles, beside vankimp's own import.

Runs vankimp's benchmark of the import (build/release/vankimp/bench/vankimp_bench), which writes a
B-row and an S-row file of 1 000 000 particles (about 92 MB each) into the temporary folder and
reports its rate, then reads the same files with read_particles and reports CPU time and MB/s
(best of five, one core: the reader runs on the calling thread).

Usage: PYTHONPATH=build/release/python python3 python/bench/bench_read_particles.py [BUILD-DIR]
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import time

import ionsurface

build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "build" / "release")
bench = build / "vankimp" / "bench" / "vankimp_bench"
print("vankimp (C++):")
subprocess.run([str(bench), "--benchmark_filter=Import", "--benchmark_repetitions=1"], check=True)

print("\nionsurface.read_particles (Python, CPU time, best of 5):")
for layout, name in (("B", "vankimp-bench-b-rows.txt"), ("S", "vankimp-bench-s-rows.txt")):
    path = os.path.join(tempfile.gettempdir(), name)
    size = os.path.getsize(path)
    best = None
    for _ in range(5):
        start = time.process_time()
        f = ionsurface.read_particles(path)
        used = time.process_time() - start
        best = used if best is None else min(best, used)
        assert f.layout == layout and len(f.particles) == 1_000_000
    print(f"{layout} rows: {size / 1e6:6.1f} MB (10^6 bytes; vankimp_bench counts 2^20) in {best * 1000:6.0f} ms = {size / best / 1e6:6.0f} MB/s "
          f"({len(f.particles) / best / 1e6:.1f} million particles/s)")
