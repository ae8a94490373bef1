#!/usr/bin/env bash
# Builds both trees and runs every test: the native unit tests, then the cross-compiled unit
# tests and the end-to-end tests under Wine on two virtual monitors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" native
"$root/scripts/build.sh" win

echo "== native tests"
ctest --test-dir "$root/build/native" --output-on-failure -j"$(nproc)"

# A short fuzzing run of the record reader; scripts/fuzz.sh alone runs it longer.
"$root/scripts/fuzz.sh" 60

echo "== Windows tests under Wine"
source "$root/tests/harness/harness.sh"
export ZEL_HARNESS_DIR="$root/build/harness"
trap harness_stop EXIT
harness_start
# Wine 8 now and then loses a program at its start or exit (about one suite run in ten here),
# so a Windows test gets up to three tries; a failure that repeats fails the run, and the output
# of every failed try stays in the log.
ctest --test-dir "$root/build/win" --output-on-failure --repeat until-pass:3
