#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each for a
# bounded time (QUILLON_FUZZ_SECONDS, 45 by default). Exits non-zero when a fuzzer finds a crash.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLON_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${QUILLON_FUZZ_SECONDS:-45}

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLON_BUILD_FUZZERS=ON -DQUILLON_BUILD_BENCH=OFF -DQUILLON_BUILD_TESTS=ON >/dev/null

# fuzzer name and the folder of its seed inputs under tests/fuzz/corpus
fuzzers=(fuzz_ini_file:ini fuzz_split_list:split fuzz_apply_request:apply)
cmake --build "$build" --target "${fuzzers[@]%%:*}"

for entry in "${fuzzers[@]}"; do
  name=${entry%%:*}
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  log="$build/fuzz-artifacts/$name.log"
  echo "fuzz.sh: running $name for ${seconds}s (log: $log)"
  # The fuzzer's progress lines go to its log; on a crash the end of the log is shown.
  if ! "$build/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$top/tests/fuzz/corpus/${entry##*:}" \
    >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz.sh: $name found a crash; the input is in $artifacts"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log" || true
done
echo "fuzz.sh: no crash"
