#!/usr/bin/env bash
# Compares kven3n with published reflection coefficients of H and He (kven3n/validation/).
#   scripts/validate.sh [OUTPUT-FOLDER [OPTIONS]]      default folder: run/validation
# Installs what is needed, builds the simulator, runs the 32 cases of kven3n/validation/cases/
# with every electronic stopping model (zbl85, icru49, ls) and the counter generator on all
# cores, and writes results.csv, results.md (the table of the README) and the plots
# reflection.png and energy-reflection.png into the output folder. About five minutes per model
# on two cores. OPTIONS go to validate.py: --stopping icru49 (fewer models), --scale 0.5 (half
# the histories), --only H-C-1keV ... (some cases).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-run/validation}"
shift || true
bash scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kven3n -j "$(nproc)"
# The system Python: it has the plotting package that bootstrap.sh installs.
/usr/bin/python3 kven3n/validation/validate.py build/release/kven3n/kven3n kven3n/data/scoef.dat "$out" \
  --threads "$(nproc)" "$@"
