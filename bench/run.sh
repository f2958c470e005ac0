#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kestavo's benchmarks: installs what they need on Debian 12, configures the `bench`
# preset (Release, build/bench), builds the benchmark program, the program itself and
# the bare-window yardstick, and runs them under Xvfb. See bench/README.md.
#   bash bench/run.sh                                  everything
#   bash bench/run.sh --benchmark_filter='economy'    Google Benchmark options pass on
set -euo pipefail

cd "$(dirname "$0")/.."

. scripts/packages.sh
install_packages "${KESTAVO_BUILD_PACKAGES[@]}" \
  libbenchmark-dev libxcb1-dev pkg-config xvfb xauth # Google Benchmark, XCB to see windows

cmake --preset bench
cmake --build build/bench --target KestavoBench

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# One X server of a common size for the benchmark and the programs it starts.
XDG_RUNTIME_DIR="$runtime" xvfb-run -a -s "-screen 0 1280x1024x24" \
  ./build/bench/KestavoBench "$@"
