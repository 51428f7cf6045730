#!/bin/sh
# Instructions per needle move, counted by callgrind, which unlike times on a
# shared machine do not move with the load: each kind runs N moves, and
# only the instructions spent in those moves, set-up left out, are divided
# by N (rebuilds: N / 10). Usage: bench/callgrind.sh [BUILD_DIR] [N]
set -eu
# The FLTK benchmark needs a display.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi
build=${1:-build/gcc}
n=${2:-200}
qt=$build/bench/rondex_bench
light=$build/bench/rondex_light_bench
fleet=$build/bench/rondex_fleet_bench
worst=$build/bench/rondex_worst_case_bench
raster=$build/bench/rondex_raster_bench
quick=$build/bench/rondex_quick_bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Prints the instructions of the counted moves divided by N.
count() {
    name=$1
    shift
    valgrind --tool=callgrind --toggle-collect="${toggle:-*CountedPaints*}" \
        --callgrind-out-file="$out/cg" "$@" >/dev/null 2>"$out/log" || {
        echo "$name: failed"; cat "$out/log"; return 0; }
    total=$(callgrind_annotate "$out/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }')
    printf '%-34s %12s per %s\n' "$name" "$((total / n))" "${unit:-move}"
}

export QT_QPA_PLATFORM=offscreen
for kind in floor plain plain-full plain-render plain-readout aa-floor aa aa-full aa-render aa-readout; do
    count "Qt $kind 250 px" "$qt" --paints "$kind" "$n"
done
for kind in plain plain-full aa aa-full; do
    count "Qt $kind 1000 px" "$qt" --paints "$kind" "$n" 1000
done
# Rebuilds of the scale image, fewer of them as each costs as much as many moves.
(
    n=$((n / 10 > 0 ? n / 10 : 1))
    unit=rebuild
    for kind in plain-rebuild aa-rebuild plain-picture aa-picture; do
        count "Qt $kind 250 px" "$qt" --paints "$kind" "$n"
    done
)
# A high-density screen: the gauge and its floors at ratio 2.
(
    export QT_SCALE_FACTOR=2
    for kind in floor plain plain-full aa-floor aa aa-full; do
        count "Qt $kind 250 px at ratio 2" "$qt" --paints "$kind" "$n"
    done
)
# 100 and 400 gauges of 150 px in one window: one tick moves every needle.
# A gauge's share of a tick of 400 should be that of 100: a quarter of the
# row, where the repaint manager's region work would grow with the window.
if [ -x "$fleet" ]; then
    (
        n=$((n / 10 > 0 ? n / 10 : 1))
        unit=tick
        for gauges in 100 400; do
            for kind in timer bare plain aa; do
                count "Qt $gauges gauges $kind" "$fleet" --paints "$kind" "$n" "$gauges"
            done
        done
    )
fi
# The QML gauge, each move with the frame the scene graph renders for it,
# beside the widget's rows above; then 100 QML gauges against 100 widgets.
if [ -x "$quick" ]; then
    (
        export QT_QUICK_BACKEND=software
        for kind in plain aa; do
            count "QML $kind 250 px" "$quick" --paints "$kind" "$n"
        done
        n=$((n / 10 > 0 ? n / 10 : 1))
        unit=tick
        for kind in plain aa; do
            count "QML 100 gauges $kind" "$quick" --paints "fleet-$kind" "$n"
            count "Widget 100 gauges $kind (same)" "$quick" --paints "widget-fleet-$kind" "$n"
        done
    )
fi
if [ -x "$light" ]; then
    for kind in floor plain aa; do
        count "FLTK $kind 250 px" "$light" --paints "$kind" "$n"
    done
    # Plain rebuilds at the worst settings; row 0, the defaults, is their floor.
    (
        n=$((n / 10 > 0 ? n / 10 : 1))
        unit=rebuild
        for row in 0 1 2 3 4; do
            count "FLTK plain-worst-$row 250 px" "$light" --paints "plain-worst-$row" "$n"
        done
    )
fi
# The needle's line, 3 px wide over about 83 rows: cairo_fill, the floor,
# against the renderer's own fill of the same polygon.
if [ -x "$raster" ]; then
    (
        unit=fill
        for kind in cairo own; do
            count "Needle line $kind" "$raster" --paints "$kind" "$n"
        done
    )
fi
# 2000 zones added one at a time: the floor adds them without a position.
if [ -x "$worst" ]; then
    (
        n=2000
        unit=addition
        toggle='*CountedZoneAdditions*'
        count "Zones added, floor" "$worst" --zones 0
        count "Zones added, rising positions" "$worst" --zones 1
        count "Zones added, repeating positions" "$worst" --zones 2
    )
fi
