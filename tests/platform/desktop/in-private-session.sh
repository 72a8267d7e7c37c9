#!/usr/bin/env bash
# Runs a test in a session of its own: a private session bus (dconf-service started on it by
# D-Bus activation) and private configuration and runtime folders, never the user's.
set -euo pipefail
for tool in dbus-run-session dbus-monitor gsettings /usr/libexec/dconf-service; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/runtime" "$home/cache"
chmod 700 "$home/runtime"
export XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime XDG_CACHE_HOME=$home/cache
export GSETTINGS_BACKEND=dconf XDG_CURRENT_DESKTOP=KDE
unset DBUS_SESSION_BUS_ADDRESS
exec dbus-run-session -- "$@"
