// SPDX-License-Identifier: MIT
// The needle's shapes filled from the device points worked out without cairo
// must leave every pixel as cairo's own stroke and fill under the renderer's
// matrix leave it, over any background: cairo itself is the judge.
#include "raster/CairoOutline.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

using raster::TFixedPoint;

constexpr double Pi = 3.14159265358979323846;
constexpr double Scales[] = {1, 1.25, 1.5, 2};

// A context as the renderer makes one.
cairo_t* RendererContext(cairo_surface_t* Surface, double ScaleX, double ScaleY) {
    cairo_t* cr = cairo_create(Surface);
    if (ScaleX != 1 || ScaleY != 1) cairo_scale(cr, ScaleX, ScaleY);
    cairo_translate(cr, 0.5, 0.5);
    return cr;
}

// Noise enough for the widest row, made once: canvases copy their rows out
// of it, which keeps the table quick in unoptimised builds too.
const std::vector<std::uint32_t>& NoisePool() {
    static const std::vector<std::uint32_t> pool = [] {
        std::vector<std::uint32_t> noise(std::size_t(1) << 20);
        std::uint32_t s = 2463534242u;
        for (std::uint32_t& p : noise) {
            s ^= s << 13, s ^= s >> 17, s ^= s << 5;
            p = s;
        }
        return noise;
    }();
    return pool;
}

