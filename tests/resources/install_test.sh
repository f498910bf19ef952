#!/bin/sh
# An installation under a fresh prefix holds the programs (stripped), the
# icon, a desktop entry that desktop-file-validate accepts and that starts the
# installed program, the AppStream metadata of the same id, both manual
# pages, the licence, the sample table, and no settings file.
set -u
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
passes=0

check() {  # check DESCRIPTION COMMAND...
  what=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

check "cmake --install succeeds" cmake --install "$build_dir" --prefix "$prefix"

entry="$prefix/share/applications/org.verbilo.Verbilo.desktop"
check "desktop entry installed" test -f "$entry"
check "desktop-file-validate accepts it" desktop-file-validate "$entry"
check "entry starts the installed program on the file it is given" grep -qx "Exec=$prefix/bin/verbilo %f" "$entry"
check "entry names the icon" grep -qx "Icon=verbilo" "$entry"
check "scalable icon installed" test -s "$prefix/share/icons/hicolor/scalable/apps/verbilo.svg"
if command -v rsvg-convert >/dev/null; then
  check "48x48 icon rendered" test -s "$prefix/share/icons/hicolor/48x48/apps/verbilo.png"
fi
check "sample table installed" cmp -s "$prefix/share/verbilo/sample.dbf" "$(dirname "$0")/../../resources/sample.dbf"
stripped() {  # stripped FILE: no symbol table and no debug information
  ! readelf --section-headers --wide "$1" | grep -Eq ' \.(symtab|debug_[a-z]+) '
}
if [ -e "$build_dir/verbilo" ]; then
  check "program installed" test -x "$prefix/bin/verbilo"
  check "program installed stripped" stripped "$prefix/bin/verbilo"
fi
if [ -e "$build_dir/verbilo-db" ]; then
  check "verbilo-db installed" test -x "$prefix/bin/verbilo-db"
  check "verbilo-db installed stripped" stripped "$prefix/bin/verbilo-db"
fi
metainfo="$prefix/share/metainfo/org.verbilo.Verbilo.metainfo.xml"
check "metadata installed" test -s "$metainfo"
check "metadata has the desktop entry's id" grep -q '<id>org.verbilo.Verbilo</id>' "$metainfo"
check "manual page verbilo(1) installed" gzip -t "$prefix/share/man/man1/verbilo.1.gz"
check "manual page verbilo-db(1) installed" gzip -t "$prefix/share/man/man1/verbilo-db.1.gz"
check "licence installed" grep -q 'Permission is hereby granted' "$prefix/share/doc/verbilo/copyright"
check "no settings file beside the installed program" test -z "$(find "$prefix" -name '*.ini')"

# Under a prefix with a space the program's path is quoted, as the desktop
# entry asks, and the entry still validates.
spaced="$prefix/with space"
check "cmake --install into a folder with a space" sh -c "cmake --install '$build_dir' --prefix '$spaced' > /dev/null"
check "its entry quotes the program's path" \
  grep -qx "Exec=\"$spaced/bin/verbilo\" %f" "$spaced/share/applications/org.verbilo.Verbilo.desktop"
check "desktop-file-validate accepts the quoted entry" desktop-file-validate "$spaced/share/applications/org.verbilo.Verbilo.desktop"

echo "$passes passed, $failures failed"
test "$failures" -eq 0
