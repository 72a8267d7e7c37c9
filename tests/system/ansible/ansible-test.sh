#!/usr/bin/env bash
# deploy/ansible's playbook for real: the built .deb, Debian's ansible and three "machines" on a
# private bridge. Each machine is a network namespace (eth0 on the bridge for SSH, lan0 the
# adapter Quillon manages) whose sshd runs in a mount namespace of its own, with overlays over
# /usr, /etc, /var and /root and a tmpfs over /run, so the package is installed there and
# nowhere else. The controller runs in a namespace on the same bridge: nothing listens outside
# the namespaces. Machines 1 and 2 get a working provided profile, machine 3 a broken one.
# Usage: ansible-test.sh BUILD
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
# fail, expect_equal, report.
# shellcheck source=../activation/checks.sh
source "$here/../activation/checks.sh"

machines=(1 2 3)
prefix=q29a$$

# --- one machine: its private files, then its sshd in the foreground ---

overlay() {
  local folder=$1 root=$2 name
  name=$(tr / _ <<<"$folder")
  mkdir -p "$root/upper$name" "$root/work$name"
  mount -t overlay overlay \
    -o "lowerdir=$folder,upperdir=$root/upper$name,workdir=$root/work$name" "$folder"
}

machine() {
  local root=$1 folder
  for folder in /usr /etc /var /root; do overlay "$folder" "$root"; done
  mount -t tmpfs tmpfs /run
  mkdir -p /run/sshd
  exec /usr/sbin/sshd -D -e -f "$root/sshd_config"
}

if [ "${1:-}" = --machine ]; then
  machine "$2"
fi

# --- the bed ---

cleanup() {
  local pid
  for pid in "${sshd_pids[@]:-}"; do [ -z "$pid" ] || kill "$pid" 2>/dev/null || true; done
  for n in "${machines[@]}" ctl; do ip netns del "$prefix-$n" 2>/dev/null || true; done
  rm -rf "$work"
}

if [ "$(id -u)" -ne 0 ]; then
  echo "FAIL: network namespaces and overlays over /usr need root"
  exit 1
fi
build=$1
work=$(mktemp -d /tmp/quillon-ansible.XXXXXX)
sshd_pids=()
trap cleanup EXIT
export TMPDIR=$work

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; exit 1; }
deb=$(echo "$work"/out/quillon_*.deb)

ssh-keygen -q -t ed25519 -N '' -f "$work/controller_key"
ip netns add "$prefix-ctl"
ip -n "$prefix-ctl" link add br0 type bridge
ip -n "$prefix-ctl" addr add 10.89.0.1/24 dev br0
ip -n "$prefix-ctl" link set br0 up
ip -n "$prefix-ctl" link set lo up
for n in "${machines[@]}"; do
  ns=$prefix-$n
  root=$work/machine$n
  mkdir -p "$root"
  ip netns add "$ns"
  ip -n "$prefix-ctl" link add "m$n" type veth peer name eth0 netns "$ns"
  ip -n "$prefix-ctl" link set "m$n" master br0 up
  ip -n "$ns" addr add "10.89.0.1$n/24" dev eth0
  ip -n "$ns" link set eth0 up
  ip -n "$ns" link set lo up
  ip -n "$ns" link add lan0 type veth peer name lan0peer
  ip -n "$ns" link set lan0 up
  ip -n "$ns" link set lan0peer up
  ssh-keygen -q -t ed25519 -N '' -f "$root/host_key"
  # A temporary folder of its own, as every real machine has: the per-user runtime folder
  # (Quillon's instance socket among it) falls back to it without a login session, and one
  # shared by all three would hand one machine's activation to another's running Quillon.
  mkdir -m 700 "$root/tmp"
  cat >"$root/sshd_config" <<CONFIG
