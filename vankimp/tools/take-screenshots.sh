#!/usr/bin/env bash
# Takes the README pictures of vankimp from the real program under Xvfb:
#   docs/screenshots/vankimp-main.png       the main window with three overlaid energy spectra
#   docs/screenshots/vankimp-angles.png     the angle window after "ANGLE SPECTRA" and "FILTERING"
#   docs/screenshots/vankimp-histogram.png  the direction map of the histogram window
# Needs xvfb-run, xdotool, python3 and ImageMagick; run from the repository root after a
# release build.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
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
grab() { # window id, output file
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
main=$(xdotool search --name "^VANKImp" | head -1)
grab "$main" "$root/docs/screenshots/vankimp-main.png"
window() { # the id of the window titled $1, once it is shown
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "$1" | head -1 || true)
    if [ -n "$id" ]; then echo "$id"; return; fi
    sleep 0.2
  done
  echo "no window $1" >&2; exit 1
}
# Without a window manager the keys go to the window under the mouse after a click on it.
focus() { # window id
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH - 40)) $((Y + HEIGHT - 8)) click 1
  sleep 0.5
}
focus "$main"
xdotool key alt+a && sleep 2 # "Angle spectra"
angles=$(window "^Angle spectrum")
focus "$angles"
xdotool key alt+a && sleep 2 # "ANGLE SPECTRA"
xdotool key alt+f && sleep 2 # "FILTERING"
grab "$angles" "$root/docs/screenshots/vankimp-angles.png"
xdotool windowunmap "$angles"

focus "$main"
xdotool key alt+i && sleep 2 # "Histogram"
map=$(window "^Histogram")
focus "$map" # the click leaves the focus in "Size:"
# Size 2, Darkness 6, then "OK" (the default button).
xdotool key ctrl+a && xdotool type 2 && xdotool key Tab ctrl+a && xdotool type 6 && xdotool key Return
sleep 3
grab "$map" "$root/docs/screenshots/vankimp-histogram.png"
kill "$pid"
