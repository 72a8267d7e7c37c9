#!/usr/bin/env bash
# Installs every Debian package that building, testing and the sandbox need. Safe to run again.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqscintilla2-qt6-dev
  libnl-3-dev libnl-route-3-dev libcups2-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the machine the program and its tests work on
  iproute2 util-linux procps passwd dnsmasq-base isc-dhcp-client udhcpc
  cups-daemon cups-client openssl xdg-utils jq
  # windows without a screen, the tray host, screenshots, icons
  xvfb xauth trayer xdotool x11-utils imagemagick librsvg2-bin fonts-dejavu-core
  hyperfine
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
