#!/usr/bin/env bash
# Cross-builds quillon.exe for 64-bit Windows with mingw-w64, a zip of it with the help pages,
# README and licence, and an installer of the same files made with NSIS.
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
# why and skips the Windows part instead of failing, except with CI=true, where it fails.
#   QUILLON_WINDOWS_STOP_AFTER=sources   stop once the sources of Qt and QScintilla are unpacked
#                   (the first-run test uses it to stay short)
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/failure-report.sh"
source "$top/scripts/test-steps.sh"
build=${QUILLON_WINDOWS_BUILD_DIR:-$top/build-windows}
cache=${QUILLON_CACHE:-$HOME/.cache/quillon}
jobs=${QUILLON_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
toolchain=$top/cmake/mingw-w64-x86_64.cmake

qt_version=6.4.2
# Only what the Windows build uses: Core, Gui, Widgets, Network (the single-instance pipe) and
# Test. Whatever else qtbase has is left out, which saves a third of the build on a small machine.
qt_configure=(-release -static -xplatform win32-g++ -qt-host-path /usr
              -nomake examples -nomake tests
              -no-opengl -no-dbus -no-icu -no-feature-sql -no-feature-printsupport
              -no-feature-concurrent -no-feature-xml -no-feature-vulkan -no-feature-ssl
              -no-feature-networklistmanager
              # Not -no-feature-direct2d: Qt 6.4 then leaves the DirectWrite font database out
              # of QtGui while the Windows platform plugin still calls it, and no program links.
              # Debian's source lacks wintab.h, which tablet events need in the Windows plugin.
              -no-feature-tabletevent
              -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz)
# The cache is keyed by the version and by what is configured, so a change to either builds anew.
qt_key=$(printf '%s\n' "${qt_configure[@]}" | md5sum | cut -c1-8)
qt_prefix=$cache/qt6-$qt_version-mingw-static-$qt_key
qsci_version=2.13.3
qsci_prefix=$cache/qscintilla-$qsci_version-mingw-static-$qt_key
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
  if [ "$mode" = "--test" ] && [ "${CI:-}" != true ]; then
    log "SKIPPED: the Windows build and its wine tests did not run"
    exit 0
  fi
  exit 1
}

install_toolchain()
{
  local packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 dpkg-dev zip nsis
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

# apt-get source needs deb-src entries. When the system has none, they are made from its own deb
# entries, so that the sources come from whatever mirror the machine is set up with.
ensure_source_entries()
{
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
  local stanzas=(/etc/apt/sources.list.d/*.sources)
  if grep -qsE '^[[:space:]]*(deb-src|Types:.*deb-src)' "${lists[@]}" "${stanzas[@]}"; then
    return
  fi
  log "adding deb-src entries made from the system's deb entries"
  local derived
  derived=$( { sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "${lists[@]}" 2>/dev/null || true; } )
  [ -z "$derived" ] || printf '%s\n' "$derived" | $SUDO tee /etc/apt/sources.list.d/quillon-deb-src.list >/dev/null
  # deb822: each stanza whose Types has deb, again with Types deb-src.
  local file
  derived=$(for file in "${stanzas[@]}"; do
    [ -f "$file" ] || continue
    awk 'function flush() {
           if (stanza != "" && (" " types " ") ~ / deb /) printf "Types: deb-src\n%s\n", stanza
           stanza = ""; types = ""
         }
         /^[[:space:]]*$/ { flush(); next }
         /^#/ { next }
         /^Types:/ { types = $0; sub(/^Types:[[:space:]]*/, "", types); next }
         { stanza = stanza $0 "\n" }
         END { flush() }' "$file"
  done)
  [ -z "$derived" ] || printf '%s\n' "$derived" | $SUDO tee /etc/apt/sources.list.d/quillon-deb-src.sources >/dev/null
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
  # The index of the source packages may be missing until the first update that knows deb-src.
  (cd "$4" && apt-get source -qq "$1=$version" >/dev/null 2>&1) && return
  "${apt[@]}" update -qq || impossible "apt-get update failed"
  (cd "$4" && apt-get source -qq "$1=$version" >/dev/null) \
    || impossible "cannot fetch Debian's source package $1 $version"
}

# The unpacked qt6-base source in the work folder, if one is there.
qt_source_folder()
{
  [ -d "$1" ] || return 0
  find "$1" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' | head -1
}

