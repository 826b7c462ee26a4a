#!/usr/bin/env bash
# Opens the main window of vankimp, tofana and pelisa, and vankimp's angle window beside it, on a
# 1280 x 800 X server with a window manager, at the scales 1 and 1.5, and checks that each frame,
# title bar included, lies on the screen.
# Usage: window_frames_test.sh VANKIMP PARTICLE_FILE TOFANA PELISA
# Exits with 77 (skipped) where Xvfb, openbox, xdotool, xprop, xwininfo or xmessage is not installed.
set -u
vankimp=$(realpath "$1") particles=$(realpath "$2") tofana=$(realpath "$3") pelisa=$(realpath "$4")
for tool in Xvfb openbox xdotool xprop xwininfo xmessage; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null; done
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
pids+=($!)
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "FAIL: Xvfb did not start"
  exit 1
fi
export DISPLAY=":$(head -1 "$work/display")"
# shellcheck source=../tools/window-manager.sh
source "$(dirname "$0")/../tools/window-manager.sh"
start_window_manager
started=$?
pids+=("$WINDOW_MANAGER_PID")
if [ "$started" -ne 0 ]; then
  echo "FAIL: the window manager did not start"
  exit 1
fi

failures=0
# The id of the framed top-level window of process $1 titled like $2, once the window manager
# has framed it.
framed() {
  for _ in $(seq 300); do
    for id in $(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2> /dev/null); do
      if xprop -id "$id" _NET_FRAME_EXTENTS 2> /dev/null | grep -q '='; then
        sleep 0.5 # the last moves of the window
        echo "$id"
        return
      fi
    done
    sleep 0.1
  done
}
# Checks the frame of window $1, named $2 in the messages.
check() {
  if [ -z "$1" ]; then
    echo "FAIL: $2 did not open"
    tail -5 "$work/program.log"
    failures=$((failures + 1))
    return
  fi
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}
                                    /^  Width/ {print "w=" $NF} /^  Height/ {print "h=" $NF}')"
  read -r l r t b <<< "$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  local fx=$((x - l)) fy=$((y - t)) fw=$((w + l + r)) fh=$((h + t + b))
  if [ "$fx" -lt 0 ] || [ "$fy" -lt 0 ] || [ $((fx + fw)) -gt 1280 ] || [ $((fy + fh)) -gt 800 ]; then
    echo "FAIL: $2: frame ${fw}x${fh} at $fx,$fy is not inside the screen of 1280x800"
    failures=$((failures + 1))
  else
    echo "ok: $2: frame ${fw}x${fh} at $fx,$fy"
  fi
}
cd "$work" || exit 1
for scale in 1 1.5; do
  export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale HOME=$work XDG_CONFIG_HOME=$work
  "$vankimp" "$particles" > "$work/program.log" 2>&1 &
  pid=$!
  main=$(framed $pid '^VANKImp')
  check "$main" "vankimp at scale $scale"
  [ -n "$main" ] && xdotool windowactivate --sync "$main" key alt+a # "Angle spectra"
  check "$(framed $pid '^Angle spectrum')" "vankimp's angle window at scale $scale"
  kill $pid
  for program in "$tofana" "$pelisa"; do
    "$program" > "$work/program.log" 2>&1 &
    pid=$!
    check "$(framed $pid '.')" "$(basename "$program") at scale $scale"
    kill $pid
  done
done
exit $((failures > 0))
