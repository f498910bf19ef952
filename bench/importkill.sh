#!/bin/sh
# verbilo-db import --force killed with SIGKILL 30 times, at moments spread
# over the end of its run, where it writes the new table: how many kills
# left a temporary file beside the table, and how many such files are still
# there after the next import (which must remove them).
#   bench/importkill.sh [build dir]
set -e
build=${1:-build}
db=$(cd "$build" && pwd)/verbilo-db
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
/usr/bin/python3 -c "
with open('words.csv', 'w') as f:
    f.write('WORD,T1\n')
    for i in range(400000): f.write('wort%d,word%d\n' % (i, i))
"
"$db" import words.csv words.dbf --codepage 1252 --force >/dev/null
# Where in its run the import writes the table, on this machine.
start=$(date +%s%N)
"$db" import words.csv words.dbf --codepage 1252 --force >/dev/null
run=$(( ($(date +%s%N) - start) / 1000000 ))
n=0
left=0
while [ $n -lt 30 ]; do
  "$db" import words.csv words.dbf --codepage 1252 --force >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v n=$n -v run=$run 'BEGIN { printf "%.3f", run * (0.6 + n * 0.45 / 30) / 1000 }')"
  kill -9 $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  if ls | grep -q '\.tmp-'; then left=$((left + 1)); fi
  n=$((n + 1))
done
"$db" import words.csv words.dbf --codepage 1252 --force >/dev/null
echo "import of 400000 words: ${run} ms"
echo "kills: 30, that left a temporary file at the time: $left"
echo "temporary files after the next import: $(ls | grep -c '\.tmp-' || true)"
