# Sourced by the screenshot tools (bash): runs the calling script again under Xvfb with a screen
# of 1280 x 800 and the openbox window manager, so that the pictures show the windows decorated as
# on a desktop. Needs xvfb-run, openbox, xdotool, xprop, xwininfo, xmessage and ImageMagick.
#   geometry ID     sets X, Y, WIDTH, HEIGHT (the window's inside, on the screen) and
#                   FX, FY, FWIDTH, FHEIGHT (its frame, title bar included)
#   grab ID FILE    saves the window with its frame as a PNG
#   window TITLE    prints the id of the framed window whose title matches TITLE (a regex), once
#                   it is shown
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
# shellcheck source=window-manager.sh
source "$(dirname "${BASH_SOURCE[0]}")/window-manager.sh"
start_window_manager || exit 1

geometry() {
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "X=" $NF} /Absolute upper-left Y/ {print "Y=" $NF}
                                    /^  Width/ {print "WIDTH=" $NF} /^  Height/ {print "HEIGHT=" $NF}')"
  local l=0 r=0 t=0 b=0
  if xprop -id "$1" _NET_FRAME_EXTENTS 2> /dev/null | grep -q '='; then
    read -r l r t b <<< "$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  fi
  FX=$((X - l)) FY=$((Y - t)) FWIDTH=$((WIDTH + l + r)) FHEIGHT=$((HEIGHT + t + b))
}
grab() {
  geometry "$1"
  import -window root -crop "${FWIDTH}x${FHEIGHT}+${FX}+${FY}" +repage "$2"
}
window() {
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name "$1" 2> /dev/null); do
      if xprop -id "$id" _NET_FRAME_EXTENTS 2> /dev/null | grep -q '='; then
        sleep 0.3 # its last moves
        echo "$id"
        return
      fi
    done
    sleep 0.2
  done
  echo "no window $1" >&2
  exit 1
}
