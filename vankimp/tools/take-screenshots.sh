#!/usr/bin/env bash
# Takes the README pictures of vankimp from the real program under Xvfb (1280 x 800) with a window
# manager:
#   docs/screenshots/vankimp-main.png       the main window with three overlaid energy spectra
#   docs/screenshots/vankimp-angles.png     the angle window after "ANGLE SPECTRA" and "FILTERING"
#   docs/screenshots/vankimp-histogram.png  the direction map of the histogram window
# Needs xvfb-run, openbox, xdotool, python3 and ImageMagick; run from the repository root after a
# release build.
set -euo pipefail
source "$(dirname "$0")/../../desktop/tools/screenshot-display.sh"
root=$(pwd)
program="$root/build/release/vankimp/vankimp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/vankimp/tools/make-demo-particles.py" "$work" 200000
cd "$work"
# The multi-file mode draws one spectrum per file.
"$program" --multi-file silicon.txt oxygen.txt carbon.txt &
pid=$!
sleep 4
main=$(window "^VANKImp - ")
grab "$main" "$root/docs/screenshots/vankimp-main.png"
xdotool windowactivate --sync "$main" key alt+a && sleep 2 # "Angle spectra"
angles=$(window "^Angle spectrum")
xdotool windowactivate --sync "$angles" key alt+a && sleep 2 # "ANGLE SPECTRA"
xdotool key alt+f && sleep 2                                 # "FILTERING"
grab "$angles" "$root/docs/screenshots/vankimp-angles.png"
xdotool windowunmap "$angles"

xdotool windowactivate --sync "$main" key alt+i && sleep 2 # "Histogram"
map=$(window "^Histogram")
geometry "$map"
# Size 2, Darkness 6, then "OK" (the default button).
xdotool mousemove $((X + 80)) $((Y + 22)) click --repeat 3 --delay 50 1 && sleep 0.3
xdotool key ctrl+a && xdotool type 2 && xdotool key Tab ctrl+a && xdotool type 6 && xdotool key Return
sleep 3
grab "$map" "$root/docs/screenshots/vankimp-histogram.png"
kill "$pid"
