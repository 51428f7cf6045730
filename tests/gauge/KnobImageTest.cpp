// SPDX-License-Identifier: MIT
// The plain knob is composited from an image drawn with its own calls. That
// is only worth having if it shows the very pixels drawing the knob shows:
// first knob by knob on the canvas, then whole gauges on screen, after moves
// and after the settings the image depends on.
#include "GaugeTestSupport.h"

#include "../core/KnobImageCases.h"

#include "qtcanvas/QtCanvas.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rondex::testing {
namespace {

// One knob case on a backing-store-like image, through a painter moved by
// (DX, DY) as the widget's is moved to its client area.
QImage PaintKnob(const TKnobCase& Case, TKnobImage* Image, int DX, int DY) {
    TBitmap pattern(KnobTarget + DX, KnobTarget + DY);
    FillPattern(pattern);
    QImage target = WrapBitmap(pattern).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&target);
        painter.translate(DX, DY);
        TQtCanvas canvas(painter);
        EXPECT_TRUE(DrawKnobCase(canvas, Case, Image));
    }
    return target.convertToFormat(QImage::Format_RGB32);
}

TEST(KnobImage, CompositesTheSamePixelsAsDrawingTheKnob) {
    // One image for all cases: the cases that only move the pivot reuse it,
    // the others rebuild it.
    TKnobImage image;
    for (const auto& [dx, dy] : {std::pair{0, 0}, {3, 7}}) {
        for (const TKnobCase& c : KnobCases()) {
            SCOPED_TRACE(c.Name() + " moved by " + std::to_string(dx) + "," + std::to_string(dy));
            EXPECT_TRUE(SamePixels(PaintKnob(c, &image, dx, dy), PaintKnob(c, nullptr, dx, dy)));
        }
    }
}

TEST(KnobImage, LeavesPaintersItCannotMatchToDrawTheKnob) {
    const TKnobCase knob{5, 5, 20, 20};
    TKnobImage image;
    QImage target(2 * KnobTarget, 2 * KnobTarget, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    const auto refused = [&] {
        TQtCanvas canvas(painter);
        return !DrawKnobCase(canvas, knob, &image);
    };
    painter.translate(0.5, 0);
    EXPECT_TRUE(refused()) << "a half-pixel move";
    painter.resetTransform();
    painter.scale(2, 2);
    EXPECT_TRUE(refused()) << "a scaled painter";
    painter.resetTransform();
    EXPECT_FALSE(refused());
}

// A keyed image drawn on a backing-store-like image through a painter moved
// by Shift, inside the device's clip Clip; Direct hands the canvas the
// pixels under the painter's origin, which it then writes itself.
QImage DrawKeyedOn(const TBitmap& Keyed, QImage::Format Format, QPoint Shift, const QRegion& Clip,
                   QPoint At, bool Direct) {
    constexpr int Side = 64;
    TBitmap pattern(Side, Side);
    FillPattern(pattern);
    // A copy of its own: converting to the format it has would share the
    // bitmap's pixels, which go with it.
    QImage target = WrapBitmap(pattern).copy().convertToFormat(Format);
    if (!Clip.isEmpty()) target.paintEngine()->setSystemClip(Clip);
    QPainter painter(&target);
    painter.translate(Shift);
    std::optional<TPixelBuffer> pixels;
    if (Direct)
        pixels = TPixelBuffer{reinterpret_cast<std::uint32_t*>(target.scanLine(Shift.y())) + Shift.x(),
                              Side - Shift.x(), Side - Shift.y(), std::int32_t(target.bytesPerLine())};
    {
        TQtCanvas canvas(painter, pixels);
        EXPECT_TRUE(canvas.CanDrawKeyed());
        canvas.DrawKeyed(At.x(), At.y(), Keyed);
    }
    painter.end();
    return target.convertToFormat(QImage::Format_RGB32);
}

TEST(KnobImage, KeyedPixelsWrittenDirectlyAreThoseThePainterDraws) {
    // Opaque pixels and keyed-out holes in a pattern of their own.
    TBitmap keyed(23, 17);
    for (std::int32_t y = 0; y < keyed.Height(); ++y)
        for (std::int32_t x = 0; x < keyed.Width(); ++x)
            keyed.SetPixel(x, y, (x * 3 + y * 5) % 4 == 0 ? 0u
                                                          : 0xFF000000u | std::uint32_t(x * 9) << 16 |
                                                                std::uint32_t(y * 13) << 8 | 0x55u);
    QRegion lattice;
    for (int y = 2; y < 64; y += 9)
        for (int x = 1; x < 64; x += 7) lattice |= QRegion(x, y, 5, 6);
    struct TScene {
        const char* Name;
        QImage::Format Format;
        QPoint Shift;
        QRegion Clip;
    };
    const TScene scenes[] = {
        {"whole device", QImage::Format_RGB32, {0, 0}, {}},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, {0, 0}, {}},
        {"moved painter", QImage::Format_RGB32, {3, 7}, QRegion(3, 7, 61, 57)},
        {"bands of boxes", QImage::Format_ARGB32_Premultiplied, {2, 1}, lattice & QRect(2, 1, 62, 63)},
    };
    // Inside, and past each edge of the device.
    const QPoint places[] = {{20, 30}, {-9, -5}, {50, 55}, {-40, 10}, {70, 3}, {30, -17}};
    for (const TScene& scene : scenes)
        for (const QPoint& at : places) {
            SCOPED_TRACE(std::string(scene.Name) + " at " + std::to_string(at.x()) + "," +
                         std::to_string(at.y()));
            EXPECT_TRUE(SamePixels(DrawKeyedOn(keyed, scene.Format, scene.Shift, scene.Clip, at, true),
                                   DrawKeyedOn(keyed, scene.Format, scene.Shift, scene.Clip, at, false)));
        }
}