build_qt()
{
  [ -f "$qt_prefix/.complete" ] && { log "static Qt $qt_version from the cache ($qt_prefix)"; return; }
  local work=$cache/work/qt6-base-$qt_version-$qt_key
  local src
  src=$(qt_source_folder "$work")
  # A build that was cut short (a killed compiler, a lost session) goes on where it stopped.
  if [ -z "$src" ] || [ ! -f "$src/build/build.ninja" ]; then
    ensure_source_entries
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work"
    log "fetching Debian's qt6-base $qt_version source"
    # The source of the host's own Qt, whose tools (moc, rcc, uic) the cross build uses.
    fetch_source qt6-base qt6-base-dev "$qt_version" "$work"
    src=$(qt_source_folder "$work")
    [ -n "$src" ] || impossible "Debian's qt6-base source did not unpack into $work"
    if [ "${QUILLON_WINDOWS_STOP_AFTER:-}" = sources ]; then
      log "the source is unpacked in $src; stopping there, as QUILLON_WINDOWS_STOP_AFTER asks"
      exit 0
    fi
    log "configuring static Qt $qt_version for Windows"
    (cd "$src" && mkdir -p build && cd build \
       && ../configure "${qt_configure[@]}" -prefix "$qt_prefix" \
            -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
               -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 \
       || { tail -40 configure.log; exit 1; })
  fi
  log "building static Qt $qt_version for Windows with $jobs jobs (about 25 min on 2 cores)"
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
# starts would each try to make it. It reports Windows 10, the oldest system the program names in
# its manifest (a new prefix reports Windows 7); that is looked for in every prefix, so that one
# made before gets it too.
prepare_wine()
{
  export WINEPREFIX=${WINEPREFIX:-$cache/wine-prefix}
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log "making the wine prefix $WINEPREFIX"
    WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wineboot --init >/dev/null 2>&1
    wineserver -w
  fi
  if ! grep -qs '^"Version"="win10"' "$WINEPREFIX/user.reg"; then
    log "setting the wine prefix to Windows 10"
    WINEDEBUG=-all wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1
    wineserver -w
  fi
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

# What the zip and the installer hold: the programs without their symbol tables, the help pages,
# README and licence.
stage_package()
{
  local stage=$build/package/Quillon
  rm -rf "$build/package"
  mkdir -p "$stage"
  # The watcher that puts a tried configuration back when the program is gone.
  local program
  # The apply service, which the installer registers; the zip only carries it.
  for program in quillon.exe quillon-restore-watcher.exe quillon-apply-service.exe; do
    x86_64-w64-mingw32-strip --strip-all -o "$stage/$program" "$build/src/app/$program"
  done
  cp -r "$build/src/app/QLN-Help" "$stage/"
  cp "$top/README.md" "$stage/"
  if [ -f "$top/LICENSE" ]; then
    cp "$top/LICENSE" "$stage/LICENSE"
  else
    cp /usr/share/common-licenses/GPL-3 "$stage/LICENSE"
  fi
}

package_zip()
{
  rm -f "$build/quillon-windows-x64.zip"
  (cd "$build/package" && zip -qr "$build/quillon-windows-x64.zip" Quillon)
  log "$build/quillon-windows-x64.zip"
}

package_installer()
{
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  makensis -V2 -DSTAGE="$build/package/Quillon" -DVERSION="$version" \
    -DICON="$build/src/app/quillon-resources/quillon.ico" \
    -DOUTFILE="$build/quillon-setup-x64.exe" "$top/packaging/windows/quillon.nsi" >/dev/null
  log "$build/quillon-setup-x64.exe"
}

start=$SECONDS
install_toolchain
phase_done "Windows toolchain" "$start"
start=$SECONDS
build_qt
phase_done "static Qt for Windows" "$start"
start=$SECONDS
build_qscintilla
build_gtest
phase_done "QScintilla, GoogleTest for Windows" "$start"
[ "$mode" = "--dependencies" ] && exit 0
start=$SECONDS
prepare_wine
build_quillon
stage_package
package_zip
package_installer
phase_done "Windows build" "$start"
if [ "$mode" = "--test" ]; then
  log "running the Windows tests under wine"
  start=$SECONDS
  run_ctest --test-dir "$build" --parallel "$(nproc)"
  phase_done "Windows tests under wine" "$start"
fi
