#!/usr/bin/env bash
# Installs what Kestavo needs on Debian 12, builds it, then runs it or its tests.
#   bash scripts/kestavo.sh run    build and start the program
#   bash scripts/kestavo.sh test   build and run the whole test suite, then again under the
#                                  sanitizers, then the fuzz targets for a bounded time
set -euo pipefail

cd "$(dirname "$0")/.."
what=${1:-run}

packages=(
  qt6-base-dev cmake g++ ninja-build libjpeg-dev fonts-liberation
  # The tests: a display for the tests that need a real one, privilege tools.
  xvfb xauth util-linux
  # The desktop tests: the accessibility bus and a client of it, the checkers of the menu
  # entry and the AppStream data, dpkg-shlibdeps for the Debian package.
  dbus at-spi2-core python3-gi gir1.2-atspi-2.0 desktop-file-utils appstream dpkg-dev
)
if [ "$what" = test ]; then
  # The fuzz targets: clang and its libFuzzer runtime (only recommended by clang).
  packages+=(clang libclang-rt-14-dev)
fi

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_if_needed apt-get update
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake --preset dev
cmake --build --preset dev

case "$what" in
  run)
    exec ./build/dev/Kestavo
    ;;
  test)
    ctest --preset dev
    # The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then every
    # fuzz target for 45 seconds.
    cmake --preset asan
    cmake --build --preset asan
    ctest --preset asan --parallel 2
    cmake --preset fuzz
    cmake --build --preset fuzz
    bash fuzz/run.sh 45
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
