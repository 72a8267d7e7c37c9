#!/usr/bin/env bash
# Cross-builds quillon.exe for 64-bit Windows with mingw-w64, and a zip of it with the help pages.
#
# Installs the cross toolchain and wine, then builds a static Qt (from Debian's own qt6-base
# source) and GoogleTest into a cache folder outside the checkout, each keyed by its version and
# reused when present. The cross build goes to build-windows/ (or $QUILLON_WINDOWS_BUILD_DIR).
#
#   QUILLON_CACHE   the cache folder (default ~/.cache/quillon)
#   QUILLON_JOBS    parallel jobs for the dependencies' builds (default: cores, at most 6; each
#                   Qt compiler takes up to 1 GB)
#
# With --dependencies it stops once the toolchain, Qt, QScintilla and GoogleTest are ready; with
# --test it runs the Windows tests under wine afterwards (what scripts/test.sh does). When the
# cross build is impossible here (the toolchain or Debian's sources cannot be had), --test says
# why and skips the Windows part instead of failing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLON_WINDOWS_BUILD_DIR:-$top/build-windows}
cache=${QUILLON_CACHE:-$HOME/.cache/quillon}
jobs=${QUILLON_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
toolchain=$top/cmake/mingw-w64-x86_64.cmake

qt_version=6.4.2
qt_prefix=$cache/qt6-$qt_version-mingw-static
qsci_version=2.13.3
qsci_prefix=$cache/qscintilla-$qsci_version-mingw-static
gtest_version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null | sed 's/-[^-]*$//' || true)
gtest_prefix=$cache/googletest-$gtest_version-mingw

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
apt=($SUDO apt-get -o DPkg::Lock::Timeout=900 -o Acquire::Retries=3)
export DEBIAN_FRONTEND=noninteractive

mode=${1:-}
log() { echo "build-windows: $*"; }

# The toolchain or a source package cannot be had: nothing of ours is at fault.
impossible()
{
  log "the Windows build is impossible here: $*"
  if [ "$mode" = "--test" ]; then
    log "SKIPPED: the Windows build and its wine tests did not run"
    exit 0
  fi
  exit 1
}

install_toolchain()
{
  local packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 dpkg-dev zip
                  googletest cmake ninja-build perl python3 qt6-base-dev qt6-base-dev-tools
                  libqscintilla2-qt6-dev)
  local missing=() p status
  for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  log "installing ${missing[*]}"
  "${apt[@]}" update -qq || impossible "apt-get update failed"
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || impossible "cannot install ${missing[*]}"
}

# apt-get source needs deb-src entries; add our own file only when the system has none.
ensure_source_entries()
{
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  log "adding deb-src entries (/etc/apt/sources.list.d/quillon-deb-src.sources)"
  $SUDO tee /etc/apt/sources.list.d/quillon-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${apt[@]}" update -qq || impossible "apt-get update failed"
}

# Unpacks Debian's source package $1 of the version that the installed binary package $2 has,
# which must be upstream version $3, into folder $4.
fetch_source()
{
  local version
  version=$(dpkg-query -W -f='${Version}' "$2")
  case $version in
    "$3"+*|"$3"-*) ;;
    *) log "$2 is $version here, not $3"; exit 1 ;;
  esac
  (cd "$4" && apt-get source -qq "$1=$version" >/dev/null 2>&1) \
    || impossible "cannot fetch Debian's source package $1 $version"
}

