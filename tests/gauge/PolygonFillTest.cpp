// SPDX-License-Identifier: MIT
// The plain canvas's polygon fill, put straight into the pixels: every pixel
// as QPainter's raster engine fills the same polygon with no pen.
#include "raster/InPlacePixels.h"

#include "qtcanvas/QtCanvas.h"

#include "raster/PolygonFill.h"

#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

constexpr int kW = 200, kH = 160;
constexpr QRgb kBackground = 0xFF405060, kBrush = 0xFFE0C020;

// The plain needle's arrow: a shaft W wide from the pivot up to L - 2W, a
// head 2W wide and 2W long, Angle degrees clockwise from nine o'clock.
QPolygon Arrow(double X0, double Y0, double L, double W, double Angle) {
    const double t = Angle * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const double hx = (L - 2 * W) * c, hy = (L - 2 * W) * s, px = W * s, py = -W * c;
    const auto at = [](double x, double y) { return QPoint(int(std::lround(x)), int(std::lround(y))); };
    return QPolygon({at(X0 - 0.5 * px, Y0 - 0.5 * py), at(X0 - 0.5 * px - hx, Y0 - 0.5 * py - hy),
                     at(X0 - px - hx, Y0 - py - hy), at(X0 - L * c, Y0 - L * s),
                     at(X0 + px - hx, Y0 + py - hy), at(X0 + 0.5 * px - hx, Y0 + 0.5 * py - hy),
                     at(X0 + 0.5 * px, Y0 + 0.5 * py)});
}

struct TCase {
    std::string Name;
    QPolygon Polygon;
};

std::vector<TCase> Cases() {
    std::vector<TCase> cases;
    const auto add = [&](std::string name, QPolygon p) { cases.push_back({std::move(name), std::move(p)}); };
    // Every degree, where the sides' slopes pass through every steepness,
    // at pivots that put the corners on whole pixels and off them.
    for (int w : {2, 3, 5})
        for (int a = 0; a < 360; ++a)
            add("arrow w" + std::to_string(w) + " at " + std::to_string(a), Arrow(100, 80, 70, w, a));
    for (double l : {9.0, 30.0, 140.0})
        for (double a = 0.25; a < 360; a += 6.7)
            add("arrow l" + std::to_string(l) + " at " + std::to_string(a), Arrow(97.5, 83.2, l, 4, a));
    // Half of it off the image, or the head alone on it.
    for (int a = 0; a < 360; a += 9) add("arrow off at " + std::to_string(a), Arrow(8, 150, 90, 6, a));

    std::mt19937 random(20261225);
    const auto coordinate = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < 300; ++i) {
        // Anything goes: crossing sides, corners on one another, past the
        // image; and more than 32 sides, which QPainter scans another way.
        QPolygon p;
        const int n = i % 5 == 4 ? coordinate(33, 60) : coordinate(3, 12), span = i % 3 == 0 ? 6 : 240;
        const int x0 = coordinate(-20, kW), y0 = coordinate(-20, kH);
        for (int k = 0; k < n; ++k)
            p << QPoint(x0 + coordinate(-span, span) / 2, y0 + coordinate(-span, span) / 2);
        add("random " + std::to_string(i), p);
    }
    for (int i = 0; i < 100; ++i) {
        // Convex, corners in order around a centre.
        const int n = coordinate(3, 9), r = coordinate(2, 90);
        std::vector<double> angles;
        for (int k = 0; k < n; ++k) angles.push_back(std::uniform_real_distribution<double>(0, 2 * M_PI)(random));
        std::sort(angles.begin(), angles.end());
        QPolygon p;
        for (double t : angles) p << QPoint(int(std::lround(100 + r * std::cos(t))), int(std::lround(80 + r * std::sin(t))));
        add("convex " + std::to_string(i), p);
    }
    for (int i = 0; i < 60; ++i) {
        // Corners far off, near the bound: long steep and shallow sides that
        // QPainter cuts at its clip's box, one or two corners on the image.
        QPolygon p;
        const int n = coordinate(3, 6), far = MaxFillCoordinate - 10;
        for (int k = 0; k < n; ++k)
            p << (k % 2 ? QPoint(coordinate(-far, far), coordinate(-far, far))
                        : QPoint(coordinate(-5, kW + 5), coordinate(-5, kH + 5)));
        add("far " + std::to_string(i), p);
    }
    add("box", QPolygon(QRect(30, 20, 50, 40)));
    add("box backwards", QPolygon({{80, 20}, {30, 20}, {30, 60}, {80, 60}}));
    add("box closed", QPolygon({{30, 20}, {80, 20}, {80, 60}, {30, 60}, {30, 20}}));
    add("flat", QPolygon({{10, 40}, {150, 40}, {60, 40}}));
    add("upright", QPolygon({{70, 5}, {70, 150}, {70, 30}}));
    add("collinear", QPolygon({{10, 10}, {60, 35}, {110, 60}, {20, 15}}));
    add("repeated corners", QPolygon({{10, 10}, {10, 10}, {50, 12}, {50, 12}, {51, 13}, {30, 40}, {10, 10}}));
    add("one point", QPolygon({{40, 40}, {40, 40}, {40, 40}}));
    add("two points", QPolygon{QPoint(10, 10), QPoint(90, 37)});
    add("bow tie", QPolygon({{10, 10}, {120, 100}, {120, 10}, {10, 100}}));
    add("touching itself", QPolygon({{20, 20}, {100, 20}, {60, 60}, {100, 100}, {20, 100}, {60, 60}}));
    add("star", QPolygon({{100, 5}, {130, 150}, {10, 55}, {190, 55}, {70, 150}}));
    add("steep", QPolygon({{50, 0}, {51, 159}, {52, 0}}));
    // Where a side leans left, half its step is rounded down, not towards
    // zero, which moves the crossing in row 103 onto the next pixel.
    add("crossing on a pixel's edge", QPolygon({{100, 0}, {92, 331}, {160, 0}}));
    add("shallow", QPolygon({{0, 50}, {199, 51}, {0, 53}}));
    return cases;
}

