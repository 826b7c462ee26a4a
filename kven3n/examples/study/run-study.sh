#!/usr/bin/env bash
# The worked study of the README: 2 keV helium on nickel from simulation to analysis.
#   run-study.sh BUILD-FOLDER WORK-FOLDER [HISTORIES]
# BUILD-FOLDER holds the built programs (kven3n/kven3n, tofana/tofana, vankimp/vankimp), for
# example build/release; WORK-FOLDER is created and receives every file of the study.
# HISTORIES replaces the 100000 of kven.in (the test runs fewer).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "$1" && pwd)
work="$2"
mkdir -p "$work"
cd "$work"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# 1. Simulate, with the particle file.
cp "$here/kven.in" kven.in
if [ -n "${3:-}" ]; then
  sed -i "1s/^\([^ ]* [^ ]* [^ ]* [^ ]*\) [0-9]*/\1 $3/" kven.in
fi
cp "$root/kven3n/data/scoef.dat" scoef.dat
"$build/kven3n/kven3n" --particles he-ni.txt > kven3n-console.txt
grep "projectile histories\|backscattered particles" kven.out

# 2. The measured series (the tofana demo spectra) on an energy axis, and the simulated spectrum.
python3 "$root/tofana/tools/make-demo-series.py" .
"$build/tofana/tofana" --script "$here/measured.tof"
"$build/tofana/tofana" --script "$here/simulated.tof"
# ... and both on one chart: kven.out over the scans, on the time axis and on the energy axis.
"$build/tofana/tofana" --script "$here/overlay.tof"

# 3. The peaks: where each spectrum is largest above 1 keV, and its high-energy edge.
python3 - <<'PY'
import csv
def rows(name):
    with open(name, newline="") as f:
        return [r for r in csv.reader(f)][1:]
measured = [(float(r[0]), float(r[1])) for r in rows("measured.csv") if r[1]]
simulated = [(float(r[0]), float(r[1])) for r in rows("simulated.csv") if r[1]]
def peak_and_edge(points):
    """The energy of the largest count above 1 keV, and the highest energy whose count is
    still half of it (the high-energy edge of the peak)."""
    high = [p for p in points if p[0] > 1000]
    top = max(high, key=lambda p: p[1])
    edge = max(e for e, n in high if n >= top[1] / 2)
    return top[0], edge
mp, me = peak_and_edge(measured)
sp, se = peak_and_edge(simulated)
print(f"measured (Cu): peak {mp:.0f} eV, edge {me:.0f} eV")
print(f"simulated (Ni): peak {sp:.0f} eV, edge {se:.0f} eV")
PY

# 4. The particle file in vankimp: cone spectrum, angle spectra, direction map, depth profile.
"$build/vankimp/vankimp" --script "$here/particles.vks"
