#!/bin/sh
# The first `make run` gets a drillable table and settings; later runs and
# existing settings are left alone.
set -u
source_dir=$1
binary_dir=${2:-}
script="$source_dir/resources/first-run.sh"
sample="$source_dir/resources/sample.dbf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

check() {  # check DESCRIPTION COMMAND...
  what=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

fresh() {  # a new home, build folder and run folder
  rm -rf "$work/home" "$work/build" "$work/run"
  mkdir -p "$work/home"
}

run_script() {
  HOME="$work/home" XDG_CONFIG_HOME= VERBILO_RUN_DIR="$work/run" "$script" "$work/build" >/dev/null
}

# First run: the sample is copied and the portable settings name the copy.
fresh
check "first run succeeds" run_script
check "sample copied" cmp -s "$sample" "$work/run/sample.dbf"
check "copy writable" test -w "$work/run/sample.dbf"
check "settings beside the program" test -f "$work/build/verbilo.ini"
check "settings name the copy" grep -qx "File Name=$work/run/sample.dbf" "$work/build/verbilo.ini"
check "settings hold age rules" grep -qx "Ages=5" "$work/build/verbilo.ini"
check "nothing written to the XDG folder" test ! -e "$work/home/.config/verbilo"

# The program opens the table these settings name, with their schedule.
if [ -n "$binary_dir" ] && [ -x "$binary_dir/verbilo-db" ]; then
  check "the settings' table opens in the program" \
    sh -c '"$1" check "$2" --settings "$3" | grep -q "Maximum Count 6, 5 age rules"' \
    check "$binary_dir/verbilo-db" "$work/run/sample.dbf" "$work/build/verbilo.ini"
fi

# A second run keeps the settings and the progress in the table.
printf 'X' | dd of="$work/run/sample.dbf" bs=1 seek=400 conv=notrunc 2>/dev/null
echo "TopLeft Point=(5,5)" >> "$work/build/verbilo.ini"
before=$(cat "$work/build/verbilo.ini")
check "second run succeeds" run_script
check "settings untouched" test "$before" = "$(cat "$work/build/verbilo.ini")"
check "progress kept" test "$(dd if="$work/run/sample.dbf" bs=1 skip=400 count=1 2>/dev/null)" = X

# Settings in the XDG folder: the program uses those, so nothing is written.
fresh
mkdir -p "$work/home/.config/verbilo"
echo "[Database]" > "$work/home/.config/verbilo/verbilo.ini"
check "run with XDG settings succeeds" run_script
check "no portable settings over XDG ones" test ! -e "$work/build/verbilo.ini"
check "no copy over XDG ones" test ! -e "$work/run/sample.dbf"

# XDG_CONFIG_HOME is honoured when it is an absolute path.
fresh
mkdir -p "$work/xdg/verbilo"
echo "[Database]" > "$work/xdg/verbilo/verbilo.ini"
HOME="$work/home" XDG_CONFIG_HOME="$work/xdg" VERBILO_RUN_DIR="$work/run" "$script" "$work/build" >/dev/null
check "XDG_CONFIG_HOME settings respected" test ! -e "$work/build/verbilo.ini"
rm -rf "$work/xdg"

# A table copy left from before (settings deleted) keeps its progress.
fresh
mkdir -p "$work/run"
echo "my progress" > "$work/run/sample.dbf"
check "run over an old copy succeeds" run_script
check "old copy kept" grep -q "my progress" "$work/run/sample.dbf"
check "settings written again" test -f "$work/build/verbilo.ini"

echo "$passes passed, $failures failed"
test "$failures" -eq 0
