#!/usr/bin/env bash
# Fails, naming them, when the library needs functions of ours that the program does not export.
# Usage: exports-cover-backend.sh PROGRAM LIBRARY
set -euo pipefail
ours='^_Z[A-Z]*N7quillon'
missing=$(comm -23 \
  <(nm -D --undefined-only "$2" | awk '{print $NF}' | grep "$ours" | sort -u) \
  <(nm -D --defined-only "$1" | awk '{print $NF}' | grep "$ours" | sort -u))
if [ -n "$missing" ]; then
  echo "$1 does not export what $2 needs:"
  c++filt <<<"$missing"
  exit 1
fi
