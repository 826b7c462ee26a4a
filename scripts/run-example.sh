#!/usr/bin/env bash
# Installs what is needed, builds the simulator and runs it on a shipped example.
#   scripts/run-example.sh                 the example "layers" (helium on silicon over SiO2)
#   scripts/run-example.sh leis-nickel     any folder name under kven3n/examples
# The run happens in the scratch folder run/<example>/, which holds kven.in, scoef.dat
# and, afterwards, kven.out.
set -euo pipefail
cd "$(dirname "$0")/.."
example="${1:-layers}"
src="kven3n/examples/$example"
if [ ! -f "$src/kven.in" ]; then
  echo "No example named '$example'; choose one of: $(ls kven3n/examples | tr '\n' ' ')" >&2
  exit 2
fi
bash scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kven3n -j "$(nproc)"
work="run/$example"
mkdir -p "$work"
cp "$src/kven.in" "$work/kven.in"
cp kven3n/data/scoef.dat "$work/scoef.dat"
(cd "$work" && ../../build/release/kven3n/kven3n)
echo
echo "Results written to $work/kven.out"
