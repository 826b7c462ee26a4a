#!/usr/bin/env bash
# Takes the README pictures of tofana from the real program under Xvfb:
#   docs/screenshots/tofana-main.png        the main window with a series of spectra
#   docs/screenshots/tofana-tof-dialog.png  the time-of-flight dialog after "Calculate"
# Needs xvfb-run, xdotool, python3 and ImageMagick; run from the repository root after a
# release build.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1100x700x24" "$0" "$@"
fi
root=$(pwd)
program="$root/build/release/tofana/tofana"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tofana/tools/make-demo-series.py" "$work"
# The dialog's inputs: the defaults with the time range of 10 microseconds chosen.
printf '4\r\n59\r\n152\r\n2000\r\n0\r\n1.23\r\n1\r\n%s\r\n' "$work" > "$work/Tofana.cfg"
cd "$work"
XDG_CONFIG_HOME="$work" "$program" scan*.chn &
pid=$!
sleep 3
grab() { # window id, output file
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
main=$(xdotool search --name "^Tofana" | head -1)
grab "$main" "$root/docs/screenshots/tofana-main.png"
xdotool mousemove 72 8 click 1 && sleep 1   # the "Calculate" menu
xdotool mousemove 110 30 click 1 && sleep 2 # "Time / Energy axis..."
dialog=$(xdotool search --name "Time of flight computation" | head -1)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + ${CALCULATE_X:-500})) $((Y + ${CALCULATE_Y:-135})) click 1 && sleep 1 # "Calculate"
grab "$dialog" "$root/docs/screenshots/tofana-tof-dialog.png"
kill "$pid"
