// SPDX-License-Identifier: MIT
// The plain canvas's polygons whose one-pixel outline is walked straight into
// the pixels: every pixel as QPainter paints the same polygon with its pen.
#include "qtcanvas/QtCanvas.h"

#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

constexpr int kW = 160, kH = 120;
constexpr TColor kNeedle = 0x0020C0E0; // 0x00BBGGRR
constexpr QRgb kBackground = 0xFF405060;

// The arrow as the plain needle builds it: a shaft w wide up to L - 2w, a
// head 2w wide and 2w long, pointing Angle degrees clockwise from nine o'clock.
std::vector<TPoint> Arrow(double X0, double Y0, double L, double W, double Angle) {
    const double t = Angle * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const double pc = std::cos(t - M_PI / 2), ps = std::sin(t - M_PI / 2);
    const double hx = (L - 2 * W) * c, hy = (L - 2 * W) * s, px = W * pc, py = W * ps;
    const auto at = [](double x, double y) {
        return TPoint{int(std::lround(x)), int(std::lround(y))};
    };
    return {at(X0 - 0.5 * px, Y0 - 0.5 * py), at(X0 - 0.5 * px - hx, Y0 - 0.5 * py - hy),
            at(X0 - px - hx, Y0 - py - hy),   at(X0 - L * c, Y0 - L * s),
            at(X0 + px - hx, Y0 + py - hy),   at(X0 + 0.5 * px - hx, Y0 + 0.5 * py - hy),
            at(X0 + 0.5 * px, Y0 + 0.5 * py)};
}

// How the image and the painter are set up before the canvas draws.
struct TScene {
    std::function<void(QPainter&)> SetUp;
    // The device's own clip, as a widget's partial repaint sets it before
    // its painter begins.
    QRegion Clip;
    TColor Brush = kNeedle;
    QImage::Format Format = QImage::Format_RGB32;
};

struct TDrawn {
    QImage Image;
    // Qt's pen was left off: the outline went straight into the pixels.
    bool InPlace = false;
};

// Draws Points on a fresh image through a canvas given the image's pixels
// under the painter's origin (Direct) or none, so that QPainter draws it all.
// Pixels: those handed in, by default from the painter's origin to the
// device's edges.
TDrawn Draw(const std::vector<TPoint>& Points, bool Direct, const TScene& Scene = {},
            QSize Pixels = {}) {
    TDrawn d{QImage(kW, kH, Scene.Format), false};
    d.Image.fill(kBackground);
    if (!Scene.Clip.isEmpty()) d.Image.paintEngine()->setSystemClip(Scene.Clip);
    QPainter painter(&d.Image);
    if (Scene.SetUp) Scene.SetUp(painter);
    std::optional<TPixelBuffer> pixels;
    if (Direct) {
        const QPoint o = painter.deviceTransform().map(QPoint(0, 0));
        const QSize size = Pixels.isValid() ? Pixels : QSize(kW - o.x(), kH - o.y());
        pixels = TPixelBuffer{reinterpret_cast<std::uint32_t*>(d.Image.scanLine(o.y())) + o.x(),
                              size.width(), size.height(), std::int32_t(d.Image.bytesPerLine())};
    }
    {
        TQtCanvas canvas(painter, pixels);
        canvas.SetPenColor(kNeedle);
        canvas.SetPenStyle(psSolid);
        canvas.SetPenWidth(1);
        canvas.SetBrushColor(Scene.Brush);
        canvas.SetBrushStyle(bsSolid);
        canvas.Polygon(Points.data(), int(Points.size()));
        d.InPlace = painter.pen().style() == Qt::NoPen;
    }
    return d;
}

::testing::AssertionResult SamePixels(const QImage& Got, const QImage& Want) {
    int wrong = 0, fx = -1, fy = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((Got.pixel(x, y) | 0xFF000000u) != (Want.pixel(x, y) | 0xFF000000u) && wrong++ == 0)
                fx = x, fy = y;
    if (!wrong) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << wrong << " pixels differ, the first at (" << fx << ", " << fy << "): " << std::hex
           << Got.pixel(fx, fy) << " instead of " << Want.pixel(fx, fy);
}

