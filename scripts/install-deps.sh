#!/usr/bin/env bash
# Installs every Debian package that building, testing and the sandbox need. Safe to run again.
source "$(dirname "$0")/failure-report.sh"

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqscintilla2-qt6-dev
  libnl-3-dev libnl-route-3-dev libcups2-dev libssl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the machine the program and its tests work on
  iproute2 util-linux procps passwd dnsmasq-base isc-dhcp-client udhcpc
  cups-daemon cups-client openssl xdg-utils jq
  # the schema of the machine-readable command line, checked by its tests
  python3-jsonschema
  # the fleet example: Ansible over SSH to machines in private namespaces
  ansible openssh-server python3-apt
  # desktop authorization: polkit and pkexec on a private system bus
  polkitd pkexec dbus-daemon
  # NetworkManager, its client library and a bus of their own (dbus-daemon above) for the NetworkManager tests
  network-manager libnm-dev
  # the desktop's proxy: GIO's GSettings, dconf on a private session bus, the proxy schemas and
  # dbus-monitor for KDE's notice
  libglib2.0-dev libglib2.0-bin dconf-service dconf-gsettings-backend gsettings-desktop-schemas
  dbus-bin
  # windows without a screen, a window manager and the tray host, screenshots, icons, a font
  # with Chinese glyphs
  xvfb xauth openbox trayer xdotool x11-utils imagemagick librsvg2-bin fonts-dejavu-core
  fonts-wqy-microhei
  hyperfine libxcb1-dev
  # the package: its Depends, its checks, the man page
  dpkg-dev fakeroot lintian appstream desktop-file-utils man-db groff-base
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
# systemd-resolved for the NetworkManager tests, unpacked into a cache and never installed.
prepare_resolved() { $SUDO bash "$(dirname "$0")/nm-bed.sh" prepare; }

if [ ${#missing[@]} -eq 0 ]; then
  prepare_resolved
  echo "install-deps: everything is installed"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
# Packages that ship a service must not start it here: the tests start their own private copies,
# and the machine's own network is never touched. A policy-rc.d of ours that refuses every start
# stands only while apt runs.
policy=/usr/sbin/policy-rc.d
placed_policy=""
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  placed_policy=1
fi
remove_policy() { [ -z "$placed_policy" ] || $SUDO rm -f "$policy"; }
trap remove_policy EXIT
apt=($SUDO apt-get -o DPkg::Lock::Timeout=900 -o Acquire::Retries=3)
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
prepare_resolved
