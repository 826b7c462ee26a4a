#!/usr/bin/env bash
# Runs one program of an installed suite the way a user does: from PREFIX/bin, in a scratch
# folder, with nothing of the build or source tree on its paths.
#   installed_program_test.sh options PREFIX PROGRAM VERSION
#       --help and --version (status 0, on standard output), an unknown option (the usage on
#       standard error, status 2) and the installed manual page
#   installed_program_test.sh example PREFIX PROGRAM EXAMPLE WORK
#       the simulator on an installed example: without scoef.dat it names the installed copy;
#       with that copy beside kven.in it runs
#   installed_program_test.sh script PREFIX PROGRAM SCRIPT EXPECTED DATA WORK [FILE...]
#       the command script SCRIPT on copies of the files in DATA, with FILE... named on the
#       command line; standard output must equal the file EXPECTED
set -euo pipefail
mode=$1 prefix=$2 program=$3
shift 3
exe="$prefix/bin/$program"
export QT_QPA_PLATFORM=offscreen
fail() {
  echo "$program: $*" >&2
  exit 1
}
# A window program that takes an option for a file to open would show its window and wait:
# every run is bounded.
run() { timeout 60 "$@"; }

check_options() {
  local version=$1 out err status
  out=$(run "$exe" --version 2>/dev/null) || fail "--version exits with status $?"
  [[ "$out" == *"$program"*"$version"* ]] || fail "--version prints '$out', not the name and version $version"

  out=$(run "$exe" --help 2>/dev/null) || fail "--help exits with status $?"
  [[ "${out,,}" == *usage:*"$program"* ]] || fail "--help prints no usage line: $out"
  [[ "${out,,}" == *example* ]] || fail "--help gives no example"

  err=$(mktemp)
  status=0
  out=$(run "$exe" --no-such-option 2>"$err") || status=$?
  [ "$status" -eq 2 ] || fail "an unknown option exits with status $status, not 2"
  [ -z "$out" ] || fail "an unknown option writes to standard output: $out"
  grep -qi "usage:" "$err" || fail "an unknown option gives no usage on standard error: $(cat "$err")"
  rm -f "$err"

  local page="$prefix/share/man/man1/$program.1"
  [ -f "$page" ] || fail "no manual page $page"
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot show $page"
  [ -z "$warnings" ] || fail "the manual page has formatting warnings: $warnings"
}

run_example() {
  local example=$1 work=$2 data="$prefix/share/$program" message
  rm -rf "$work" && mkdir -p "$work"
  # Without scoef.dat in the working folder the run stops and names the installed copy.
  cp "$data/examples/$example/kven.in" "$work/"
  message=$(cd "$work" && run "$exe" 2>&1 >/dev/null) && fail "runs without scoef.dat"
  [[ "$message" == *"share/$program/scoef.dat"* ]] || fail "the missing scoef.dat message names no installed copy: $message"
  cp "$data/scoef.dat" "$work/"
  (cd "$work" && run "$exe" >console.txt) || fail "the example $example ends with status $?"
  grep -q "^ Energy \[keV\]  # of particles" "$work/kven.out" || fail "kven.out holds no backscattered spectrum"
}

run_script() {
  local script=$1 expected=$2 data=$3 work=$4
  shift 4
  rm -rf "$work" && mkdir -p "$work"
  cp -r "$data"/. "$work/"
  cp "$script" "$work/"
  (cd "$work" && run "$exe" --script "$(basename "$script")" "$@" >stdout.txt) || fail "the script ends with status $?"
  diff -u "$expected" "$work/stdout.txt" || fail "the script printed something else than $expected"
}

case $mode in
  options) check_options "$@" ;;
  example) run_example "$@" ;;
  script) run_script "$@" ;;
  *) fail "unknown mode $mode" ;;
esac
