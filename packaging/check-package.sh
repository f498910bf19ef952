#!/bin/sh
# Checks a built Debian package the way Debian judges one:
#
#   packaging/check-package.sh verbilo_VERSION_ARCH.deb
#
# It holds both programs (stripped), both manual pages, the desktop entry
# (which opens .dbf files), the AppStream metadata, the icons, the sample
# table, the licence and the README; both programs tell their version; its
# control fields name a maintainer, the section and dependencies found by
# dpkg-shlibdeps; lintian finds no error and appstreamcli validates the
# metadata. Lintian's warnings and notes are shown, not counted.
set -u
deb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

check() {  # check DESCRIPTION COMMAND...
  what=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

field() {  # field NAME: the package's control field
  dpkg-deb --field "$deb" "$1"
}

holds() {  # holds PATH: the package lists ./PATH
  grep -qx "\./$1" "$work/contents"
}

stripped() {  # stripped FILE: no symbol table and no debug information
  ! readelf --section-headers --wide "$1" | grep -Eq ' \.(symtab|debug_[a-z]+) '
}

check "dpkg-deb reads the package" dpkg-deb --info "$deb" >/dev/null
dpkg-deb --contents "$deb" | awk '{ print $NF }' > "$work/contents"
for path in usr/bin/verbilo usr/bin/verbilo-db \
            usr/share/man/man1/verbilo.1.gz usr/share/man/man1/verbilo-db.1.gz \
            usr/share/applications/org.verbilo.Verbilo.desktop \
            usr/share/metainfo/org.verbilo.Verbilo.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/verbilo.svg \
            usr/share/icons/hicolor/48x48/apps/verbilo.png \
            usr/share/icons/hicolor/256x256/apps/verbilo.png \
            usr/share/verbilo/sample.dbf usr/share/verbilo/sample-words.csv \
            usr/share/doc/verbilo/copyright usr/share/doc/verbilo/changelog.gz \
            usr/share/doc/verbilo/README.md.gz; do
  check "package holds /$path" holds "$path"
done

check "package is named verbilo" test "$(field Package)" = verbilo
check "section is education" test "$(field Section)" = education
check "maintainer has a name and an address" sh -c "dpkg-deb --field '$deb' Maintainer | grep -Eq '^[^<]+ <[^>]+@[^>]+>$'"
check "dependencies come from the binaries (Qt Widgets, libc)" \
  sh -c "dpkg-deb --field '$deb' Depends | grep -q 'libqt6widgets6 (>= ' && dpkg-deb --field '$deb' Depends | grep -q 'libc6 (>= '"
check "the speech service is suggested, never required" \
  sh -c "dpkg-deb --field '$deb' Suggests | grep -q 'speech-dispatcher' && ! dpkg-deb --field '$deb' Depends | grep -q 'speech-dispatcher'"
check "description has a summary and a long text" test "$(field Description | wc -l)" -ge 4

dpkg-deb --extract "$deb" "$work/root"
root=$work/root
check "copyright names the MIT (Expat) licence" grep -qx 'License: Expat' "$root/usr/share/doc/verbilo/copyright"
check "verbilo is stripped" stripped "$root/usr/bin/verbilo"
check "verbilo-db is stripped" stripped "$root/usr/bin/verbilo-db"
entry=$root/usr/share/applications/org.verbilo.Verbilo.desktop
check "desktop-file-validate accepts the entry" desktop-file-validate "$entry"
check "the entry starts /usr/bin/verbilo on the file it is given" grep -qx 'Exec=/usr/bin/verbilo %f' "$entry"
check "the entry opens dBASE tables" grep -qx 'MimeType=application/x-dbf;' "$entry"
check "the entry names the window class" grep -qx 'StartupWMClass=Verbilo' "$entry"
# The desktop's own lookup (GIO, as file managers and gio open use it) finds
# the entry for a .dbf once the MIME cache is updated, as dpkg's trigger
# does on installing. GIO passes over an entry whose program is missing, so
# this copy starts the unpacked one.
mkdir -p "$work/share/applications"
sed "s|/usr/bin/verbilo|$root/usr/bin/verbilo|" "$entry" > "$work/share/applications/org.verbilo.Verbilo.desktop"
update-desktop-database "$work/share/applications"
check "GIO opens .dbf files with the entry" sh -c \
  "XDG_DATA_DIRS='$work/share:/usr/share' XDG_DATA_HOME='$work/nohome' gio mime application/x-dbf | grep -q 'Default application.*org.verbilo.Verbilo.desktop'"
check "the README the About box points to is readable" sh -c "gzip -cd '$root/usr/share/doc/verbilo/README.md.gz' | grep -q '^## Reporting problems'"
check "qt6-translations-l10n is recommended for Qt's own texts" sh -c "dpkg-deb --field '$deb' Recommends | grep -q qt6-translations-l10n"
# The installed program answers --version without a display.
check "verbilo --version prints its version" sh -c \
  "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '$root/usr/bin/verbilo' --version | grep -qx 'verbilo [0-9.]*'"
check "verbilo-db --version prints its version" sh -c "'$root/usr/bin/verbilo-db' --version | grep -qx 'verbilo-db [0-9.]*'"
metainfo=$root/usr/share/metainfo/org.verbilo.Verbilo.metainfo.xml
check "appstreamcli validate --no-net passes" appstreamcli validate --no-net "$metainfo"
check "the metadata launches the desktop entry" \
  grep -q '<launchable type="desktop-id">org.verbilo.Verbilo.desktop</launchable>' "$metainfo"
check "the metadata names the MIT licence" grep -q '<project_license>MIT</project_license>' "$metainfo"
check "the metadata shows the committed screenshot" grep -q '/docs/window-sample.png</image>' "$metainfo"
check "both manual pages are readable gzip" sh -c "gzip -t '$root/usr/share/man/man1/verbilo.1.gz' '$root/usr/share/man/man1/verbilo-db.1.gz'"

# Everything lintian says is shown; only an error fails.
lintian --fail-on error --display-info "$deb" > "$work/lintian" 2>&1
lintian_status=$?
grep -v 'running with root privileges' "$work/lintian"
check "lintian reports no error" test "$lintian_status" -eq 0
check "lintian lists no error" sh -c "! grep -q '^E: ' '$work/lintian'"

echo "$passes passed, $failures failed"
test "$failures" -eq 0
