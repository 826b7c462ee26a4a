#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
#   scripts/test.sh           optimised build (build/release)
#   scripts/test.sh debug     with AddressSanitizer and UndefinedBehaviorSanitizer (build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/bootstrap.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
