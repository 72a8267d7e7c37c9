#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, runs CTest (unit, widget and system tests),
# the Windows build's tests under wine, then the fuzzers for a bounded time. As root (as in CI),
# the tests labelled file-modes, whose point is a file mode that does not bind root, run as an
# unprivileged account instead, so that nothing is skipped. With CI=true a skipped test fails the
# run. At the end it prints each phase's wall time.
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/failure-report.sh"
source "$top/scripts/test-steps.sh"
build=${QUILLON_BUILD_DIR:-$top/build}

# Not exported: the tests themselves run scripts that would record phases too.
QUILLON_PHASE_LOG=$(mktemp)
print_phases() {
  local status=$?
  echo "test.sh: wall time by phase:"
  awk -F'\t' '{ printf "  %-34s %6ds\n", $2, $1; total += $1 }
              END { printf "  %-34s %6ds\n", "all phases", total }' "$QUILLON_PHASE_LOG"
  rm -f "$QUILLON_PHASE_LOG"
  exit "$status"
}
trap print_phases EXIT

start=$SECONDS
bash "$top/scripts/install-deps.sh"
phase_done "dependencies" "$start"

start=$SECONDS
bash "$top/scripts/build.sh"
phase_done "Linux build" "$start"

start=$SECONDS
if [ "$(id -u)" -eq 0 ]; then
  run_ctest --test-dir "$build" --parallel "$(nproc)" -LE file-modes
  phase_done "Linux tests" "$start"
  start=$SECONDS
  bash "$top/scripts/test-unprivileged.sh" "$build"
  phase_done "Linux tests, unprivileged" "$start"
else
  run_ctest --test-dir "$build" --parallel "$(nproc)"
  phase_done "Linux tests" "$start"
fi

# The Windows build, cross-built with mingw-w64 and tested under wine; it records its phases.
QUILLON_PHASE_LOG=$QUILLON_PHASE_LOG bash "$top/scripts/build-windows.sh" --test

start=$SECONDS
bash "$top/scripts/fuzz.sh"
phase_done "fuzzers" "$start"
