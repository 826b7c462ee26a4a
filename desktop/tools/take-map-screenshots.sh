#!/usr/bin/env bash
# Takes the README pictures of the three map views from the real programs under Xvfb at
# 1280 x 800:
#   docs/screenshots/tofana-map.png        the LEIS map widened by sputter coefficients, with
#                                          its axes, grey-scale bar, coefficient chart and read-out
#   docs/screenshots/vankimp-histogram.png the direction map of the histogram window
#   docs/screenshots/pelisa-main.png       pelisa's window with a picked section and a row
# Needs xvfb-run, xdotool, python3 and ImageMagick; run from the repository root after a
# release build.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
root=$(pwd)
shots="$root/docs/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grab() { # window id, output file
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
window() { # the id of the window titled $1, once it is shown
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "$1" | head -1 || true)
    if [ -n "$id" ]; then echo "$id"; return; fi
    sleep 0.2
  done
  echo "no window $1" >&2; exit 1
}
# Without a window manager the keys go to the window under the mouse after a click on it.
focus() { # window id, x and y of the click inside it
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.5
}

# tofana: the demo sputter series with a coefficient for each scan.
mkdir "$work/tofana" && cd "$work/tofana"
python3 "$root/tofana/tools/make-demo-series.py" .
for n in $(seq 0 11); do
  printf '2 0 2 0 1000 0 0 0 0.05\r\n0 0 0\r\nsputter coefficient:    %s\r\n' "$(echo "1 + $n * 0.15" | bc)" \
    > "KVEN$n.IN"
done
XDG_CONFIG_HOME="$PWD" "$root/build/release/tofana/tofana" scan*.chn &
pid=$!
sleep 3
main=$(window "^Tofana")
xdotool windowfocus --sync "$main" key ctrl+m; sleep 2 # "LEIS map"
map=$(window "^LEIS map")
xdotool windowmove "$map" 0 0; sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$map")"
# "Width:" 4, then "With sputter coeficients".
panel=$((HEIGHT - 40))
xdotool mousemove $((X + 235)) $((Y + panel)) click --repeat 3 1 type "4"; sleep 0.5
xdotool mousemove $((X + 10)) $((Y + panel)) click 1; sleep 2
eval "$(xdotool getwindowgeometry --shell "$map")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)); sleep 1 # a read-out in the status bar
grab "$map" "$shots/tofana-map.png"
kill "$pid"
wait "$pid" 2>/dev/null || true

# vankimp: the direction map of the demo particles.
mkdir "$work/vankimp" && cd "$work/vankimp"
python3 "$root/vankimp/tools/make-demo-particles.py" . 200000
"$root/build/release/vankimp/vankimp" silicon.txt &
pid=$!
sleep 4
main=$(window "^VANKImp")
eval "$(xdotool getwindowgeometry --shell "$main")"
focus "$main" $((WIDTH - 40)) $((HEIGHT - 8))
xdotool key alt+h && sleep 2 # "Histogram"
map=$(window "^Histogram")
xdotool windowmove "$map" 0 0; sleep 0.5
focus "$map" 80 20 # into "Size:"
# Size 2, Darkness 6, then "OK" (the default button).
xdotool key ctrl+a && xdotool type 2 && xdotool key Tab ctrl+a && xdotool type 6 && xdotool key Return
sleep 3
eval "$(xdotool getwindowgeometry --shell "$map")"
xdotool mousemove $((X + WIDTH / 3)) $((Y + HEIGHT / 2)); sleep 1 # a read-out under the map
grab "$map" "$shots/vankimp-histogram.png"
kill "$pid"
wait "$pid" 2>/dev/null || true

# pelisa: a charging series, the peak picked and row 40 shown in the row chart.
mkdir "$work/pelisa" && cd "$work/pelisa"
python3 "$root/desktop/tools/make-demo-xps-series.py" .
{
  printf 'open-sdp'
  for f in xps*.1; do printf ' %s' "$f"; done
  printf "\nmethod least-squares\npick 140 160\nstraight\nmark-row 40\n"
} > show.txt
"$root/build/release/pelisa/pelisa" --run show.txt &
pid=$!
sleep 3
form=$(window "^XPS processing tool")
xdotool windowmove "$form" 0 0; sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$form")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 120)); sleep 1 # a read-out over the image
grab "$form" "$shots/pelisa-main.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
