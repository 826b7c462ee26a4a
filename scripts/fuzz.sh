#!/usr/bin/env bash
# Builds the fuzz targets of every reader (preset "fuzz": clang, libFuzzer, AddressSanitizer,
# UBSan) and runs each for SECONDS (default 60) on a scratch copy of its seed corpus, so the
# corpus in the repository stays small. Fails on any crash, leak, timeout or sanitizer report and
# prints the path of the input that shows it. A target runs in a scratch folder of its own, so
# inputs given to it by hand need absolute paths.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   only the named targets when any are given
# Environment: FUZZ_WORK (scratch folder, default build/fuzz/campaign), FUZZ_NICE (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
bash scripts/bootstrap.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# Absolute: the targets work inside a scratch folder of their own.
work="${FUZZ_WORK:-build/fuzz/campaign}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for f in build/fuzz/fuzz-targets/*.txt; do targets+=("$(basename "$f" .txt)"); done
fi

failed=0
for name in "${targets[@]}"; do
  description="build/fuzz/fuzz-targets/$name.txt"
  if [ ! -f "$description" ]; then
    echo "no fuzz target named $name" >&2
    exit 2
  fi
  { read -r binary; read -r corpus; read -r dict; read -r max_len; } <"$description"
  run="$work/$name"
  mkdir -p "$run/corpus" "$run/artifacts"
  cp -n "$corpus"/* "$run/corpus/" 2>/dev/null || true
  options=(-max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048
           -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$run/artifacts/")
  if [ -n "$dict" ]; then options+=(-dict="$dict"); fi
  echo "=== $name: $seconds s"
  status=0
  nice -n "${FUZZ_NICE:-10}" "$binary" "${options[@]}" "$run/corpus" >"$run/log" 2>&1 || status=$?
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$run/log" || true
  if [ "$status" -ne 0 ]; then
    failed=1
    grep -E 'ERROR: |SUMMARY: |runtime error|broken invariant|accepted a target' "$run/log" | head -5 || true
    reproducer=$(grep -o "Test unit written to [^ ]*" "$run/log" | tail -1 | cut -d' ' -f5)
    echo "FAILED: $name (exit status $status); reproducer: ${reproducer:-none written}; log: $run/log"
  fi
done
exit "$failed"
