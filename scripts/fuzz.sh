#!/usr/bin/env bash
# Fuzzes the record reader for a given time with libFuzzer (native, clang, ASan and UBSan):
#   scripts/fuzz.sh [seconds, default 600] [libFuzzer options...]
# Seeds are the test records; the corpus grows in build/fuzz/corpus, and a finding is saved in
# build/fuzz/findings and fails the run. Without clang the run is skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}; shift || true
tree="$root/build/fuzz"
# libFuzzer comes with clang's runtime libraries (Debian: libclang-rt-14-dev, which setup.sh installs).
probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if ! command -v clang++ >/dev/null || ! clang++ -x c++ -fsanitize=fuzzer -o /dev/null - <<<"$probe" 2>/dev/null; then
  echo "fuzz: clang++ with libFuzzer not found, skipped"
  exit 0
fi
"$root/scripts/setup.sh" >/dev/null
[ -f "$tree/CMakeCache.txt" ] || cmake -S "$root" -B "$tree" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_SANITIZE=ON -DZEL_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$tree" -j"$(nproc)" --target record_reader_fuzz
mkdir -p "$tree/corpus" "$tree/findings"
echo "== fuzzing the record reader for ${seconds} s"
"$tree/tests/fuzz/record_reader_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
  -dict="$root/tests/fuzz/toml.dict" -artifact_prefix="$tree/findings/" "$@" \
  "$tree/corpus" "$root/tests/unit/data/record" 2> "$tree/last-run.log" || {
  tail -n 40 "$tree/last-run.log"; echo "fuzz: finding in $tree/findings"; exit 1; }
grep -E '[[:space:]]DONE[[:space:]]|^Done ' "$tree/last-run.log" || true
