#!/usr/bin/env python3
"""Writes the seed corpus of the gauge fuzzer into corpus/.

Each seed is a list of operations in the fuzzer's numbering (the order of Ops
in GaugeFuzzer.cpp) with the argument bytes each one reads. Selector bytes
below a table's length pick from the fuzzer's tables of hostile values; the
names here are those entries. Inputs the fuzzer found are kept in corpus/ as
they were saved and are not written by this script.
"""
import os
import struct

# Opcodes, as GaugeFuzzer.cpp numbers them.
OPS = """
bevel_highlight bevel_inner bevel_outer bevel_shadow bevel_width border_style
border_width caption_layout use_gdiplus position
color caption resize paint paint_mode special
font_height font_name font_style font_color
align angle angle_offset scale_color decimals direction margin max min options
picture picture_clear ticks_offset scale_visible scale_width scale_assign
tick_color tick_count tick_length tick_width tick_shape
zone_add zones_add_many zone_delete zones_clear zone_color zone_position
zone_visible zone_index zone_free zones_assign
needle_add needles_add_many needle_delete needles_clear needle_adjust
needle_color needle_position needle_shape needle_visible needle_width
center_color center_radius center_visible needle_index needle_free
needles_assign
on_enter on_exit check_zones check_zone
update_lock other on_report
show check frames format_hook input enable paint_handler render_image
""".split()
assert len(OPS) == 82
OP = {name: i for i, name in enumerate(OPS)}

# Entries of the fuzzer's value tables.
INT = {"0": 0, "1": 1, "-1": 2, "3": 4, "10": 6, "100": 7, "1000": 10, "4096": 11,
       "65535": 12, "max": 15, "min": 16, "-549734505": 19, "2^30": 20, "360": 23}
REAL = {"0": 0, "1": 2, "-1": 3, "50": 4, "100": 5, "nan": 9, "inf": 10,
        "-inf": 11, "denorm": 12, "1e308": 14, "-1e308": 15}
TEXT = {"": 0, "km/h": 1, "two-byte": 2}
SIZE = {"0": 0, "1": 1, "200": 6, "250": 7, "2000": 8}
# Index selectors: 0 is -1, 1 the count itself; 6 and up are b % count.
IDX = {"-1": 0, "count": 1, "first": 6}
QT, LIGHT, QT_OWNED, LIGHT_OWNED = 0, 1, 2, 3
# Screens by ratio, as the fuzzer lists them; check() takes the ratio that
# render() is compared at.
SCREEN = {1: 0, 1.25: 1, 1.5: 2, 2: 3, 3: 4}
CHECK = {2: 0, 1.25: 1, 1.5: 2, 3: 3, 1: 4, 1.75: 5}
HIDE = 0xFF


