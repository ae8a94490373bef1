#!/usr/bin/env bash
# The icon maker window at 175 % (168 DPI, in a prefix of its own) on the 1920 x 1080 main
# monitor with a taskbar of 40 pixels, started as from a shortcut on the second monitor: it is
# made on the main monitor, whose DPI it then has; 700 points and the frame do not fit the
# work area, so the window fills its height, title bar on the screen, and "閉じる" in its
# status row still ends the program with 0.
dpi=168
source "$(dirname "$0")/window_lib.sh"
source "$(dirname "$0")/lib.sh"

trap 'window_exit $?' EXIT
# Wine's window trace shows where the window was made: "cs X,Y" after its class.
WINEDEBUG=+win open_in_area fit 1920 1040 "" "$HELPERS/start_at.exe" 2100 100 "$(winpath "$EXE")"
made=$(awk '/L"zel-icon"/ { found = 1 } found && match($0, /NtUserCreateWindowEx hwnd [^ ]* cs [-0-9]*,[-0-9]*/) {
  print substr($0, RSTART, RLENGTH); exit }' "$WORK/fit.app.err")
IFS=, read -r made_x made_y <<<"${made##* }"
check "made on the main monitor" yes \
  "$([ -n "${made_y:-}" ] && [ "$made_x" -ge 0 ] && [ "$made_x" -lt 1920 ] && [ "$made_y" -ge 0 ] && [ "$made_y" -lt 1080 ] &&
    echo yes || echo "no (at ${made_x:-?},${made_y:-?})")"
[ -n "${wh:-}" ] || finish
# The first frame is drawn once the window's own colour fills its client area.
for _ in $(seq 1 50); do
  [ "$(convert x:root -crop "${cw}x$(px 27)+${cx}+${cy}" +repage -fill black +opaque 'rgb(234,240,250)' \
    -fill white -opaque 'rgb(234,240,250)' -format '%[fx:round(mean*w*h)]' info:)" -gt 10000 ] && break
  sleep 0.2
done
click_close
wait_exit "$pid"
check "閉じる in the status row ends the program with 0" 0 "$rc"
finish
