#!/bin/sh
# Run by `make run` before the program starts: on the very first run, when
# there is no settings file yet, give the program a table to drill so that it
# opens straight into a question instead of an empty Options dialog.
#
#   resources/first-run.sh BUILD_DIR
#
# It copies the sample table to run/sample.dbf (the program writes each
# answer into the table, so it must be a writable copy of our own, outside
# the build folder so that `make clean` keeps the progress) and writes the
# portable settings file BUILD_DIR/verbilo.ini beside the program, naming that
# copy. Later runs find the settings file and change nothing.
# VERBILO_RUN_DIR names another folder for the copy.
set -eu

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)

# The program's own rule: the file beside the program wins, else the XDG one
# (an XDG_CONFIG_HOME that is not an absolute path does not count).
portable="$build/verbilo.ini"
case "${XDG_CONFIG_HOME:-}" in
  /*) config=$XDG_CONFIG_HOME ;;
  *)  config=${HOME:-}/.config ;;
esac
if [ -e "$portable" ] || [ -e "$config/verbilo/verbilo.ini" ]; then
  exit 0
fi

rundir=${VERBILO_RUN_DIR:-$root/run}
mkdir -p "$rundir"
table="$rundir/sample.dbf"
# A copy left by an earlier run holds that run's progress: keep it.
if [ ! -e "$table" ]; then
  cp "$root/resources/sample.dbf" "$table"
  chmod u+w "$table"
fi

# The settings hold at most 128 characters of the path; `make run` starts the
# program from the source folder, where the short form leads to the same file.
name=$table
if [ "${#name}" -gt 128 ] && [ "$rundir" = "$root/run" ]; then
  name=run/sample.dbf
fi

mkdir -p "$build"
cat > "$portable" <<INI
[Database]
File Name=$name
Maximum Count=6

[Ages]
Ages=5
Age0=1:1
Age1=2:3
Age2=3:7
Age3=4:14
Age4=5:30
INI

echo "First run: drilling the sample table $table (settings in $portable)."
echo "Press F1 in the program for help."
