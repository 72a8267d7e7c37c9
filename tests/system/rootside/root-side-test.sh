#!/usr/bin/env bash
# The root side, attacked by another account of the same machine, inside fresh mount, network,
# UTS and PID namespaces with a private /etc and /tmp (real root: two real accounts are needed):
# - mallory makes root's fallback runtime folder first and plants a link as the pending snapshot:
#   root's start is refused with the reason, nothing is written through the link, nothing is
#   changed;
# - a snapshot in mallory's folder, carrying the right nonce and mallory's values: root's watcher
#   refuses it and restores nothing;
# - mallory's link in place of the settings folder (planted, and swapped to and fro during root's
#   runs): root never reads or writes the folder it points to;
# - root's write of a user's settings.ini leaves it the user's;
# - a user restarts Quillon under the stored root account: the profile's script runs as that
#   user, not as root.
# Usage: root-side-test.sh QUILLON WATCHER ADMIN_DIALOG_PROBE
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../scripts/private-machine.sh
source "$here/../../../scripts/private-machine.sh"
# shellcheck source=../activation/checks.sh
source "$here/../activation/checks.sh"

readonly ATTACKER=qlmallory VICTIM=qlvictim ROOT_PASSWORD=quillon-root-test

profile_keys() {
  cat <<INI
[Settings]
Language=en
Devices=1
[Device0]
SettingID={$ADAPTER}
[1]
name=Office
DeviceID=0
$(static_profile_keys 255.255.0.0)
chkComputername=1
ComputerName=office-pc
INI
}

as_user() {
  local user=$1
  shift
  setpriv --reuid="$user" --regid="$user" --init-groups --inh-caps=-all \
    env -i PATH=/usr/bin:/bin HOME=/nonexistent TMPDIR=/tmp "$@"
}

# Root's quillon without a login session: no XDG_RUNTIME_DIR, so the fallback folder counts.
run_root_quillon() {
  local settings=$1
  shift
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TMPDIR=/tmp QT_QPA_PLATFORM=offscreen \
    QUILLON_SETTINGS="$settings" timeout 60 "$QUILLON" "$@"
}

machine_state() { addresses; gateways; grep -E '^nameserver' /etc/resolv.conf; hostname; }

set_start_state() {
  ip addr flush dev "$ADAPTER"
  ip addr add 10.77.0.99/24 dev "$ADAPTER"
  ip route replace default via 10.77.0.254 dev "$ADAPTER" metric 5
  printf 'nameserver 10.77.0.254\n' >/etc/resolv.conf
  hostname before-pc
}

test_squatted_fallback_folder() {
  local work=$1 before status=0
  set_start_state
  before=$(machine_state)
  as_user "$ATTACKER" sh -c 'mkdir -m 0777 /tmp/quillon-0 && ln -s /etc/shadow-target /tmp/quillon-0/pending-restore.json'
  printf 'root:secret\n' >/etc/shadow-target
  run_root_quillon "$work/settings.ini" --try 1 10 </dev/null >"$work/squat.out" 2>&1 || status=$?
  expect_equal "squatted folder: machine unchanged" "$before" "$(machine_state)"
  expect_equal "squatted folder: the link's target untouched" "root:secret" "$(cat /etc/shadow-target)"
  expect_match "squatted folder: the reason" "quillon-0 belongs to $ATTACKER" "$work/squat.out"
  expect_equal "squatted folder: root wrote nothing there" "pending-restore.json" \
    "$(ls -A /tmp/quillon-0)"
  [ "$status" -ne 0 ] || fail "squatted folder: exit status 0"
  rm -rf /tmp/quillon-0 /tmp/runtime-root
}