// An ARGB surface over noise that depends on nothing but the seed, so two
// canvases made alike start alike.
class TCanvas {
public:
    TCanvas(int w, int h, std::uint32_t seed) : W(w), H(h), Seed(seed), Pixels(std::size_t(w) * h) {
        for (int y = 0; y < H; ++y)
            std::memcpy(Row(y), Noise(y), std::size_t(W) * 4);
        Surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(Pixels.data()), CAIRO_FORMAT_ARGB32, W, H, W * 4);
    }
    ~TCanvas() { cairo_surface_destroy(Surface); }
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Draws through a fresh context, as built by Make, with an opaque colour.
    template <class Make, class Draw> void Paint(std::uint32_t Rgb, Make&& make, Draw&& draw) {
        cairo_t* cr = make(Surface);
        cairo_set_source_rgb(cr, (Rgb >> 16 & 0xFF) / 255.0, (Rgb >> 8 & 0xFF) / 255.0,
                             (Rgb & 0xFF) / 255.0);
        draw(cr);
        EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
        cairo_destroy(cr);
        cairo_surface_flush(Surface);
    }
    // Fills the polygon given in device fixed point, at the identity matrix.
    void FillDevice(std::uint32_t Rgb, const TFixedPoint* Points, int Count) {
        Paint(Rgb, cairo_create, [&](cairo_t* cr) {
            for (int i = 0; i < Count; ++i)
                cairo_line_to(cr, Points[i].X / 256.0, Points[i].Y / 256.0);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
    }
    bool Holds(const TFixedPoint& p) const {
        return p.X >= 0 && p.Y >= 0 && p.X < W * 256 && p.Y < H * 256;
    }
    // Where the two differ: empty when nowhere, else how many pixels and the
    // first of them.
    std::string Difference(const TCanvas& Other) const {
        if (std::memcmp(Pixels.data(), Other.Pixels.data(), Pixels.size() * 4) == 0) return {};
        std::size_t count = 0, first = 0;
        for (std::size_t i = Pixels.size(); i-- > 0;)
            if (Pixels[i] != Other.Pixels[i]) ++count, first = i;
        char text[120];
        std::snprintf(text, sizeof text,
                      "%zu pixels differ, first (%zu, %zu): 0x%08X against 0x%08X", count,
                      first % W, first / W, unsigned(Pixels[first]), unsigned(Other.Pixels[first]));
        return text;
    }
    bool Changed() const {
        for (int y = 0; y < H; ++y)
            if (std::memcmp(Row(y), Noise(y), std::size_t(W) * 4) != 0) return true;
        return false;
    }

    const int W, H;

private:
    std::uint32_t* Row(int y) { return Pixels.data() + std::size_t(y) * W; }
    const std::uint32_t* Row(int y) const { return Pixels.data() + std::size_t(y) * W; }
    const std::uint32_t* Noise(int y) const {
        const std::size_t rows = NoisePool().size() - W;
        return NoisePool().data() + (Seed + std::size_t(y) * 40503) % rows;
    }

    const std::uint32_t Seed;
    std::vector<std::uint32_t> Pixels;
    cairo_surface_t* Surface = nullptr;
};

// A line as DrawLine hands it to cairo: float ends and width, or the ends
// it trims for arrowheads, on a surface of one of the renderer's scales.
struct TLine {
    double X1, Y1, X2, Y2;
    float Width;
    double Scale;

    std::string Name() const {
        char text[200];
        std::snprintf(text, sizeof text, "(%.17g, %.17g)-(%.17g, %.17g) width %.9g scale %g", X1,
                      Y1, X2, Y2, double(Width), Scale);
        return text;
    }
    TFixedPoint Device(double x, double y) const { return raster::DevicePoint(x, y, Scale, Scale); }
    // Whether cairo sees the line run along a row or a column.
    bool Rectilinear() const {
        const TFixedPoint a = Device(X1, Y1), b = Device(X2, Y2);
        return a.X == b.X || a.Y == b.Y;
    }
    // The bounds of the corners as cairo_stroke_extents reports those of its
    // stroker's polygon: through the context's inverse, which keeps each
    // fixed step apart at these magnitudes, so equal bounds are equal
    // coordinates.
    std::array<double, 4> Bounds(const TFixedPoint (&Corners)[4]) const {
        auto user = [&](std::int32_t f) { return 1 / Scale * (f / 256.0) - 0.5; };
        auto [left, right] = std::minmax({Corners[0].X, Corners[1].X, Corners[2].X, Corners[3].X});
        auto [top, bottom] = std::minmax({Corners[0].Y, Corners[1].Y, Corners[2].Y, Corners[3].Y});
        return {user(left), user(top), user(right), user(bottom)};
    }
    // A surface holding the line, its arrowheads and a margin round them.
    int Extent(double a, double b) const {
        return int(std::ceil((std::max(a, b) + 2 * Width + 4) * Scale));
    }
    std::uint32_t Seed() const { return std::uint32_t(X1 * 7919 + Y2 * 104729 + Width * 31); }
    std::uint32_t Rgb() const { return Seed() * 2654435761u; }
};

enum class TDirection { Any, NearAxis, OnAxis };

// Random lines of every direction, those along an axis and those a hair off
// it included, short and long, with fractional ends.
std::vector<TLine> LineTable() {
    std::mt19937 rng(20261225);
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    std::vector<TLine> lines;
    for (int i = 0; i < 2400; ++i) {
        const auto direction = TDirection(i % 3);
        const int quadrant = int(rng() % 4);
        double ux, uy;
        if (direction == TDirection::OnAxis) {
            const double axis[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            ux = axis[quadrant][0], uy = axis[quadrant][1];
        } else {
            double angle = uniform(0, 2 * Pi);
            if (direction == TDirection::NearAxis)
                angle = quadrant * Pi / 2 + (rng() % 2 ? 1 : -1) * std::pow(10, uniform(-7, -1.5));
            ux = std::cos(angle), uy = std::sin(angle);
        }
        // Mostly needles' lengths, now and then one across a large surface.
        const double length =
            i % 25 == 0 ? uniform(300, 1500) : std::exp(uniform(std::log(0.05), std::log(300)));
        const float width = float(uniform(0.5, 12));
        const double margin = 2 * width + 2;
        const double x1 = margin + uniform(0, 1) + std::max(0.0, -ux * length);
        const double y1 = margin + uniform(0, 1) + std::max(0.0, -uy * length);
        TLine line{float(x1), float(y1),        float(x1 + ux * length), float(y1 + uy * length),
                   width,     Scales[rng() % 4]};
        // A line between arrowheads, trimmed by a head and a half at either
        // end as DrawLine trims it.
        const double dx = line.X2 - line.X1, dy = line.Y2 - line.Y1, full = std::hypot(dx, dy);
        const double trim = 1.5 * width;
        if (i % 4 == 3 && 2 * trim < full) {
            const double tx = dx / full * trim, ty = dy / full * trim;
            line = {line.X1 + tx, line.Y1 + ty, line.X2 - tx, line.Y2 - ty, width, line.Scale};
        }
        lines.push_back(line);
    }
    for (const double scale : Scales) {
        // Ends one and two 1/256 steps off a row or a column.
        for (const float step : {1 / 256.0f, 2 / 256.0f}) {
            lines.push_back({10.25, 20.5, 300.75, 20.5f + step, 3.5f, scale});
            lines.push_back({40.5, 10.75, 40.5f - step, 200.25, 1.5f, scale});
        }
        // Ends that fall on one fixed point.
        lines.push_back({30.25, 30.25, 30.25f + 1 / 1024.0f, 30.25, 2, scale});
        lines.push_back({30.3f, 30.7f, 30.3f, 30.7f, 2, scale});
    }
    return lines;
}

// A context as the renderer makes one for the line, painted with its colour.
template <class Draw> void PaintAsRenderer(TCanvas& Canvas, const TLine& Line, Draw&& draw) {
    Canvas.Paint(
        Line.Rgb(), [&](cairo_surface_t* s) { return RendererContext(s, Line.Scale, Line.Scale); },
        draw);
}

// At most this many failing cases are told of, the rest only counted.
constexpr int Reported = 8;

TEST(TCairoOutline, DevicePointsAreTheFixedPointsCairoKeeps) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> whole(-300, 3000), fraction(0, 4095);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    for (const double scale : Scales) {
        cairo_t* cr = RendererContext(surface, scale, scale);
        for (int i = 0; i < 500; ++i) {
            // Dyadic coordinates fall on ties between two fixed steps at every
            // scale; floats and doubles off any grid fall anywhere.
            const double x = whole(rng) + fraction(rng) / 4096.0;
            const double y = i % 2 ? double(float(whole(rng) + fraction(rng) / 4095.0))
                                   : whole(rng) + fraction(rng) / 4095.0 * Pi;
            cairo_move_to(cr, x, y);
            // The path holds the device point; read at the identity it comes
            // back as cairo keeps it.
            cairo_save(cr);
            cairo_identity_matrix(cr);
            double kept[2];
            cairo_get_current_point(cr, &kept[0], &kept[1]);
            cairo_restore(cr);
            const TFixedPoint p = raster::DevicePoint(x, y, scale, scale);
            EXPECT_EQ(p.X, kept[0] * 256) << x << " at scale " << scale;
            EXPECT_EQ(p.Y, kept[1] * 256) << y << " at scale " << scale;
        }
        EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(surface);
}

TEST(TCairoOutline, AButtLineFillsAsCairoStrokesIt) {
    int failed = 0, checked = 0, inked = 0, nearAxis = 0, onAxis = 0, declined = 0;
    for (const TLine& line : LineTable()) {
        const int w = line.Extent(line.X1, line.X2), h = line.Extent(line.Y1, line.Y2);
        TCanvas stroked(w, h, line.Seed()), filled(w, h, line.Seed());
        double bounds[4];
        PaintAsRenderer(stroked, line, [&](cairo_t* cr) {
            cairo_set_line_width(cr, line.Width);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_move_to(cr, line.X1, line.Y1);
            cairo_line_to(cr, line.X2, line.Y2);
            cairo_stroke_extents(cr, &bounds[0], &bounds[1], &bounds[2], &bounds[3]);
            cairo_stroke(cr);
        });
        TFixedPoint corners[4];
        if (raster::ButtLineOutline(line.X1, line.Y1, line.X2, line.Y2, line.Width, line.Scale,
                                    line.Scale, corners)) {
            for (const TFixedPoint& corner : corners)
                ASSERT_TRUE(stroked.Holds(corner)) << line.Name();
            filled.FillDevice(line.Rgb(), corners, 4);
            // Pixels show most corners a step out of place, but not all: the
            // bounds pin four of their coordinates to cairo's exactly.
            if (line.Bounds(corners) != std::to_array(bounds) && ++failed <= Reported)
                ADD_FAILURE() << line.Name() << ": the stroke's bounds differ";
            ++checked;
            inked += stroked.Changed();
            const double dx = std::fabs(line.X2 - line.X1), dy = std::fabs(line.Y2 - line.Y1);
            if (line.Rectilinear())
                ++onAxis;
            else
                nearAxis += std::min(dx, dy) < std::max(dx, dy) / 64;
        } else {
            ++declined; // only where cairo draws nothing either
        }
        const std::string difference = stroked.Difference(filled);
        if (!difference.empty() && ++failed <= Reported)
            ADD_FAILURE() << line.Name() << ": " << difference;
    }
    EXPECT_EQ(failed, 0);
    // The table reaches what it is there for: lines drawn, many of them along
    // an axis (which cairo strokes, and fills, as boxes) or a hair off one.
    EXPECT_GT(inked, checked * 9 / 10);
    EXPECT_GT(onAxis, 500);
    EXPECT_GT(nearAxis, 200);
    EXPECT_GT(declined, 0);
}

TEST(TCairoOutline, AnArrowheadFillsAsCairoFillsIt) {
    int failed = 0;
    for (const TLine& line : LineTable()) {
        const double dx = line.X2 - line.X1, dy = line.Y2 - line.Y1, length = std::hypot(dx, dy);
        if (length == 0) continue; // DrawLine draws nothing for it
        const double ux = dx / length, uy = dy / length;
        const int w = line.Extent(line.X1, line.X2), h = line.Extent(line.Y1, line.Y2);
        // Both heads, one after the other, over whatever the first left.
        TCanvas drawn(w, h, line.Seed()), filled(w, h, line.Seed());
        for (const auto [x, y, ex, ey] :
             {std::array{line.X1, line.Y1, -ux, -uy}, std::array{line.X2, line.Y2, ux, uy}}) {
            // The head as DrawCap builds it for the end at (x, y) leading out
            // along (ex, ey).
            const double width = line.Width, back = 2 * width;
            const double bx = x - ex * back, by = y - ey * back, nx = -ey * width, ny = ex * width;
            const double head[3][2] = {{x, y}, {bx + nx, by + ny}, {bx - nx, by - ny}};
            PaintAsRenderer(drawn, line, [&](cairo_t* cr) {
                for (const auto& p : head)
                    cairo_line_to(cr, p[0], p[1]);
                cairo_close_path(cr);
                cairo_fill(cr);
            });
            TFixedPoint corners[3];
            for (int i = 0; i < 3; ++i) {
                corners[i] = line.Device(head[i][0], head[i][1]);
                ASSERT_TRUE(drawn.Holds(corners[i])) << line.Name();
            }
            filled.FillDevice(line.Rgb(), corners, 3);
        }
        const std::string difference = drawn.Difference(filled);
        if (!difference.empty() && ++failed <= Reported)
            ADD_FAILURE() << line.Name() << ": " << difference;
    }
    EXPECT_EQ(failed, 0);
}

TEST(TCairoOutline, WhatCannotBeAnsweredForIsDeclined) {
    constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    struct TCase {
        double X1, Y1, X2, Y2, Width, ScaleX, ScaleY;
    } const cases[] = {
        {Nan, 1, 5, 5, 1, 1, 1}, {1, 1, 5, Inf, 1, 1, 1},  {1, 1, 5, 5, Nan, 1, 1},
        {1, 1, 5, 5, 0, 1, 1},   {1, 1, 5, 5, -2, 1, 1},   {1, 1, 5, 5, Inf, 1, 1},
        {1, 1, 5, 5, 1, 0, 1},   {1, 1, 5, 5, 1, 1, -1.5}, {1, 1, 5, 5, 1, Nan, 1},
        {1, 1, 3e6, 5, 1, 1, 1}, {-3e6, 1, 5, 5, 1, 1, 1}, {1, 1, 5, 9e5, 1, 1, 2},
        {1, 1, 5, 5, 3e6, 1, 1},
    };
    for (const TCase& c : cases) {
        TFixedPoint corners[4];
        EXPECT_FALSE(
            raster::ButtLineOutline(c.X1, c.Y1, c.X2, c.Y2, c.Width, c.ScaleX, c.ScaleY, corners))
            << c.X1 << ' ' << c.Y1 << ' ' << c.X2 << ' ' << c.Y2 << " width " << c.Width
            << " scale " << c.ScaleX << ", " << c.ScaleY;
    }
}

} // namespace
} // namespace rondex::testing
