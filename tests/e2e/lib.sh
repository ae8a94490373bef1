# Sourced by the end-to-end scripts. Arguments of every script: ZEL_ICON_EXE HELPER_DIR.
# The harness (DISPLAY, WINEPREFIX, a running wineserver) is already up: scripts/test.sh.
set -euo pipefail
EXE=$1
HELPERS=$2
LAUNCHER_EXE=${3:-}
WINE=${ZEL_WINE:-/usr/lib/wine/wine64}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zel-e2e.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILS=0
CAPTION="ZELアイコン作成"

# Runs a Windows program with output to files (pipes to Wine programs can hang).
#   wrun NAME PROGRAM ARGS...   -> $WORK/NAME.out, $WORK/NAME.rc
wrun() {
  local name=$1; shift
  set +e
  "$WINE" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" </dev/null
  echo $? >"$WORK/$name.rc"
  set -e
}

# The same, with Wine's loader tracing: the libraries the program loaded, lower case, one a line.
#   wrun_dlls NAME PROGRAM ARGS...  -> as wrun, and $WORK/NAME.dlls (the trace in $WORK/NAME.trace)
wrun_dlls() {
  local name=$1
  WINEDEBUG=+loaddll wrun "$@"
  mv "$WORK/$name.err" "$WORK/$name.trace"
  grep -o 'Loaded L"[^"]*"' "$WORK/$name.trace" | sed -E 's/^.*\\\\//; s/"$//' | tr 'A-Z' 'a-z' | sort -u \
    >"$WORK/$name.dlls" || true
}

# The window's libraries, and what only they pull in: outside the window none of them loads.
WINDOW_DLLS="opengl32.dll dwmapi.dll comdlg32.dll comctl32.dll oleaut32.dll"

# check_not_loaded WHAT NAME DLL...  (NAME from wrun_dlls)
check_not_loaded() {
  local what=$1 name=$2; shift 2
  # A trace without user32 would pass any list: the tracing itself must work.
  check "$what: the loader trace lists user32.dll" yes "$(grep -qx user32.dll "$WORK/$name.dlls" && echo yes || echo no)"
  check "$what: none of $*" "" "$(grep -xF -f <(printf '%s\n' "$@") "$WORK/$name.dlls" || true)"
}

# Starts zel-icon in the background, answers its message box (the one whose text holds
# $BOX_NEEDLE when set), waits for it to end.
#   with_box NAME BUTTON ARGS...  -> $WORK/NAME.box (the box text, or missing), $WORK/NAME.rc
with_box() {
  local name=$1 button=$2; shift 2
  "$WINE" "$EXE" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" </dev/null &
  local pid=$!
  set +e
  "$WINE" "$HELPERS/box_helper.exe" "$CAPTION" "$button" "$(winpath "$WORK/$name.box")" 20000 \
    "${BOX_NEEDLE:-}" >/dev/null 2>&1 </dev/null
  wait "$pid"
  echo $? >"$WORK/$name.rc"
  set -e
}

# Makes a record of the current configuration with the program's own capture code; it must
# read back as saved.
#   make_record NAME PROGRAM WAIT [missing]  -> prints the record's Windows path
make_record() {
  wrun maker "$HELPERS/record_maker.exe" "$ICONS_WIN" "$@"
  [ "$(cat "$WORK/maker.rc")" == 0 ] || { echo "record_maker failed: $(cat "$WORK/maker.out")" >&2; return 1; }
  tr -d '\r\n' <"$WORK/maker.out"
}

# The drive C: of the harness's prefix, and a folder of this test on it.
DRIVE_C="$WINEPREFIX/drive_c"
E2E_DIR="$DRIVE_C/zel-e2e-$$"
ICONS_WIN="C:\\zel-e2e-$$\\icons"
mkdir -p "$E2E_DIR"
# On a failure, what each Windows program said on stderr and its exit code, before they go.
#   _e2e_exit RC  (scripts with their own EXIT trap call it last)
_e2e_exit() {
  local rc=$1 f
  if [ "$rc" -ne 0 ] || [ "$FAILS" -ne 0 ]; then
    for f in "$WORK"/*.rc "$WORK"/*.err; do
      [ -s "$f" ] && { echo "--- ${f##*/}:"; cat "$f"; }
    done
  fi
  rm -rf "$WORK" "$E2E_DIR"
}
trap '_e2e_exit $?' EXIT
LOG_FILE="$DRIVE_C/ProgramData/zel-icon/zel-icon.log"

# A Unix path as Wine sees it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
  else
    echo "FAIL: $1"
    echo "--- expected"; printf '%s\n' "$2"
    echo "--- actual"; printf '%s\n' "$3"
    FAILS=$((FAILS + 1))
  fi
}

check_contains() {  # check_contains WHAT NEEDLE HAYSTACK
  if [[ "$3" == *"$2"* ]]; then
    echo "ok: $1"
  else
    echo "FAIL: $1: '$2' not in:"; printf '%s\n' "$3"
    FAILS=$((FAILS + 1))
  fi
}

finish() {
  [ "$FAILS" -eq 0 ] || { echo "$FAILS check(s) failed"; exit 1; }
}