ListenAddress 10.89.0.1$n
HostKey $root/host_key
PidFile $root/sshd.pid
AuthorizedKeysFile $work/controller_key.pub
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp internal-sftp
SetEnv TMPDIR=$root/tmp
CONFIG
  ip netns exec "$ns" unshare --mount --propagation private \
    bash "$0" --machine "$root" >"$root/sshd.log" 2>&1 &
  sshd_pids+=($!)
  # The profile each machine gets: its own address on lan0; machine 3's has a fault.
  mkdir -p "$work/profiles$n"
  if [ "$n" = 3 ]; then
    printf '[Quillon]\nFormat=1\n[Adapter]\nName=lan0\n[Profile]\nname=Broken\nchkIP=yes\n' \
      >"$work/profiles$n/10-site.ini"
  else
    sed "s/^Name=eth0/Name=lan0/; s/10.90.0.10:/10.90.0.1$n:/" \
      "$top/deploy/ansible/profiles/10-site.ini" >"$work/profiles$n/10-site.ini"
  fi
done

{
  echo "[quillon_fleet]"
  for n in "${machines[@]}"; do
    echo "machine$n ansible_host=10.89.0.1$n site_profiles='[\"$work/profiles$n/10-site.ini\"]'"
  done
} >"$work/inventory.ini"

run_playbook() {
  ip netns exec "$prefix-ctl" env HOME="$work" ANSIBLE_HOST_KEY_CHECKING=False \
    ANSIBLE_PRIVATE_KEY_FILE="$work/controller_key" ANSIBLE_REMOTE_USER=root \
    ANSIBLE_LOCAL_TEMP="$work/ansible-local" ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0 \
    ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3 \
    ansible-playbook -i "$work/inventory.ini" "$top/deploy/ansible/site.yml" \
    -e "quillon_package=$deb" >"$1" 2>&1
}

# Each sshd listens before the first run.
for n in "${machines[@]}"; do
  for _ in $(seq 50); do
    ip netns exec "$prefix-$n" ss -ltn | grep -q "10.89.0.1$n:22" && break
    sleep 0.1
  done
done

recap() { grep -E "^machine$2 " "$1" | tr -s ' '; }

host_package=$(dpkg-query -W -f='${Status} ${Version}' quillon 2>/dev/null || true)
status=0
run_playbook "$work/first.log" || status=$?
expect_equal "the first run fails for the broken machine only" 2 "$status"
for n in 1 2; do
  expect_equal "machine $n's adapter after the first run" "10.90.0.1$n/24" \
    "$(ip -n "$prefix-$n" -4 -o addr show dev lan0 | awk '{print $4}')"
  recap "$work/first.log" "$n" | grep -q "failed=0" || fail "machine $n failed in the first run"
  recap "$work/first.log" "$n" | grep -Eq "changed=[1-9]" || fail "machine $n reported no change"
done
recap "$work/first.log" 3 | grep -q "failed=1" || fail "machine 3 did not fail"
grep -q 'chkIP: \\"yes\\" is not 0 or 1' "$work/first.log" \
  || fail "machine 3's failure does not say why"
expect_equal "machine 3's adapter is untouched" "" \
  "$(ip -n "$prefix-3" -4 -o addr show dev lan0)"
expect_equal "the machine's own package state" "$host_package" \
  "$(dpkg-query -W -f='${Status} ${Version}' quillon 2>/dev/null || true)"

status=0
run_playbook "$work/second.log" || status=$?
expect_equal "the second run fails for the broken machine only" 2 "$status"
for n in 1 2; do
  recap "$work/second.log" "$n" | grep -q "changed=0 " \
    || fail "machine $n reported a change in the second run: $(recap "$work/second.log" "$n")"
  recap "$work/second.log" "$n" | grep -q "failed=0" || fail "machine $n failed in the second run"
done

if [ "$failures" -gt 0 ]; then
  echo "--- first run ---"; cat "$work/first.log"
  echo "--- second run ---"; cat "$work/second.log"
fi
report
