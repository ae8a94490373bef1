# Sourced by the window's end-to-end scripts before lib.sh, with $dpi set: sizes in points, a
# simulated taskbar, and the check of where the window stands. At a DPI other than 96 the
# script runs in a prefix of its own that reports it (stop_dpi_wine ends it).
if [ "$dpi" != 96 ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/../harness/harness.sh"
  dpi_dir=$(mktemp -d "${TMPDIR:-/tmp}/zel-dpi.XXXXXX")
  harness_wine_start "$dpi_dir" "$dpi" || exit 1
fi
stop_dpi_wine() {
  [ -n "${dpi_dir:-}" ] || return 0
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  rm -rf "$dpi_dir"
}

# Points to pixels at the test's DPI, rounded.
px() { echo $((($1 * dpi + 48) / 96)); }

# Wine takes the root window's _NET_WORKAREA as the main monitor's work area, and reads it
# anew when the monitors change: a monitor is moved by a pixel and back, then programs started
# afterwards see the area (polled until they do).
#   set_work_area W H   (0 0: the whole monitor, as without a taskbar)
set_work_area() {
  if [ "$1" == 0 ]; then
    xprop -root -remove _NET_WORKAREA
    set -- 1920 1080
  else
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, $1, $2"
  fi
  xrandr --output DUMMY1 --pos 1920x1
  xrandr --output DUMMY1 --pos 1920x0
  local _
  for _ in $(seq 1 50); do
    wrun workarea "$HELPERS/window_probe.exe" 0 workarea
    [ "$(tr -d '\r' <"$WORK/workarea.out")" == "0 0 $1 $2" ] && return 0
    sleep 0.1
  done
  echo "work area $1 x $2 not taken: $(cat "$WORK/workarea.out")" >&2
  return 1
}

# The window's rectangles, as window_probe prints them in $WORK/NAME.out, in a work area of
# W x H at (0, 0): where 860 x 700 points and the frame fit, that inner size centred; along an
# axis where they do not, the window fills the area, but never below 760 x 520 points and then
# from the area's top-left. Sets cx cy cw ch wx wy ww wh.
#   check_placement NAME W H
check_placement() {
  local name=$1 area_w=$2 area_h=$3
  read -r cx cy cw ch wx wy ww wh <<<"$(tr -d '\r' <"$WORK/$name.out")"
  check "$name: window found" yes "$([ -n "${wh:-}" ] && echo yes || echo no)"
  [ -n "${wh:-}" ] || return 0
  local axis area want least inner outer frame at got_inner got_outer got_at
  for axis in x y; do
    if [ $axis == x ]; then
      area=$area_w want=$(px 860) least=$(px 760) got_inner=$cw got_outer=$ww got_at=$wx
    else
      area=$area_h want=$(px 700) least=$(px 520) got_inner=$ch got_outer=$wh got_at=$wy
    fi
    frame=$((got_outer - got_inner))
    inner=$want
    [ $((inner + frame)) -le "$area" ] || inner=$((area - frame))
    [ "$inner" -ge "$least" ] || inner=$least
    outer=$((inner + frame))
    at=$(((area - outer) / 2))
    [ "$at" -ge 0 ] || at=0
    check "$name: inner $axis size $inner in $area (frame $frame)" "$inner" "$got_inner"
    check "$name: $axis at $at" "$at" "$got_at"
  done
  # What that means: all of the window, title bar included, inside the area when the minimum fits.
  if [ $(($(px 520) + wh - ch)) -le "$area_h" ] && [ $(($(px 760) + ww - cw)) -le "$area_w" ]; then
    check "$name: inside the work area" yes \
      "$([ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le "$area_w" ] && [ $((wy + wh)) -le "$area_h" ] &&
        echo yes || echo no)"
  fi
}

# Starts PROGRAM ARGS... in the background ($pid; its output in $WORK/NAME.app.out and .err)
# on a work area of W x H at (0, 0) and checks where its window stands; window_probe (with
# ACTION, may be "") leaves $WORK/NAME.out and $WORK/NAME.rc.
#   open_in_area NAME W H ACTION PROGRAM ARGS...
open_in_area() {
  local name=$1 area_w=$2 area_h=$3 action=$4
  shift 4
  set_work_area "$area_w" "$area_h"
  "$WINE" "$@" >"$WORK/$name.app.out" 2>"$WORK/$name.app.err" </dev/null &
  pid=$!
  wrun "$name" "$HELPERS/window_probe.exe" 20000 $action
  check_placement "$name" "$area_w" "$area_h"
}

click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 1; sleep 0.5; }
# "閉じる" at the right end of the status row of the window that check_placement found.
click_close() { click $((cx + cw - $(px 45))) $((cy + ch - $(px 23))); }

# Waits up to 10 s for a background program to end: rc is its exit code, or "timeout".
#   wait_exit PID
wait_exit() {
  local _
  rc=timeout
  for _ in $(seq 1 100); do
    if ! kill -0 "$1" 2>/dev/null; then
      set +e
      wait "$1"
      rc=$?
      set -e
      return
    fi
    sleep 0.1
  done
}

# The scripts' exit trap: the window ($pid) ends, the whole monitor is the work area again.
#   trap 'window_exit $?' EXIT
window_exit() {
  [ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true
  set_work_area 0 0 || true
  _e2e_exit "$1"
  stop_dpi_wine
}
