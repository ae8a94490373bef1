#!/usr/bin/env bash
# Builds the Windows tree (Release) with the bare references in bench/, then runs them and
# zel-icon.exe side by side on a harness of its own and prints each figure with its ratio and
# its goal. Takes about 10 minutes; BENCH_CONSOLE_ROUNDS, BENCH_START_ROUNDS, BENCH_IDLE_ROUNDS
# and BENCH_IDLE_SECONDS shorten or lengthen it. Run it on a quiet machine: it reports min and max.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" win

source "$root/tests/harness/harness.sh"
export ZEL_HARNESS_DIR="$root/build/bench-harness"
trap harness_stop EXIT
harness_start
python3 "$root/bench/measure.py" "$root/build/win/src/app/zel-icon.exe" "$root/build/win/bench" \
  "$root/build/win/tests/e2e/record_maker.exe" "$ZEL_HARNESS_DIR/work"
