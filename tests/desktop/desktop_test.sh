#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The programs' windows as a window manager shows them: each run gets an X
# server and openbox of its own, and looks only through what xwininfo, xprop,
# xdotool and wmctrl see, as a user's desktop would.
#   desktop_test.sh testapp|demo|qtgauge|fltkgauge PROGRAM
#   desktop_test.sh testapp twin [SECOND]
# "twin" is RondexTest's second build: RONDEX_TESTAPP_TWIN, else SECOND;
# skipped (77) when it is missing and RONDEX_TESTAPP_TWIN_REQUIRED is unset.
set -uo pipefail
case_=$1
bin=$2
work=$(mktemp -d)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/session.sh"
trap desktop_cleanup EXIT
fail() { desktop_fail "$case_: $*"; }

if [ "$bin" = twin ]; then
  bin=${RONDEX_TESTAPP_TWIN:-${3:-}}
  if [ -z "$bin" ] || [ ! -x "$bin" ]; then
    [ -n "${RONDEX_TESTAPP_TWIN_REQUIRED:-}" ] && fail "no second build at '${bin}'"
    echo "skipped: no second build of RondexTest (cmake --preset libcxx && cmake --build --preset libcxx)"
    exit 77
  fi
fi
[ -x "$bin" ] || fail "no program at $bin"

desktop_start wm
# The Qt programs on a real X connection: the test run's offscreen platform
# has no window manager to ask.
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# This desktop has no session bus, and says so: left unset, libdbus tries to
# launch one for the X display, which could outlive the test, and keeps what
# it read of the attempt for the life of the process.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

# expect_window ID WxH resizable|fixed: the size the window opened at, and
# whether the window manager lets the user resize and maximise it.
expect_window() {
  local id=$1 size=$2 kind=$3 actions
  wait_size "$id" "$size" || fail "opened at $(client_size "$id"), not $size"
  actions=$(allowed_actions "$id")
  case $kind in
  resizable)
    for a in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
      grep -q "_NET_WM_ACTION_$a\b" <<<"$actions" || fail "the window manager allows no $a: $actions"
    done
    ;;
  fixed)
    grep -q "_NET_WM_ACTION_RESIZE\b" <<<"$actions" && fail "a fixed window that may be resized: $actions"
    ;;
  esac
  grep -q "_NET_WM_ACTION_CLOSE\b" <<<"$actions" || fail "the window manager allows no close: $actions"
}

# resize_to ID WxH [EXPECTED]: a resize asked of the window manager, and the
# size the window ends up with (EXPECTED, or the size asked).
resize_to() {
  x xdotool windowsize "$1" "${2%x*}" "${2#*x}" || fail "xdotool windowsize failed"
  wait_size "$1" "${3:-$2}" || fail "resized to $2, the window is $(client_size "$1"), not ${3:-$2}"
}

# close_by_wm ID: the window manager's close (openbox sends WM_DELETE_WINDOW,
# as its close button does); the program must end with status 0.
close_by_wm() {
  x wmctrl -i -c "$1" || fail "wmctrl could not ask for the close"
  wait_exit 15
  [ "$rc" = running ] && fail "still running 15 s after the window manager closed its window"
  [ "$rc" = 0 ] || fail "exit status $rc after the window manager closed its window"
}

# The last position RondexTest traced.
last_position() { tail -1 "$work/program.out"; }

# wait_position P: up to 5 s for the trace to end on "position P".
wait_position() {
  for _ in $(seq 50); do
    [ "$(last_position)" = "position $1" ] && return 0
    sleep 0.1
  done
  return 1
}

case $case_ in
testapp)
  desktop_run program "$bin" --trace
  win=$(wait_window Test_Rondex) || fail "no Test_Rondex window"
  expect_window "$win" 410x229 resizable
  hints=$(x xprop -id "$win" WM_NORMAL_HINTS)
  grep -q "minimum size: 380 by 214" <<<"$hints" || fail "minimum size: $hints"
  grep -q "maximum size" <<<"$hints" && fail "a maximum size: $hints"
  # Larger, then smaller than the controls allow: the window manager keeps
  # to the minimum.
  resize_to "$win" 600x400
  resize_to "$win" 100x100 380x214
  resize_to "$win" 600x400

  # "Auto" off (the box at 20, 20), so only the track bar moves the gauge:
  # no position for a second, where the feed brings one every 400 ms. A click
  # that a busy machine lost is made again.
  stopped=
  for _ in 1 2 3; do
    x xdotool mousemove --window "$win" 30 30 click 1
    sleep 1
    before=$(wc -l <"$work/program.out")
    sleep 1
    [ "$(wc -l <"$work/program.out")" = "$before" ] && { stopped=1; break; }
  done
  [ -n "$stopped" ] || fail "the feed went on after clicks on \"Auto\""

  # A fast drag along the track bar (10, 65; 100 wide): pressed at x 20,
  # released at x 85, with no pause between. The controls kept their place
  # in the larger window, so these are the places the window opened with.
  for try in 1 2 3; do
    x xdotool mousemove --window "$win" 20 75 mousedown 1 mousemove --window "$win" 85 75 mouseup 1
    wait_position 80 || fail "drag $try ended at '$(last_position)', not at the release's 80"
    x xdotool mousemove --window "$win" 20 75 click 1
    wait_position 4 || fail "a click at x 20 gave '$(last_position)', not 4"
  done

  # Escape leaves the window open; the key after it still reaches the track
  # bar, which has the focus since the drags.
  x xdotool windowactivate --sync "$win" 2>/dev/null
  x xdotool key Escape
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "Escape ended the program"
  x xdotool key Home
  wait_position 0 || fail "Home after Escape gave '$(last_position)', not 0"
  close_by_wm "$win"
  ;;
demo)
  # The zones page first, whose "&Add" opens the zone editor.
  desktop_run program "$bin" --page 0
  win=$(wait_window "TRondex demo") || fail "no demo window"
  expect_window "$win" 817x552 resizable
  resize_to "$win" 900x640
  resize_to "$win" 817x552

  x xdotool windowactivate --sync "$win" 2>/dev/null
  editor=
  for _ in 1 2 3; do
    x xdotool key alt+a
    editor=$(x xdotool search --sync --onlyvisible --name '^Zone editor$' 2>/dev/null | head -1) && break
  done
  [ -n "$editor" ] || fail "alt+a opened no zone editor"
  expect_window "$editor" 261x166 fixed
  x xprop -id "$editor" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$win")" ||
    fail "the zone editor does not belong to the demo window"
  # Its Cancel button answers Escape; the main window stays.
  x xdotool key Escape
  for _ in $(seq 50); do
    x xdotool search --onlyvisible --name '^Zone editor$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  x xdotool search --onlyvisible --name '^Zone editor$' >/dev/null 2>&1 && fail "Escape left the zone editor open"
  kill -0 "$pid" 2>/dev/null || fail "the demo ended with its zone editor"
  close_by_wm "$win"
  ;;
qtgauge | fltkgauge)
  title="Rondex on Qt"
  [ "$case_" = fltkgauge ] && title="Rondex on FLTK"
  desktop_run program "$bin"
  win=$(wait_window "$title") || fail "no \"$title\" window"
  expect_window "$win" 260x300 resizable
  resize_to "$win" 400x460
  close_by_wm "$win"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "ok: $case_"
