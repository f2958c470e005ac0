#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for a bounded time, two at a time (CI has two cores), starting
# from its seed corpus in fuzz/corpus/<target>/. New inputs go to the build folder, never
# into the repository; an input that fails is kept there as <target>-crash-... and its
# log is printed.
#   bash fuzz/run.sh [seconds per target, default 45] [build folder, default build/fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-45}
build=${2:-build/fuzz}

run_one() {
  local target=$1
  local work="$build/fuzz-runs/$target"
  mkdir -p "$work/corpus"
  "$build/fuzz/fuzz_$target" "$work/corpus" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/$target-" -print_final_stats=1 >"$work/log" 2>&1
}

report() {
  local target=$1 status=$2
  local work="$build/fuzz-runs/$target"
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" |
      grep -o '[0-9]*$') inputs in ${seconds}s, no finding"
  else
    echo "fuzz_$target FAILED (status $status); the end of its log:" >&2
    tail -n 60 "$work/log" >&2
  fi
}

failed=0
pairs=("inifile payload" "picturelibrary jpeg" "layout")
for pair in "${pairs[@]}"; do
  read -r a b <<<"$pair"
  run_one "$a" & pa=$!
  sb=0
  if [ -n "$b" ]; then run_one "$b" & pb=$!; fi
  sa=0; wait "$pa" || sa=$?
  if [ -n "$b" ]; then wait "$pb" || sb=$?; fi
  report "$a" "$sa" || true
  if [ -n "$b" ]; then report "$b" "$sb" || true; fi
  [ "$sa" -eq 0 ] && [ "$sb" -eq 0 ] || failed=1
done
exit "$failed"