build_qt()
{
  [ -f "$qt_prefix/.complete" ] && { log "static Qt $qt_version from the cache ($qt_prefix)"; return; }
  local work=$cache/work/qt6-base-$qt_version
  local src
  src=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' 2>/dev/null | head -1)
  # A build that was cut short (a killed compiler, a lost session) goes on where it stopped.
  if [ -z "$src" ] || [ ! -f "$src/build/build.ninja" ]; then
    ensure_source_entries
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work"
    log "fetching Debian's qt6-base $qt_version source"
    # The source of the host's own Qt, whose tools (moc, rcc, uic) the cross build uses.
    fetch_source qt6-base qt6-base-dev "$qt_version" "$work"
    src=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' | head -1)
    log "configuring static Qt $qt_version for Windows"
    # Debian's source lacks wintab.h, which tablet events need in the Windows plugin.
    (cd "$src" && mkdir -p build && cd build \
       && ../configure -release -static -prefix "$qt_prefix" \
            -xplatform win32-g++ -qt-host-path /usr \
            -nomake examples -nomake tests \
            -no-opengl -no-dbus -no-icu -no-feature-tabletevent \
            -no-feature-sql -no-feature-printsupport \
            -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz \
            -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
               -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 \
       || { tail -40 configure.log; exit 1; })
  fi
  log "building static Qt $qt_version for Windows with $jobs jobs (about 11 min on 4 free cores)"
  (cd "$src/build" && cmake --build . --parallel "$jobs" >build.log 2>&1 \
     || { grep -B2 -A8 '^FAILED' build.log | head -60; exit 1; })
  (cd "$src/build" && cmake --install . >/dev/null)
  touch "$qt_prefix/.complete"
  rm -rf "$work"
}

# QScintilla from Debian's qscintilla2 source, with a CMake project of ours (its own is qmake's).
build_qscintilla()
{
  [ -f "$qsci_prefix/.complete" ] && { log "QScintilla $qsci_version from the cache"; return; }
  ensure_source_entries
  local work=$cache/work/qscintilla
  rm -rf "$work" "$qsci_prefix"
  mkdir -p "$work"
  fetch_source qscintilla2 libqscintilla2-qt6-dev "$qsci_version" "$work"
  local src
  src=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'qscintilla2-*' | head -1)
  log "building QScintilla $qsci_version for Windows"
  cmake -S "$top/cmake/qscintilla" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQSCINTILLA_SOURCE="$src" -DCMAKE_INSTALL_PREFIX="$qsci_prefix" >/dev/null
  cmake --build "$work/build" --parallel "$jobs" >/dev/null
  cmake --install "$work/build" >/dev/null
  touch "$qsci_prefix/.complete"
  rm -rf "$work"
}

# GoogleTest from Debian's googletest package, which ships its source in /usr/src/googletest.
build_gtest()
{
  local prefix=$gtest_prefix
  [ -f "$prefix/.complete" ] && { log "GoogleTest $gtest_version from the cache"; return; }
  log "building GoogleTest $gtest_version for Windows"
  local work=$cache/work/googletest
  rm -rf "$work" "$prefix"
  cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$work" --parallel "$jobs" >/dev/null
  cmake --install "$work" >/dev/null
  touch "$prefix/.complete"
  rm -rf "$work"
}

# The wine prefix that the build's text compiler and the tests run in, made once: parallel first
# starts would each try to make it.
prepare_wine()
{
  export WINEPREFIX=${WINEPREFIX:-$cache/wine-prefix}
  [ -f "$WINEPREFIX/system.reg" ] && return
  log "making the wine prefix $WINEPREFIX"
  WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wineboot --init >/dev/null 2>&1
  wineserver -w
}

build_quillon()
{
  log "cross-building Quillon into $build"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQSCINTILLA_LIBRARY="$qsci_prefix/lib/libqscintilla2_qt6.a" \
    -DQSCINTILLA_INCLUDE_DIR="$qsci_prefix/include" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$top/cmake/wine-emulator.sh" \
    -DQUILLON_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
}

package_zip()
{
  local stage=$build/package/Quillon
  rm -rf "$build/package"
  mkdir -p "$stage"
  # The watcher that puts a tried configuration back when the program is gone.
  cp "$build/src/app/quillon.exe" "$build/src/app/quillon-restore-watcher.exe" "$stage/"
  cp -r "$build/src/app/QLN-Help" "$stage/"
  (cd "$build/package" && zip -qr "$build/quillon-windows-x64.zip" Quillon)
  log "$build/quillon-windows-x64.zip"
}

install_toolchain
build_qt
build_qscintilla
build_gtest
[ "$mode" = "--dependencies" ] && exit 0
prepare_wine
build_quillon
package_zip
if [ "$mode" = "--test" ]; then
  log "running the Windows tests under wine"
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
fi
