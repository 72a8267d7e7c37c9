#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, runs CTest (unit, widget and system tests),
# then the fuzzers for a bounded time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLON_BUILD_DIR:-$top/build}

bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
if [ -x "$top/scripts/fuzz.sh" ]; then
  bash "$top/scripts/fuzz.sh"
fi
