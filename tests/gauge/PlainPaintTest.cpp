// SPDX-License-Identifier: MIT
// Pixels of the plain (QPainter, aliased) rendering of the widget.
#include "GaugeTestSupport.h"

#include "base/Geometry.h"
#include "qtcanvas/QtCanvas.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QPainter>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace rondex::testing {
namespace {

// --- Frames --------------------------------------------------------------

// Rings from the outside in: each is one pixel wide, its left column and top
// row in the first colour, its right column and bottom row (and so the
// top-right and bottom-left corners) in the second.
using TRings = std::vector<std::pair<QRgb, QRgb>>;

::testing::AssertionResult MatchesFrames(const QImage& Image, const TRings& Rings, QRgb Interior) {
    const int w = Image.width(), h = Image.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto d = std::size_t(std::min({x, y, w - 1 - x, h - 1 - y}));
            QRgb want = Interior;
            if (d < Rings.size())
                want = (x == w - 1 - int(d) || y == h - 1 - int(d)) ? Rings[d].second : Rings[d].first;
            if ((Image.pixel(x, y) | 0xFF000000u) != (want | 0xFF000000u))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex
                       << (Image.pixel(x, y) & 0xFFFFFFu) << ", expected " << (want & 0xFFFFFFu);
        }
    return ::testing::AssertionSuccess();
}

struct TFrameCase {
    const char* Name;
    std::function<void(TRondex&)> Setup;
    std::function<TRings(const QPalette&)> Rings;
    // Scaled, the client edge's lines straddle device pixels, as lines do.
    bool ScalesToBlocks = true;
};

QRgb C(const QPalette& p, QPalette::ColorRole r) { return p.color(r).rgb(); }

TRings Repeat(std::pair<QRgb, QRgb> Ring, int Times) { return TRings(std::size_t(Times), Ring); }

