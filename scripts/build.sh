#!/usr/bin/env bash
# Configures and builds one tree: native (Linux, sanitizers, core and its tests) or win (mingw).
#   scripts/build.sh native|win [cmake --build arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:?native or win}; shift
jobs=$(nproc)
case "$tree" in
  native) opts=(-DZEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  win) opts=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
  *) echo "build: unknown tree $tree" >&2; exit 2 ;;
esac
[ -f "$root/build/$tree/CMakeCache.txt" ] || cmake -S "$root" -B "$root/build/$tree" "${opts[@]}" >/dev/null
cmake --build "$root/build/$tree" -j"$jobs" "$@"
