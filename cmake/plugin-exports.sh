#!/usr/bin/env bash
# Writes the program's dynamic list: each symbol of ours (one that names the namespace quillon)
# that one of the given libraries leaves undefined, so that the program exports what the
# libraries it loads take from it and nothing more. Rewritten only when the list changes, so
# that the programs are linked again only then.
# Usage: plugin-exports.sh LIST LIBRARY...
set -euo pipefail
list=$1
shift
symbols=$(nm -D --undefined-only "$@" | awk '$1 == "U" {sub(/@.*/, "", $2); print $2}' |
  grep 7quillon | sort -u || true)
new=$(printf '{\n'; [ -z "$symbols" ] || sed 's/.*/  &;/' <<<"$symbols"; printf '};\n')
if [ ! -f "$list" ] || [ "$(cat "$list")" != "$new" ]; then
  printf '%s\n' "$new" >"$list.tmp"
  mv "$list.tmp" "$list"
fi
