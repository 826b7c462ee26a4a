#!/usr/bin/env bash
# Takes the README pictures of the worked study from the real programs under Xvfb (1280x800):
#   docs/screenshots/study-tofana-measured.png   the demo series (three scans) in tofana
#   docs/screenshots/study-tofana-kven.png       the simulated spectrum of kven.out in tofana
#   docs/screenshots/study-vankimp-cone.png      vankimp: the default angle box and a detector cone
#   docs/screenshots/study-vankimp-angles.png    the five angle spectra
#   docs/screenshots/study-vankimp-map.png       the direction map
#   docs/screenshots/study-vankimp-depth.png     the depth profile of the backscattered particles
# Run from the repository root after a release build; needs xvfb-run, xdotool and ImageMagick.
# The study is run first (run-study.sh) in a temporary folder.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
root=$(pwd)
build="$root/build/release"
shots="$root/docs/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=xcb "$root/kven3n/examples/study/run-study.sh" "$build" "$work" > /dev/null
cd "$work"
grab() { # window id, output file
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
field() { # x, y, text: replaces the text of an edit field
  xdotool mousemove "$1" "$2" click --repeat 3 --delay 50 1
  sleep 0.3
  xdotool key ctrl+a type "$3"
  sleep 0.3
}

# tofana: the measured scans, then kven.out (a file ending in .out opens as a KVEN out file).
XDG_CONFIG_HOME="$work" "$build/tofana/tofana" scan001.chn scan002.chn scan003.chn &
pid=$!
sleep 3
grab "$(xdotool search --name "^Tofana" | head -1)" "$shots/study-tofana-measured.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
XDG_CONFIG_HOME="$work" "$build/tofana/tofana" kven.out &
pid=$!
sleep 3
grab "$(xdotool search --name "^Tofana" | head -1)" "$shots/study-tofana-kven.png"
kill "$pid"
wait "$pid" 2>/dev/null || true

# vankimp: the positions are those of its window (1240 x 740) at the top left of the 1280x800
# screen, the buttons below the settings.
"$build/vankimp/vankimp" he-ni.txt &
pid=$!
sleep 4
main=$(xdotool search --name "^VANKImp - " | head -1)
field 230 106 2000                               # "Max energy:"
xdotool mousemove 38 332 click 1 && sleep 0.5    # "Cone"
field 190 361 10                                 # "delta:"
field 190 531 62                                 # "Zéta:" (28 degrees from the normal)
xdotool mousemove 166 613 click 1 && sleep 1.5   # "Energy spectrum"
grab "$main" "$shots/study-vankimp-cone.png"
xdotool mousemove 91 669 click 1 && sleep 2      # "Angle spectra"
# The secondary windows open where they hide the least of the main window: positions in them
# are taken from their corner.
angle=$(xdotool search --name "^Angle spectrum" | head -1)
eval "$(xdotool getwindowgeometry --shell "$angle")"
xdotool mousemove $((X + 78)) $((Y + 21)) click 1 && sleep 2 # "ANGLE SPECTRA"
grab "$angle" "$shots/study-vankimp-angles.png"
xdotool windowunmap "$angle" && sleep 0.5
xdotool mousemove 242 669 click 1 && sleep 2     # "Histogram"
hist=$(xdotool search --name "^Histogram" | head -1)
eval "$(xdotool getwindowgeometry --shell "$hist")"
field $((X + 80)) $((Y + 22)) 3                  # "Size:"
field $((X + 210)) $((Y + 22)) 2                 # "Darkness:"
xdotool mousemove $((X + 287)) $((Y + 22)) click 1 && sleep 3 # "OK"
import -window root -crop "1150x345+$X+$Y" +repage "$shots/study-vankimp-map.png"
xdotool windowunmap "$hist" && sleep 0.5
field 230 78 100                                 # "Energy/depth step:" 1 A
xdotool mousemove 91 697 click 1 && sleep 1.5    # "Depth profile"
question=$(xdotool search --onlyvisible --name "^VANKImp$" | head -1) # "Replace the chart?"
eval "$(xdotool getwindowgeometry --shell "$question")"
xdotool mousemove $((X + WIDTH - 136)) $((Y + HEIGHT - 23)) click 1 && sleep 1.5 # "OK", left of "Cancel"
grab "$main" "$shots/study-vankimp-depth.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
