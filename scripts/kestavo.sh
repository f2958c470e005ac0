#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Kestavo needs on Debian 12, builds it, then runs it or its tests.
#   bash scripts/kestavo.sh run    build the program alone (Release, warnings not fatal)
#                                  and start it
#   bash scripts/kestavo.sh test   check the code's format, build everything with warnings
#                                  as errors and run the whole test suite, then the fuzz
#                                  targets for a bounded time, then the suite under the
#                                  sanitizers
#   bash scripts/kestavo.sh windows       build Kestavo for Windows (MinGW-w64; the toolchain
#                                  is built once per machine) into a folder that runs
#                                  anywhere, packed as build/windows/Kestavo-<version>-win64.zip,
#                                  and its installer, Kestavo-<version>-win64-setup.exe
#   bash scripts/kestavo.sh test-windows  the same, then the test suite under Wine, then the
#                                  unpacked zip started under Wine on a virtual display and
#                                  driven, then the installer under Wine
set -euo pipefail

cd "$(dirname "$0")/.."
what=${1:-run}

. scripts/packages.sh
packages=("${KESTAVO_BUILD_PACKAGES[@]}")
case "$what" in
  windows | test-windows)
    packages+=("${KESTAVO_WINDOWS_PACKAGES[@]}")
    ;;
esac
if [ "$what" = test-windows ]; then
  # The smoke test's display, its key presses, its clipboard and its screenshot.
  packages+=(xvfb xauth xdotool xclip x11-utils imagemagick python3)
fi
if [ "$what" = test ]; then
  packages+=(
    # A display for the tests that need a real one, real key presses on it, its root
    # window's properties (xprop); privilege tools.
    xvfb xauth xdotool x11-utils util-linux
    # The desktop tests: the accessibility bus and a client of it, the checkers of the
    # menu entry and the AppStream data, dpkg-shlibdeps and file for the Debian package,
    # and lintian to check it.
    python3 dbus at-spi2-core python3-gi gir1.2-atspi-2.0 desktop-file-utils appstream
    dpkg-dev file lintian
    # The format check of the tracked sources.
    git clang-format
    # The fuzz targets: clang and its libFuzzer runtime (only recommended by clang).
    clang libclang-rt-14-dev
  )
fi
install_packages "${packages[@]}"

case "$what" in
  run)
    # A newer compiler's new warning must not keep anyone from starting the program: the
    # test command is where warnings are errors.
    cmake --preset release
    cmake --build --preset release
    exec ./build/release/Kestavo
    ;;
  test)
    # Code that clang-format would change fails the run before anything is built.
    sources=()
    while IFS= read -r file; do
      if [ -f "$file" ]; then sources+=("$file"); fi
    done < <(git ls-files -- '*.cpp' '*.h')
    if [ ${#sources[@]} -eq 0 ]; then
      echo "$0: no C++ sources listed by git: the format check needs a git checkout" >&2
      exit 1
    fi
    if ! clang-format --dry-run --Werror "${sources[@]}"; then
      echo "$0: clang-format would change the files above; run clang-format -i on them" >&2
      exit 1
    fi
    cmake --preset dev
    cmake --build --preset dev
    ctest --preset dev
    # Every fuzz target for 45 seconds, then the whole suite again under
    # AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake --preset fuzz
    cmake --build --preset fuzz
    bash fuzz/run.sh 45
    cmake --preset asan
    cmake --build --preset asan
    ctest --preset asan --parallel 2
    ;;
  windows | test-windows)
    bash scripts/windows-toolchain.sh
    # What only a native build can make (the pictures, the icons), for the cross build.
    cmake --preset release
    cmake --build --preset release --target KestavoHostFiles
    cmake --preset windows
    cmake --build --preset windows
    (cd build/windows && cpack -G ZIP && cpack -G NSIS)
    echo "Kestavo for Windows: $(ls build/windows/Kestavo-*-win64.zip)," \
      "its installer: $(ls build/windows/Kestavo-*-win64-setup.exe)"
    if [ "$what" = test-windows ]; then
      # A new prefix (wine.sh's own), one wineserver for the whole suite (each test would
      # start its own otherwise), and none left running afterwards, whatever happens.
      bash scripts/wine.sh --new
      trap 'bash scripts/wine.sh --stop' EXIT
      bash scripts/wine.sh --start
      ctest --preset windows --parallel 2
      bash scripts/wine.sh --stop
      python3 tests/windows/smoke.py build/windows/Kestavo-*-win64.zip \
        build/windows/main-window-windows.png
      python3 tests/windows/scaling.py build/windows/Kestavo-*-win64.zip \
        build/windows/main-window-windows-150.png
      python3 tests/windows/installer.py build/windows
    fi
    ;;
  *)
    echo "usage: $0 run|test|windows|test-windows" >&2
    exit 2
    ;;
esac
