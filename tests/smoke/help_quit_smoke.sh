#!/usr/bin/env bash
# Quitting while the help's opener still runs, on a real X server: a desktop's opener may wait for
# the browser it started, so the program can be closed long before the opener ends. KavEd and
# KavMacro each open a help page from their help menu and are then closed by the user; each must
# end cleanly (exit 0, no message left on the screen) and leave the opener running, since the
# browser it waits for must stay open.
#
# Usage: help_quit_smoke.sh KAVED KAVMACRO HELP_FOLDER
#   KAVED, KAVMACRO  the built programs (copied into a temporary program folder)
#   HELP_FOLDER      the built help pages (out/bin/help)
# Exit 0 passed, 1 failed, 77 skipped (xvfb-run or xdotool missing).
set -euo pipefail

if [ "${1:-}" != "--inner" ]; then
  for tool in xvfb-run xdotool; do
    if ! command -v "$tool" > /dev/null; then
      echo "skipped: $tool is not installed (scripts/deps installs it)"
      exit 77
    fi
  done
  work=$(mktemp -d "${TMPDIR:-/tmp}/help_quit_smoke.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/prog" "$work/tmp" "$work/config" "$work/bin"
  cp "$(readlink -f "$1")" "$work/prog/KavEd"
  cp "$(readlink -f "$2")" "$work/prog/KavMacro"
  cp -r "$(readlink -f "$3")" "$work/prog/help"
  xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash "$0" --inner "$work"
  exit $?
fi

work=$2
mkdir -p -m 700 "$work/run"
export HOME=$work XDG_CONFIG_HOME=$work/config TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/run
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The desktop's opener: it notes its process and waits, as one waits for the browser it started.
cat > "$work/bin/xdg-open" << EOF
#!/bin/sh
echo \$\$ > "$work/opener.pid.tmp" && mv "$work/opener.pid.tmp" "$work/opener.pid"
exec sleep 120
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

step="start"
program=""
opener=""
fail() {
  echo "FAILED at $step: $*"
  echo "--- program output"
  cat "$work/program.log" 2> /dev/null || true
  exit 1
}
cleanup() {
  [ -n "$program" ] && kill -9 "$program" 2> /dev/null || true
  [ -n "$opener" ] && kill "$opener" 2> /dev/null || true
}
trap cleanup EXIT

keys() { xdotool key --delay 60 "$@"; }

# Waits up to SECONDS for PID to end; its exit code is in $ended.
wait_end() {
  local pid=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2> /dev/null && return 1
  ended=0
  wait "$pid" || ended=$?
}

# Opens the menu whose title stands at X in the window WIN's menu bar and presses KEYS in it. The
# book window keeps the keys for its grid, so a menu is opened with the mouse, as most users do.
menu() {
  local win=$1 x=$2
  shift 2
  xdotool mousemove --window "$win" "$x" 11 click 1
  sleep 0.5
  keys "$@"
}

# Runs the program NAME, whose window is titled TITLE: opens its help from the menu at HELP_X
# with HELP_KEYS, waits for the opener, then closes it from the menu at FILE_X with QUIT_KEY.
quit_while_opener_runs() {
  local name=$1 title=$2 help_x=$3 help_keys=$4 file_x=$5 quit_key=$6 win
  step="$name: the window appears"
  rm -f "$work/opener.pid"
  "$work/prog/$name" > "$work/program.log" 2>&1 &
  program=$!
  # KavEd's start form bears the book window's title too: the window is the one wide enough to
  # hold the menus.
  win=""
  for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --pid "$program" --name "$title" 2> /dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$w" 2> /dev/null)" || continue
      [ "$WIDTH" -ge 600 ] && win=$w
    done
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || fail "no window"
  step="$name: the help menu starts the opener"
  # A click that comes before the window takes input opens nothing: the menu is tried again.
  for _ in $(seq 5); do
    xdotool windowfocus --sync "$win" 2> /dev/null || sleep 0.5
    # shellcheck disable=SC2086
    menu "$win" "$help_x" $help_keys
    for _ in $(seq 30); do
      [ -s "$work/opener.pid" ] && break 2
      sleep 0.1
    done
    keys Escape Escape
  done
  [ -s "$work/opener.pid" ] || fail "the opener was not started"
  opener=$(cat "$work/opener.pid")
  step="$name: quitting while the opener runs"
  for _ in $(seq 3); do
    xdotool windowfocus --sync "$win" 2> /dev/null || true
    menu "$win" "$file_x" "$quit_key"
    wait_end "$program" 5 && break
    keys Escape Escape
  done
  kill -0 "$program" 2> /dev/null && fail "the program goes on after it was closed"
  program=""
  [ "$ended" = 0 ] || fail "the program ended with $ended"
  ! grep -q "Destroyed while process" "$work/program.log" || fail "the opener was destroyed running"
  kill -0 "$opener" 2> /dev/null || fail "the opener was ended with the program"
  kill "$opener" 2> /dev/null || true
  opener=""
}

quit_while_opener_runs KavEd '^カヴエド\(Book1\)$' 487 "Down Return" 40 q
quit_while_opener_runs KavMacro '^カヴエドマクロ登録$' 200 h 35 x
echo "help quit smoke test passed"
