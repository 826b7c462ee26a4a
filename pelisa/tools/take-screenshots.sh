#!/usr/bin/env bash
# Takes the README pictures of pelisa from the real program under Xvfb (1280 x 800) with a window
# manager:
#   docs/screenshots/pelisa-main.png   the window with a series of twelve spectra, aligned
#   docs/screenshots/pelisa-vamas.png  a VAMAS depth profile, the row under the mouse described
# Needs xvfb-run, openbox, xdotool, python3 and ImageMagick; run from the repository root after a
# release build.
set -euo pipefail
source "$(dirname "$0")/../../desktop/tools/screenshot-display.sh"
root=$(pwd)
program="$root/build/release/pelisa/pelisa"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/pelisa/tools/make-demo-series.py" "$work"
python3 "$root/pelisa/tools/make-demo-vamas.py" "$work"
cd "$work"
# Section 1 smoothed, its peak found by the maximum and the rows aligned on it; two rows overlaid
# in the row chart.
printf 'section 1\r\nsmooth on\r\nmethod maximum\r\npick 88 50\r\nstraight\r\noverlay-rows on\r\nmark-row 1\r\nmark-row 6\r\n' > align.pls
XDG_CONFIG_HOME="$work" "$program" --run align.pls demo*.1 &
pid=$!
sleep 3
main=$(window "^XPS processing tool")
geometry "$main"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) && sleep 1
grab "$main" "$root/docs/screenshots/pelisa-main.png"
kill "$pid"

# The VAMAS depth profile: the Si 2p region, a cycle in the row chart, the mouse on the image.
printf 'section 2\r\nmark-row 24\r\n' > profile.pls
XDG_CONFIG_HOME="$work" "$program" --run profile.pls profile.vms &
pid=$!
sleep 3
main=$(window "^XPS processing tool")
geometry "$main"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 120)) && sleep 0.3
xdotool mousemove $((X + WIDTH / 2 + 4)) $((Y + HEIGHT - 118)) && sleep 2
grab "$main" "$root/docs/screenshots/pelisa-vamas.png"
kill "$pid"
