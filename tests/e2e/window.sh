#!/usr/bin/env bash
# The icon maker window on the two-monitor harness: opened without arguments it sits in the
# main monitor's work area (a taskbar of 40 pixels below) with its colours; an icon created
# through its fields ends in a record beside the program and a shortcut on the desktop; "閉じる"
# ends the program with 0. Arguments that mean nothing open it as well, on a 1366 x 768
# screen's work area. With ZEL_E2E_DPI (144) it runs in a prefix of its own that reports that
# DPI, where every size in points is that many / 96 pixels.
dpi=${ZEL_E2E_DPI:-96}
source "$(dirname "$0")/window_lib.sh"
source "$(dirname "$0")/lib.sh"

# A copy of the program in a folder of this test, so its "icons" folder is ours.
app_dir="$E2E_DIR/app"
mkdir -p "$app_dir"
cp "$EXE" "$app_dir/zel-icon.exe"
app_win="C:\\zel-e2e-$$\\app\\zel-icon.exe"
cp "$LAUNCHER_EXE" "$E2E_DIR/launcher.exe"
launcher_win="C:\\zel-e2e-$$\\launcher.exe"
name="E2E-$$"
desktop="$DRIVE_C/users/$(id -un)/Desktop"

shot() { import -window root "$WORK/$1.png"; }
# Pixels of exactly one colour inside a rectangle of a screenshot.
#   count_colour SHOT WxH+X+Y 'rgb(r,g,b)'
count_colour() {
  convert "$WORK/$1.png" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%[fx:round(mean*w*h)]' info:
}
# The bounding box "W H X Y" of one colour inside a rectangle, in screen pixels.
colour_box() {
  local box
  box=$(convert "$WORK/$1.png" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%@' info:)
  local offset_x offset_y
  IFS='x+' read -r _ _ offset_x offset_y <<<"$2"
  IFS='x+' read -r w h x y <<<"$box"
  echo "$w $h $((x + offset_x)) $((y + offset_y))"
}
# Dark pixels (text, the caret) inside a rectangle of a screenshot: below two thirds of white,
# so the thin strokes of kanji, drawn as grey at small sizes, count too.
#   count_ink SHOT WxH+X+Y
count_ink() {
  convert "$WORK/$1.png" -crop "$2" +repage -colorspace gray -threshold 65% -negate \
    -format '%[fx:round(mean*w*h)]' info:
}
# Pixels that differ (beyond rounding) between the same rectangle of two screenshots.
#   count_changed SHOT1 SHOT2 WxH+X+Y
count_changed() {
  convert "$WORK/$1.png" -crop "$3" +repage "$WORK/crop1.miff"
  convert "$WORK/$2.png" -crop "$3" +repage "$WORK/crop2.miff"
  compare -metric AE -fuzz 10% "$WORK/crop1.miff" "$WORK/crop2.miff" null: 2>&1 || true
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

trap 'window_exit $?' EXIT
# 1. Place and size: client 860 x 700 points centred in the work area where that fits (96 DPI);
# at 144 DPI 1050 pixels and the frame do not fit 1040: the window fills the area's height.
open_in_area probe 1920 1040 "" "$app_win"
[ -n "${wh:-}" ] || finish
client="${cw}x${ch}+${cx}+${cy}"
# Minimised and restored, it comes back at the same place and size.
wrun restored "$HELPERS/window_probe.exe" 20000 minimise
check "minimised and restored: same rectangles" "$cx $cy $cw $ch $wx $wy $ww $wh" "$(tr -d '\r' <"$WORK/restored.out")"

# 2. Colours: the top band and the create button (the default name keeps the button enabled).
band=0
for _ in $(seq 1 50); do
  shot start
  band=$(count_colour start "$client" 'rgb(234,240,250)')
  [ "$band" -gt 10000 ] && break
  sleep 0.2
done
check "top band drawn in RGB(234,240,250)" yes "$([ "$band" -gt 10000 ] && echo yes || echo "no ($band)")"
# The text is baked at its size in pixels: the band (found by its border colour) is 27 points
# high, and the ink of the version label at its right end is 12 pixels high at 96 DPI and 1.5
# times that at 144 (within a pixel: glyphs are drawn at whole pixels).
read -r band_w band_h band_x band_y <<<"$(colour_box start "$client" 'rgb(200,212,235)')"
check "band $(px 27) pixels high (±1)" yes "$([ $((band_h - $(px 27))) -ge -1 ] && [ $((band_h - $(px 27))) -le 1 ] && echo yes || echo "no ($band_h)")"
label="$(px 150)x$((band_h - 4))+$((band_x + band_w - $(px 150)))+$((band_y + 2))"
glyph=$(convert "$WORK/start.png" -crop "$label" +repage -colorspace gray -threshold 50% -negate -format '%@' info: |
  cut -dx -f2 | cut -d+ -f1)
want=$(((12 * dpi + 48) / 96))
check "version label $want pixels high (±1)" yes "$([ $((glyph - want)) -ge -1 ] && [ $((glyph - want)) -le 1 ] && echo yes || echo "no ($glyph)")"
bottom="${cw}x$(px 160)+${cx}+$((cy + ch - $(px 160)))"
button=$(count_colour start "$bottom" 'rgb(40,100,200)')
check "create button filled with RGB(40,100,200)" yes "$([ "$button" -gt 3000 ] && echo yes || echo "no ($button)")"
warning=$(count_colour start "$bottom" 'rgb(200,90,0)')
check "missing default launcher: warning shown" yes "$([ "$warning" -gt 0 ] && echo yes || echo no)"

# 3. An idle window draws about one frame in 2 s: almost no processor time.
before=$(cpu_ticks "$pid")
sleep 6
idle=$(($(cpu_ticks "$pid") - before))
check "idle window does not spin" yes "$([ "$idle" -lt 150 ] && echo yes || echo "no ($idle ticks in 6 s)")"

# 4. The fields, found from the create button: the name field left of it, the launcher field
# two rows above (rows of 30, 30 and 36 with 8 between), "参照…" above the button.
read -r bw bh bx by <<<"$(colour_box start "$bottom" 'rgb(40,100,200)')"
field_x=$((bx - $(px 120)))
row1_y=$((by - $(px 61)))
# The launcher field itself: 30 high, as wide as the panel less its margins and 360, ending 10
# before "参照…"; 2 pixels inside it, for rounding.
field_w=$((cw - $(px 376)))
launcher_field="$((field_w - 4))x$(($(px 30) - 4))+$((bx - $(px 10) - field_w + 2))+$((row1_y - $(px 15) + 2))"
click "$field_x" "$row1_y"
xdotool key ctrl+a
xdotool type --delay 30 "$launcher_win"
sleep 0.5
shot typed
warning=$(count_colour typed "$bottom" 'rgb(200,90,0)')
check "existing launcher typed: no warning" 0 "$warning"

# Creates the icon and answers the information box: $WORK/NAME.box.
create() {
  click $((bx + bw / 2)) $((by + bh / 2))
  set +e
  "$WINE" "$HELPERS/box_helper.exe" "$CAPTION" ok "$(winpath "$WORK/$1.box")" 20000 \
    "アイコンがデスクトップに作成されました" >/dev/null 2>&1 </dev/null
  set -e
  xdotool mousemove "$((cx + cw / 2))" "$((cy + ch / 2))"  # away from the button and its hover text
  sleep 0.5
}

# 5. "参照…" opens the file dialog on the typed launcher; taking that file makes its stem the
# icon name.
click $((bx + $(px 30))) "$row1_y"
set +e
"$WINE" "$HELPERS/box_helper.exe" "ランチャーを選択" ok "$(winpath "$WORK/dialog.box")" 20000 >/dev/null 2>&1 </dev/null
dialog_rc=$?
set -e
check "file dialog opened with its title" 0 "$dialog_rc"
sleep 0.5
create chosen
box=$(cat "$WORK/chosen.box" 2>/dev/null || true)
check_contains "chosen file: its stem is the icon name" "アイコン名: launcher
" "$box"
check_contains "chosen file: the launcher" "ランチャー: $launcher_win" "$box"
check "chosen file: record beside the program" yes "$([ -f "$app_dir/icons/launcher.zelicon" ] && echo yes || echo no)"
rm -f "$desktop/launcher.lnk"

# 6. A typed name: the record beside the program, the shortcut on the desktop, the box.
click "$field_x" $((by + bh / 2))
xdotool key ctrl+a
xdotool type --delay 30 "$name"
sleep 0.3
create typed_name
box=$(cat "$WORK/typed_name.box" 2>/dev/null || true)
check_contains "information box: name" "アイコン名: $name" "$box"
check_contains "information box: launcher" "ランチャー: $launcher_win" "$box"
check_contains "information box: waiting time" "待機時間: 3 秒" "$box"
check "record file beside the program" yes "$([ -f "$app_dir/icons/$name.zelicon" ] && echo yes || echo no)"
check "shortcut on the desktop" yes "$([ -f "$desktop/$name.lnk" ] && echo yes || echo no)"
shot created
green=$(count_colour created "$bottom" 'rgb(20,120,40)')
check "success status in green" yes "$([ "$green" -gt 0 ] && echo yes || echo no)"
rm -f "$desktop/$name.lnk"

# 6b. A launcher chosen in a folder whose name holds a character beyond U+FFFF (𠮷野) is drawn
# with its glyphs, baked once the field shows them, and keeps it through focusing and editing
# the field, into the record and the shortcut.
mkdir -p "$E2E_DIR/𠮷野"
cp "$LAUNCHER_EXE" "$E2E_DIR/𠮷野/launcher.exe"
yoshi_win="C:\\zel-e2e-$$\\𠮷野\\launcher.exe"
# Focuses the launcher field and edits its end, leaving the caret there.
edit_launcher_end() {
  click "$field_x" "$row1_y"
  xdotool key End
  xdotool type x
  xdotool key BackSpace
}
# Shoots the screen until the ink of the launcher field stands still; sets ink.
#   steady_field_ink SHOT
steady_field_ink() {
  local _ last=-1
  for _ in $(seq 1 10); do
    sleep 0.2
    shot "$1"
    ink=$(count_ink "$1" "$launcher_field")
    [ "$ink" == "$last" ] && return 0
    last=$ink
  done
}
# Shoots the screen until the launcher field holds more ink than the path with the fallback
# glyphs ($fallback_ink) by a margin, for up to 5 s; sets ink. Drawn as fallback glyphs, two
# kanji make exactly that path's pixels; drawn as themselves, over 100 more at 96 DPI and over
# 200 at 144, so the margin is 30 at 96, scaled with the area.
#   glyph_field_ink SHOT
glyph_field_ink() {
  local until=$((SECONDS + 5))
  while :; do
    shot "$1"
    ink=$(count_ink "$1" "$launcher_field")
    [ "$ink" -gt $((fallback_ink + glyph_margin)) ] && return 0
    [ "$SECONDS" -lt "$until" ] || return 0
    sleep 0.2
  done
}
# The reference: the same path with "??", the fallback glyph, in place of the two kanji, typed
# and edited alike.
click "$field_x" "$row1_y"
xdotool key ctrl+a
xdotool type --delay 30 "C:\\zel-e2e-$$\\??\\launcher.exe"
edit_launcher_end
steady_field_ink fallback
fallback_ink=$ink
glyph_margin=$((30 * dpi * dpi / 9216))
# Chooses PATH in the file dialog, edits the field's end like the reference and checks that
# its two kanji are drawn with their glyphs; the screenshot is SHOT.
#   choose_with_glyphs SHOT PATH WHAT
choose_with_glyphs() {
  click $((bx + $(px 30))) "$row1_y"
  set +e
  "$WINE" "$HELPERS/box_helper.exe" "ランチャーを選択" ok "$(winpath "$WORK/$1.dialog.box")" 20000 "" "$2" \
    >/dev/null 2>&1 </dev/null
  set -e
  sleep 0.5
  edit_launcher_end
  glyph_field_ink "$1"
  check "$3 drawn with its glyphs, not as \"??\" (ink $ink, \"??\" $fallback_ink + $glyph_margin)" yes \
    "$([ "$ink" -gt $((fallback_ink + glyph_margin)) ] && echo yes || echo "no ($ink)")"
}
choose_with_glyphs yoshi "$yoshi_win" "𠮷野:"
create yoshi
box=$(cat "$WORK/yoshi.box" 2>/dev/null || true)
check_contains "𠮷野: the launcher in the information box" "ランチャー: $yoshi_win" "$box"
check_contains "𠮷野: the launcher in the record" "program = '$yoshi_win'" \
  "$(cat "$app_dir/icons/launcher.zelicon" 2>/dev/null || true)"
# The shortcut holds its working folder and icon as UTF-16: 𠮷野 is 42 D8 B7 DF CE 91.
check "𠮷野: in the shortcut" yes \
  "$(LC_ALL=C grep -qaF "$(printf '\x42\xd8\xb7\xdf\xce\x91')" "$desktop/launcher.lnk" 2>/dev/null && echo yes || echo no)"
rm -f "$desktop/launcher.lnk"

# 6c. Another program holds the Japanese font open for writing (sharing reading and writing)
# when a chosen path brings kanji the atlas lacks (齋藤): the window rebakes all the same, its
# fixed texts keep their glyphs and the new kanji get theirs.
mkdir -p "$E2E_DIR/齋藤"
cp "$LAUNCHER_EXE" "$E2E_DIR/齋藤/launcher.exe"
# Laid out as 6b's path, so its "??" reference holds here too.
saito_win="C:\\zel-e2e-$$\\齋藤\\launcher.exe"
# The notice band (a smaller size) and the settings' labels (the body size), left of the fields.
notice_band="${band_w}x${band_h}+${band_x}+${band_y}"
labels_x=$((cx + $(px 4)))
labels_y=$((row1_y - $(px 15)))
labels="$((bx - $(px 18) - field_w - labels_x))x$((by + $(px 36) - labels_y))+$labels_x+$labels_y"
shot unheld
"$WINE" "$HELPERS/file_holder.exe" 'C:\windows\Fonts\YuGothM.ttc' "$(winpath "$WORK/hold.ready")" \
  "$(winpath "$WORK/hold.release")" 20000 >"$WORK/hold.out" 2>"$WORK/hold.err" </dev/null &
hold_pid=$!
for _ in $(seq 1 100); do
  { [ -f "$WORK/hold.ready" ] || ! kill -0 "$hold_pid" 2>/dev/null; } && break
  sleep 0.1
done
check "another program holds the Japanese font open for writing" yes "$([ -f "$WORK/hold.ready" ] && echo yes || echo no)"
choose_with_glyphs held "$saito_win" "font held: 齋藤"
check "font held: the notice band drawn as before (pixels changed)" 0 "$(count_changed unheld held "$notice_band")"
check "font held: the settings' labels drawn as before (pixels changed)" 0 "$(count_changed unheld held "$labels")"
touch "$WORK/hold.release"
wait_exit "$hold_pid"
check "the other program let go of the font" 0 "$rc"

# 6d. While the file dialog is open the window is disabled and the dialog stays in front of
# it, after a click on the window and after the window is brought to the front; once the
# dialog is cancelled the window is enabled and in front again.
click $((bx + $(px 30))) "$row1_y"
wrun dialog_open "$HELPERS/window_probe.exe" 20000 dialog
read -r _ _ _ dl dt dr db <<<"$(tr -d '\r' <"$WORK/dialog_open.out")"
check "dialog open: window disabled, dialog in front" "0 dialog 1" "$(cut -d' ' -f1-3 <"$WORK/dialog_open.out" | tr -d '\r')"
# A point of the window outside the dialog: a corner of the client area.
for p in "$((cx + 5)) $((cy + 5))" "$((cx + cw - 5)) $((cy + 5))" "$((cx + 5)) $((cy + ch - 5))" \
  "$((cx + cw - 5)) $((cy + ch - 5))"; do
  read -r px_ py_ <<<"$p"
  [ "$px_" -ge "${dl:-0}" ] && [ "$px_" -lt "${dr:-0}" ] && [ "$py_" -ge "${dt:-0}" ] && [ "$py_" -lt "${db:-0}" ] || break
done
click "$px_" "$py_"
wrun dialog_clicked "$HELPERS/window_probe.exe" 20000 dialog
check "window clicked: dialog still in front" "0 dialog 1" "$(cut -d' ' -f1-3 <"$WORK/dialog_clicked.out" | tr -d '\r')"
wrun dialog_activated "$HELPERS/window_probe.exe" 20000 activate
check "window brought to the front: the dialog follows" "0 dialog 1" \
  "$(cut -d' ' -f1-3 <"$WORK/dialog_activated.out" | tr -d '\r')"
set +e
"$WINE" "$HELPERS/box_helper.exe" "ランチャーを選択" cancel "$(winpath "$WORK/dialog3.box")" 20000 >/dev/null 2>&1 </dev/null
set -e
sleep 0.5
wrun dialog_closed "$HELPERS/window_probe.exe" 20000 state
check "dialog cancelled: window enabled and in front" "1 window" "$(tr -d '\r' <"$WORK/dialog_closed.out")"

# 6e. The window is enabled again before the dialog goes, so Windows hands the activation back
# to it, never to another program's window below it: the dialog cancelled, then confirmed.
"$WINE" "$HELPERS/activation_watch.exe" 20000 2 "$(winpath "$WORK/watch.ready")" >"$WORK/watch.out" \
  2>"$WORK/watch.err" </dev/null &
watch_pid=$!
for _ in $(seq 1 100); do
  [ -f "$WORK/watch.ready" ] && break
  sleep 0.1
done
for answer in cancel ok; do
  click $((bx + $(px 30))) "$row1_y"
  set +e
  "$WINE" "$HELPERS/box_helper.exe" "ランチャーを選択" "$answer" "$(winpath "$WORK/dialog_$answer.box")" 20000 "" \
    "$launcher_win" >/dev/null 2>&1 </dev/null
  set -e
  sleep 0.5
done
set +e
wait "$watch_pid"
echo $? >"$WORK/watch.rc"
set -e
# (The helper's exit code first: 0 when its window stood below the window and saw both rounds.)
check "dialog cancelled and confirmed: the other window never activated, the window in front" "0: 0 window" \
  "$(cat "$WORK/watch.rc"): $(tr -d '\r' <"$WORK/watch.out")"

# 7. "閉じる" at the right end of the status row: the program ends with 0.
click_close
wait_exit "$pid"
check "閉じる ends the program with 0" 0 "$rc"

# 8. Arguments that mean nothing open the window too, here on a 1366 x 768 screen's work area
# (at 144 DPI not even the minimum fits); its own close button ends it with 0.
open_in_area unknown 1366 728 close "$app_win" notes.txt /x
check "unknown arguments: the window opens" 0 "$(cat "$WORK/unknown.rc")"
set +e
wait "$pid"
rc=$?
set -e
check "unknown arguments: closed with 0" 0 "$rc"
check "unknown arguments: no output" "" "$(cat "$WORK/unknown.app.out")"
# Screenshots for a look by eye: ZEL_E2E_SHOTS=folder.
if [ -n "${ZEL_E2E_SHOTS:-}" ]; then cp "$WORK"/*.png "$ZEL_E2E_SHOTS"/; fi

finish
