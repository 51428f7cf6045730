#!/usr/bin/env bash
# RondexTest as a real process, on an X server of its own.
#   process_test.sh RondexTest info|info-caps|other-args|no-display
set -uo pipefail
bin=$1
case_=$2
work=$(mktemp -d)
pid=
server=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# What the program said goes with the verdict: a failure on a loaded machine
# is otherwise hard to tell from one in the program.
fail() {
  echo "FAIL: $*"
  [ -s "$work/out" ] && sed 's/^/  program: /' "$work/out"
  exit 1
}

# Window queries must see only this program's windows, not those of tests
# running beside it: each case gets a server of its own. The server picks a
# free display number itself (-displayfd); xvfb-run -a guesses one, and two
# runs started at once can guess the same. -noreset: window queries come and
# go while the program connects, and a reset as the last one leaves would
# drop the program's connection.
if [ "$case_" != no-display ]; then
  command -v Xvfb >/dev/null || fail "Xvfb missing (setup.sh installs it)"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb gave no display number"
  export DISPLAY=":$(tr -d '\n' <"$work/display")"
fi

need_display() {
  [ -n "${DISPLAY:-}" ] || fail "needs an X display (run under xvfb-run)"
  command -v xdotool >/dev/null || fail "xdotool missing (setup.sh installs it)"
}

# Waits up to 10 s for a mapped window whose name is exactly $1.
wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Any window of the main window's name, mapped or not.
main_window_exists() {
  xwininfo -root -tree | grep -q '"Test_Rondex"'
}

# Presses key $2 in window $1 until the program ends (up to 10 s): a window
# just mapped may not take keys yet on a loaded machine. Sets rc to the exit
# status, or "timeout". Not run in a subshell, which could not wait for it.
press_until_exit() {
  rc=timeout
  for _ in $(seq 50); do
    xdotool mousemove --window "$1" 5 5 key "$2" 2>/dev/null
    sleep 0.2
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      rc=$?
      pid=
      return
    fi
  done
}

case $case_ in
info)
  need_display
  "$bin" /ih >"$work/out" 2>&1 &
  pid=$!
  box=$(wait_window "HiAsm Info") || fail "no HiAsm Info box"
  # The box is up: the main window was never built, let alone mapped.
  main_window_exists && fail "the main window exists beside the box"
  # One button, and it answers Return (the pointer gives the box the focus).
  press_until_exit "$box" Return
  [ "$rc" = 0 ] || fail "exit status $rc after OK"
  main_window_exists && fail "the main window appeared after the box"
  ;;
info-caps | other-args)
  need_display
  if [ "$case_" = info-caps ]; then arg=/IH; else arg=--anything; fi
  "$bin" "$arg" --trace >"$work/out" 2>&1 &
  pid=$!
  win=$(wait_window Test_Rondex) || fail "no main window for $arg"
  xwininfo -root -tree | grep -q '"HiAsm Info"' && fail "an info box for $arg"
  # Escape closes an FLTK window, and with it the program.
  press_until_exit "$win" Escape
  [ "$rc" = 0 ] || fail "exit status $rc after closing"
  head -1 "$work/out" | grep -qx "position 35" || fail "did not start at 35: $(head -3 "$work/out")"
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
