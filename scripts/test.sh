#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, runs CTest (unit, widget and system tests),
# the Windows build's tests under wine, then the fuzzers for a bounded time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLON_BUILD_DIR:-$top/build}

bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
# The Windows build, cross-built with mingw-w64 and tested under wine.
bash "$top/scripts/build-windows.sh" --test
if [ -x "$top/scripts/fuzz.sh" ]; then
  bash "$top/scripts/fuzz.sh"
fi
