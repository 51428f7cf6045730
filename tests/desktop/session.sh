# SPDX-License-Identifier: MIT
# A desktop of its own for one test: an X server and, when asked, a window
# manager on it. Sourced by the scripts that run the programs as a user
# would; they set `work` (a scratch directory) and call desktop_cleanup on
# exit. Every wait here is bounded, so a test fails instead of hanging.

server=
wm=
# Processes the test started, ended by their ids when it stops.
started=()

desktop_fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out; do
    [ -s "$f" ] && sed "s|^|  $(basename "$f" .out): |" "$f"
  done
  exit 1
}

desktop_cleanup() {
  local p
  for p in "${started[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}

# Short X clients, each with a deadline: a server that stops answering
# would otherwise hold a test until CTest's own timeout.
x() { timeout 10 "$@"; }

# desktop_start [wm]: an X server on a display number it picks itself
# (-displayfd; xvfb-run -a guesses one, and two tests started at once can
# guess the same), and with "wm" openbox on it, ready once it has named
# itself on the root window.
desktop_start() {
  local tool
  for tool in Xvfb xdotool xprop xwininfo ${1:+openbox wmctrl}; do
    command -v "$tool" >/dev/null || desktop_fail "$tool missing (setup.sh installs it)"
  done
  # -noreset: window queries come and go while a program connects, and a
  # reset as the last one leaves would drop the program's connection.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || desktop_fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.05
  done
  [ -s "$work/display" ] || desktop_fail "Xvfb gave no display number"
  export DISPLAY=":$(tr -d '\n' <"$work/display")"
  [ -n "${1:-}" ] || return 0

  # Its own configuration home, so no user's settings change what it does.
  mkdir -p "$work/config"
  XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.out" 2>&1 &
  wm=$!
  local check
  for _ in $(seq 200); do
    check=$(x xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*')
    # The property can outlive a manager that died; its window cannot.
    [ -n "$check" ] && x xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q Openbox && return 0
    kill -0 "$wm" 2>/dev/null || desktop_fail "openbox did not start"
    sleep 0.05
  done
  desktop_fail "openbox did not take the display within 10 s"
}

# desktop_run NAME COMMAND...: starts COMMAND in the background, its output
# in $work/NAME.out; sets pid.
desktop_run() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>&1 &
  pid=$!
  started+=("$pid")
}

# wait_window TITLE: prints the id of the mapped window titled exactly
# TITLE, waiting up to 15 s while the program ($pid) runs.
wait_window() {
  local id
  for _ in $(seq 150); do
    id=$(x xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# wait_exit [SECONDS]: waits for $pid to end; sets rc to its exit status, or
# "running" when it did not end in time (default 10 s).
wait_exit() {
  rc=running
  for _ in $(seq $((${1:-10} * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      rc=$?
      return
    fi
    sleep 0.1
  done
}

# client_size ID: "WIDTHxHEIGHT" of the window's client area.
client_size() {
  x xwininfo -id "$1" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h}'
}

# wait_size ID WxH: up to 5 s for the window to take that size.
wait_size() {
  for _ in $(seq 50); do
    [ "$(client_size "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# The window manager's word on what the user may do with window ID.
allowed_actions() { x xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