struct TClip {
    std::string Name;
    QRegion Region; // empty: the whole image
};

const std::vector<TClip>& Clips() {
    static const std::vector<TClip> clips = {
        {"whole", {}},
        {"box", QRegion(30, 20, 61, 47)},
        {"bands", QRegion(5, 5, 40, 30) | QRegion(60, 15, 30, 90) | QRegion(100, 70, 90, 45) |
                      QRegion(0, 120, kW, 2) | QRegion(150, 0, 3, kH)},
        {"past the image", QRegion(-20, -20, 90, 400) | QRegion(180, 100, 50, 100)},
    };
    return clips;
}

QImage Blank() {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

QImage ByQPainter(const QPolygon& Polygon, const QRegion& Clip, QPoint Shift) {
    QImage image = Blank();
    if (!Clip.isEmpty()) image.paintEngine()->setSystemClip(Clip);
    QPainter painter(&image);
    painter.translate(Shift);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(kBrush));
    painter.drawPolygon(Polygon);
    return image;
}

QImage InPlace(const QPolygon& Polygon, const QRegion& Clip, QPoint Shift, bool& Filled) {
    QImage image = Blank();
    const QRegion clip = Clip.isEmpty() ? QRegion(image.rect()) : Clip & image.rect();
    Filled = FillInPlace(image.bits(), image.bytesPerLine(), clip, kBrush, Polygon, Shift);
    return image;
}

::testing::AssertionResult SamePixels(const QImage& Got, const QImage& Want) {
    for (int y = 0; y < kH; ++y) {
        if (!std::memcmp(Got.constScanLine(y), Want.constScanLine(y), std::size_t(kW) * 4)) continue;
        int wrong = 0, first = -1;
        for (int x = 0; x < kW; ++x)
            if (Got.pixel(x, y) != Want.pixel(x, y) && wrong++ == 0) first = x;
        return ::testing::AssertionFailure() << wrong << " pixels differ in row " << y
                                             << ", the first at x = " << first;
    }
    return ::testing::AssertionSuccess();
}

