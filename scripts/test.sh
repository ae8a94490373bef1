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

echo "== Windows tests under Wine"
source "$root/tests/harness/harness.sh"
export ZEL_HARNESS_DIR="$root/build/harness"
trap harness_stop EXIT
harness_start
ctest --test-dir "$root/build/win" --output-on-failure