QPolygon QPolygonOf(const std::vector<TPoint>& Points) {
    QPolygon p;
    for (const TPoint& t : Points) p << QPoint(t.X, t.Y);
    return p;
}

struct TShape {
    std::string Name;
    std::vector<TPoint> Points;
    // Every corner lies on the device: the sides are walked in full.
    bool Inside = true;
};

std::vector<TShape> Shapes() {
    std::vector<TShape> shapes;
    const auto add = [&](std::string name, std::vector<TPoint> p, bool inside = true) {
        shapes.push_back({std::move(name), std::move(p), inside});
    };
    // Every whole degree and the steps around the axes, where the walk changes
    // its long axis and its corners meet at one-pixel offsets.
    for (int w : {2, 3, 5})
        for (int a = 0; a < 360; a += w == 3 ? 1 : 7)
            add("arrow w" + std::to_string(w) + " at " + std::to_string(a),
                Arrow(80, 60, 55, w, a));
    for (double a : {0.2, 0.5, 44.9, 45.1, 89.7, 90.3, 134.8, 179.6, 180.4, 269.5, 315.2, 359.8})
        add("arrow near " + std::to_string(a), Arrow(80, 60, 55, 4, a));
    // Tiny arrows whose corners fall on one another, and sides too short to
    // take a pixel, after which the next side starts where the last one that
    // did ended.
    for (int a = 0; a < 360; a += 15)
        add("tiny at " + std::to_string(a), Arrow(40, 40, 4, 2, a));
    add("repeated corners",
        {{10, 10}, {10, 10}, {50, 12}, {50, 12}, {51, 12}, {51, 13}, {30, 40}, {10, 10}});
    add("degenerate", {{10, 10}, {10, 10}, {10, 10}});
    // A side of no length leaves the last pixel taken where the side before
    // it put it.
    add("no length first", {{97, 37}, {97, 37}, {94, 16}});
    add("no length last", {{46, 18}, {52, 19}, {52, 19}});
    // The closing side's last pixel, which the first side checks its start
    // against, rounded as the walk itself rounds it.
    add("closing side", {{134, 59}, {139, 47}, {133, 60}, {141, 52}});
    add("small arrow closing", {{59, 48}, {57, 48}, {57, 46}, {65, 51}, {57, 54}, {57, 52}, {58, 52}});
    add("two points", {{10, 10}, {90, 37}});
    add("self-crossing", {{10, 10}, {120, 100}, {120, 10}, {10, 100}});
    // Sides that leave the device are cut first and keep Qt's pen.
    for (int a = 0; a < 360; a += 11)
        add("huge at " + std::to_string(a), Arrow(80, 60, 20000, 40, a), false);
    for (int a = 0; a < 360; a += 13)
        add("off the side at " + std::to_string(a), Arrow(-6, 115, 90, 6, a), false);
    add("far off", Arrow(-500000, 300000, 900000, 9000, 33), false);
    return shapes;
}

TEST(PolygonOutline, PaintsQPaintersPixelsWithoutItsPen) {
    for (const TShape& s : Shapes()) {
        const TDrawn got = Draw(s.Points, true), want = Draw(s.Points, false);
        EXPECT_EQ(got.InPlace, s.Inside) << s.Name;
        EXPECT_FALSE(want.InPlace) << s.Name;
        EXPECT_TRUE(SamePixels(got.Image, want.Image)) << s.Name;
    }
}

// Boxes in rows and columns with gaps between them, and one across them
// that splits their bands: many bands of several boxes each, and rows that
// fall between bands.
QRegion Lattice() {
    QRegion r;
    for (int y = 4; y < kH; y += 13)
        for (int x = 3; x < kW; x += 17) r |= QRegion(x, y, 11, 9);
    return r | QRegion(20, 31, 100, 22);
}

