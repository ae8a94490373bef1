#!/usr/bin/env bash
# Builds zel-icon.exe and runs it under Wine on the test harness's two virtual monitors
# (1920x1080 and 1280x1024 side by side), with the given arguments, e.g. --list.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" >/dev/null
"$root/scripts/build.sh" win --target zel-icon >/dev/null
source "$root/tests/harness/harness.sh"
export ZEL_HARNESS_DIR="$root/build/run"
trap harness_stop EXIT
harness_start
echo "run: Wine on DISPLAY=$DISPLAY, prefix $WINEPREFIX" >&2
set +e
"$ZEL_WINE" "$root/build/win/src/app/zel-icon.exe" "$@" >"$ZEL_HARNESS_DIR/stdout.txt" 2>"$ZEL_HARNESS_DIR/stderr.txt"
rc=$?
set -e
cat "$ZEL_HARNESS_DIR/stdout.txt"
echo "run: exit code $rc" >&2