def offset(x, y):
    """A child's offset in its window, in steps of four pixels."""
    assert x % 4 == 0 and y % 4 == 0 and x < 64 and y < 64
    return (y // 4) << 4 | x // 4


def real(value):
    """Any value, as the fuzzer reads a raw double."""
    return bytes([200]) + struct.pack("<d", value)


def small(value):
    """-60 to 99 as one byte."""
    assert -60 <= value < 100
    return bytes([value + 60])


def integer(value):
    """Any int, raw."""
    return bytes([200]) + struct.pack("<i", value)


def rsmall(value):
    """-34 to 99 as one byte of a real."""
    assert -34 <= value < 100
    return bytes([value + 60])


def ismall(value):
    """-71 to 99 as one byte of an int."""
    assert -71 <= value < 100
    return bytes([value + 100])


def options(*bits):
    return ("options", struct.pack("<H", sum(1 << b for b in bits)))


# Scale options by ordinal.
SO_MAJOR, SO_MINOR, SO_VALUES, SO_ZONES, SO_AUTO_LABELS = 4, 5, 6, 7, 12
# Input kinds, the same in both editions.
INTERACTIVE, PRESS, MOVE, RELEASE, DOUBLE, WHEEL, KEY, FOCUS = range(8)


def show(screen_ratio, x=0, y=0):
    return ("show", SCREEN[screen_ratio], offset(x, y))


def check(ratio=2):
    return ("check", CHECK[ratio])


def seed(edition, *ops):
    out = bytearray([edition])
    for op in ops:
        name, *args = op if isinstance(op, tuple) else (op,)
        out.append(OP[name])
        for a in args:
            out.extend(a if isinstance(a, (bytes, bytearray)) else bytes([a]))
    return bytes(out)


def everything(edition):
    """Every group of operations once, with hostile values, then both paints."""
    return seed(
        edition,
        ("resize", SIZE["250"], SIZE["250"]),
        ("bevel_width", INT["max"]), ("border_width", INT["min"]),
        ("bevel_inner", 1), ("bevel_outer", 2), ("caption_layout", 3),
        ("caption", TEXT["km/h"]), ("position", REAL["nan"]),
        ("max", REAL["1e308"]), ("min", REAL["-inf"]), ("decimals", INT["max"]),
        ("angle", INT["min"]), ("angle_offset", INT["max"]),
        ("margin", INT["-1"]), ("scale_width", INT["max"]),
        ("ticks_offset", INT["min"]), ("tick_count", 0, INT["max"]),
        ("tick_length", 1, INT["max"]), ("tick_width", 0, INT["max"]),
        ("zone_add", REAL["denorm"]), ("zone_add", REAL["-1e308"]),
        ("zone_position", IDX["count"], REAL["inf"]),
        ("needle_add", REAL["nan"]), ("needle_width", IDX["first"], INT["max"]),
        ("center_radius", IDX["first"], INT["max"]),
        ("needle_adjust", IDX["first"], INT["min"]),
        ("picture", SIZE["2000"], SIZE["1"], b"\x00\x00\x00\x00", 0, 1),
        ("paint_mode", 0), ("paint_mode", 1),
        ("zone_delete", IDX["-1"]), ("needle_delete", IDX["count"]),
        ("scale_assign", 3), ("zones_assign", 2),
        ("resize", SIZE["0"], SIZE["0"]), "paint",
        ("resize", SIZE["2000"], SIZE["2000"]), ("paint_mode", 1),
    )


def features(edition, ratio, child=(0, 0)):
    """The opt-in features in bursts, each ended by a check: animation frames,
    format hooks with odd text, soAutoLabels, input, RenderToImage at odd
    sizes and ratios; on a window of the given screen, as a child at an
    offset for an owned gauge."""
    return seed(
        edition,
        ("resize", 201, 203), show(ratio, *child),
        ("needle_add", REAL["0"]), ("needles_add_many", 2),
        ("zone_add", REAL["50"]), ("zone_add", REAL["100"]),
        options(SO_MAJOR, SO_MINOR, SO_VALUES, SO_ZONES, SO_AUTO_LABELS),
        ("caption", TEXT["km/h"]), check(1.25),
        ("format_hook", 5), ("position", REAL["-1"]), check(1.5),
        ("format_hook", 3, TEXT["two-byte"]), check(3),
        ("format_hook", 4), ("use_gdiplus", 1), check(2),
        ("frames", 0, IDX["first"], INT["1000"]),
        ("needle_position", IDX["first"], REAL["100"]),
        ("frames", 1, 20), check(1), ("frames", 1, 50), check(1.75),
        ("frames", 1, 255), ("frames", 1, 255), ("frames", 2), check(2),
        ("input", INTERACTIVE, ismall(0), ismall(0), 1),
        ("input", FOCUS, ismall(0), ismall(0), 1),
        ("input", PRESS, ismall(40), ismall(60), 1),
        ("input", MOVE, ismall(60), ismall(30), 1),
        ("input", RELEASE, ismall(60), ismall(30), 1), check(1.25),
        ("input", WHEEL, ismall(50), ismall(50), ismall(-120 // 2)),
        ("input", KEY, ismall(0), ismall(0), 6), check(2),
        ("input", FOCUS, ismall(0), ismall(0), 0), ("use_gdiplus", 0), check(3),
        ("render_image", 201, 203, 2), ("render_image", SIZE["1"], 199, 3),
        ("render_image", 77, SIZE["2000"], 11), ("render_image", 250, 250, 12),
        ("format_hook", 0), options(SO_MAJOR, SO_VALUES), check(1.5),
    )


# One input per wrong picture the pixel oracle has found, smallest first.
CASES = {
    # A zone handler paints the gauge while the needle is on its way from
    # 20 to 70: the old needle stays.
    "case-1-zone-handler-paints-mid-move": seed(
        QT, show(1), ("zone_add", REAL["50"]), ("zone_add", REAL["100"]),
        ("position", rsmall(20)), check(1),
        ("paint_handler", 1, 0, 0), ("paint_handler", 0, 0, 0),
        ("position", rsmall(70)), check(1),
    ),
    # A child at (8, 20) with a knob of radius 360.
    "case-2-child-large-knob": seed(
        QT_OWNED, ("resize", SIZE["250"], SIZE["250"]), show(1, 8, 20),
        ("needle_add", REAL["50"]), ("center_radius", IDX["first"], INT["360"]), check(1),
    ),
    # The parent's background on a window of its own, at ratio 2.
    "case-3-parent-background-own-window": seed(
        QT, show(2), check(2), ("special", 2, 1), check(2),
    ),
    # A child at ratio 2 with its parent's background, rendered at ratio 1,
    # then rebuilt.
    "case-3-parent-background-child-render": seed(
        QT_OWNED, ("resize", SIZE["200"], SIZE["200"]), ("needle_add", REAL["50"]),
        ("special", 2, 1), show(2, 8, 8), check(1), ("position", REAL["1"]), check(2),
    ),
    # A disabled gauge.
    "case-4-disabled": seed(QT, show(1), ("enable", 0), check(1)),
    # The sunken edge at ratios 1.25 and 1.75, 201 x 203.
    "case-5-sunken-edge-fractional-ratio": seed(
        QT, ("border_style", 1), ("resize", 201, 203), show(1.25), check(1.75),
    ),
    # The knob of a left half dial over the sunken edge.
    "case-6-knob-over-sunken-edge": seed(
        QT, ("border_style", 1), ("align", 1), show(1), check(1),
    ),
    # A scale band 2^30 wide on an arc of 3 degrees, anti-aliased.
    "case-7-huge-scale-width": seed(
        QT, ("use_gdiplus", 1), ("scale_width", INT["2^30"]), ("angle", INT["3"]),
        show(1), check(1),
    ),
    "case-7-huge-scale-width-light": seed(
        LIGHT, ("use_gdiplus", 1), ("scale_width", INT["2^30"]), ("angle", INT["3"]),
        show(1), check(1),
    ),
    # A child's plain arrow with its head at the bottom edge.
    "case-8-child-arrow-head-at-bottom": seed(
        QT_OWNED, ("resize", SIZE["200"], SIZE["200"]), show(1, 8, 20),
        ("needle_add", rsmall(0)), ("needle_position", IDX["first"], real(119)), check(1),
    ),
    # An inner bevel 1572445655 wide at ratio 2: signed overflow.
    "case-9-huge-inner-bevel-at-ratio-2": seed(
        QT, ("bevel_inner", 1), ("bevel_width", integer(1572445655)), show(2), check(2),
    ),
}

# A needle move shown at once: the planted fault (a move that forgets where
# the needle was) must show in each.
PLANTED = {
    "planted-needle-move-qt": seed(
        QT, ("resize", SIZE["250"], SIZE["250"]), show(1), check(1),
        ("position", REAL["100"]), check(1),
    ),
    "planted-needle-move-qt-child": seed(
        QT_OWNED, ("resize", SIZE["200"], SIZE["200"]), ("needle_add", REAL["0"]),
        ("use_gdiplus", 1), show(1.5, 4, 8), check(1.5),
        ("needle_position", IDX["first"], REAL["100"]), check(1.5),
    ),
    "planted-needle-move-light": seed(
        LIGHT, ("resize", SIZE["250"], SIZE["250"]), show(1, 8, 8), check(1),
        ("position", REAL["100"]), check(1),
    ),
}

SEEDS = {
    "qt-everything": everything(QT),
    "light-everything": everything(LIGHT),
    "qt-owned-everything": everything(QT_OWNED),
    "light-owned-everything": everything(LIGHT_OWNED),
    # An exit handler reads a zone that is gone, so the reporter raises
    # inside the change report an update lock sends as it ends; then it
    # clears the zones.
    "fault-exit-handler-raises-in-unlock": seed(
        QT,
        ("zone_add", REAL["50"]), ("zone_add", REAL["100"]),
        ("needle_add", REAL["0"]),
        ("on_exit", 3, 0),
        ("zones_clear",),
    ),
    # A handler that clears its own event and then uses its captures.
    "fault-handler-clears-itself": seed(
        QT,
        ("zone_add", REAL["50"]), ("zone_add", REAL["100"]),
        ("needle_add", REAL["0"]),
        ("on_enter", 2, 1),
        ("needle_position", IDX["first"], REAL["100"]), ("position", REAL["1"]),
        ("on_exit", 2, 2),
        ("position", REAL["100"]), ("check_zones",), ("position", REAL["0"]),
    ),
    # A zone handler frees the item whose move is being reported.
    # The lightweight edition's reporter frees the needle whose move to
    # index -1 it is being told about.
    "fault-reporter-frees-moving-item": seed(
        LIGHT,
        ("needle_add", REAL["0"]), ("needle_add", REAL["0"]),
        ("on_report", 1),
        ("needle_index", IDX["first"], IDX["-1"]),
        ("needle_free", IDX["first"]),
        ("on_report", 1),
        ("zone_add", REAL["50"]),
        ("zone_index", IDX["first"], IDX["-1"]),
        ("zone_free", IDX["first"], 1),
        ("paint_mode", 1),
    ),
    # Zone handlers that free the needle they report on.
    "handlers-free-their-needle": seed(
        QT,
        ("zone_add", REAL["50"]), ("zone_add", REAL["100"]),
        ("needle_add", REAL["0"]), ("needle_add", REAL["100"]),
        ("on_enter", 4, 0), ("on_exit", 4, 0),
        ("needle_index", IDX["first"], IDX["count"]),
        ("position", REAL["100"]), ("check_zones",),
    ),
    # Font heights at the int limits, and one a glyph cache cannot hold.
    "fault-font-heights": seed(
        QT,
        ("resize", SIZE["250"], SIZE["250"]), ("caption", TEXT["two-byte"]),
        ("font_height", 1, INT["max"]), ("paint_mode", 0),
        ("font_height", 1, INT["min"]), ("paint_mode", 0),
        ("font_height", 0, INT["65535"]), ("paint_mode", 0),
        ("font_height", 1, INT["65535"]), ("paint_mode", 0), ("paint_mode", 1),
        ("font_height", 1, INT["-549734505"]), ("paint_mode", 1), ("paint_mode", 1),
        ("font_height", 0, INT["65535"]), ("paint_mode", 0),
        ("font_height", 0, INT["-549734505"]), ("paint_mode", 1), ("paint_mode", 1),
        ("font_height", 0, INT["max"]), ("paint_mode", 1), ("paint_mode", 0),
    ),
    "fault-font-heights-light": seed(
        LIGHT,
        ("resize", SIZE["250"], SIZE["250"]), ("caption", TEXT["two-byte"]),
        ("font_height", 1, INT["65535"]), ("font_height", 0, INT["65535"]),
        ("paint_mode", 0), ("paint_mode", 1),
        ("font_height", 0, INT["-549734505"]), ("paint_mode", 1),
        ("font_height", 0, INT["min"]), ("paint_mode", 0), ("paint_mode", 1),
    ),
    # A hundred disc ticks of radius 2^31 - 1, anti-aliased.
    "fault-huge-disc-ticks": seed(
        QT,
        ("resize", SIZE["250"], SIZE["250"]),
        ("tick_count", 0, INT["100"]), ("tick_shape", 0, 1),
        ("tick_length", 0, INT["max"]), ("paint_mode", 1),
        ("tick_shape", 1, 1), ("tick_length", 1, INT["max"]), ("paint_mode", 1),
    ),
    "fault-huge-disc-ticks-light": seed(
        LIGHT,
        ("resize", SIZE["250"], SIZE["250"]),
        ("tick_count", 0, INT["100"]), ("tick_shape", 0, 1),
        ("tick_length", 0, INT["max"]), ("paint_mode", 1), ("paint_mode", 0),
    ),
}


for ratio in SCREEN:
    SEEDS[f"oracle-qt-features-ratio-{ratio}"] = features(QT, ratio)
    SEEDS[f"oracle-qt-child-features-ratio-{ratio}"] = features(QT_OWNED, ratio, (4, 8))
SEEDS["oracle-light-features"] = features(LIGHT, 1)
SEEDS["oracle-light-child-features"] = features(LIGHT_OWNED, 1, (4, 8))
SEEDS.update(CASES)


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write(os.path.join(here, "corpus"), SEEDS)
    # Not in the corpus, which replays without the planted fault.
    write(os.path.join(here, "planted"), PLANTED)


if __name__ == "__main__":
    main()
