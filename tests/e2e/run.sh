#!/usr/bin/env bash
# Run mode on the two-monitor harness with records that the program's own code captured.
source "$(dirname "$0")/lib.sh"

launcher_dir="$E2E_DIR/ランチャー"
mkdir -p "$launcher_dir"
cp "$LAUNCHER_EXE" "$launcher_dir/launcher.exe"
launcher_win="C:\\zel-e2e-$$\\ランチャー\\launcher.exe"
started="$launcher_dir/started.txt"
rm -f "$LOG_FILE"
log() { cat "$LOG_FILE" 2>/dev/null; }
log_messages() { sed -E 's/^\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\] //' "$LOG_FILE" 2>/dev/null; }

# 1. The monitors already match: no change, no wait, the launcher starts in its own folder.
same=$(make_record "同じ構成" "\"$launcher_win\"" 30)
wrun_dlls same "$EXE" --run "$same"
check "matching record: exit code" 0 "$(cat "$WORK/same.rc")"
# Starting the launcher takes the shell and COM; nothing of the window loads.
check_not_loaded "matching record" same $WINDOW_DLLS
check "matching record: log" "[同じ構成] 表示構成はアイコン作成時と同じため変更なし
[同じ構成] 起動しました: \"$launcher_win\" (ZELアイコン作成 1.0.0)" "$(log_messages)"
check "log lines carry the timestamp" 2 "$(grep -cE '^\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\] ' "$LOG_FILE")"
for _ in $(seq 1 100); do [ -f "$started" ] && break; sleep 0.1; done
check "launcher ran in its own folder" "C:\\zel-e2e-$$\\ランチャー" "$(tr -d '\r\n' <"$started" 2>/dev/null)"
rm -f "$started" "$LOG_FILE"

# A bare record path as first argument runs too.
wrun bare "$EXE" "$same"
check "bare record path: log" "[同じ構成] 表示構成はアイコン作成時と同じため変更なし
[同じ構成] 起動しました: \"$launcher_win\" (ZELアイコン作成 1.0.0)" "$(log_messages)"
for _ in $(seq 1 100); do [ -f "$started" ] && break; sleep 0.1; done
check "bare record path: launcher ran" yes "$([ -f "$started" ] && echo yes || echo no)"
rm -f "$started" "$LOG_FILE"

# 2. A stored monitor is not connected: the question names it; No starts nothing.
missing=$(make_record "欠けたモニター" "$launcher_win" 0 missing)
with_box missing no --run "$missing"
check "missing monitor: question" "アイコン作成時のモニターが見つかりません:
  Gone Monitor

表示構成を変更せずに起動しますか？" "$(cat "$WORK/missing.box" 2>/dev/null)"
check "missing monitor: log" "[欠けたモニター] アイコン作成時のモニターが見つかりません:   Gone Monitor" "$(log_messages)"
sleep 0.5
check "missing monitor, No: nothing started" no "$([ -f "$started" ] && echo yes || echo no)"
rm -f "$LOG_FILE"

# Yes starts the launcher without changing anything.
with_box missing_yes yes --run "$missing"
for _ in $(seq 1 100); do [ -f "$started" ] && break; sleep 0.1; done
check "missing monitor, Yes: launcher ran" yes "$([ -f "$started" ] && echo yes || echo no)"
check_contains "missing monitor, Yes: start logged" "[欠けたモニター] 起動しました: $launcher_win" "$(log_messages)"
rm -f "$started" "$LOG_FILE"

# 3. A record path that names no file: logged and shown.
nowhere="C:\\zel-e2e-$$\\icons\\none.zelicon"
with_box nofile ok --run "$nowhere"
box=$(cat "$WORK/nofile.box" 2>/dev/null)
check_contains "missing record: box names the path" "アイコンの設定を読み込めません ($nowhere): " "$box"
check_contains "missing record: box asks to recreate" "

ZELアイコン作成でアイコンを作成し直してください。" "$box"
check_contains "missing record: log" "アイコンの設定を読み込めません ($nowhere): " "$(log)"
rm -f "$LOG_FILE"

# 4. A second run while the first holds the lock: the busy box; the first goes on.
"$WINE" "$EXE" --run "$missing" >"$WORK/first.out" 2>&1 </dev/null &
first=$!
question="表示構成を変更せずに"
# Wait until the first run is at its question (the lock is held), without answering it.
"$WINE" "$HELPERS/box_helper.exe" "$CAPTION" none "$(winpath "$WORK/peek.box")" 20000 "$question" >/dev/null 2>&1 </dev/null || true
BOX_NEEDLE="既に" with_box second ok --run "$same"
check "second run: busy box" "既に起動処理中です。" "$(cat "$WORK/second.box" 2>/dev/null)"
"$WINE" "$HELPERS/box_helper.exe" "$CAPTION" no "$(winpath "$WORK/first.box")" 20000 "$question" >/dev/null 2>&1 </dev/null || true
wait "$first" || true
check_contains "the first run was still at its question" "$question" "$(cat "$WORK/first.box" 2>/dev/null)"
check "the busy run wrote no log line" 0 "$(grep -c '同じ構成' "$LOG_FILE" 2>/dev/null || true)"
rm -f "$LOG_FILE"

# 5. A launcher that does not exist: one log line, a two-line box.
gone="C:\\zel-e2e-$$\\nowhere\\launcher.exe"
broken=$(make_record "壊れた起動" "$gone" 0)
with_box broken ok --run "$broken"
box=$(cat "$WORK/broken.box" 2>/dev/null)
check_contains "missing launcher: box first line" "プログラムを起動できません: $gone
" "$box"
check "missing launcher: box has two lines" 2 "$(printf '%s\n' "$box" | wc -l)"
messages=$(log_messages)
check_contains "missing launcher: log on one line" "プログラムを起動できません: $gone " "$(tail -n 1 <<<"$messages")"
check "missing launcher: restore logged first" "[壊れた起動] 表示構成はアイコン作成時と同じため変更なし" "$(head -n 1 <<<"$messages")"
check "missing launcher: two log lines" 2 "$(wc -l <"$LOG_FILE")"
rm -f "$LOG_FILE"

# 6. A monitor moved since capture. Wine accepts every configuration and changes nothing, so
# the whole retry road runs (4.5 s of pauses): the run counts as changed, logs the difference,
# waits wait_secs and starts the launcher.
moved=$(make_record "移動" "$launcher_win" 1)
trap 'rc=$?; xrandr --output DUMMY1 --pos 1920x0 >/dev/null 2>&1; _e2e_exit $rc' EXIT
xrandr --output DUMMY1 --pos 0x1080
sleep 0.5
begin=$(date +%s%N)
wrun moved "$EXE" --run "$moved"
elapsed_ms=$((($(date +%s%N) - begin) / 1000000))
xrandr --output DUMMY1 --pos 1920x0
check "moved monitor: log" "[移動] 表示構成を変更しました
[移動] 変更後の表示構成がアイコン作成時と一部異なります
[移動] 起動しました: $launcher_win (ZELアイコン作成 1.0.0)" "$(log_messages)"
check "moved monitor: paused for the retries and the wait" yes "$([ "$elapsed_ms" -ge 5500 ] && echo yes || echo "no ($elapsed_ms ms)")"
for _ in $(seq 1 100); do [ -f "$started" ] && break; sleep 0.1; done
check "moved monitor: launcher ran" yes "$([ -f "$started" ] && echo yes || echo no)"
sleep 0.5

finish
