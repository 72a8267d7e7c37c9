#!/usr/bin/env bash
# Fails, naming them, when a library that the program loads on demand needs a symbol that neither
# the program exports nor one of the library's own libraries defines: it would fail to load (or a
# call into it would fail later) only on a machine that needs it.
# Usage: program-covers-library.sh PROGRAM LIBRARY
set -euo pipefail
program=$1 library=$2
# Versioned names lose their version: a library's version nodes are not the point here.
defined() { nm -D --defined-only "$@" | awk 'NF >= 3 {sub(/@.*/, "", $3); print $3}'; }
needed=$(nm -D --undefined-only "$library" | awk '$1 == "U" {sub(/@.*/, "", $2); print $2}' |
  sort -u)
if ldd "$library" | grep -q 'not found'; then
  echo "FAIL: a library that $library needs is missing:"
  ldd "$library" | grep 'not found'
  exit 1
fi
mapfile -t libraries < <(ldd "$library" | awk '$2 == "=>" {print $3} $1 ~ /^\// {print $1}')
missing=$(comm -23 <(echo "$needed") <({ defined "$program"; defined "${libraries[@]}"; } | sort -u))
if [ -n "$missing" ]; then
  echo "FAIL: $program does not export what $library needs, nor do its libraries define it:"
  c++filt <<<"$missing"
  exit 1
fi
echo "PASS: $(wc -l <<<"$needed") symbols that $library needs, all there"
