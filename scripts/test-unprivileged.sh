#!/usr/bin/env bash
# Runs the tests labelled file-modes as a user id that no account and no process has, from
# copies of their programs (the build tree may lie where that user cannot go, such as /root).
# Each must pass without skipping. Needs root (setpriv); usage: test-unprivileged.sh BUILD_DIR
source "$(dirname "$0")/failure-report.sh"
build=$1

uid=62000
while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null \
  || pgrep -u "$uid" >/dev/null; do
  uid=$((uid + 1))
done

place=$(mktemp -d /tmp/quillon-file-modes.XXXXXX)
trap 'rm -rf "$place"' EXIT
chmod 755 "$place"
install -d -m 755 "$place/bin"
install -d -o "$uid" -g "$uid" -m 700 "$place/home" "$place/tmp"

tests=$(ctest --test-dir "$build" -L file-modes --show-only=json-v1 \
  | jq -r '.tests[] | "\(.command[0])\t\(.name)"')
if [ -z "$tests" ]; then
  echo "no tests labelled file-modes in $build" >&2
  exit 1
fi

failed=0
count=0
while IFS=$'\t' read -r program name; do
  copy="$place/bin/$(basename "$program")"
  [ -e "$copy" ] || install -m 755 "$program" "$copy"
  count=$((count + 1))
  if output=$(cd "$place/home" && setpriv --reuid="$uid" --regid="$uid" --clear-groups \
    --inh-caps=-all env -i PATH="$PATH" HOME="$place/home" TMPDIR="$place/tmp" \
    QT_QPA_PLATFORM=offscreen "$copy" --gtest_filter="$name" 2>&1) \
    && ! grep -q '\[  SKIPPED \]' <<<"$output" && grep -q '\[  PASSED  \] 1 test' <<<"$output"; then
    echo "passed as uid $uid: $name"
  else
    echo "FAILED as uid $uid: $name" >&2
    echo "$output" >&2
    failed=1
  fi
done <<<"$tests"
echo "$count file-mode tests run as uid $uid"
exit "$failed"
