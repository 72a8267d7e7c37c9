#!/usr/bin/env bash
# Builds the .deb with CPack, checks it (lintian, appstreamcli, desktop-file-validate), then, in
# fresh mount, network, UTS and PID namespaces with overlays over /usr, /etc and /var, installs it
# with dpkg, runs the installed quillon on the simulated machine, removes it and looks for
# anything left behind. The machine's own files are never touched. Usage: package-test.sh BUILD
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# fail, expect_equal, expect_line, expect_match and the count of failures.
# shellcheck source=../activation/checks.sh
source "$here/../activation/checks.sh"

# --- outside: build and check the package, then go into the namespaces ---

outside() {
  local build=$1 deb status=0
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: dpkg installs into the machine's (overlaid) root only as root"
    exit 77
  fi
  work=$(mktemp -d /tmp/quillon-package.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  export TMPDIR=$work
  cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; exit 1; }
  deb=$(echo "$work"/out/quillon_*.deb)
  [ -f "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: no package built"; exit 1; }
  check_package "$work" "$deb"
  unshare --mount --propagation private --net --uts --pid --fork --mount-proc \
    bash "$0" --inside "$work" "$deb" || status=$?
  [ "$status" -eq 0 ] || failures=$((failures + 1))
  report
}

check_package() {
  local work=$1 deb=$2 tags
  # Every tag lintian reports at warning or error level fails the test (the info tags are
  # weighed in the report of this package's work).
  tags=$(lintian --no-tag-display-limit --fail-on none "$deb" 2>&1 | grep -E '^[EW]: ' || true)
  expect_equal "lintian errors and warnings" "" "$tags"
  mkdir -p "$work/contents"
  dpkg-deb -x "$deb" "$work/contents"
  appstreamcli validate --no-net --explain \
    "$work/contents/usr/share/metainfo/io.github.quillon.Quillon.metainfo.xml" >"$work/as.log" 2>&1 \
    || { cat "$work/as.log"; fail "appstreamcli validate"; }
  desktop-file-validate "$work/contents/usr/share/applications/quillon.desktop" \
    || fail "desktop-file-validate"
  for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 scalable; do
    ls "$work/contents/usr/share/icons/hicolor/$size/apps/quillon."* >/dev/null 2>&1 \
      || fail "no $size icon"
  done
  [ -f "$work/contents/usr/share/quillon/QLN-Help/qln2help_en.htm" ] || fail "no help pages"
  for helper in quillon-apply-helper quillon-restore-watcher; do
    [ -x "$work/contents/usr/libexec/quillon/$helper" ] || fail "no helper program $helper"
  done
  expect_match "polkit action names the packaged helper" \
    '>/usr/libexec/quillon/quillon-apply-helper<' \
    "$work/contents/usr/share/polkit-1/actions/org.quillon.apply.policy"
  for library in libquillon-scripts.so libquillon-networkmanager.so; do
    [ -f "$work/contents/usr/lib/quillon/plugins/$library" ] || fail "no library $library"
  done
  # The libraries loaded on demand count too: libnm only the NetworkManager backend links.
  for package in libqt6widgets6 libnm0; do
    expect_equal "Depends computed from the libraries: $package" yes \
      "$(dpkg-deb -f "$deb" Depends | grep -q "$package" && echo yes || echo no)"
  done
  # Loaded as a plug-in for the scalable icon, so no library scan finds it.
  expect_equal "Depends names the SVG image plug-in" yes \
    "$(dpkg-deb -f "$deb" Depends | grep -q libqt6svg6 && echo yes || echo no)"
}

# --- inside the namespaces: a private copy of the machine's /usr, /etc and /var ---

overlay() {
  local folder=$1 work=$2 name
  name=$(tr / _ <<<"$folder")
  mkdir -p "$work/lower$folder" "$work/upper$name" "$work/overlay-work$name"
  # The folder as it was, to tell afterwards what the package added.
  mount --bind "$folder" "$work/lower$folder"
  mount -t overlay overlay \
    -o "lowerdir=$folder,upperdir=$work/upper$name,workdir=$work/overlay-work$name" "$folder"
}

private_machine() {
  local work=$1 folder
  for folder in /usr /etc /var; do overlay "$folder" "$work"; done
  # Nothing of the machine's own runtime state or services is reachable from here.
  mount -t tmpfs tmpfs /run
  unset DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR DISPLAY WAYLAND_DISPLAY
  export HOME=$work/home TMPDIR=$work/tmp
  mkdir -p "$HOME" "$TMPDIR"
  unset XDG_CONFIG_HOME
}

