#!/usr/bin/env bash
# Takes the README pictures of the worked study from the real programs under Xvfb (1280x800) with a
# window manager:
#   docs/screenshots/study-tofana-overlay-time.png    tofana: kven.out over three scans, time axis
#   docs/screenshots/study-tofana-overlay-energy.png  the same on the energy axis
#   docs/screenshots/study-vankimp-cone.png      vankimp: the default angle box and a detector cone
#   docs/screenshots/study-vankimp-angles.png    the five angle spectra
#   docs/screenshots/study-vankimp-map.png       the direction map
#   docs/screenshots/study-vankimp-depth.png     the depth profile of the backscattered particles
# Run from the repository root after a release build; needs xvfb-run, openbox, xdotool and
# ImageMagick. The study is run first (run-study.sh) in the folder /tmp/he-ni-study.
set -euo pipefail
source "$(dirname "$0")/../../../desktop/tools/screenshot-display.sh"
root=$(pwd)
build="$root/build/release"
shots="$root/docs/screenshots"
# A plain folder name, as tofana's title shows the folder of the spectra.
work=/tmp/he-ni-study
mkdir "$work" || { echo "$work exists: remove it first" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=xcb "$root/kven3n/examples/study/run-study.sh" "$build" "$work" > /dev/null
cd "$work"
field() { # x, y, text: replaces the text of an edit field
  xdotool mousemove "$1" "$2" click --repeat 3 --delay 50 1
  sleep 0.3
  xdotool key ctrl+a type "$3"
  sleep 0.3
}

# tofana: kven.out over three scans, on the time axis and on the energy axis. The main window is
# taken out of its maximized state to 1100x700 with its frame at 0,0 (its inside at 1,20), so that
# the chart maps channel c to the screen's x = 65 + 0.766 c; the time-of-flight dialog opens over
# the chart and is clicked relative to its corner. The dialog reads its inputs from Tofana.cfg
# (M2 63.5 for copper, the range of 10 microseconds).
printf '4\r\n63.5\r\n152\r\n2000\r\n0\r\n1.23\r\n1\r\n%s\r\n' "$work" > Tofana.cfg
pick() { xdotool mousemove "$1" 320 click --repeat 2 --delay 60 1; sleep 0.7; }
menu() { xdotool key alt+f; sleep 0.7; xdotool key "$@"; sleep 1; } # File, then keys
overlay_on_axis() { # energy (0 or 1), the x pixels of the surface peak's ends, output file
  XDG_CONFIG_HOME="$work" "$build/tofana/tofana" scan001.chn scan002.chn scan003.chn &
  pid=$!
  sleep 3
  main=$(window "^Tofana")
  xdotool mousemove 640 8 click --repeat 2 --delay 80 1; sleep 1   # the title bar: not maximized
  xdotool windowsize "$main" 1100 700 windowmove "$main" 0 0; sleep 1
  xdotool windowactivate --sync "$main" key ctrl+l; sleep 0.5       # the legend
  menu m; xdotool type kven.out; xdotool key Return; sleep 1.5      # "Add simulated spectrum..."
  xdotool key Return; sleep 0.7                                     # "... not drawn yet: ..."
  xdotool windowactivate --sync "$main" key ctrl+t; sleep 2         # "Time / Energy axis..."
  dialog=$(window "^Time of flight computation")
  geometry "$dialog"
  xdotool mousemove $((X + 414)) $((Y + 134)) click 1; sleep 1      # "Calculate"
  pick 497                                                          # the peak at channel 563
  xdotool mousemove $((X + 414)) $((Y + 230)) click 1; sleep 1      # "Get peak position"
  if [ "$1" = 1 ]; then
    xdotool mousemove $((X + 319)) $((Y + 257)) click 1; sleep 0.5 # "Energy spectrum"
    xdotool mousemove $((X + 319)) $((Y + 283)) click 1; sleep 0.5 # "Detector  correction"
  fi
  xdotool mousemove $((X + 414)) $((Y + 336)) click 1; sleep 2      # "OK"
  pick "$2"; pick "$3"                                              # the surface peak
  menu t b; xdotool key Up Return; sleep 0.7                        # "Broadening..." in eV
  xdotool key ctrl+a; xdotool type 30; xdotool key Return; sleep 1  # FWHM 30 eV
  menu t s; xdotool key Return; sleep 0.7                           # "Scale...", by the area
  xdotool key Return; sleep 1.5                                     # of scan001
  grab "$main" "$4"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
overlay_on_axis 0 406 441 "$shots/study-tofana-overlay-time.png"   # about 4250 to 4700 ns
overlay_on_axis 1 539 643 "$shots/study-tofana-overlay-energy.png" # about 1450 to 1700 eV
rm Tofana.cfg

# vankimp: the positions are taken from the corner of its window (1240 x 740, the buttons below the
# settings).
"$build/vankimp/vankimp" he-ni.txt &
pid=$!
sleep 4
main=$(window "^VANKImp - ")
geometry "$main"
MX=$X MY=$Y
click() { xdotool mousemove $((MX + $1)) $((MY + $2)) click 1; } # x, y in the main window
field $((MX + 230)) $((MY + 106)) 2000             # "Max energy:"
click 38 332 && sleep 0.5                          # "Cone"
field $((MX + 190)) $((MY + 361)) 10               # "delta:"
field $((MX + 190)) $((MY + 531)) 62               # "Zéta:" (28 degrees from the normal)
click 166 613 && sleep 1.5                         # "Energy spectrum"
grab "$main" "$shots/study-vankimp-cone.png"
click 91 669 && sleep 2                            # "Angle spectra"
# The secondary windows open where they hide the least of the main window: positions in them
# are taken from their corner.
angle=$(window "^Angle spectrum")
geometry "$angle"
xdotool mousemove $((X + 78)) $((Y + 21)) click 1 && sleep 2 # "ANGLE SPECTRA"
grab "$angle" "$shots/study-vankimp-angles.png"
xdotool windowunmap "$angle" && sleep 0.5
click 242 669 && sleep 2                           # "Histogram"
hist=$(window "^Histogram")
geometry "$hist"
field $((X + 80)) $((Y + 22)) 3                    # "Size:"
field $((X + 210)) $((Y + 22)) 2                   # "Darkness:"
xdotool mousemove $((X + 287)) $((Y + 22)) click 1 && sleep 3 # "OK"
import -window root -crop "1150x345+$X+$Y" +repage "$shots/study-vankimp-map.png"
xdotool windowunmap "$hist" && sleep 0.5
field $((MX + 230)) $((MY + 78)) 100               # "Energy/depth step:" 1 A
click 91 697 && sleep 1.5                          # "Depth profile"
xdotool key alt+r && sleep 1.5                     # "Replace the chart?": "Replace"
grab "$main" "$shots/study-vankimp-depth.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