TRings operator+(TRings a, const TRings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Frames are drawn around the scale image, whose hidden scale leaves only the
// gauge's Color: every pixel of the picture is known.
TEST(GaugeFrames, BevelsBorderAndClientEdgeArePixelExact) {
    using P = QPalette;
    const std::vector<TFrameCase> cases = {
        {"raised outer bevel (default)", [](TRondex&) {},
         [](const P& p) { return TRings{{C(p, P::Light), C(p, P::Dark)}}; }},
        {"lowered outer bevel", [](TRondex& g) { g.SetBevelOuter(bvLowered); },
         [](const P& p) { return TRings{{C(p, P::Dark), C(p, P::Light)}}; }},
        {"space outer bevel", [](TRondex& g) { g.SetBevelOuter(bvSpace); },
         [](const P& p) { return TRings{{C(p, P::Light), C(p, P::Dark)}}; }},
        {"no bevel", [](TRondex& g) { g.SetBevelOuter(bvNone); }, [](const P&) { return TRings{}; }},
        {"border 3 between two bevels of width 2",
         [](TRondex& g) {
             g.SetBorderWidth(3);
             g.SetBevelWidth(2);
             g.SetBevelInner(bvLowered);
         },
         [](const P& p) {
             return Repeat({C(p, P::Light), C(p, P::Dark)}, 2) +
                    Repeat({C(p, P::Button), C(p, P::Button)}, 3) +
                    Repeat({C(p, P::Dark), C(p, P::Light)}, 2);
         }},
        {"own bevel colours",
         [](TRondex& g) {
             g.SetBevelHighLightColor(RGB(250, 0, 0));
             g.SetBevelShadowColor(RGB(0, 0, 250));
             g.SetBevelInner(bvRaised);
         },
         [](const P&) { return Repeat({qRgb(250, 0, 0), qRgb(0, 0, 250)}, 2); }},
        {"single border style: sunken client edge outside the bevel",
         [](TRondex& g) { g.SetBorderStyle(bsSingle); },
         [](const P& p) {
             return TRings{{C(p, P::Dark), C(p, P::Light)},
                           {C(p, P::Shadow), C(p, P::Midlight)},
                           {C(p, P::Light), C(p, P::Dark)}};
         },
         false},
        // The rings stop where they meet; nothing is left for the scale.
        {"bevel wider than the gauge", [](TRondex& g) { g.SetBevelWidth(INT_MAX); },
         [](const P& p) { return Repeat({C(p, P::Light), C(p, P::Dark)}, 15); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget host;
        TProbeGauge gauge(&host); // owned: no needle
        gauge.setPalette(DistinctPalette());
        gauge.resize(40, 30);
        gauge.Scale().SetVisible(false);
        c.Setup(gauge);
        const TRings rings = c.Rings(gauge.palette());
        const QImage image = Grab(gauge);
        EXPECT_TRUE(MatchesFrames(image, rings, Role(gauge, QPalette::Button)));
        // Drawn with QPainter alone, every pixel grows into a 2 x 2 block.
        if (c.ScalesToBlocks) {
            EXPECT_TRUE(SamePixels(RenderScaled(gauge, 2), image.scaled(80, 60)));
        }
        const bool roomForScale = 2 * rings.size() < 30;
        EXPECT_EQ(gauge.Rebuilds, roomForScale ? 1 : 0);
    }
}

// Contents margins a program sets lie outside the client: every paint path
// shows the colour there, as RenderToImage does, and not what the window
// held before.
TEST(GaugeFrames, ContentsMarginsShowTheColour) {
    TRondex gauge;
    gauge.SetColor(RGB(20, 140, 90));
    gauge.setContentsMargins(3, 0, 0, 10);
    const QImage full = gauge.RenderToImage(200, 200);
    EXPECT_TRUE(SamePixels(Grab(gauge), full));
    EXPECT_TRUE(SamePixels(RenderOnImage(gauge), full));
    EXPECT_TRUE(SamePixels(GrabShown(gauge), full));
}

// Value texts of a narrow dial reach past the client into the margins,
// where RenderToImage, drawing the client on a buffer of its own, keeps
// the colour: so do the paints on the device's pixels.
TEST(GaugeFrames, ValueTextsPastTheClientLeaveTheMarginsTheColour) {
    TRondex gauge;
    gauge.resize(16, 105);
    gauge.Scale().SetAngle(3);
    gauge.Scale().Font().SetColor(clBlack);
    gauge.setContentsMargins(1, 1, 0, 0);
    const QImage full = gauge.RenderToImage(16, 105);
    EXPECT_TRUE(SamePixels(Grab(gauge), full));
    EXPECT_TRUE(SamePixels(RenderOnImage(gauge), full));
    EXPECT_TRUE(SamePixels(GrabShown(gauge), full));
}

// Margins wider than the widget, as a program may set them on a gauge a
// layout then squeezes: no client, the edge and the colour alone.
TEST(GaugeFrames, MarginsWiderThanTheWidgetShowTheColourAndTheEdge) {
    struct TCase {
        int Width, Height;
        bool Edge;
        QMargins Margins;
    };
    for (const TCase& c : {TCase{200, 200, false, {1647, 0, 2535, 0}},
                           TCase{200, 200, true, {150, 10, 150, 10}}}) {
        SCOPED_TRACE(c.Margins.left());
        TRondex gauge;
        gauge.resize(c.Width, c.Height);
        gauge.SetColor(RGB(20, 140, 90));
        if (c.Edge) gauge.SetBorderStyle(bsSingle);
        if (!c.Margins.isNull()) gauge.setContentsMargins(c.Margins);
        const QImage full = gauge.RenderToImage(c.Width, c.Height);
        EXPECT_TRUE(SamePixels(Grab(gauge), full));
        EXPECT_TRUE(SamePixels(RenderOnImage(gauge), full));
        EXPECT_TRUE(SamePixels(GrabShown(gauge), full));
    }
}

// A knob at the client's edge reaches past it, over the sunken edge, which
// each paint path keeps whole as the image's own client buffer does.
TEST(GaugeFrames, AKnobAtTheClientsEdgeLeavesTheSunkenEdgeWhole) {
    for (const bool antiAliased : {false, true}) {
        SCOPED_TRACE(antiAliased ? "smooth" : "plain");
        if (antiAliased) {
            ASSERT_TRUE(LoadGdiPlus());
        }
        TRondex gauge;
        gauge.SetUseGDIPlus(antiAliased);
        gauge.SetBorderStyle(bsSingle);
        gauge.SetBevelOuter(bvNone);
        gauge.Scale().SetAlign(saLeft);
        gauge.Scale().SetMargin(0);
        gauge.Needles().Items(0).Center().SetRadius(9);
        const QImage full = gauge.RenderToImage(200, 200);
        EXPECT_TRUE(SamePixels(Grab(gauge), full));
        EXPECT_TRUE(SamePixels(RenderOnImage(gauge), full));
        EXPECT_TRUE(SamePixels(RenderBuffered(gauge), full));
        EXPECT_TRUE(SamePixels(GrabShown(gauge), full));
        UnloadGdiPlus();
    }
}

// --- Zones and needles -----------------------------------------------------

struct TZoneCase {
    const char* Name;
    std::int32_t Angle;
    TScaleDirection Direction;
    std::vector<std::pair<Extended, TColor>> Zones;
    // Dial of a 200 x 200 gauge with the default bevel, in control pixels.
    int CX, CY, R;
    // Angles (degrees) and the zone found there; -1: no zone.
    std::vector<std::pair<double, int>> Samples;
};

TEST(GaugeZones, BandIsColouredByTheZoneAtEachAngle) {
    constexpr TColor A = RGB(230, 20, 20), B = RGB(20, 20, 230);
    const std::vector<TZoneCase> cases = {
        // 270 degrees from -45: value v at -45 + 2.7 v, zone A to 30 (t 36), B to 60 (t 117).
        {"clockwise", 270, sdCW, {{30, A}, {60, B}}, 100, 113, 90,
         {{-40, 0}, {34, 0}, {38, 1}, {115, 1}, {119, -1}, {220, -1}}},
        // Mirrored: values 0..30 lie at the far end of the arc.
        {"counter-clockwise", 270, sdCCW, {{30, A}, {60, B}}, 100, 113, 90,
         {{220, 0}, {146, 0}, {142, 1}, {65, 1}, {61, -1}, {-40, -1}}},
        // One zone over the whole range of a full circle: both rays coincide.
        {"full circle", 360, sdCW, {{100, A}}, 100, 100, 90, {{0, 0}, {90, 0}, {180, 0}, {271, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget host;
        TProbeGauge gauge(&host);
        gauge.setPalette(DistinctPalette());
        gauge.Scale().SetOptions({soShowZones});
        gauge.Scale().SetAngle(c.Angle);
        gauge.Scale().SetDirection(c.Direction);
        for (const auto& [position, color] : c.Zones) {
            auto& zone = gauge.Scale().Zones().Add();
            zone.SetColor(color);
            zone.SetPosition(position);
        }
        const QImage image = Grab(gauge);
        const QRgb background = Role(gauge, QPalette::Button);
        for (const auto& [t, zone] : c.Samples) {
            const QRgb want = zone < 0 ? background : ToRgb(c.Zones[std::size_t(zone)].second);
            // The band is 10 pixels wide, centred on the dial radius.
            for (const int dr : {-4, 0, 4}) {
                const QPoint p = DialPoint(c.CX, c.CY, c.R + dr, t);
                EXPECT_EQ(image.pixel(p) | 0xFF000000u, want) << "t " << t << ", r " << c.R + dr;
            }
            for (const int dr : {-7, 7}) {
                const QPoint p = DialPoint(c.CX, c.CY, c.R + dr, t);
                EXPECT_EQ(image.pixel(p) | 0xFF000000u, background) << "t " << t << ", r " << c.R + dr;
            }
        }
    }
}

// A default 200 x 200 gauge has its pivot at (100, 113) and a dial radius of
// 90; on 0..100 over 270 degrees, 50 points straight up and 0 down-left.
TEST(GaugeNeedles, NeedleIsDrawnOverTheScaleAndMovesWithoutARebuild) {
    constexpr TColor needleColor = RGB(0, 160, 0), knobColor = RGB(200, 0, 200);
    TProbeGauge gauge;
    gauge.setPalette(DistinctPalette());
    gauge.Scale().SetOptions({});
    auto& needle = gauge.Needles().Items(0);
    needle.SetColor(needleColor);
    needle.Center().SetColor(knobColor);
    gauge.SetPosition(50);

    QImage image = Grab(gauge);
    const QRgb background = Role(gauge, QPalette::Button);
    EXPECT_EQ(image.pixel(100, 113) | 0xFF000000u, ToRgb(knobColor));
    for (int k = 8; k <= 86; ++k) EXPECT_EQ(image.pixel(100, 113 - k), ToRgb(needleColor)) << k;
    // Beside the 5-pixel shaft, and past the tip.
    EXPECT_EQ(image.pixel(94, 73), background);
    EXPECT_EQ(image.pixel(106, 73), background);
    EXPECT_EQ(image.pixel(100, 113 - 93), background);
    EXPECT_EQ(gauge.Rebuilds, 1);

    gauge.SetPosition(0);
    image = Grab(gauge);
    EXPECT_EQ(gauge.Rebuilds, 1);
    EXPECT_EQ(image.pixel(100, 73), background);
    EXPECT_EQ(image.pixel(DialPoint(100, 113, 40, -45)), ToRgb(needleColor));
}

// Positions and lengths may be anything; a needle reaching far outside the
// widget must still paint, and only along its own line.
TEST(GaugeNeedles, NeedlesFarOutsideTheWidgetPaintSafely) {
    TProbeGauge gauge;
    gauge.Scale().SetOptions({});
    gauge.Needles().Items(0).SetAdjustLength(INT_MAX);
    gauge.Needles().Items(0).SetPosition(50); // straight up, far past the top
    auto& wild = gauge.Needles().Add();
    wild.SetPosition(1e300L);
    auto& infinite = gauge.Needles().Add();
    infinite.SetPosition(-std::numeric_limits<Extended>::infinity());
    gauge.setPalette(DistinctPalette());
    const QImage image = Grab(gauge);
    EXPECT_EQ(image.pixel(100, 2), ToRgb(clBlack));
    // A direction that is not a number must not leave a mark elsewhere.
    EXPECT_EQ(image.pixel(0, 0), Role(gauge, QPalette::Light));
}

// --- The cached scale image --------------------------------------------------

TEST(GaugeNeedles, ThePlainArrowsOutlineIncludesItsCorners) {
    TRondex gauge;
    gauge.Scale().SetOptions({});
    TNeedle& needle = gauge.Needles().Items(0);
    needle.SetWidth(4);
    needle.SetColor(clBlack);
    needle.Center().SetVisible(false);
    struct Row {
        const char* Name;
        std::int32_t AngleOffset;
        Extended Position;
        QPoint Corners[2];
    };
    // The head's base corners lie 2 widths back from the tip at radius 90 of
    // the pivot (100, 113), a width either side.
    const Row rows[] = {{"up", 0, 50, {{96, 31}, {104, 31}}}, {"left", 45, 0, {{18, 109}, {18, 117}}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        gauge.Scale().SetAngleOffset(row.AngleOffset);
        gauge.SetPosition(row.Position);
        const QImage image = Grab(gauge);
        for (const QPoint& p : row.Corners) EXPECT_EQ(image.pixel(p) & 0xFFFFFFu, 0u) << p.x() << ',' << p.y();
    }
}

// Settings at the ends of the int range, which once overflowed on their way
// to Qt; the sanitizer build runs them too.
TEST(GaugeOverflow, ExtremeSizesPaintWhatTheirShapesCover) {
    constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
    struct Row {
        const char* Name;
        std::function<void(TRondex&)> Setup;
        std::optional<TColor> Middle; // the colour of the gauge's middle
    };
    const Row rows[] = {
        {"knob of radius 2^31 - 1", [](TRondex& g) { g.Needles().Items(0).Center().SetRadius(IntMax); },
         clGreen},
        {"disc ticks of length 2^31 - 1",
         [](TRondex& g) {
             g.Needles().Items(0).SetVisible(false);
             g.Scale().SetOptions({soShowMajorTicks});
             g.Scale().TicksMajor().SetShape(tsCircle);
             g.Scale().TicksMajor().SetLength(IntMax);
         },
         clBlue},
        {"values placed at the end of the int range",
         [](TRondex& g) {
             g.Scale().SetOptions({soShowValues});
             g.Scale().SetTicksOffset(-IntMax - 1);
         },
         std::nullopt},
        {"frames of width 2^31 - 1 around an inner bevel",
         [](TRondex& g) {
             g.SetBevelInner(bvLowered);
             g.SetBevelWidth(IntMax);
             g.SetBorderWidth(IntMax);
         },
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TRondex gauge;
        gauge.Needles().Items(0).Center().SetColor(clGreen);
        gauge.Scale().TicksMajor().SetColor(clBlue);
        row.Setup(gauge);
        const QImage image = Grab(gauge);
        if (row.Middle) {
            EXPECT_EQ(image.pixel(100, 100) | 0xFF000000u, ToRgb(*row.Middle));
            EXPECT_EQ(image.pixel(10, 190) | 0xFF000000u, ToRgb(*row.Middle));
        }
    }
}

// A knob, or a knob's pen, that covers the whole gauge is a fill of what the
// device can show; a child's device is its window's, at an offset.
TEST(GaugeOverflow, AChildsKnobCoveringItFillsItInItsWindow) {
    struct Row {
        const char* Name;
        std::int32_t Radius, Width;
    };
    for (const Row& row : {Row{"knob", 359, 1}, Row{"pen", 100, 600}}) {
        SCOPED_TRACE(row.Name);
        QWidget window;
        window.resize(300, 300);
        TRondex gauge(&window);
        gauge.setGeometry(8, 20, 200, 200);
        TNeedle& needle = gauge.Needles().Add();
        needle.Center().SetRadius(row.Radius);
        needle.SetWidth(row.Width);
        const QImage shown = GrabShown(window).copy(gauge.geometry());
        EXPECT_TRUE(SamePixels(shown, gauge.RenderToImage(200, 200)));
        EXPECT_TRUE(SamePixels(Grab(gauge), gauge.RenderToImage(200, 200)));
    }
}

// Frames that swallow the client leave the scale image of an earlier paint in
// place, and its copy lands at the end of the int range: an image kept for a
// screen of another ratio is placed there without overflowing.
TEST(GaugeOverflow, AScaleImageOfAnotherRatioCopiedPastTheFrames) {
    TRondex gauge;
    QImage twice(400, 400, QImage::Format_RGB32);
    twice.setDevicePixelRatio(2);
    gauge.render(&twice);
    gauge.SetBevelInner(bvLowered);
    gauge.SetBevelWidth(1572445655);
    EXPECT_TRUE(SamePixels(Grab(gauge), gauge.RenderToImage(200, 200)));
}

// The font sizes handed to Qt stop at what a screen can show; the gauge keeps
// the height it was given.
TEST(GaugeFonts, PixelSizesAreHeldToTheirBound) {
    constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
    const std::pair<std::int32_t, int> rows[] = {
        {IntMax, MaxFontPixels}, {-IntMax - 1, MaxFontPixels}, {-11, 11}, {15, 12}, {0, 1}};
    for (const auto& [height, pixels] : rows) {
        TFont font;
        font.SetHeight(height);
        EXPECT_EQ(ToQFont(font).pixelSize(), pixels) << height;
        EXPECT_EQ(font.Height(), height);
    }
}

// A dense fan of one-pixel ticks around the centre, drawn by the gauge and,
// position by position, by the test itself: the same pixels on both sides of
// the count from which the gauge samples the positions.
TEST(GaugeTicks, SampledPositionsDrawWhatEveryPositionDraws) {
    TRondex gauge;
    gauge.Needles().Items(0).SetVisible(false);
    gauge.Scale().SetOptions({soShowMinorTicks});
    gauge.Scale().SetTicksOffset(80); // lines from the centre out to radius 10
    gauge.Scale().TicksMajor().SetCount(1);
    gauge.Scale().TicksMinor().SetLength(10);
    gauge.Scale().TicksMinor().SetColor(clBlack);
    gauge.Scale().TicksMinor().SetShape(tsLine);
    gauge.Scale().SetOptions({});
    const QImage bare = Grab(gauge);
    gauge.Scale().SetOptions({soShowMinorTicks});
    // The bound lies near 32 positions a pixel of an arc of 270 degrees at
    // radius 10 or so: about 1500.
    for (const std::int32_t n : {100, 1000, 1450, 1500, 1520, 1550, 1600, 2000, 5000, 100000}) {
        SCOPED_TRACE(n);
        gauge.Scale().TicksMinor().SetCount(n);
        QImage expected = bare.copy();
        {
            QPainter painter(&expected);
            TQtCanvas canvas(painter);
            canvas.SetPenColor(clBlack);
            canvas.SetPenWidth(1);
            // Pivot (100, 113) of the control, radius 10, from -45 degrees.
            for (std::int64_t k = 0; k <= n; ++k) {
                const Extended t = -45 + 270.0L * Extended(k) / Extended(n);
                canvas.MoveTo(100, 113);
                canvas.LineTo(Round(100 - 10 * CosDeg(t)), Round(113 - 10 * SinDeg(t)));
            }
        }
        EXPECT_TRUE(SamePixels(Grab(gauge), expected));
    }
}

TEST(GaugeCache, RepeatedPaintsCopyTheSameImageWithoutRebuilding) {
    TProbeGauge gauge;
    gauge.SetCaption("km/h");
    gauge.Scale().Zones().Add().SetPosition(40);
    const QImage first = Grab(gauge);
    EXPECT_EQ(gauge.Rebuilds, 1);
    EXPECT_FALSE(gauge.Scale().Dirty());
    EXPECT_TRUE(SamePixels(Grab(gauge), first));
    EXPECT_TRUE(SamePixels(RenderOnImage(gauge), first));
    EXPECT_EQ(gauge.Rebuilds, 1);
}

// Every pixel of the client area is painted (the widget claims opaque paint
// events), and a drawing area the frame swallows builds no image and draws no
// needle.
TEST(GaugeCache, TinyGaugesPaintEveryPixelAndOnlyWhatFits) {
    const struct {
        int Size;
        int Rebuilds;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        TProbeGauge gauge;
        gauge.setPalette(DistinctPalette());
        gauge.Needles().Items(0).SetColor(RGB(0, 160, 0));
        gauge.Needles().Items(0).Center().SetVisible(false);
        gauge.resize(c.Size, c.Size);
        const QImage image = RenderOnImage(gauge);
        EXPECT_EQ(gauge.Rebuilds, c.Rebuilds);
        EXPECT_EQ(gauge.Scale().Dirty(), c.Rebuilds == 0);
        for (int y = 0; y < c.Size; ++y)
            for (int x = 0; x < c.Size; ++x) {
                EXPECT_NE(image.pixel(x, y), qRgb(1, 2, 3)) << x << ", " << y;
                if (c.Rebuilds == 0) {
                    EXPECT_NE(image.pixel(x, y), ToRgb(RGB(0, 160, 0)));
                }
            }
        if (c.Size == 1) {
            EXPECT_EQ(image.pixel(0, 0), Role(gauge, QPalette::Dark));
        }
    }
}

struct TChange {
    const char* Name;
    std::function<void(TProbeGauge&)> Apply;
    bool Rebuilds;
};

// After any change the picture is that of a gauge made with the change from
// the start; only changes to the scale image rebuild it.
TEST(GaugeCache, ChangesRebuildExactlyWhenTheScaleImageChanges) {
    const std::vector<TChange> changes = {
        {"Color", [](TProbeGauge& g) { g.SetColor(RGB(90, 160, 200)); }, true},
        {"Font height", [](TProbeGauge& g) { g.Font().SetHeight(-19); }, true},
        {"Font colour", [](TProbeGauge& g) { g.Font().SetColor(clRed); }, true},
        {"widget font", [](TProbeGauge& g) { g.setFont(QFont("DejaVu Serif", 15)); }, true},
        {"Scale.Font", [](TProbeGauge& g) { g.Scale().Font().SetHeight(-15); }, true},
        {"Caption", [](TProbeGauge& g) { g.SetCaption("rpm"); }, true},
        {"CaptionLayout", [](TProbeGauge& g) { g.SetCaptionLayout(clBottom); }, true},
        {"resize", [](TProbeGauge& g) { g.resize(230, 180); }, true},
        {"palette",
         [](TProbeGauge& g) {
             QPalette p = DistinctPalette();
             p.setColor(QPalette::Button, QColor(250, 140, 0));
             g.setPalette(p);
         },
         true},
        {"BevelWidth", [](TProbeGauge& g) { g.SetBevelWidth(3); }, true},
        {"BorderWidth", [](TProbeGauge& g) { g.SetBorderWidth(2); }, true},
        {"BorderStyle", [](TProbeGauge& g) { g.SetBorderStyle(bsSingle); }, true},
        {"zone colour", [](TProbeGauge& g) { g.Scale().Zones().Items(0).SetColor(clBlue); }, true},
        {"tick colour", [](TProbeGauge& g) { g.Scale().TicksMajor().SetColor(clRed); }, true},
        {"BevelShadowColor", [](TProbeGauge& g) { g.SetBevelShadowColor(RGB(0, 0, 255)); }, false},
        {"BevelHighLightColor", [](TProbeGauge& g) { g.SetBevelHighLightColor(clLime); }, false},
        {"Position", [](TProbeGauge& g) { g.SetPosition(75); }, false},
        {"needle colour", [](TProbeGauge& g) { g.Needles().Items(0).SetColor(clRed); }, false},
        {"needle width", [](TProbeGauge& g) { g.Needles().Items(0).SetWidth(9); }, false},
        {"knob radius", [](TProbeGauge& g) { g.Needles().Items(0).Center().SetRadius(9); }, false},
        {"needle added", [](TProbeGauge& g) { g.Needles().Add().SetPosition(30); }, false},
        {"same caption again", [](TProbeGauge& g) { g.SetCaption("km/h"); }, false},
    };
    const auto make = [](TProbeGauge& g) {
        g.setPalette(DistinctPalette());
        g.SetCaption("km/h");
        auto& zone = g.Scale().Zones().Add();
        zone.SetColor(RGB(230, 20, 20));
        zone.SetPosition(40);
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.Name);
        TProbeGauge painted;
        make(painted);
        Grab(painted);
        const int before = painted.Rebuilds;
        change.Apply(painted);
        const QImage after = Grab(painted);
        EXPECT_EQ(painted.Rebuilds - before, change.Rebuilds ? 1 : 0);

        TProbeGauge fresh;
        make(fresh);
        change.Apply(fresh);
        EXPECT_TRUE(SamePixels(after, Grab(fresh)));
    }
}

// A painted gauge keeps the scale's image in its layer alone, one image of
// its size; a change of the layer's own takes the image back from there,
// drawing nothing of the scale anew.
TEST(GaugeCache, ThePaintedLayerAloneHoldsTheScaleImage) {
    TProbeGauge gauge;
    gauge.resize(200, 200);
    EXPECT_EQ(gauge.Scale().Buffer().Width(), 0);
    Grab(gauge);
    EXPECT_TRUE(gauge.Scale().BufferReleased());
    const int rebuilds = gauge.Rebuilds;
    gauge.SetBevelHighLightColor(clLime);
    const QImage after = Grab(gauge);
    EXPECT_EQ(gauge.Rebuilds, rebuilds);
    EXPECT_TRUE(gauge.Scale().BufferReleased());
    TProbeGauge fresh;
    fresh.resize(200, 200);
    fresh.SetBevelHighLightColor(clLime);
    EXPECT_TRUE(SamePixels(after, Grab(fresh)));
}

// --- The parent's background --------------------------------------------------

// A parent whose every pixel differs from its neighbours, so a shifted copy
// shows; it counts its paints.
class TPatternedParent : public QWidget {
public:
    TPatternedParent() : FPattern(320, 240, QImage::Format_RGB32) {
        for (int y = 0; y < FPattern.height(); ++y)
            for (int x = 0; x < FPattern.width(); ++x) FPattern.setPixel(x, y, At(x, y));
        resize(FPattern.size());
    }
    static QRgb At(int x, int y) { return qRgb((x * 7) & 0xFF, (y * 11) & 0xFF, 200); }
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++Paints;
        QPainter(this).drawImage(0, 0, FPattern);
    }

private:
    QImage FPattern;
};

// Checks the scale image's top-left corner, which the dial does not reach,
// against the parent's pixels under it. Inset: the frames' width.
::testing::AssertionResult ShowsParent(const QImage& Image, QPoint GaugeInImage, QPoint GaugeInParent,
                                       int Inset) {
    for (int y = Inset; y < Inset + 6; ++y)
        for (int x = Inset; x < Inset + 6; ++x) {
            const QRgb got = Image.pixel(GaugeInImage + QPoint(x, y)) | 0xFF000000u;
            const QPoint p = GaugeInParent + QPoint(x, y);
            if (got != TPatternedParent::At(p.x(), p.y()))
                return ::testing::AssertionFailure()
                       << "gauge pixel (" << x << ", " << y << ") is " << std::hex << (got & 0xFFFFFFu)
                       << ", the parent's is " << (TPatternedParent::At(p.x(), p.y()) & 0xFFFFFFu);
        }
    return ::testing::AssertionSuccess();
}

TEST(GaugeParentBackground, ScaleImageStartsWithTheParentsPixelsFetchedOnlyOnRebuilds) {
    for (const TBorderStyle style : {bsNone, bsSingle}) {
        SCOPED_TRACE(style == bsNone ? "no border" : "single border");
        const int inset = style == bsSingle ? 3 : 1;
        TPatternedParent parent;
        TProbeGauge gauge(&parent);
        gauge.setGeometry(13, 9, 100, 100);
        gauge.SetBorderStyle(style);
        gauge.SetParentBackground(true);

        EXPECT_TRUE(ShowsParent(Grab(gauge), {0, 0}, gauge.pos(), inset));
        EXPECT_EQ(parent.Paints, 1);
        EXPECT_TRUE(ShowsParent(Grab(gauge), {0, 0}, gauge.pos(), inset));
        gauge.SetPosition(30);
        EXPECT_TRUE(ShowsParent(Grab(gauge), {0, 0}, gauge.pos(), inset));
        EXPECT_EQ(parent.Paints, 1);
        gauge.InvalidateGauge();
        EXPECT_TRUE(ShowsParent(Grab(gauge), {0, 0}, gauge.pos(), inset));
        EXPECT_EQ(parent.Paints, 2);

        // Through the back buffer.
        gauge.InvalidateGauge();
        EXPECT_TRUE(ShowsParent(RenderBuffered(gauge), {0, 0}, gauge.pos(), inset));
        EXPECT_EQ(parent.Paints, 3);

        // In a shown window Qt paints the parent under the gauge itself; the
        // gauge must not ask a second time.
        GrabShown(parent);
        const int before = parent.Paints;
        gauge.InvalidateGauge();
        gauge.repaint();
        EXPECT_EQ(parent.Paints, before + 1);
        // Needle moves copy the cached image, the parent's pixels with it.
        for (int i = 0; i < 5; ++i) {
            gauge.SetPosition(40 + i);
            gauge.repaint();
        }
        EXPECT_EQ(parent.Paints, before + 1);
        EXPECT_TRUE(ShowsParent(GrabShown(parent), gauge.pos(), gauge.pos(), inset));
    }
}

// The scale image is rebuilt for a device of another ratio too, unmarked:
// each rebuild starts from the parent's pixels, at that ratio's.
TEST(GaugeParentBackground, EveryRatiosRebuildStartsWithTheParentsPixels) {
    TPatternedParent parent;
    TRondex gauge(&parent);
    gauge.setGeometry(13, 9, 100, 100);
    gauge.SetParentBackground(true);
    const auto render = [&gauge](qreal Ratio) {
        QImage device(int(100 * Ratio), int(100 * Ratio), QImage::Format_RGB32);
        device.setDevicePixelRatio(Ratio);
        device.fill(qRgb(1, 2, 3));
        gauge.render(&device);
        return device.scaled(100, 100);
    };
    for (const qreal ratio : {2.0, 1.0, 2.0, 1.0}) {
        SCOPED_TRACE(ratio);
        EXPECT_TRUE(ShowsParent(render(ratio), {0, 0}, gauge.pos(), 2));
    }
}

// Without a parent there is nothing to show through: the gauge paints its
// own background, as with the option off, on every path.
TEST(GaugeParentBackground, AGaugeWithoutAParentPaintsItsOwnBackground) {
    TPatternedParent parent;
    TRondex gauge, plain;
    for (TRondex* g : {&gauge, &plain}) g->setPalette(DistinctPalette());
    gauge.SetParentBackground(true);
    const QImage expected = plain.RenderToImage(200, 200);
    EXPECT_TRUE(SamePixels(gauge.RenderToImage(200, 200), expected));
    EXPECT_TRUE(SamePixels(Grab(gauge), expected));
    EXPECT_TRUE(SamePixels(RenderOnImage(gauge), expected));
    EXPECT_TRUE(SamePixels(GrabShown(gauge), expected));
    // Given a parent later, it shows the parent's pixels.
    gauge.hide();
    gauge.move(13, 9);
    Grab(gauge);
    gauge.setParent(&parent);
    EXPECT_TRUE(ShowsParent(Grab(gauge), {0, 0}, gauge.pos(), 1));
    gauge.setParent(nullptr);
}

} // namespace
} // namespace rondex::testing
