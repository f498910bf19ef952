#!/bin/sh
# Brings a translation file up to the interface texts of the sources:
#
#   translations/update-ts.sh LUPDATE FILE.ts
#
# New texts are added unfinished, texts the sources no longer have are
# dropped, and the file holds no line numbers, so that it changes only
# where the texts do. The build's target update_translations runs it on the
# shipped files; the translation test runs it on a copy.
set -eu
lupdate=$1
ts=$(realpath "$2")
cd "$(dirname "$0")/.."
# The table's messages are marked below the window, where Qt's own macro is
# not at hand, with VERBILO_TRANSLATE_NOOP.
exec "$lupdate" -silent -locations none -no-obsolete -I . \
  -tr-function-alias QT_TRANSLATE_NOOP+=VERBILO_TRANSLATE_NOOP \
  app dialogs database matching platform -ts "$ts"
