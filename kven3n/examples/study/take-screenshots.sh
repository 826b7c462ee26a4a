#!/usr/bin/env bash
# Takes the README pictures of the worked study from the real programs under Xvfb (1280x800):
#   docs/screenshots/study-tofana-overlay-time.png    tofana: kven.out over three scans, time axis
#   docs/screenshots/study-tofana-overlay-energy.png  the same on the energy axis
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

# tofana: kven.out over three scans, on the time axis and on the energy axis. The positions are
# those of the window (1100x700 at 0,0) and of the time-of-flight dialog beside it; the dialog
# reads its inputs from Tofana.cfg (M2 63.5 for copper, the range of 10 microseconds).
printf '4\r\n63.5\r\n152\r\n2000\r\n0\r\n1.23\r\n1\r\n%s\r\n' "$work" > Tofana.cfg
pick() { xdotool mousemove "$1" 300 click --repeat 2 --delay 60 1; sleep 0.7; }
menu() { xdotool mousemove 20 8 click 1; sleep 0.7; xdotool key "$@"; sleep 1; } # File, then keys
overlay_on_axis() { # energy (0 or 1), the x pixels of the surface peak's ends, output file
  XDG_CONFIG_HOME="$work" "$build/tofana/tofana" scan001.chn scan002.chn scan003.chn &
  pid=$!
  sleep 3
  main=$(xdotool search --name "^Tofana" | head -1)
  xdotool windowfocus --sync "$main" key ctrl+l; sleep 0.5          # the legend
  menu m; xdotool type kven.out; xdotool key Return; sleep 1.5      # "Add simulated spectrum..."
  xdotool key Return; sleep 0.7                                     # "... not drawn yet: ..."
  xdotool windowfocus --sync "$main" key ctrl+t; sleep 2            # "Time / Energy axis..."
  xdotool mousemove 1162 134 click 1; sleep 1                       # "Calculate"
  pick 496                                                          # the peak at channel 563
  xdotool mousemove 1162 230 click 1; sleep 1                       # "Get peak position"
  if [ "$1" = 1 ]; then
    xdotool mousemove 1067 257 click 1; sleep 0.5                   # "Energy spectrum"
    xdotool mousemove 1067 283 click 1; sleep 0.5                   # "Detector  correction"
  fi
  xdotool mousemove 1162 336 click 1; sleep 2                       # "OK"
  pick "$2"; pick "$3"                                              # the surface peak
  menu t b; xdotool key Up Return; sleep 0.7                        # "Broadening..." in eV
  xdotool key ctrl+a; xdotool type 30; xdotool key Return; sleep 1  # FWHM 30 eV
  menu t s; xdotool key Return; sleep 0.7                           # "Scale...", by the area
  xdotool key Return; sleep 1.5                                     # of scan001
  grab "$main" "$4"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
overlay_on_axis 0 401 437 "$shots/study-tofana-overlay-time.png"   # 4250 to 4700 ns
overlay_on_axis 1 537 641 "$shots/study-tofana-overlay-energy.png" # 1450 to 1700 eV
rm Tofana.cfg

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