TEST(PolygonFill, PaintsQPaintersPixels) {
    int painted = 0;
    for (const TClip& clip : Clips())
        for (const TCase& c : Cases())
            for (QPoint shift : {QPoint(0, 0), QPoint(7, -3)}) {
                const QImage want = ByQPainter(c.Polygon, clip.Region, shift);
                bool filled = false;
                const QImage got = InPlace(c.Polygon, clip.Region, shift, filled);
                ASSERT_TRUE(filled) << c.Name;
                EXPECT_TRUE(SamePixels(got, want)) << c.Name << ", clip " << clip.Name
                                                   << ", shift " << shift.x();
                painted += want != Blank();
            }
    // Else QPainter painted nothing and the table compared blank images.
    EXPECT_GT(painted, 3000);
}

TEST(PolygonFill, TakesNoCornerPastItsBound) {
    // The fill would still be QPainter's a little past the bound; far past
    // it, QPainter cuts the polygon first and the fixed point overflows.
    for (int far : {MaxFillCoordinate + 1, -MaxFillCoordinate - 1, 1 << 30}) {
        const QPolygon p({{10, 10}, {far, 20}, {30, 80}});
        bool filled = true;
        EXPECT_TRUE(SamePixels(InPlace(p, {}, {}, filled), Blank())) << far;
        EXPECT_FALSE(filled) << far;
    }
    // Nor one the shift takes past it.
    bool filled = true;
    InPlace(QPolygon({{10, 10}, {MaxFillCoordinate, 20}, {30, 80}}), {}, QPoint(1, 0), filled);
    EXPECT_FALSE(filled);
    InPlace(QPolygon({{10, 10}, {MaxFillCoordinate, 20}, {30, 80}}), {}, {}, filled);
    EXPECT_TRUE(filled);

    // The core's own check, down to the corners no magnitude can be taken of.
    struct TCount final : TSpanSink {
        int Spans = 0;
        void Span(std::int32_t, std::int32_t, std::int32_t) override { ++Spans; }
    } count;
    const TPoint extreme[] = {{10, 10}, {INT32_MIN, INT32_MIN}, {30, 80}};
    EXPECT_FALSE(FillPolygon(count, extreme, 3, 0, kH));
    EXPECT_EQ(count.Spans, 0);
}

TEST(PolygonFill, LeavesFarCornersToQPainter) {
    // On an image wide enough for corners past the bound the canvas still
    // walks the outline itself but fills through QPainter: the same pixels
    // as QPainter with its own pen.
    const int w = MaxFillCoordinate + 40, h = 30;
    const QPolygon arrow = Arrow(MaxFillCoordinate + 5, 15, 25, 3, 10);
    bool inPlace = false;
    const auto draw = [&](bool direct) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter painter(&image);
        std::optional<TPixelBuffer> pixels;
        if (direct)
            pixels = TPixelBuffer{reinterpret_cast<std::uint32_t*>(image.bits()), w, h,
                                  std::int32_t(image.bytesPerLine())};
        {
            TQtCanvas canvas(painter, pixels);
            const TColor color = FromQColor(QColor::fromRgb(kBrush));
            canvas.SetPenColor(color);
            canvas.SetPenStyle(psSolid);
            canvas.SetPenWidth(1);
            canvas.SetBrushColor(color);
            canvas.SetBrushStyle(bsSolid);
            std::vector<TPoint> points;
            for (const QPoint& p : arrow) points.push_back({p.x(), p.y()});
            canvas.Polygon(points.data(), int(points.size()));
            inPlace = painter.pen().style() == Qt::NoPen;
        }
        return image.copy(MaxFillCoordinate - 40, 0, 80, h);
    };
    const QImage got = draw(true);
    EXPECT_TRUE(inPlace);
    const QImage want = draw(false);
    QImage blank(want.size(), want.format());
    blank.fill(kBackground);
    EXPECT_NE(want, blank);
    EXPECT_EQ(got, want);
}

} // namespace
} // namespace rondex::testing
