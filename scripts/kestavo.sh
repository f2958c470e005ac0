#!/usr/bin/env bash
# Installs what Kestavo needs on Debian 12, builds it, then runs it or its tests.
#   bash scripts/kestavo.sh run    build and start the program
#   bash scripts/kestavo.sh test   build and run the whole test suite, then the fuzz targets
#                                  for a bounded time, then the suite under the sanitizers
set -euo pipefail

cd "$(dirname "$0")/.."
what=${1:-run}

. scripts/packages.sh
packages=("${KESTAVO_BUILD_PACKAGES[@]}")
if [ "$what" = test ]; then
  packages+=(
    # A display for the tests that need a real one, real key presses on it; privilege tools.
    xvfb xauth xdotool util-linux
    # The desktop tests: the accessibility bus and a client of it, the checkers of the
    # menu entry and the AppStream data, dpkg-shlibdeps and file for the Debian package.
    python3 dbus at-spi2-core python3-gi gir1.2-atspi-2.0 desktop-file-utils appstream
    dpkg-dev file
    # The fuzz targets: clang and its libFuzzer runtime (only recommended by clang).
    clang libclang-rt-14-dev
  )
fi
install_packages "${packages[@]}"

cmake --preset dev
cmake --build --preset dev

case "$what" in
  run)
    exec ./build/dev/Kestavo
    ;;
  test)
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
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
