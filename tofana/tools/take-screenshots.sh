#!/usr/bin/env bash
# Takes the README pictures of tofana from the real program under Xvfb (1280 x 800) with a window
# manager:
#   docs/screenshots/tofana-main.png        the main window with a series of spectra
#   docs/screenshots/tofana-tof-dialog.png  the time-of-flight dialog after "Calculate"
#   docs/screenshots/tofana-depth.png       a depth-profile window with a plain, a corrected
#                                           and an oxygen profile
#   docs/screenshots/tofana-map.png         the LEIS map widened by sputter coefficients
# Needs xvfb-run, openbox, xdotool, python3 and ImageMagick; run from the repository root after a
# release build.
set -euo pipefail
source "$(dirname "$0")/../../desktop/tools/screenshot-display.sh"
root=$(pwd)
program="$root/build/release/tofana/tofana"
# A plain folder name, as the main window's title shows the folder of the spectra.
work=/tmp/sputter-series
mkdir "$work" || { echo "$work exists: remove it first" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
python3 "$root/tofana/tools/make-demo-series.py" "$work"
# The dialog's inputs: 2 keV helium on copper (E1 1577 eV, ToF 4.459 us), range 10 microseconds.
printf '4\r\n63.55\r\n152\r\n2000\r\n0\r\n1.23\r\n1\r\n%s\r\n' "$work" > "$work/Tofana.cfg"
cd "$work"
XDG_CONFIG_HOME="$work" "$program" scan*.chn &
pid=$!
sleep 3
main=$(window "^Tofana")
xdotool mousemove 497 200 && sleep 1 # the read-out of the position in the status bar
grab "$main" "$root/docs/screenshots/tofana-main.png"
xdotool windowactivate --sync "$main" key ctrl+t && sleep 2 # "Time / Energy axis..."
dialog=$(window "^Time of flight computation")
geometry "$dialog"
xdotool mousemove $((X + ${CALCULATE_X:-500})) $((Y + ${CALCULATE_Y:-135})) click 1 && sleep 1 # "Calculate"
grab "$dialog" "$root/docs/screenshots/tofana-tof-dialog.png"
kill "$pid"
wait "$pid" 2>/dev/null || true

# Depth profiles and the LEIS map, in a second run. The chart maps channel c to pixel
# 64 + 0.766 c at this screen size; a double-click at two pixels picks an interval.
for n in $(seq 0 11); do # sputter coefficients for the widened map
  printf '2 0 2 0 1000 0 0 0 0.05\r\n0 0 0\r\nsputter coefficient:    %s\r\n' "$(echo "1 + $n * 0.15" | bc)" \
    > "KVEN$n.IN"
done
XDG_CONFIG_HOME="$work" "$program" scan*.chn &
pid=$!
sleep 3
main=$(window "^Tofana")
pick() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 60 1; sleep 0.6; }
pick 577 200; pick 623 200                            # the oxygen peak
xdotool windowactivate --sync "$main" key ctrl+d; sleep 2 # "Depth Spectrum"
depth=$(window "^Depth profile")
xdotool windowmove "$depth" 440 270; sleep 1
pick 478 200; pick 516 200 # the copper peak
for keys in ctrl+d shift+ctrl+d; do # plain and corrected profiles; the second brings the legend
  xdotool windowactivate --sync "$depth" key "$keys"; sleep 1
done
grab "$depth" "$root/docs/screenshots/tofana-depth.png"
xdotool windowactivate --sync "$main" key ctrl+m; sleep 2 # "LEIS map"
map=$(window "^LEIS map")
geometry "$map"
# "Width:" 10, then "With sputter coeficients".
xdotool mousemove $((X + 235)) $((Y + HEIGHT - 36)) click --repeat 3 1 type "10"; sleep 0.5
xdotool mousemove $((X + 10)) $((Y + HEIGHT - 36)) click 1; sleep 2
geometry "$map"
xdotool mousemove $((X + WIDTH - 8)) $((Y + 200)) click --repeat 60 --delay 10 5; sleep 1 # scroll to the peaks
grab "$map" "$root/docs/screenshots/tofana-map.png"
kill "$pid"