# A snapshot of this machine as root's trial took it, then given mallory's values in mallory's
# folder: root's watcher, started on it with its nonce, must refuse the folder.
test_watcher_refuses_a_foreign_snapshot() {
  local work=$1 pid tries=0 nonce before status=0
  set_start_state
  mkdir -m 0700 -p "$work/root-runtime"
  XDG_RUNTIME_DIR=$work/root-runtime run_root_quillon_with_runtime "$work" &
  pid=$!
  until [ -s "$work/root-runtime/quillon/pending-restore.json" ]; do
    tries=$((tries + 1)); [ "$tries" -lt 300 ] || break; sleep 0.1
  done
  mkdir -m 0700 "$work/mallory-runtime"
  sed -e 's/before-pc/pwned-by-mallory/' "$work/root-runtime/quillon/pending-restore.json" \
    >"$work/mallory-runtime/pending-restore.json"
  chown -R "$ATTACKER:" "$work/mallory-runtime"
  nonce=$(grep -o '"nonce": *"[0-9a-f]*"' "$work/mallory-runtime/pending-restore.json" | grep -o '[0-9a-f]\{32\}')
  wait "$pid" || true
  set_start_state
  hostname changed-pc
  before=$(machine_state)
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$WATCHER" "$work/mallory-runtime/pending-restore.json" \
    "$nonce" >"$work/watcher.out" 2>&1 || status=$?
  expect_equal "foreign snapshot: machine unchanged" "$before" "$(machine_state)"
  expect_match "foreign snapshot: the reason" "mallory-runtime belongs to $ATTACKER" "$work/watcher.out"
  expect_equal "foreign snapshot: watcher status" 1 "$status"
}

# The trial whose snapshot the test above borrows: answered "no" at once by a closed input.
run_root_quillon_with_runtime() {
  local work=$1
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    QT_QPA_PLATFORM=offscreen QUILLON_SETTINGS="$work/settings.ini" timeout 60 "$QUILLON" \
    --try 1 10 </dev/null >"$work/borrowed.out" 2>&1
}

test_linked_settings_folder() {
  local work=$1 home=$1/mallory-home before swapper
  set_start_state
  before=$(machine_state)
  mkdir -p /etc/sbtarget "$home/Quillon.real"
  profile_keys >/etc/sbtarget/settings.ini
  cp /etc/sbtarget/settings.ini "$home/Quillon.real/settings.ini"
  chown -R "$ATTACKER:" "$home"
  as_user "$ATTACKER" ln -s /etc/sbtarget "$home/Quillon"
  run_root_quillon "$home/Quillon/settings.ini" -as 1 >"$work/linked.out" 2>&1 || true
  expect_equal "linked folder: machine unchanged" "$before" "$(machine_state)"
  expect_match "linked folder: the reason" "symbolic link that is not followed" "$work/linked.out"
  # Swapped to and fro while root reads and writes: root's file never changes.
  # A folder root makes in the gap (the walk makes missing ones) is mallory's and goes again.
  as_user "$ATTACKER" sh -c "cd '$home' && while :; do mv -T Quillon Quillon.link; \
    mv -T Quillon.real Quillon; mv -T Quillon Quillon.real; mv -T Quillon.link Quillon; \
    if [ -d Quillon ] && [ ! -L Quillon ]; then rm -rf Quillon; ln -s /etc/sbtarget Quillon; fi; \
    done 2>/dev/null" &
  swapper=$!
  for _ in 1 2 3 4 5; do
    run_root_quillon "$home/Quillon/settings.ini" -as 1 >/dev/null 2>&1 || true
  done
  kill "$swapper"
  wait "$swapper" 2>/dev/null || true
  expect_equal "linked folder: root's folder holds what it held" "settings.ini" "$(ls -A /etc/sbtarget)"
  expect_equal "linked folder: root's file unchanged" "$(profile_keys)" "$(cat /etc/sbtarget/settings.ini)"
}

