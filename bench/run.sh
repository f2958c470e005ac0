#!/usr/bin/env bash
# Kestavo's benchmarks: installs what they need on Debian 12, configures the `bench`
# preset (Release, build/bench), builds the benchmark program, the program itself and
# the bare-window yardstick, and runs them under Xvfb. See bench/README.md.
#   bash bench/run.sh                                  everything
#   bash bench/run.sh --benchmark_filter='economy'    Google Benchmark options pass on
set -euo pipefail

cd "$(dirname "$0")/.."

packages=(
  qt6-base-dev cmake g++ ninja-build libjpeg-dev fonts-liberation
  # The benchmarks: Google Benchmark, XCB to see the program's window appear, a display.
  libbenchmark-dev libxcb1-dev pkg-config xvfb xauth
)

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

cmake --preset bench
cmake --build build/bench --target KestavoBench

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# One X server of a common size for the benchmark and the programs it starts.
XDG_RUNTIME_DIR="$runtime" xvfb-run -a -s "-screen 0 1280x1024x24" \
  ./build/bench/KestavoBench "$@"
