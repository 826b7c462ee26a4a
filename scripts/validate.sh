#!/usr/bin/env bash
# Compares kven3n with published reflection coefficients of H and He (kven3n/validation/).
#   scripts/validate.sh [OUTPUT-FOLDER]      default: run/validation
# Installs what is needed, builds the simulator, runs the 30 cases of
# kven3n/validation/cases/ with the counter generator on all cores and writes results.csv,
# results.md (the table of the README) and the plots reflection.png and
# energy-reflection.png into the output folder. About five minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-run/validation}"
bash scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kven3n -j "$(nproc)"
# The system Python: it has the plotting package that bootstrap.sh installs.
/usr/bin/python3 kven3n/validation/validate.py build/release/kven3n/kven3n kven3n/data/scoef.dat "$out" \
  --threads "$(nproc)"