test_root_keeps_the_users_file_theirs() {
  local work=$1 folder=$1/victim-portable
  mkdir -p "$folder"
  profile_keys >"$folder/settings.ini"
  chown -R "$VICTIM:" "$folder"
  run_root_quillon "$folder/settings.ini" -as 1 >"$work/owner.out" 2>&1 || true
  expect_match "root's write: it wrote" '^LastActive=1' "$folder/settings.ini"
  expect_equal "root's write: owner kept" "$VICTIM:$VICTIM" "$(stat -c %U:%G "$folder/settings.ini")"
}

# The stored account is root's: the relaunched instance runs the profile as root, and its
# before script as the user who asked.
test_script_under_the_restart() {
  local work=$1 folder=$1/victim tries=0
  set_start_state
  mkdir -p "$folder"
  cp "$QUILLON" "$folder/quillon"
  cp "$PROBE" "$work/admin-dialog-probe"
  printf '#!/bin/sh\nid -u >"$(dirname "$0")/ran-as"\n' >"$folder/whoami.sh"
  { profile_keys; printf 'chkScript=1\nScriptPath=whoami.sh\n'; } >"$folder/settings.ini"
  chmod 755 "$work" "$folder" "$folder/quillon" "$folder/whoami.sh" "$work/admin-dialog-probe"
  chown -R "$VICTIM:" "$folder"
  printf 'root:%s\n' "$ROOT_PASSWORD" | chpasswd
  printf '%s\n' "$ROOT_PASSWORD" | as_user "$VICTIM" QT_QPA_PLATFORM=offscreen \
    "$work/admin-dialog-probe" "$folder/settings.ini" root >"$work/probe.out" 2>&1 || true
  expect_match "restart: the account is stored and works" 'outcome=End' "$work/probe.out"
  as_user "$VICTIM" QT_QPA_PLATFORM=offscreen "$folder/quillon" -as 1 >"$work/restart.out" 2>&1 || true
  # The relaunched instance runs on its own: its before script comes first, the PC name after
  # it, so each is waited for (a loaded machine may take a while to start it).
  until [ -s "$folder/ran-as" ] || [ "$tries" -gt 600 ]; do sleep 0.1; tries=$((tries + 1)); done
  expect_equal "restart: the script ran as the user" "$(id -u "$VICTIM")" "$(cat "$folder/ran-as" 2>/dev/null)"
  tries=0
  until [ "$(hostname)" = office-pc ] || [ "$tries" -gt 600 ]; do sleep 0.1; tries=$((tries + 1)); done
  expect_equal "restart: the profile was applied as root" office-pc "$(hostname)"
}

if [ "${1:-}" != "--inside" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: another account and su need a real root to set up the namespaces"
    exit 77
  fi
  for tool in setpriv useradd chpasswd su; do
    command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
  done
  work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-rootside.XXXXXX")
  status=0
  unshare -mnup --fork --mount-proc --propagation private bash "$0" --inside "$work" "$@" || status=$?
  [ "$status" -eq 0 ] || for log in "$work"/*.out; do echo "--- $log"; cat "$log"; done
  rm -rf "$work"
  exit "$status"
fi

work=$2
export QUILLON=$3 WATCHER=$4 PROBE=$5
private_machine "$work"
unset XDG_RUNTIME_DIR
# A /tmp of this machine alone, where the fallback folders are made; the work folder (in the
# host's /tmp) stays reachable under /run.
mkdir -p /run/work
mount --bind "$work" /run/work
work=/run/work
chmod 755 "$work"
mount -t tmpfs -o mode=1777 tmpfs /tmp
add_adapter
useradd --no-log-init --no-create-home --shell /usr/sbin/nologin "$ATTACKER"
useradd --no-log-init --no-create-home --shell /bin/sh "$VICTIM"
profile_keys >"$work/settings.ini"
test_squatted_fallback_folder "$work"
test_watcher_refuses_a_foreign_snapshot "$work"
test_linked_settings_folder "$work"
test_root_keeps_the_users_file_theirs "$work"
test_script_under_the_restart "$work"
report
