#!/usr/bin/env bash
# --check on the two-monitor harness: a captured record, one naming a missing monitor, and a
# faulty one.
source "$(dirname "$0")/lib.sh"

wrun list "$EXE" --list
list=$(cat "$WORK/list.out")

record=$(make_record "確認" "C:\\launcher.exe" 3)
wrun check "$EXE" --check "$record"
out=$(cat "$WORK/check.out")
check "the monitor list comes first" "$list" "$(head -n "$(wc -l <<<"$list")" <<<"$out")"
rest=$(tail -n +"$(($(wc -l <<<"$list") + 1))" <<<"$out")
heading=$(head -n 1 <<<"$rest")
[[ "$heading" =~ ^---\ アイコン「確認」\ \([0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}\):\ 表示画面を拡張$ ]] \
  && echo "ok: heading" || { echo "FAIL: heading: $heading"; FAILS=$((FAILS + 1)); }
dev1='\\?\DISPLAY#Default_Monitor#0000&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}'
dev2='\\?\DISPLAY#Default_Monitor#0001&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}'
check "stored monitors" "1: Display1 | 画面 1 | 1920x1080 pos=(0, 0) | $dev1
2: Display2 | 画面 2 | 1280x1024 pos=(1920, 0) | $dev2" "$(sed -n 2,3p <<<"$rest")"
section() {  # the indented lines under a heading
  awk -v h="$1" '$0 == h {on = 1; next} on && /^  / {print; next} on {exit}' <<<"$rest"
}
stored=$(section "復元する構成:")
current=$(section "今の構成:")
check "stored topology rebuilt for this machine equals the current one" "$current" "$stored"
check_contains "current topology lists the paths" "  src 000003f0:0 mode " "$current"
check "reachable combinations" "  tgt 000003f0:0 <- src 000003f0:0
  tgt 000003f0:1 <- src 000003f0:1" "$(section "接続できる組み合わせ:")"
check "last two lines" "今と同じ構成: true
確認 (変更しない): Ok(true)" "$(tail -n 2 <<<"$rest")"

missing=$(make_record "欠け" "C:\\launcher.exe" 3 missing)
wrun missing "$EXE" --check "$missing"
out=$(cat "$WORK/missing.out")
check "missing monitor: stored list replaced" "復元する構成:
  アイコン作成時のモニターが見つかりません: Gone Monitor" "$(grep -A1 '^復元する構成:' <<<"$out")"
check "missing monitor: last two lines" "今と同じ構成: false
確認 (変更しない): Err(\"アイコン作成時のモニターが見つかりません: Gone Monitor\")" "$(tail -n 2 <<<"$out")"

faulty="$E2E_DIR/faulty.zelicon"
printf 'name = "x"\nprogram = "y"\nwait_secs = -1\n' >"$faulty"
faulty_win="C:\\zel-e2e-$$\\faulty.zelicon"
wrun faulty "$EXE" --check "$faulty_win"
check "faulty record: the load error and nothing after it" "$list
アイコンの設定の形式が正しくありません ($faulty_win): TOML parse error at line 3, column 13
  |
3 | wait_secs = -1
  |             ^^
invalid value: integer \`-1\`, expected u32" "$(cat "$WORK/faulty.out")"

finish
