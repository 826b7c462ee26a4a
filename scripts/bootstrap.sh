#!/usr/bin/env bash
# Installs every package needed to build, run and test the suite (Debian 12).
# Safe to run again: packages already present are skipped quickly.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang-format ccache
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # fuzz targets: clang with libFuzzer and the sanitizer runtimes, llvm-symbolizer for reports
  clang libclang-rt-14-dev llvm
  # desktop programs: Qt 6 Widgets, SVG output, QCustomPlot charts
  qt6-base-dev qt6-svg-dev libqcustomplot-dev libgl-dev
  # running the windows without a display, and screenshots
  xvfb xauth x11-apps x11-utils imagemagick xdotool
  # a light window manager, so that screenshots and the window-frame test show decorated windows
  openbox
  # helper scripts that write demo data
  python3
  # kven3n: counter-based random numbers, JSON results and their schema check, MPI runs
  librandom123-dev nlohmann-json3-dev python3-jsonschema libopenmpi-dev openmpi-bin
  # plots of scripts/validate.sh (simulation against published reflection data) and of the
  # Python examples
  python3-matplotlib
  # pelisa's VAMAS tests compare their reading with xylib's xyconv (skipped when absent)
  libxy-bin
  # decimal-comma locale for the locale test runs
  locales
  # the Python package ionsurface: pybind11 and NumPy; pytest for its tests
  pybind11-dev python3-dev python3-numpy python3-pytest
  # installing: manual pages, the Debian package, checks of menu entries, metainfo and file
  # types, a fresh Debian root for scripts/check-deb.sh
  help2man man-db dpkg-dev file desktop-file-utils appstream shared-mime-info libglib2.0-bin debootstrap
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A German locale lets the tests check that number formats do not follow the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null || true
  fi
fi
