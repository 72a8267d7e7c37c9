#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs them side by side,
# at most one per core, within a budget of wall time (QUILLON_FUZZ_SECONDS, 90 by default): each
# fuzzer gets the budget divided by the number of rounds the cores need, so more cores fuzz
# longer and more fuzzers never make the run longer. Exits non-zero when a fuzzer finds a crash.
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/failure-report.sh"
build=${QUILLON_FUZZ_BUILD_DIR:-$top/build-fuzz}
budget=${QUILLON_FUZZ_SECONDS:-90}

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLON_BUILD_FUZZERS=ON -DQUILLON_BUILD_BENCH=OFF -DQUILLON_BUILD_TESTS=ON >/dev/null

# fuzzer name and the folder of its seed inputs under tests/fuzz/corpus
fuzzers=(fuzz_ini_file:ini fuzz_split_list:split fuzz_apply_request:apply fuzz_apply_reply:reply)
cmake --build "$build" --target "${fuzzers[@]%%:*}"

cores=$(nproc)
rounds=$(( (${#fuzzers[@]} + cores - 1) / cores ))
seconds=$(( budget / rounds > 10 ? budget / rounds : 10 ))

# Runs one fuzzer; its progress lines go to its log, and on a crash the end of the log is shown.
run_fuzzer() {
  local name=${1%%:*} seeds=${1##*:}
  local corpus="$build/fuzz-corpus/$name" artifacts="$build/fuzz-artifacts/$name/"
  local log="$build/fuzz-artifacts/$name.log"
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz.sh: running $name for ${seconds}s (log: $log)"
  if ! "$build/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$top/tests/fuzz/corpus/$seeds" \
    >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz.sh: $name found a crash; the input is in $artifacts"
    return 1
  fi
  echo "fuzz.sh: $name: $(grep -E '^Done [0-9]+ runs' "$log" || echo 'ended')"
}

failed=0
pids=()
for entry in "${fuzzers[@]}"; do
  run_fuzzer "$entry" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$cores" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzz.sh: no crash"
