#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, runs CTest (unit, widget and system tests),
# the Windows build's tests under wine, then the fuzzers for a bounded time. As root (as in CI),
# the tests labelled file-modes, whose point is a file mode that does not bind root, run as an
# unprivileged account instead, so that nothing is skipped.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLON_BUILD_DIR:-$top/build}

bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
if [ "$(id -u)" -eq 0 ]; then
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 -LE file-modes
  bash "$top/scripts/test-unprivileged.sh" "$build"
else
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
fi
# The Windows build, cross-built with mingw-w64 and tested under wine.
bash "$top/scripts/build-windows.sh" --test
if [ -x "$top/scripts/fuzz.sh" ]; then
  bash "$top/scripts/fuzz.sh"
fi
