#!/bin/sh
# Runs every fuzzer for the given number of seconds on a copy of its corpus
# and fails when one of them finds something.
# Usage: fuzz/run.sh BUILD_DIR SECONDS
build=$1
seconds=${2:-60}
here=$(dirname "$0")
status=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" | sed 's/^fuzz_//')
  work=$(mktemp -d)
  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$work/"
  echo "== $name ($seconds s)"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$build/fuzz/$name-" "$work" > "$build/fuzz/$name.log" 2>&1; then
    status=1
    grep -E 'ERROR|SUMMARY|Test unit written' "$build/fuzz/$name.log"
  fi
  grep -E 'stat::number_of_executed_units' "$build/fuzz/$name.log"
  rm -rf "$work"
done
exit $status
