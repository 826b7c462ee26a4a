# Sourced (bash) by the screenshot tools and the window-frame test, with DISPLAY set.
#   start_window_manager   starts openbox and returns once it frames windows; returns 1 (with a
#                          message) when it does not within a minute
# Openbox announces itself on the root window before it handles its first map requests, so a
# window mapped in between may stay unmapped for good. A small probe window, opened again until
# openbox frames it, shows that the window manager is really at work.
WINDOW_MANAGER_PID=

start_window_manager() {
  openbox --sm-disable > /dev/null 2>&1 &
  WINDOW_MANAGER_PID=$!
  local probe id
  for _ in $(seq 20); do
    xmessage -name window-manager-probe -timeout 60 "window manager probe" > /dev/null 2>&1 &
    probe=$!
    for _ in $(seq 30); do
      for id in $(xdotool search --onlyvisible --classname window-manager-probe 2> /dev/null); do
        if xprop -id "$id" _NET_FRAME_EXTENTS 2> /dev/null | grep -q '='; then
          kill "$probe" 2> /dev/null
          wait "$probe" 2> /dev/null
          return 0
        fi
      done
      sleep 0.1
    done
    kill "$probe" 2> /dev/null
    wait "$probe" 2> /dev/null
  done
  echo "openbox did not frame a window within a minute" >&2
  return 1
}
