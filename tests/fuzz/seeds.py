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
""".split()
assert len(OPS) == 74
OP = {name: i for i, name in enumerate(OPS)}

# Entries of the fuzzer's value tables.
INT = {"0": 0, "1": 1, "-1": 2, "10": 6, "100": 7, "4096": 11, "65535": 12,
       "max": 15, "min": 16, "-549734505": 19}
REAL = {"0": 0, "1": 2, "-1": 3, "50": 4, "100": 5, "nan": 9, "inf": 10,
        "-inf": 11, "denorm": 12, "1e308": 14, "-1e308": 15}
TEXT = {"": 0, "km/h": 1, "two-byte": 2}
SIZE = {"0": 0, "1": 1, "250": 7, "2000": 8}
# Index selectors: 0 is -1, 1 the count itself; 6 and up are b % count.
IDX = {"-1": 0, "count": 1, "first": 6}
QT, LIGHT, QT_OWNED, LIGHT_OWNED = 0, 1, 2, 3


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


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(here, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
