#!/bin/sh
# Runs every benchmark program built in <build>/bench.
set -e
build=${1:-build}
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$program"
done
