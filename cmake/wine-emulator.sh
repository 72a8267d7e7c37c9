#!/usr/bin/env bash
# Runs a cross-built Windows program under wine for the build (the text compiler) and CTest:
# its own wine prefix in the cache, no debug chatter, no offer to install Mono or Gecko.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-${QUILLON_CACHE:-$HOME/.cache/quillon}/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine hands no QT_* variable to the program; WINE-prefixed ones arrive without the prefix.
[ -z "${QT_QPA_PLATFORM:-}" ] || export WINEQT_QPA_PLATFORM=$QT_QPA_PLATFORM
# The offscreen platform there finds fonts only in a folder named to it: the same DejaVu fonts
# the Linux tests measure captions in.
if [ -d /usr/share/fonts/truetype/dejavu ]; then
  export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-Z:/usr/share/fonts/truetype/dejavu}
fi
exec wine "$@"
