#!/bin/sh
# Runs every benchmark program of a build; each prints its own figures.
# Usage: bench/run.sh [BUILD_DIR]
build=${1:-build}
status=0
for program in "$build"/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" || status=1
done
exit $status
