#!/usr/bin/env bash
# The scripts window's library takes Quillon's own functions from the program at load time:
# every one it needs must be among those the program exports, or opening the window would fail.
set -euo pipefail
program=$1 library=$2
needed=$(nm -D --undefined-only "$library" | awk '{print $2}' | grep -E '^_Z[A-Z]*N7quillon' | sort -u)
exported=$(nm -D --defined-only "$program" | awk '{print $3}' | sort -u)
missing=$(comm -23 <(echo "$needed") <(echo "$exported"))
if [ -n "$missing" ]; then
  echo "FAIL: the program does not export what the scripts window's library needs:"
  c++filt <<<"$missing"
  exit 1
fi
echo "PASS: $(wc -l <<<"$needed") functions of the program, all exported"
