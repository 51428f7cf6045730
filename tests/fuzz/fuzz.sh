#!/usr/bin/env bash
# Fuzzes the gauge for a while: builds the fuzz preset (clang++ with
# libFuzzer, address and undefined-behaviour sanitizers) and runs the fuzzer
# on the seed corpus.
#
#   tests/fuzz/fuzz.sh [seconds=600] [jobs=4]
#
# New inputs collect in build/fuzz/corpus, crashes and slow inputs in
# build/fuzz/findings (the script then ends with status 1), the log in
# build/fuzz/fuzz.log. Replay one with
#   build/fuzz/tests/fuzz/gauge_fuzzer <file>
# and keep it in tests/fuzz/corpus once the fault is fixed: the corpus test
# of every build then runs it for good. A difference the pixel oracle finds
# is a crash like any other; RONDEX_FUZZ_SKIP_KNOWN=1 steers it past the
# faults KnownFault in GaugeFuzzer.cpp names.
set -euo pipefail
cd "$(dirname "$0")/../.."
# The FLTK gauges are shown on an X display: one of its own when there is
# none.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi
seconds=${1:-600}
jobs=${2:-4}

./setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target gauge_fuzzer

work=build/fuzz
mkdir -p "$work/corpus" "$work/findings"
export QT_QPA_PLATFORM=offscreen
# The leak check runs after every input that allocated more than it freed;
# the suppressions are what system libraries keep for the whole process.
# Allocations are traced with the fast unwinder, as a full one costs the
# fuzzer most of its speed; its traces stop at the first system library
# without frame pointers, so fontconfig's allocations cannot be told apart
# by who asked for them and are all left to the sanitizer preset, whose full
# traces check them through the corpus test.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
{ cat tests/lsan.supp; echo "leak:libfontconfig.so"; } >"$work/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/$work/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# A paint of 250 x 250 must take well under a second; -timeout catches one
# that does not (the limit leaves room for 2000 x 2000 under the sanitizers).
# -rss_limit_mb catches a paint whose memory runs away. Fork mode keeps
# fuzzing past a finding, so a long run reports all it found.
status=0
"$work/tests/fuzz/gauge_fuzzer" \
  -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=2048 \
  -artifact_prefix="$work/findings/" -print_final_stats=1 \
  "$work/corpus" tests/fuzz/corpus \
  >"$work/fuzz.log" 2>&1 || status=$?
grep -E "^#[0-9]+: cov:" "$work/fuzz.log" | tail -n 1
grep -E "stat::" "$work/fuzz.log" || true
echo "findings in $work/findings:"
ls "$work/findings"
[ -z "$(ls -A "$work/findings")" ] && exit "$status" || exit 1
