#!/usr/bin/env bash
# The include check on small trees: each case plants one file and says whether the check must
# refuse the tree, and with which words. Usage: check_includes_test.sh PATH/TO/check-includes
# (The check also refuses Qt's own conversions of UTF-16 texts to QString: a planted line may be
# such a call.)
set -uo pipefail
check=${1:?usage: $0 CHECK_SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | planted file | its line (an include or a call) | expected: ok, or a part of the refusal
cases='
a lower layer from a higher one      | book/a.cpp            | #include "core/line.h"             | ok
printing reads the book model        | objects/print.cpp     | #include "book/book_info.h"        | ok
the window reads every layer         | mainwin/dialogs/f.cpp | #include "objects/core/obj.h"      | ok
tests may include the window         | tests/book/t.cpp      | #include "mainwin/start/frm_main.h" | ok
a standard header that starts with q | core/q.cpp            | #include <queue>                   | ok
an include that is commented out     | objects/c.cpp         | // #include "mainwin/frm_data.h"   | ok
a same-folder include                | objects/d.cpp         | #include "moc_d.cpp"               | ok
the runtime windows may use Qt      | macroruntime/ui/w.cpp | #include <QDialog>                 | ok
objects reaching up into the window  | objects/preview.cpp   | #include "mainwin/book_window/frm_data.h" | objects/ may not include from mainwin/
the book model reaching up           | book/b.cpp            | #include "mainwin/dialogs/frm_find.h" | book/ may not include from mainwin/
core reaching up into the book       | core/db.cpp           | #include "book/book_info.h"        | core/ may not include from book/
the book model using the Qt half     | book/c.cpp            | #include "objects/print.h"         | book/ may not include from objects/
the Qt-free half using the Qt half   | objects/core/o.cpp    | #include "objects/draw_util.h"     | objects/core/ may not include from objects/
platform/base using platform/ui      | platform/base/p.h     | #  include "platform/ui/canvas.h"  | platform/base/ may not include from platform/ui/
a Qt class in the base layer         | platform/base/q.h     | #include <QString>                 | platform/base/ is Qt-free but includes <QString>
a Qt module path in the book model   | book/q.cpp            | #include <QtCore/qstring.h>        | book/ is Qt-free but includes <QtCore/qstring.h>
a Qt lower-case header in core       | core/r.cpp            | #include <qglobal.h>               | core/ is Qt-free but includes <qglobal.h>
a Qt header in the runtime logic     | macroruntime/m.cpp    | #include <QThread>                 | macroruntime/ is Qt-free but includes <QThread>
the runtime logic using its windows  | macroruntime/n.cpp    | #include "macroruntime/ui/run_dialog.h" | macroruntime/ may not include from macroruntime/ui/
a relative path around the rules     | objects/e.cpp         | #include "../mainwin/frm_main.h"   | by a relative path
a folder the rules do not know       | newfolder/x.cpp       | #include "core/line.h"             | lies in a folder without a layer
a source left at the top             | stray.cpp             | #include "core/line.h"             | lies in a folder without a layer
a window source outside the rooms    | mainwin/frm_new.cpp   | #include "mainwin/book_window/frm_data.h" | lies in a folder without a layer
a text made a QString by Qt          | objects/f.cpp         | QString s = QString::fromUtf16(u"x"); | fromUtf16 reads a leading U+FEFF
a std text made a QString in a test  | tests/ui/t.cpp        | auto s = QString::fromStdU16String(text); | fromStdU16String reads a leading U+FEFF
a sized text in a benchmark          | bench/b.cpp           | return QString::fromUtf16 (p, n);  | fromUtf16 reads a leading U+FEFF
a conversion a comment names         | platform/ui/c.cpp     | // not QString::fromUtf16(p): it drops a mark | ok
a text made a QString by the platform | dialogs/g.cpp        | QString s = plat::ToQString(text); | ok
'
trim() { local v=${1#"${1%%[![:space:]]*}"}; printf '%s' "${v%"${v##*[![:space:]]}"}"; }
passed=0 failed=0 n=0
# Counts a case as passed when OK is 1, else as failed with what the check said.
record() {
  local ok=$1 name=$2 expect=$3 rc=$4 out=$5
  if [ "$ok" = 1 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name (expected: $expect; exit $rc)"
    echo "$out" | sed 's/^/    /'
  fi
}
while IFS='|' read -r name file include expect; do
  name=$(trim "$name") file=$(trim "$file") include=$(trim "$include") expect=$(trim "$expect")
  [ -n "$name" ] || continue
  n=$((n + 1))
  tree="$work/$n"
  # A clean tree of a few layers for every case, so that only the planted line can break it.
  dir=.
  [[ $file == */* ]] && dir=${file%/*}
  mkdir -p "$tree/core" "$tree/platform/base" "$tree/mainwin/start" "$tree/$dir"
  echo '#include "platform/base/text.h"' > "$tree/core/line.h"
  echo '#include <string>' > "$tree/platform/base/text.h"
  printf '#include "book/main_core.h"\n#include <QApplication>\n' > "$tree/mainwin/start/frm_main.cpp"
  echo "$include" >> "$tree/$file"
  out=$("$check" "$tree" 2>&1); rc=$?
  if [ "$expect" = ok ]; then
    [ $rc -eq 0 ] && ok=1 || ok=0
  else
    [[ $rc -ne 0 && $out == *"$file:"* && $out == *"$expect"* ]] && ok=1 || ok=0
  fi
  record "$ok" "$name" "$expect" "$rc" "$out"
done <<< "$cases"
# Build folders beside the sources: their generated sources follow no layer and are not checked,
# whether the folder is one .gitignore names in a git checkout or any folder holding a
# CMakeCache.txt; a folder without one is sources like any other. In a git checkout a source
# git does not track yet is checked all the same: there the tree has one such breach planted.
# name | git checkout? | build folder | its CMakeCache.txt? | expected: ok, or FILE: the refusal
builds='
a build/ folder .gitignore names         | git | build   | yes | core/db.cpp: core/ may not include from book/
a build folder of another name in git    | git | mybuild | yes | core/db.cpp: core/ may not include from book/
a build/ folder outside git              | -   | build   | yes | ok
a build/ folder outside git, unconfigured | -  | build   | no  | build/kav_objects_autogen/ABCD/moc_preview.cpp: lies in a folder without a layer
'
while IFS='|' read -r name git folder cache expect; do
  name=$(trim "$name") git=$(trim "$git") folder=$(trim "$folder") cache=$(trim "$cache") expect=$(trim "$expect")
  [ -n "$name" ] || continue
  n=$((n + 1))
  tree="$work/$n"
  mkdir -p "$tree/core" "$tree/platform/base" "$tree/$folder/kav_objects_autogen/ABCD"
  echo '#include "platform/base/text.h"' > "$tree/core/line.h"
  echo '#include <string>' > "$tree/platform/base/text.h"
  # A moc file as automoc writes it, reaching its class's header by a relative path.
  echo '#include "../../../objects/preview.h"' > "$tree/$folder/kav_objects_autogen/ABCD/moc_preview.cpp"
  [ "$cache" = yes ] && touch "$tree/$folder/CMakeCache.txt"
  if [ "$git" = git ]; then
    printf '/build/\n' > "$tree/.gitignore"
    git -C "$tree" init -q
    echo '#include "book/book_info.h"' > "$tree/core/db.cpp"
  fi
  out=$("$check" "$tree" 2>&1); rc=$?
  if [ "$expect" = ok ]; then
    [ $rc -eq 0 ] && ok=1 || ok=0
  else
    # Refused for the expected file only, and for the expected reason.
    file=${expect%%: *} why=${expect#*: }
    others=$(grep -v '^check-includes:' <<< "$out" | grep -vc "^$file:")
    [[ $rc -ne 0 && $out == *"$file:"*"$why"* && $others -eq 0 ]] && ok=1 || ok=0
  fi
  record "$ok" "$name" "$expect" "$rc" "$out"
done <<< "$builds"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