TEST(PolygonOutline, KeepsToThePartsBeingRepainted) {
    // QPainter also cuts its lines at the bounding box of this clip.
    const std::vector<std::pair<std::string, QRegion>> clips = {
        {"box", QRegion(30, 20, 61, 47)},
        {"thin strip", QRegion(0, 58, kW, 3)},
        {"two boxes", QRegion(5, 5, 40, 30) | QRegion(100, 70, 50, 45)},
        {"past the image", QRegion(-20, -20, 90, 400)},
        {"bands of several boxes", Lattice()},
    };
    for (const auto& [name, clip] : clips) {
        const TScene scene{{}, clip};
        bool cut = false;
        for (const TShape& s : Shapes()) {
            const TDrawn got = Draw(s.Points, true, scene), want = Draw(s.Points, false, scene);
            EXPECT_EQ(got.InPlace, s.Inside) << name << ", " << s.Name;
            EXPECT_TRUE(SamePixels(got.Image, want.Image)) << name << ", " << s.Name;
            cut = cut || !SamePixels(want.Image, Draw(s.Points, false).Image);
        }
        // Else the clip never reached the painter and nothing was checked.
        EXPECT_TRUE(cut) << name;
    }
}

// What QPainter paints on an image of the pixels handed in alone, of a gauge
// whose device is a window around them, put where they lie in it.
QImage DrawnOnItsOwn(const std::vector<TPoint>& Points, QPoint At, QSize Size = {}) {
    QImage own(Size.isValid() ? Size : QSize(kW - At.x(), kH - At.y()), QImage::Format_RGB32);
    own.fill(kBackground);
    {
        QPainter painter(&own);
        TQtCanvas canvas(painter);
        canvas.SetPenColor(kNeedle);
        canvas.SetBrushColor(kNeedle);
        canvas.Polygon(Points.data(), int(Points.size()));
    }
    QImage whole(kW, kH, QImage::Format_RGB32);
    whole.fill(kBackground);
    QPainter(&whole).drawImage(At, own);
    return whole;
}

TEST(PolygonOutline, ShiftedPainterAndPremultipliedImage) {
    // The pixels handed in start at the painter's origin, and the device's
    // clip keeps to them. A polygon that leaves them paints what it paints
    // on an image of them alone, as the gauge does on an image of its own.
    const TScene shifted{[](QPainter& p) { p.translate(5, 3); }, QRegion(5, 3, kW - 5, kH - 3)};
    for (const TShape& s : Shapes()) {
        const TDrawn got = Draw(s.Points, true, shifted);
        const QRect box = QPolygon(QPolygonOf(s.Points)).boundingRect();
        const bool leaves = !QRect(0, 0, kW - 5, kH - 3).contains(box.adjusted(-1, -1, 1, 1));
        const QImage want =
            leaves ? DrawnOnItsOwn(s.Points, {5, 3}) : Draw(s.Points, false, shifted).Image;
        EXPECT_EQ(got.InPlace, s.Inside && !leaves) << s.Name;
        EXPECT_TRUE(SamePixels(got.Image, want)) << s.Name;
    }
    const auto arrow = Arrow(80, 60, 55, 3, 30);
    const TScene premultiplied{{}, {}, kNeedle, QImage::Format_ARGB32_Premultiplied};
    const TDrawn got = Draw(arrow, true, premultiplied);
    EXPECT_TRUE(got.InPlace);
    EXPECT_TRUE(SamePixels(got.Image, Draw(arrow, false, premultiplied).Image));
}

// A child widget's device is its window, larger than the gauge: the needle's
// arrow crossing the gauge's edge paints there what it paints on an image of
// the gauge alone, not what the walk or QPainter paint on the window.
TEST(PolygonOutline, AChildsOutlineLeavingItPaintsWhatItsOwnImageShows) {
    const QPoint at(8, 20);
    const QSize gauge(100, 80);
    const TScene child{[at](QPainter& p) { p.translate(at); }, QRegion(QRect(at, gauge))};
    int crossing = 0;
    for (double a = 180; a < 360; a += 0.7) {
        SCOPED_TRACE(a);
        const auto arrow = Arrow(50, 45, 48, 1, a);
        const TDrawn got = Draw(arrow, true, child, gauge);
        const QImage own = DrawnOnItsOwn(arrow, at, gauge);
        EXPECT_TRUE(SamePixels(got.Image, own));
        crossing += !SamePixels(Draw(arrow, false, child, gauge).Image, own);
    }
    // Else no arrow here was cut differently on the window.
    EXPECT_GT(crossing, 0);
}

