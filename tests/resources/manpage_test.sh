#!/bin/sh
# The manual pages are made by the build, hold the sections a reader looks
# for, and name every command and option that `verbilo --help`,
# `verbilo-db --help` and each command's --help print.
set -u
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

check() {  # check DESCRIPTION COMMAND...
  what=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

render() {  # render PAGE: the page as plain text, one space between words
  groff -k -man -Tutf8 -P-cbou "$build_dir/docs/man/$1" 2>"$work/$1.warnings" | tr -s ' ' > "$work/$1.txt"
}

says() {  # says PAGE TEXT: the rendered page holds TEXT as a word (or words)
  grep -qw -e "$2" "$work/$1.txt"
}

for page in verbilo.1 verbilo-db.1; do
  check "$page is made" test -s "$build_dir/docs/man/$page"
  check "$page.gz is made" gzip -t "$build_dir/docs/man/$page.gz"
  render "$page"
  check "groff renders $page without a warning" test ! -s "$work/$page.warnings"
done

for section in NAME SYNOPSIS DESCRIPTION "SETTINGS FILE" "THE WORD TABLE" KEYS FILES; do
  check "verbilo(1) has the section $section" grep -qx "$section" "$work/verbilo.1.txt"
done
for text in verbilo.ini XDG_CONFIG_HOME LASTCHANGE COUNT PART TRANSCRIPT THIRDLANG \
            "Maximum Count" Ctrl+Enter F9 Ctrl+Delete sample.dbf; do
  check "verbilo(1) tells of $text" says verbilo.1 "$text"
done
for section in NAME SYNOPSIS COMMANDS "EXIT STATUS"; do
  check "verbilo-db(1) has the section $section" grep -qx "$section" "$work/verbilo-db.1.txt"
done

tool=$build_dir/verbilo-db
"$tool" --help > "$work/usage"
# The commands are the words after "verbilo-db " in the usage lines.
commands=$(sed -n 's/^ *verbilo-db \([a-z][a-z-]*\).*/\1/p' "$work/usage" | sort -u)
check "verbilo-db --help names commands" test -n "$commands"
for command in $commands; do
  check "verbilo-db(1) describes the command $command" says verbilo-db.1 "verbilo-db $command"
  "$tool" "$command" --help >> "$work/usage"
done
for option in $(grep -oE -e '(^|[^a-zA-Z-])--?[a-zA-Z][a-zA-Z-]*' "$work/usage" |
                sed 's/^[^-]*//' | sort -u); do
  check "verbilo-db(1) describes the option $option" says verbilo-db.1 "$option"
done

# verbilo(1) names every option that `verbilo --help` prints, and its
# synopsis the table it may be given.
LANG=C.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= "$build_dir/verbilo" --help > "$work/program-usage"
check "verbilo --help prints its usage" grep -q 'TABLE' "$work/program-usage"
for option in $(grep -oE -e '(^|[^a-zA-Z-])--?[a-zA-Z][a-zA-Z-]*' "$work/program-usage" |
                sed 's/^[^-]*//' | sort -u); do
  check "verbilo(1) describes the option $option" says verbilo.1 "$option"
done
check "verbilo(1) tells of the command line's TABLE" says verbilo.1 "verbilo \[TABLE\]"
for text in Language .cpg 65001 UTF-8 sample.dbf README.md.gz application/x-dbf; do
  check "verbilo(1) tells of $text" says verbilo.1 "$text"
done
check "verbilo-db(1) tells of --codepage 65001" says verbilo-db.1 65001

echo "$passes passed, $failures failed"
test "$failures" -eq 0