// --- Whole gauges ---------------------------------------------------------

constexpr int Size = 250;

struct TConfig {
    const char* Name;
    std::function<void(TRondex&)> Setup;
};

TNeedle& AddNeedle(TRondex& g, TNeedleShape Shape, std::int32_t Width, TColor Color,
                   std::int32_t Radius, Extended Position) {
    TNeedle& n = g.Needles().Add();
    n.SetShape(Shape);
    n.SetWidth(Width);
    n.SetColor(Color);
    n.Center().SetRadius(Radius);
    n.SetPosition(Position);
    return n;
}

const TConfig Configs[] = {
    // An arrow whose knob has the button-shadow system colour.
    {"Defaults", [](TRondex&) {}},
    {"SeveralNeedles",
     [](TRondex& g) {
         AddNeedle(g, nsArrow, 1, clBlue, 3, 20);
         AddNeedle(g, nsStraight, 9, clMaroon, 14, 80).SetAdjustLength(-25);
         // The knob in the needle's own colour and of its width.
         AddNeedle(g, nsArrow, 4, clNavy, 4, 60).Center().SetColor(clNavy);
     }},
    {"KnobHidden",
     [](TRondex& g) {
         g.Needles().Items(0).Center().SetVisible(false);
         AddNeedle(g, nsStraight, 3, clGreen, 6, 70);
     }},
    {"SystemAndDefaultColours",
     [](TRondex& g) {
         TNeedle& first = g.Needles().Items(0);
         first.SetColor(clWindowText);
         first.Center().SetColor(clDefault);
         AddNeedle(g, nsStraight, 2, clBtnShadow, 7, 40).Center().SetColor(clBtnHighlight);
     }},
    // The pivot in the client's corner, the knob reaching past two of its
    // edges, inside a border that moves the painter to the client area.
    {"PivotInTheCornerInsideABorder",
     [](TRondex& g) {
         g.SetBorderStyle(bsSingle);
         g.Scale().SetAlign(saLeftBottom);
         g.Scale().SetAngle(90);
         TNeedle& first = g.Needles().Items(0);
         first.SetWidth(6);
         first.Center().SetRadius(20);
     }},
};