sim_machine() {
  cat >"$1" <<'JSON'
{"adapters":[{"SettingID":"{sim0}","Caption":"[00000001] sim","IPAddress":["10.0.0.1"],
 "IPSubnet":["255.0.0.0"]}]}
JSON
}

profile_settings() {
  local number=$1
  printf '[Settings]\nLanguage=en\n[Device0]\nSettingID={sim0}\n[%s]\nname=Office\nDeviceID=0\n' \
    "$number"
  printf 'chkIP=1\nIPradio=1\nIPList=10.0.0.5:255.0.0.0|\nGatewayList=10.0.0.254|\n'
}

# quillon on the simulated machine, headless; its output in $work/quillon.out, errors in
# $work/quillon.err.
run_installed() {
  local work=$1 status=0
  shift
  QUILLON_PLATFORM=sim QUILLON_SIM_STATE=$work/machine.json \
    timeout 60 quillon "$@" >"$work/quillon.out" 2>"$work/quillon.err" || status=$?
  return "$status"
}

test_installed_program() {
  local work=$1 status start elapsed page config=$HOME/.config/Quillon
  expect_equal "installed program" /usr/bin/quillon "$(command -v quillon)"
  expect_equal "quillon --version" "Quillon $(dpkg-query -W -f='${Version}' quillon)" \
    "$(timeout 10 quillon --version 2>&1)"
  expect_equal "quillon --help, first line" "Usage: quillon [-a N | -as N | -h]" \
    "$(timeout 10 quillon --help 2>&1 | head -n 1)"
  # Found where man looks, and rendered from there (man -l keeps no formatted copy in
  # /var/cache/man, which would outlive the package).
  page=$(man -w quillon 2>/dev/null) || fail "man finds no page quillon"
  expect_equal "manual page" /usr/share/man/man1/quillon.1.gz "$page"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^EXIT STATUS' || fail "man quillon"

  sim_machine "$work/machine.json"
  mkdir -p "$config"
  profile_settings 1 >"$config/settings.ini"
  status=0
  run_installed "$work" -as 1 || status=$?
  expect_equal "exit status of -as 1" 0 "$status"
  expect_line "output of -as 1" "IP + Subnet Mask: OK" "$(cat "$work/quillon.out")"
  expect_equal "standard error of -as 1 (a quiet start)" "" "$(cat "$work/quillon.err")"
  expect_match "LastActive in the user's settings.ini" '^LastActive=1$' "$config/settings.ini"
  [ ! -e /usr/bin/settings.ini ] || fail "root's run wrote /usr/bin/settings.ini"

  # A settings.ini that already stands beside the installed program is used.
  profile_settings 2 >/usr/bin/settings.ini
  status=0
  run_installed "$work" -as 2 || status=$?
  expect_equal "exit status of -as 2 beside the program" 0 "$status"
  expect_match "LastActive beside the program" '^LastActive=2$' /usr/bin/settings.ini
  expect_match "the user's settings.ini unchanged" '^LastActive=1$' "$config/settings.ini"
  rm /usr/bin/settings.ini

  # A plain start without a display ends at once.
  start=$(date +%s%N)
  status=0
  env -u QT_QPA_PLATFORM timeout 10 quillon >/dev/null 2>"$work/quillon.err" || status=$?
  elapsed=$((($(date +%s%N) - start) / 1000000))
  expect_equal "exit status without a display" 4 "$status"
  [ "$elapsed" -lt 1000 ] || fail "a start without a display took $elapsed ms"
  grep -q 'no display' "$work/quillon.err" \
    || fail "no message without a display: $(cat "$work/quillon.err")"
}

# Whatever the package put anywhere must be gone after its removal: every path it listed is
# either gone or was there before it (a shared folder such as /usr/share/icons/hicolor).
test_nothing_left() {
  local work=$1 path name
  while IFS= read -r path; do
    [ -e "$path" ] || continue
    [ -e "$work/lower$path" ] || fail "left behind: $path"
  done <"$work/installed-files"
  for name in /usr /etc /var; do
    find "$work/upper$(tr / _ <<<"$name")" -iname '*quillon*' -printf "left behind: $name/%P\n"
  done >"$work/leftovers"
  [ ! -s "$work/leftovers" ] || fail "$(cat "$work/leftovers")"
}

inside() {
  local work=$1 deb=$2
  private_machine "$work"
  dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; return 1; }
  dpkg -L quillon >"$work/installed-files"
  test_installed_program "$work"
  dpkg --purge quillon >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
  test_nothing_left "$work"
  [ "$failures" -eq 0 ]
}

if [ "${1:-}" = "--inside" ]; then
  inside "$2" "$3"
else
  outside "$1"
fi
