// SPDX-License-Identifier: MIT
// The numeric readout on the widget, in real pixels: off it changes nothing;
// on, it is the value's text in the values' font and colour below the pivot,
// in both passes; and a needle move that rewrites it leaves the window
// showing a full paint of the same state.
#include "GaugeTestSupport.h"

#include "qtcanvas/QtCanvas.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

constexpr int Size = 250;

// A gauge with its values left out, so that only the readout draws text.
void Quiet(TRondex& g) {
    g.resize(Size, Size);
    g.setPalette(DistinctPalette());
    g.Scale().SetOptions(g.Scale().Options() - soShowValues);
    g.SetPosition(42);
}

// The box of the pixels two images differ in; empty when they are equal.
QRect Difference(const QImage& A, const QImage& B) {
    QRect box;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// Where a text of the scale's font lands: centred half the radius below the
// pivot, which the default dial's gap leaves straight down.
QRect ExpectedBox(TRondex& g, const std::string& Text) {
    TBitmap scratch(1, 1);
    TQtCanvas canvas(scratch);
    canvas.SetFont(g.Scale().Font());
    const int w = canvas.TextWidth(Text), h = canvas.TextHeight(Text);
    // The raised outer bevel leaves the area 1 .. Size - 1.
    const TDialGeometry d = ComputeDialGeometry(g.Scale(), Size - 2, Size - 2);
    const int x = 1 + d.CenterX, y = 1 + d.CenterY + int(std::nearbyint(d.DialRadius / 2.0));
    return QRect(x - w / 2, y - h / 2, w, h);
}

class ReadoutPixels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            ASSERT_TRUE(LoadGdiPlus()) << "cairo could not be bound";
        }
    }
    void TearDown() override { UnloadGdiPlus(); }
};

TEST_P(ReadoutPixels, OffItChangesNoPixel) {
    TRondex untouched, toggled;
    for (TRondex* g : {&untouched, &toggled}) {
        Quiet(*g);
        g->SetUseGDIPlus(GetParam());
    }
    const QImage before = untouched.RenderToImage(Size, Size);
    toggled.SetShowReadout(true);
    EXPECT_FALSE(SamePixels(toggled.RenderToImage(Size, Size), before));
    toggled.SetShowReadout(false);
    EXPECT_TRUE(SamePixels(toggled.RenderToImage(Size, Size), before));
}

