// SPDX-License-Identifier: MIT
// What the floors of both editions' benchmarks share: where the gauge draws
// its needle, and that needle stroked with cairo directly, the way the
// renderer strokes it.
#pragma once

#include "core/RondexBase.h"

#include <cairo.h>

#include <cmath>

namespace rondex::bench {

// The needle's pivot, length and angle in control pixels.
struct TNeedleSpot {
    double X0, Y0, L, T;
    double C() const { return std::cos(T * M_PI / 180); }
    double S() const { return std::sin(T * M_PI / 180); }
};

// For the standalone defaults on a Size x Size control with a one-pixel bevel.
inline TNeedleSpot SpotFor(const TScale& s, int Size, Extended Position) {
    const TDialGeometry g = ComputeDialGeometry(s, Size - 2, Size - 2);
    const Extended t = g.StartAngle + s.Angle() * (Position - s.Min()) / s.ScaleRange();
    return {double(g.CenterX + 1), double(g.CenterY + 1), double(g.DialRadius), double(t)};
}

// The anti-aliased arrow of width W and its knob of radius R, filled with
// Knob (red, green, blue in 0..1) and outlined in black.
inline void StrokeNeedle(cairo_t* cr, const TNeedleSpot& n, double W, double R,
                         const double (&Knob)[3]) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    const double tx = std::nearbyint(n.X0 - n.L * n.C()), ty = std::nearbyint(n.Y0 - n.L * n.S());
    const double len = std::hypot(tx - n.X0, ty - n.Y0);
    const double ux = (tx - n.X0) / len, uy = (ty - n.Y0) / len;
    // The line up into the arrowhead, then the head.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, W);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, n.X0, n.Y0);
    cairo_line_to(cr, tx - ux * 1.5 * W, ty - uy * 1.5 * W);
    cairo_stroke(cr);
    const double bx = tx - ux * 2 * W, by = ty - uy * 2 * W;
    cairo_move_to(cr, tx, ty);
    cairo_line_to(cr, bx - uy * W, by + ux * W);
    cairo_line_to(cr, bx + uy * W, by - ux * W);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, n.X0, n.Y0, R, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, Knob[0], Knob[1], Knob[2]);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
}

} // namespace rondex::bench