// A paint of the gauge's client area through the core, keyed images allowed
// or not; KeyedDraws counts those drawn.
QImage PaintClient(TRondex& Gauge, bool Keyed, int* KeyedDraws = nullptr) {
    const QRect client = Gauge.contentsRect();
    TBitmap pixels(client.width(), client.height());
    {
        TQtCanvas qt(pixels);
        TForwardingCanvas canvas(qt, Keyed);
        Gauge.Paint(canvas, {0, 0, client.width(), client.height()});
        if (KeyedDraws) *KeyedDraws = canvas.KeyedDraws;
    }
    return WrapBitmap(pixels).copy();
}

int VisibleKnobs(const TRondex& Gauge) {
    int n = 0;
    for (std::int32_t i = 0; i < Gauge.Needles().Count(); ++i) {
        const TNeedle& needle = Gauge.Needles().Items(i);
        n += needle.Visible() && needle.Center().Visible();
    }
    return n;
}

class KnobImageGauge : public ::testing::TestWithParam<TConfig> {
protected:
    void TearDown() override { UnloadGdiPlus(); }
};

TEST_P(KnobImageGauge, ShowsWhatDrawingTheKnobShowsAfterMovesAndChanges) {
    TRondex gauge;
    gauge.resize(Size, Size);
    gauge.setPalette(DistinctPalette());
    GetParam().Setup(gauge);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    ProcessEvents();

    TNeedle& first = gauge.Needles().Items(0);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"shown", [] {}},
        {"to 10", [&] { gauge.SetPosition(10); }},
        {"to 11", [&] { gauge.SetPosition(11); }},
        {"to 95", [&] { gauge.SetPosition(95); }},
        {"two moves, one paint", [&] { gauge.SetPosition(30); gauge.SetPosition(75); }},
        // Each of what the image is drawn from, changed on its own.
        {"system colours", [&] {
             QPalette p = DistinctPalette();
             p.setColor(QPalette::Button, QColor(90, 200, 170));
             p.setColor(QPalette::Dark, QColor(250, 40, 90));
             p.setColor(QPalette::Light, QColor(5, 60, 240));
             p.setColor(QPalette::WindowText, QColor(160, 150, 20));
             gauge.setPalette(p);
         }},
        {"knob colour", [&] { first.Center().SetColor(clFuchsia); }},
        {"knob larger", [&] { first.Center().SetRadius(first.Center().Radius() + 3); }},
        {"wider", [&] { first.SetWidth(first.Width() + 1); }},
        {"colour", [&] { first.SetColor(clTeal); }},
        {"knob hidden and shown", [&] {
             first.Center().SetVisible(!first.Center().Visible());
             ProcessEvents();
             first.Center().SetVisible(!first.Center().Visible());
         }},
        {"smooth and back", [&] {
             ASSERT_TRUE(LoadGdiPlus());
             gauge.SetUseGDIPlus(true);
             gauge.SetPosition(50);
             ProcessEvents();
             gauge.SetUseGDIPlus(false);
             gauge.SetPosition(52);
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        ProcessEvents();
        const QImage direct = PaintClient(gauge, false);
        int keyedDraws = 0;
        EXPECT_TRUE(SamePixels(PaintClient(gauge, true, &keyedDraws), direct));
        // Proof that the image was used, not drawing in its place.
        EXPECT_EQ(keyedDraws, VisibleKnobs(gauge));
        const QImage shown =
            gauge.screen()->grabWindow(gauge.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(SamePixels(shown.copy(gauge.contentsRect()), direct));
    }
}

INSTANTIATE_TEST_SUITE_P(Configs, KnobImageGauge, ::testing::ValuesIn(Configs),
                         [](const ::testing::TestParamInfo<TConfig>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
} // namespace rondex::testing