// The text OnFormatValue makes, with the Decimals it is given, in the
// values' colour, where its own measure puts it: the pixels it changes lie
// within its box (grown by the smoothed edges) and fill most of it.
TEST_P(ReadoutPixels, ShowsTheFormattedTextBelowThePivotInTheValuesColour) {
    struct TCase {
        const char* Name;
        int Decimals;
        std::string Suffix, Expected;
    };
    for (const TCase& c : {TCase{"plain value", 0, "", "42"}, TCase{"decimals", 2, "", "42.00"},
                           TCase{"handler", 1, " km/h", "42.0 km/h"}}) {
        SCOPED_TRACE(c.Name);
        TRondex g;
        Quiet(g);
        g.SetUseGDIPlus(GetParam());
        g.Scale().SetDecimals(c.Decimals);
        g.Scale().Font().SetColor(clRed);
        std::string seen;
        g.OnFormatValue = [&](TObject*, Extended, std::int32_t, std::string& Text) {
            Text += c.Suffix;
            seen = Text;
        };
        const QImage off = g.RenderToImage(Size, Size);
        g.SetShowReadout(true);
        const QImage on = g.RenderToImage(Size, Size);
        EXPECT_EQ(seen, c.Expected);

        const QRect expected = ExpectedBox(g, c.Expected);
        const QRect changed = Difference(off, on);
        const int m = 2 + expected.height() / 4;
        EXPECT_TRUE(expected.adjusted(-m, -m, m, m).contains(changed))
            << "changed " << changed.x() << "," << changed.y() << " " << changed.width() << "x"
            << changed.height() << " expected " << expected.x() << "," << expected.y() << " "
            << expected.width() << "x" << expected.height();
        EXPECT_GT(changed.width(), expected.width() * 3 / 4);
        EXPECT_GT(changed.height(), expected.height() / 3);
        // Plainly the glyphs are the colour itself; smoothed, their cores
        // come near it; the face is the palette's button colour, far from it.
        int red = 0;
        for (int y = changed.top(); y <= changed.bottom(); ++y)
            for (int x = changed.left(); x <= changed.right(); ++x) {
                const QRgb p = on.pixel(x, y);
                if (GetParam() ? qRed(p) >= 200 && qGreen(p) <= 100 && qBlue(p) <= 100
                               : p == qRgb(255, 0, 0))
                    ++red;
            }
        EXPECT_GT(red, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, ReadoutPixels, ::testing::Bool(),
                         [](const auto& Info) { return Info.param ? "Smooth" : "Plain"; });

QImage Shown(QWidget& Window) {
    return Window.screen()->grabWindow(Window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

class ReadoutRepaint : public ReadoutPixels {};

TEST_P(ReadoutRepaint, AMoveShowsAFullPaintOfTheSameState) {
    TRondex gauge;
    Quiet(gauge);
    gauge.SetUseGDIPlus(GetParam());
    gauge.SetShowReadout(true);
    gauge.Scale().SetDecimals(1);
    TPaintRegions paints;
    ASSERT_TRUE(ShowWatched(gauge, paints));

    TNeedle& first = gauge.Needles().Items(0);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a new text", [&] { gauge.SetPosition(43.5); }},
        {"the same text", [&] { gauge.SetPosition(43.52); }},
        {"a longer text", [&] { gauge.SetPosition(99.9); }},
        {"a shorter one", [&] { gauge.SetPosition(1); }},
        {"to the start", [&] { gauge.SetPosition(0); }},
        // Straight down, in the scale's gap, the needle lies across the
        // readout.
        {"across the readout", [&] { first.SetPosition(-16.6); }},
        {"along it, the same text", [&] { first.SetPosition(-16.62); }},
        {"off it", [&] { gauge.SetPosition(60); }},
        {"a wider text from the handler",
         [&] {
             gauge.OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& Text) {
                 Text = "<< " + Text + " >>";
             };
             gauge.SetPosition(61);
         }},
        {"past the top", [&] { first.SetPosition(130); }},
        {"the needle hidden, the value kept", [&] { first.SetVisible(false); gauge.SetPosition(20); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        paints.Regions.clear();
        step();
        ProcessEvents();
        ASSERT_FALSE(paints.Regions.empty());
        for (const QRegion& r : paints.Regions) EXPECT_NE(r.boundingRect(), gauge.rect());
        ASSERT_TRUE(SamePixels(Shown(gauge), gauge.RenderToImage(Size, Size)));
    }
    // Switched off, and on with the caption below the pivot, it repaints all.
    for (const auto& [name, step] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"off", [&] { gauge.SetShowReadout(false); }},
             {"on above the pivot", [&] {
                  gauge.SetCaptionLayout(clBelowCenter);
                  gauge.SetShowReadout(true);
              }}}) {
        SCOPED_TRACE(name);
        paints.Regions.clear();
        step();
        ProcessEvents();
        ASSERT_FALSE(paints.Regions.empty());
        EXPECT_EQ(paints.Regions.back().boundingRect(), gauge.rect());
        ASSERT_TRUE(SamePixels(Shown(gauge), gauge.RenderToImage(Size, Size)));
    }
    // Another needle's move leaves the readout as it is.
    TNeedle& second = gauge.Needles().Add();
    second.SetColor(clBlue);
    gauge.SetPosition(75);
    ProcessEvents();
    second.SetPosition(30);
    ProcessEvents();
    EXPECT_TRUE(SamePixels(Shown(gauge), gauge.RenderToImage(Size, Size)));
}

// A gauge whose frame clock the test moves, so that its frame timer, when it
// fires, steps nothing.
class TClockedGauge : public TRondex {
public:
    void Frame(Extended Milliseconds) {
        Now += Milliseconds;
        AnimationFrame();
    }
    Extended Now = 5000;

protected:
    Extended FrameClock() const override { return Now; }
};

// Frame by frame the text follows the drawn needle, each frame a partial
// repaint.
TEST_P(ReadoutRepaint, AGlidingNeedleRewritesItEveryFrame) {
    TClockedGauge gauge;
    Quiet(gauge);
    gauge.SetUseGDIPlus(GetParam());
    gauge.SetShowReadout(true);
    TPaintRegions paints;
    ASSERT_TRUE(ShowWatched(gauge, paints));
    gauge.Needles().Items(0).SetAnimationTime(200);
    gauge.SetPosition(90);
    for (int frame = 0; frame < 6 && gauge.Needles().Items(0).Moving(); ++frame) {
        SCOPED_TRACE(frame);
        paints.Regions.clear();
        gauge.Frame(20);
        ProcessEvents();
        for (const QRegion& r : paints.Regions) EXPECT_NE(r.boundingRect(), gauge.rect());
        ASSERT_TRUE(SamePixels(Shown(gauge), gauge.RenderToImage(Size, Size)));
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, ReadoutRepaint, ::testing::Bool(),
                         [](const auto& Info) { return Info.param ? "Smooth" : "Plain"; });

} // namespace
} // namespace rondex::testing