TEST(PolygonOutline, LeavesToQPainterWhatItWouldPaintOtherwise) {
    const auto arrow = Arrow(80, 60, 55, 4, 23);
    const std::vector<std::pair<std::string, TScene>> scenes = {
        {"own colour brush", {{}, {}, 0x00102030, QImage::Format_RGB32}},
        {"scaled", {[](QPainter& p) { p.scale(2, 2); }, {}}},
        {"half-pixel shift", {[](QPainter& p) { p.translate(0.5, 0); }, {}}},
        {"rotated", {[](QPainter& p) { p.rotate(10); }, {}}},
        {"painter clip", {[](QPainter& p) { p.setClipRect(40, 30, 50, 40); }, {}}},
        {"half opaque", {[](QPainter& p) { p.setOpacity(0.5); }, {}}},
        {"xor",
         {[](QPainter& p) { p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); }, {}}},
        // Pixels the buffer handed in does not hold.
        {"clip past the pixels", {[](QPainter& p) { p.translate(20, 10); }, QRegion(0, 0, 60, 60)}},
    };
    for (const auto& [name, scene] : scenes) {
        const TDrawn got = Draw(arrow, true, scene), want = Draw(arrow, false, scene);
        EXPECT_FALSE(got.InPlace) << name;
        EXPECT_TRUE(SamePixels(got.Image, want.Image)) << name;
    }
}

// A long run over random polygons, outside the test command: run with
// --gtest_also_run_disabled_tests, RONDEX_OUTLINE_CASES sets how many
// (default 200000). Arrows of every size, also shorter than their head and
// pointing back past the pivot, and small polygons of a few corners, some
// repeated, all on the device.
TEST(PolygonOutline, DISABLED_RandomPolygonsPaintQPaintersPixels) {
    const char* cases = std::getenv("RONDEX_OUTLINE_CASES");
    const long n = cases ? std::atol(cases) : 200000;
    const char* seed = std::getenv("RONDEX_OUTLINE_SEED");
    std::mt19937 random(seed ? std::uint32_t(std::atol(seed)) : 20270105u);
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<>(a, b)(random); };
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<>(a, b)(random); };
    long differing = 0, inPlace = 0;
    for (long i = 0; i < n; ++i) {
        std::vector<TPoint> p;
        if (i % 2) {
            const double w = whole(1, 9);
            p = Arrow(uniform(30, 130), uniform(30, 90), uniform(-3 * w, 60), w, uniform(0, 360));
        } else {
            const int corners = whole(3, 8), reach = whole(2, 40);
            const int x0 = whole(1, kW - reach - 2), y0 = whole(1, kH - reach - 2);
            for (int k = 0; k < corners; ++k) {
                if (k && whole(0, 5) == 0)
                    p.push_back(p.back());
                else
                    p.push_back({x0 + whole(0, reach), y0 + whole(0, reach)});
            }
        }
        const TDrawn got = Draw(p, true), want = Draw(p, false);
        if (!got.InPlace) continue;
        ++inPlace;
        if (!SamePixels(got.Image, want.Image) && differing++ < 20) {
            std::string corners;
            for (const TPoint& c : p) corners += " {" + std::to_string(c.X) + ", " + std::to_string(c.Y) + "}";
            ADD_FAILURE() << "case " << i << ":" << corners << ": " << SamePixels(got.Image, want.Image).message();
        }
    }
    EXPECT_EQ(differing, 0) << "of " << inPlace << " drawn in place";
    EXPECT_GT(inPlace, n * 9 / 10);
}

} // namespace
} // namespace rondex::testing
