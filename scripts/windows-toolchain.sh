#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds what Kestavo for Windows links, from Debian's own source packages: Qt (Core,
# Gui, Widgets, Test and the windows and offscreen platforms) and libjpeg, for
# x86_64-w64-mingw32, shared, Release.
#
#   bash scripts/windows-toolchain.sh            build it unless it is in the cache
#   bash scripts/windows-toolchain.sh --prefix   print the cache folder it lands in
#
# It lands in ~/.cache/kestavo/ (or $XDG_CACHE_HOME/kestavo/), in a folder whose name
# carries a digest of the recipe below: a changed recipe builds anew, an unchanged one is
# reused. The Qt build is long (about half an hour on two cores): it is done once per
# machine, and the folder counts only once its ".complete" mark is written, last.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kestavo

qt_version=6.4.2
jpeg_version=2.1.5
# Qt, as little of it as Kestavo and its tests need. Bundled third-party libraries, since
# the MinGW sysroot has none of them.
qt_flags=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_opengl_dynamic=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF
  # 6.4.2's windows platform plugin does not link with it (QWindowsDirectWriteFontDatabase).
  -DFEATURE_directwrite3=OFF
  # Debian's source lacks src/3rdparty/wintab.
  -DFEATURE_tabletevent=OFF
  # Debian's cross-building patch turns it on.
  -DFEATURE_androiddeployqt=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
)
jpeg_flags=(
  -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF
  -DWITH_SIMD=ON
)

recipe_digest() {
  {
    echo "qt $qt_version ${qt_flags[*]}"
    echo "jpeg $jpeg_version ${jpeg_flags[*]}"
    # The toolchain file without its comments: what it does, not how it is explained.
    sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/cmake/mingw-w64.cmake"
    x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null || true
  } | sha256sum | cut -c1-12
}

prefix_name() { echo "mingw64-qt$qt_version-jpeg$jpeg_version-$(recipe_digest)"; }

if [ "${1:-}" = --prefix ]; then
  echo "$cache/$(prefix_name)"
  exit 0
fi

. "$here/scripts/packages.sh"
# The native build's packages give Qt's host tools (moc, uic, rcc) of the same version.
install_packages "${KESTAVO_BUILD_PACKAGES[@]}" "${KESTAVO_WINDOWS_PACKAGES[@]}"

prefix=$cache/$(prefix_name)
if [ -f "$prefix/.complete" ]; then
  echo "windows-toolchain: reusing $prefix"
  exit 0
fi

step() { printf '\nwindows-toolchain: %s\n' "$*" >&2; }

# Source packages need a deb-src entry beside the deb one.
if ! apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx 'Sources'; then
  step "adding Debian's source entries (deb-src)"
  src=/etc/apt/sources.list.d/kestavo-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      as_root tee "$src" >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      as_root tee /etc/apt/sources.list.d/kestavo-deb-src.list >/dev/null
  fi
  as_root apt-get update
fi

work=$cache/work
mkdir -p "$work"
# Qt's installed CMake files name the folder they were installed to: build straight into
# the final one, and leave the mark only when everything is in.
rm -rf "$prefix"
mkdir -p "$prefix"
export KESTAVO_WINDOWS_PREFIX=$prefix
toolchain=$here/cmake/mingw-w64.cmake

fetch() { # package version: unpacks the source package once into $work
  local dir
  dir=$(find "$work" -maxdepth 1 -type d -name "$1-$2*" | head -n1)
  if [ -z "$dir" ]; then
    step "fetching Debian's source package $1"
    (cd "$work" && apt-get source --only-source "$1=$(apt-cache showsrc "$1" |
      awk '/^Version:/ {print $2}' | grep "^$2" | head -n1)" >&2)
    dir=$(find "$work" -maxdepth 1 -type d -name "$1-$2*" | head -n1)
  fi
  [ -n "$dir" ] || { echo "windows-toolchain: no source of $1 $2" >&2; exit 1; }
  echo "$dir"
}

jobs=$(nproc)

# Runs a build step with its whole output in a log beside the build: the terminal gets one
# line a step ("[n/all] ..."), and on a failure the end of the log.
logged() { # log-file command...
  local log=$1 status
  shift
  set +e
  "$@" 2>&1 | tee "$log" | grep --line-buffered -E '^\[[0-9]+/[0-9]+\]|^-- (Configuring|Generating) done|FAILED:'
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 0 ]; then
    echo "windows-toolchain: failed ($status); the end of $log:" >&2
    tail -n 80 "$log" >&2
    exit 1
  fi
}

step "libjpeg-turbo $jpeg_version"
jpeg_src=$(fetch libjpeg-turbo "$jpeg_version")
rm -rf "$work/build-jpeg"
logged "$work/jpeg-configure.log" cmake -S "$jpeg_src" -B "$work/build-jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${jpeg_flags[@]}"
logged "$work/jpeg-build.log" cmake --build "$work/build-jpeg" -j "$jobs"
logged "$work/jpeg-install.log" cmake --install "$work/build-jpeg"

step "Qt $qt_version: configuring"
qt_src=$(fetch qt6-base "$qt_version")
rm -rf "$work/build-qt"
logged "$work/qt-configure.log" cmake -S "$qt_src" -B "$work/build-qt" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_flags[@]}"

step "Qt $qt_version: building (about 1,050 steps, half an hour on two cores)"
# Ninja shows each step as [done/all]; one line a step is the progress.
logged "$work/qt-build.log" cmake --build "$work/build-qt" -j "$jobs"
step "Qt $qt_version: installing"
logged "$work/qt-install.log" cmake --install "$work/build-qt"

touch "$prefix/.complete"
rm -rf "$work/build-qt" "$work/build-jpeg"
step "done: $prefix ($(du -sh "$prefix" | cut -f1))"
