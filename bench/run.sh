#!/bin/sh
# Runs every benchmark program built under <build dir>/bench (bench_*), one
# after the other. Further arguments go to each program, for example
#   bench/run.sh build --benchmark_filter=Search
set -e
build=${1:-build}
[ $# -gt 0 ] && shift
found=0
for program in "$build"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  found=1
  echo "== $(basename "$program")"
  "$program" "$@"
done
if [ "$found" = 0 ]; then
  echo "no benchmark programs in $build/bench" >&2
  exit 1
fi
