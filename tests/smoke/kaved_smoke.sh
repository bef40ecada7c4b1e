#!/usr/bin/env bash
# Smoke test of KavEd on a real X server, driven as a user drives it: typing into cells, editing a
# cell again with F2 and with a double click, copying a block to the system clipboard and reading
# it with another client, pasting text another client put there, saving through the file dialog,
# reading the saved book back, and saving again with Ctrl+S while a cell is still being typed;
# then a second start that hands over a bad book, and second starts killed midway while the
# running copy shows its message, which it must survive. Last, KavEd and KavMacro started a second
# time without a path the way a launcher starts them (no terminal, standard input and error going
# nowhere) must show their "already running" box on the screen. The offscreen platform of the other
# tests hides focus, paint and clipboard faults that only show here.
#
# Usage: kaved_smoke.sh KAVED BOOK_CELLS KAVMACRO
#   KAVED       the built program (copied into a temporary program folder, so the run writes
#               nothing outside it)
#   BOOK_CELLS  the reader that prints a book's cells
#   KAVMACRO    the built macro tool (copied beside KavEd)
# Exit 0 passed, 1 failed, 77 skipped (xvfb-run, xdotool or xclip missing).
set -euo pipefail

if [ "${1:-}" != "--inner" ]; then
  for tool in xvfb-run xdotool xclip; do
    if ! command -v "$tool" > /dev/null; then
      echo "skipped: $tool is not installed (scripts/deps installs it)"
      exit 77
    fi
  done
  kaved=$(readlink -f "$1")
  cells=$(readlink -f "$2")
  work=$(mktemp -d "${TMPDIR:-/tmp}/kaved_smoke.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/prog" "$work/tmp" "$work/config"
  cp "$kaved" "$work/prog/KavEd"
  cp "$(readlink -f "$3")" "$work/prog/KavMacro"
  # A display of its own; the window needs no window manager for focus.
  xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash "$0" --inner "$work" "$cells"
  exit $?
fi

work=$2
cells=$3
# The program folder, the per-user folder, the temporary folder and the runtime folder (which holds
# the single-instance socket) are all the test's own.
mkdir -p -m 700 "$work/run"
export HOME=$work XDG_CONFIG_HOME=$work/config TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/run
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
step="start"
fail() {
  echo "FAILED at $step: $*"
  echo "--- program output"
  cat "$work/kaved.log" "$work/kavmacro.log" 2> /dev/null || true
  exit 1
}

"$work/prog/KavEd" > "$work/kaved.log" 2>&1 &
pid=$!
others=()
cleanup() {
  for p in "$pid" "${others[@]}"; do kill "$p" 2> /dev/null || true; done
  for p in "$pid" "${others[@]}"; do wait "$p" 2> /dev/null || true; done
}
trap cleanup EXIT

win=$(timeout 20 xdotool search --sync --onlyvisible --name '^カヴエド\(Book1\)$' | head -1) || true
[ -n "$win" ] || fail "the book window did not appear"
xdotool windowfocus --sync "$win"

keys() { xdotool key --delay 40 "$@"; }
typed() { xdotool type --delay 40 "$1"; }

# Waits up to 10 s for the second start PID to end and checks that it ended with 1; fails with
# WHY when it goes on.
ends_with_1() {
  local second=$1 why=$2 code=0
  for _ in $(seq 100); do
    kill -0 "$second" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$second" 2> /dev/null && fail "$why"
  wait "$second" || code=$?
  [ "$code" = 1 ] || fail "the second start ended with $code"
}

# Starts PROGRAM again without a terminal and checks that it shows a box titled CAPTION (its own
# window, not the running copy's, whose title may be the same), closes it, and that the second
# start then ends with 1.
second_start_box() {
  local program=$1 caption=$2 second box
  "$work/prog/$program" < /dev/null > /dev/null 2> /dev/null &
  second=$!
  others+=("$second")
  box=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$second" --name "^$caption\$" | head -1) || true
  [ -n "$box" ] || fail "the second start shows no box"
  [ "$(xdotool getwindowname "$box")" = "$caption" ] || fail "the box is titled $(xdotool getwindowname "$box")"
  xdotool windowfocus --sync "$box"
  keys Return
  ends_with_1 "$second" "the second start goes on after its box closed"
}

step="typing (Tab keeps the keys in the grid)"
typed "abc"
keys Tab
typed "12"
keys Return

step="F2 edits the cell's text from its end"
keys Up Left F2
typed "de"
keys Return

step="a click and a double click edit the cell under the pointer"
eval "$(xdotool getwindowgeometry --shell "$win")"
x=$((WIDTH / 2))
y=$((HEIGHT / 2))
xdotool mousemove --window "$win" "$x" "$y" click 1
typed "xy"
keys Return
xdotool mousemove --window "$win" "$x" "$y" click --repeat 2 --delay 80 1
# The caret lands where the click was; End takes it to the end of the text in the editor.
keys End
typed "z"
keys Return

step="copying a block to the system clipboard"
keys Home ctrl+Home shift+Right ctrl+c
# Waits until the clipboard, read by another client, holds the expected bytes (printed as od
# shows them); the last reading otherwise.
clipboard_holds() {
  local want got=""
  want=$(printf "$1" | od -An -c | tr -s ' ')
  for _ in $(seq 50); do
    got=$(timeout 5 xclip -o -selection clipboard 2> /dev/null | od -An -c | tr -s ' ') || true
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  echo "[$got], not [$want]"
  return 1
}
why=$(clipboard_holds 'abcde\t12\r\n') || fail "the clipboard holds $why"

step="pasting text another program put on the clipboard"
printf '日本\t語' | xclip -i -selection clipboard 2> /dev/null
why=$(clipboard_holds '日本\t語') || fail "xclip could not take the clipboard: $why"
keys Escape Home ctrl+Home Down Down ctrl+v

step="saving through the file dialog"
keys ctrl+s
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^名前を付けて保存$' | head -1) || true
[ -n "$dialog" ] || fail "the save dialog did not appear"
typed "$work/smoke.kav"
keys Return
for _ in $(seq 200); do
  [ -s "$work/smoke.kav" ] && break
  sleep 0.1
done
[ -s "$work/smoke.kav" ] || fail "no book was saved"

step="reading the saved book"
saved=$("$cells" "$work/smoke.kav") || fail "the saved book does not open"
for line in $'1\t1\t1\tabcde' $'1\t2\t1\t12' $'1\t1\t3\t日本' $'1\t2\t3\t語'; do
  grep -qxF "$line" <<< "$saved" || fail "no cell [$line] in the saved book:"$'\n'"$saved"
done
[ "$(grep -c $'\txyz$' <<< "$saved")" = 1 ] || fail "the double-clicked cell is not xyz:"$'\n'"$saved"
[ "$(wc -l <<< "$saved")" = 5 ] || fail "other cells were written:"$'\n'"$saved"

step="Ctrl+S while a cell is still being typed"
# Without a window manager nothing gives the focus back after the file dialog closed.
xdotool windowfocus --sync "$win"
keys Escape ctrl+Home Down Down Down Down Down
typed "tail"
keys ctrl+s
for _ in $(seq 100); do
  grep -qxF $'1\t1\t6\ttail' <<< "$("$cells" "$work/smoke.kav" 2> /dev/null)" && break
  sleep 0.1
done
saved=$("$cells" "$work/smoke.kav") || fail "the book saved again does not open"
grep -qxF $'1\t1\t6\ttail' <<< "$saved" || fail "the text being typed was not saved:"$'\n'"$saved"

step="a second start hands over a bad book"
printf 'not a book\n' > "$work/notabook.kav"
"$work/prog/KavEd" "$work/notabook.kav" > "$work/second.log" 2>&1 &
second=$!
# Acknowledged on arrival, it ends without anybody closing the message the running copy shows.
ends_with_1 "$second" "the second start waits for the running copy's message"
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^注意$' | head -1) || true
[ -n "$box" ] || fail "the running copy shows no message about the bad book"

step="second starts killed midway while the message is open"
for delay in 0 0.01 0.03 0.06 0.1 0.2 0.4; do
  "$work/prog/KavEd" "$work/notabook.kav" >> "$work/second.log" 2>&1 &
  second=$!
  sleep "$delay"
  kill -9 "$second" 2> /dev/null || true
  wait "$second" 2> /dev/null || true
done

step="closing the messages"
# Handed paths that arrived before their sender was killed open a message each, one over the
# other: the top one takes the key.
for _ in $(seq 30); do
  boxes=$(xdotool search --onlyvisible --name '^注意$' 2> /dev/null) || true
  [ -n "$boxes" ] || break
  for box in $boxes; do
    xdotool windowfocus --sync "$box" 2> /dev/null || true
    keys Return
  done
  sleep 0.3
  kill -0 "$pid" 2> /dev/null || fail "the running copy ended when a message closed"
done
[ -z "$(xdotool search --onlyvisible --name '^注意$' 2> /dev/null)" ] || fail "a message stays open"
sleep 0.5
kill -0 "$pid" 2> /dev/null || fail "the running copy ended"
timeout 10 xdotool search --sync --onlyvisible --name '^カヴエド\(' > /dev/null || fail "the book window is gone"

step="a second start from a launcher says KavEd runs"
second_start_box KavEd カヴエド
kill -0 "$pid" 2> /dev/null || fail "the running copy ended"

step="a second start of KavMacro from a launcher says its registration window runs"
"$work/prog/KavMacro" > "$work/kavmacro.log" 2>&1 &
macro=$!
others+=("$macro")
timeout 20 xdotool search --sync --all --onlyvisible --pid "$macro" --name '^カヴエドマクロ登録$' > /dev/null ||
  fail "the registration window did not appear"
second_start_box KavMacro カヴエドマクロ登録
kill -0 "$macro" 2> /dev/null || fail "the registration window ended"
echo "KavEd smoke test passed"
