#!/usr/bin/env bash
# Histories per second of whole kven3n runs on the "layers" example: one process with one
# thread, then 2 MPI ranks with one thread each (mpirun), for each generator. Wall-clock time
# of the whole run, set-up and output included; run it on an otherwise idle machine.
#   kven3n/bench/mpi_bench.sh [KVEN3N] [HISTORIES]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exe="$(realpath "${1:-$here/../../build/release/kven3n/kven3n}")"
nh="${2:-200000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/../data/scoef.dat" "$work/"
awk -v nh="$nh" 'NR == 1 { $5 = nh } { print }' "$here/../examples/layers/kven.in" > "$work/kven.in"
cd "$work"

mpi=()
if [ "$(id -u)" -eq 0 ]; then mpi+=(--allow-run-as-root); fi
mpi+=(--oversubscribe -n 2)
export OMPI_MCA_btl_vader_single_copy_mechanism=none

rate() { # command... : prints histories per second
    local t0 t1
    t0=$(date +%s.%N)
    "$@" > /dev/null
    t1=$(date +%s.%N)
    awk -v n="$nh" -v a="$t0" -v b="$t1" 'BEGIN { printf "%10.0f histories/s  (%.2f s)\n", n / (b - a), b - a }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for g in classic counter; do
    printf '%-8s 1 process  x 1 thread : ' "$g"; rate "$exe" --generator "$g"
    printf '%-8s 2 ranks    x 1 thread : ' "$g"; rate mpirun "${mpi[@]}" "$exe" --generator "$g" --threads 1
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
