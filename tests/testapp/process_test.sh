#!/usr/bin/env bash
# RondexTest as a real process, on an X server of its own.
#   process_test.sh RondexTest info|info-caps|other-args|no-display
set -uo pipefail
bin=$1
case_=$2
work=$(mktemp -d)
. "$(cd "$(dirname "$0")" && pwd)/../desktop/session.sh"
trap desktop_cleanup EXIT
# What the program said goes with the verdict: a failure on a loaded machine
# is otherwise hard to tell from one in the program.
fail() { desktop_fail "$case_: $*"; }

# Window queries must see only this program's windows, not those of tests
# running beside it: each case gets a server of its own. The information box
# needs no window manager; the main window is closed through one, since
# Escape does not close it.
case $case_ in
info) desktop_start ;;
info-caps | other-args) desktop_start wm ;;
esac

# Any window of the main window's name, mapped or not.
main_window_exists() {
  x xwininfo -root -tree | grep -q '"Test_Rondex"'
}

# Presses key $2 in window $1 until the program ends (up to 10 s): a window
# just mapped may not take keys yet on a loaded machine. Sets rc to the exit
# status, or "timeout". Not run in a subshell, which could not wait for it.
press_until_exit() {
  rc=timeout
  for _ in $(seq 50); do
    x xdotool mousemove --window "$1" 5 5 key "$2" 2>/dev/null
    sleep 0.2
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      rc=$?
      return
    fi
  done
}

case $case_ in
info)
  desktop_run program "$bin" /ih
  box=$(wait_window "HiAsm Info") || fail "no HiAsm Info box"
  # The box is up: the main window was never built, let alone mapped.
  main_window_exists && fail "the main window exists beside the box"
  # One button, and it answers Return (the pointer gives the box the focus).
  press_until_exit "$box" Return
  [ "$rc" = 0 ] || fail "exit status $rc after OK"
  main_window_exists && fail "the main window appeared after the box"
  ;;
info-caps | other-args)
  if [ "$case_" = info-caps ]; then arg=/IH; else arg=--anything; fi
  desktop_run program "$bin" "$arg" --trace
  win=$(wait_window Test_Rondex) || fail "no main window for $arg"
  x xwininfo -root -tree | grep -q '"HiAsm Info"' && fail "an info box for $arg"
  x wmctrl -i -c "$win" || fail "wmctrl could not ask for the close"
  wait_exit 15
  [ "$rc" = 0 ] || fail "exit status $rc after closing"
  head -1 "$work/program.out" | grep -qx "position 35" ||
    fail "did not start at 35: $(head -3 "$work/program.out")"
  ;;
no-display)
  cd "$work" || exit 1
  out=$(env -u DISPLAY "$bin" --ticks 2 --trace) || fail "exit status $?"
  [ "$(printf '%s\n' "$out" | tail -1)" = RondexTest.png ] || fail "printed: $out"
  [ "$(printf '%s\n' "$out" | head -3 | tr '\n' ' ')" = "position 35 position 52 position 52 " ] ||
    fail "positions: $out"
  # An 8-bit RGB PNG of the window's 410 x 229.
  [ "$(head -c 8 RondexTest.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "not a PNG"
  [ "$(od -An -tx1 -j16 -N10 RondexTest.png | tr -d ' \n')" = 0000019a000000e50802 ] ||
    fail "not 410 x 229 RGB"
  # The information box has nowhere to appear: its text goes to the output.
  out=$(env -u DISPLAY "$bin" /ih) || fail "/ih without a display: exit status $?"
  [ "$out" = "HiAsm Info: Сделано в HiAsm." ] || fail "/ih without a display printed: $out"
  ;;
*)
  fail "unknown case $case_"
  ;;
esac
echo "ok: $case_"
