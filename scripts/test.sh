#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
#   scripts/test.sh           the three builds below, one after the other
#   scripts/test.sh release   the optimised build only (build/release)
#   scripts/test.sh debug     the build with AddressSanitizer and UndefinedBehaviorSanitizer only (build/debug)
#   scripts/test.sh fuzz      the fuzz targets (build/fuzz), each run once over its seed corpus;
#                             scripts/fuzz.sh fuzzes them for longer
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("${@:-release}")
if [ "$#" -eq 0 ]; then presets=(release debug fuzz); fi
bash scripts/bootstrap.sh
for preset in "${presets[@]}"; do
  echo "=== $preset build"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset" -j "$(nproc)"
done
