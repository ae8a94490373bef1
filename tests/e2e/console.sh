#!/usr/bin/env bash
# The entry point on the two-monitor harness: resources, --list, --check without a record,
# --run without a record. (Arguments that mean nothing open the window: window.sh.)
source "$(dirname "$0")/lib.sh"

wrun probe "$HELPERS/resource_probe.exe" "$(winpath "$EXE")"
probe=$(tr -d '\r' <"$WORK/probe.out")
check "version strings" "ProductName=ZELアイコン作成
FileDescription=ZELアイコン作成
OriginalFilename=zel-icon.exe
FileVersion=1.0.0
ProductVersion=1.0.0
icon=yes
window_png=64x64" "$(grep -v '^manifest=' <<<"$probe")"
manifest=$(grep '^manifest=' <<<"$probe")
for needle in 'name="ZelIcon" version="1.0.0.0"' 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' \
  '>true/pm<' '>PerMonitorV2<' '>UTF-8</activeCodePage>' '>true</longPathAware>' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'; do
  check_contains "manifest declares $needle" "$needle" "$manifest"
done

# Wine reports each Xorg output as a monitor: both on adapter 0x3f0, the primary at (0, 0).
expected_list="
ZELアイコン作成 バージョン 1.0.0
表示形式: 表示画面を拡張
1: Display1 | \\\\.\\DISPLAY1 | Some((1920, 1080)) pos=Some((0, 0)) メイン | 内蔵 #0 (-2147483648) | adapter  00000000:000003f0 target 0
   \\\\?\\DISPLAY#Default_Monitor#0000&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}
2: Display2 | \\\\.\\DISPLAY2 | Some((1280, 1024)) pos=Some((1920, 0)) | 内蔵 #0 (-2147483648) | adapter  00000000:000003f0 target 1
   \\\\?\\DISPLAY#Default_Monitor#0001&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}"

wrun_dlls list "$EXE" --list
check "--list exit code" 0 "$(cat "$WORK/list.rc")"
check "--list output" "$expected_list" "$(cat "$WORK/list.out")"
check "--list ends with a line feed" "0a" "$(tail -c 1 "$WORK/list.out" | od -An -tx1 | tr -d ' ')"
# The console needs neither the window nor the shell.
check_not_loaded "--list" list $WINDOW_DLLS shell32.dll ole32.dll

record=$(make_record "診断" "C:\\launcher.exe" 0)
wrun_dlls check_record "$EXE" --check "$record"
check_contains "--check with a record validates it" "Ok(true)" "$(cat "$WORK/check_record.out")"
check_not_loaded "--check with a record" check_record $WINDOW_DLLS shell32.dll ole32.dll

# From cmd.exe in a terminal: Wine's console host draws on a pseudo-terminal, the program
# attaches to cmd's console and writes UTF-16 there (UTF-8 bytes would come out in the console's
# OEM code page). The terminal is wide enough that no line wraps; its cursor sequences go.
SHELL=/bin/bash script -qc "stty cols 400 rows 50; $(printf '%q' "$WINE") cmd /c $(printf '%q' "$(winpath "$EXE")") --list" \
  "$WORK/tty.raw" >/dev/null 2>&1 </dev/null
check "--list from cmd.exe in a terminal" "$expected_list" \
  "$(sed -e '1d;$d' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g' "$WORK/tty.raw")"

wrun check_only "$EXE" --CHECK
check "--check without a record prints the list only" "$expected_list" "$(cat "$WORK/check_only.out")"

with_box run_alone ok --run
check "--run alone: error box text" "アイコンの設定ファイルが指定されていません。アイコンを作成し直してください。" \
  "$(cat "$WORK/run_alone.box" 2>/dev/null)"
check "--run alone: exit code" 0 "$(cat "$WORK/run_alone.rc")"

finish
