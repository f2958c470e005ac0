#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where one figure's time goes, on the program's window and on the stock window, counted in
# instructions (callgrind), which machine load does not change. Run bench/run.sh once first
# (it installs, configures and builds); this adds Debian's valgrind.
#   bash bench/profile.sh 'economy step, nothing clamped'      [rounds, 40 by default]
# Writes build/bench/profile/{program,stock}.callgrind and prints, per operation, the
# instructions of each side and the functions that take them (inclusive).
set -euo pipefail

cd "$(dirname "$0")/.."
figure=${1:?"the figure's name, as the summary prints it"}
rounds=${2:-40}
out=build/bench/profile
mkdir -p "$out"
. scripts/packages.sh
install_packages valgrind xvfb xauth
cmake --build build/bench --target KestavoBench >/dev/null

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
for side in Program Stock; do
  file="$out/${side,,}.callgrind"
  rm -f "$out/${side,,}".*.callgrind
  # Only the timed operation of one side is counted: the function that times it. A process
  # forked on the way (D-Bus autolaunch, at start) writes a profile of its own: numbered apart.
  XDG_RUNTIME_DIR="$runtime" KESTAVO_BENCH_ITERATIONS="$rounds" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    valgrind --tool=callgrind --callgrind-out-file="$out/${side,,}.%p.callgrind" \
    --toggle-collect="*Time${side}(*" \
    ./build/bench/KestavoBench --benchmark_filter="$figure" >/dev/null 2>"$out/${side,,}.log"
  mv "$(ls -S "$out/${side,,}".*.callgrind | awk 'NR == 1')" "$file"
  rm -f "$out/${side,,}".*.callgrind
  total=$(callgrind_annotate "$file" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  echo "$side: $((total / rounds)) instructions per operation ($rounds rounds)"
  callgrind_annotate --inclusive=yes --threshold=99 "$file" | sed -n '/^Ir/,$p' | awk 'NR <= 45'
  echo
done
