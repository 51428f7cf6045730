// SPDX-License-Identifier: MIT
// The numeric readout on the lightweight edition: off it changes no pixel;
// on, its text lies where the canvas measures it below the pivot, in both
// passes; and in a shown window a move that rewrites it leaves the screen
// showing a full paint of the same state.
#include "../core/FastPathScope.h"
#include "LightTestSupport.h"

#include "cairocanvas/CairoCanvas.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
// For the window's back buffer, which FLTK keeps among its internals.
#define FL_INTERNALS
#include <FL/x.H>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

constexpr int Size = 250;

// The box of the pixels two images differ in; empty when they are equal.
TRect Difference(const TBitmap& A, const TBitmap& B) {
    TRect box{Size, Size, 0, 0};
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if (A.Pixel(x, y) != B.Pixel(x, y))
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
    return box.IsEmpty() ? TRect{} : box;
}

void Quiet(light::TRondex& g, bool AntiAliased) {
    g.Control()->size(Size, Size);
    if (g.Needles().Count() == 0) g.Needles().Add();
    g.Scale().SetOptions(g.Scale().Options() - soShowValues);
    g.SetUseGDIPlus(AntiAliased);
    g.SetPosition(42);
}

class LightReadout : public ::testing::TestWithParam<bool> {};

TEST_P(LightReadout, OffChangesNoPixelAndOnDrawsTheTextBelowThePivot) {
    light::TRondex g;
    Quiet(g, GetParam());
    g.Scale().SetDecimals(1);
    g.OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& Text) { Text += " bar"; };
    const TBitmap off = g.RenderToImage(Size, Size);
    EXPECT_FALSE(g.ShowReadout());
    g.SetShowReadout(true);
    const TBitmap on = g.RenderToImage(Size, Size);
    g.SetShowReadout(false);
    EXPECT_TRUE(g.RenderToImage(Size, Size) == off);

    // The text's measured box, centred half the radius below the pivot; the
    // raised outer bevel leaves the area 1 .. Size - 1.
    TBitmap scratch(1, 1);
    light::TCairoCanvas canvas(scratch);
    canvas.SetFont(g.Scale().Font());
    const std::string text = "42.0 bar";
    const int w = canvas.TextWidth(text), h = canvas.TextHeight(text), m = 2 + h / 4;
    const TDialGeometry d = ComputeDialGeometry(g.Scale(), Size - 2, Size - 2);
    const int x = 1 + d.CenterX - w / 2;
    const int y = 1 + d.CenterY + int(std::nearbyint(d.DialRadius / 2.0)) - h / 2;
    const TRect changed = Difference(off, on);
    ASSERT_FALSE(changed.IsEmpty());
    EXPECT_GE(changed.Left, x - m);
    EXPECT_GE(changed.Top, y - m);
    EXPECT_LE(changed.Right, x + w + m);
    EXPECT_LE(changed.Bottom, y + h + m);
    EXPECT_GT(changed.Width(), w * 3 / 4);
    EXPECT_GT(changed.Height(), h / 3);
}

TEST_P(LightReadout, AMoveShowsAFullPaintOfTheSameState) {
    const TFastPathScope dirtyRect(raster::TFastPath::DirtyRect, true);
    Fl_Double_Window window(Size, Size, "readout");
    light::TRondex gauge(&window);
    window.end();
    Quiet(gauge, GetParam());
    gauge.Scale().SetDecimals(1);
    gauge.SetShowReadout(true);
    window.show();
    // Until the first paint has landed, a move repaints everything.
    for (int i = 0; i < 200; ++i) {
        RunPending();
        Fl::wait(0.01);
        gauge.SetPosition(i % 2 ? 5 : 6);
        if (!(gauge.Control()->damage() & FL_DAMAGE_ALL)) break;
    }
    RunPending();

    TNeedle& first = gauge.Needles().Items(0);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a new text", [&] { gauge.SetPosition(43.5); }},
        {"the same text", [&] { gauge.SetPosition(43.52); }},
        {"a longer text", [&] { gauge.SetPosition(99.9); }},
        {"a shorter one", [&] { gauge.SetPosition(1); }},
        {"across the readout", [&] { first.SetPosition(-16.6); }},
        {"along it, the same text", [&] { first.SetPosition(-16.62); }},
        {"off it", [&] { gauge.SetPosition(60); }},
        {"the needle hidden, the value kept", [&] { first.SetVisible(false); gauge.SetPosition(20); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        EXPECT_FALSE(gauge.Control()->damage() & FL_DAMAGE_ALL) << "the whole control is damaged";
        RunPending();
        ASSERT_TRUE(BackBufferPixels(window) == gauge.RenderToImage(Size, Size));
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, LightReadout, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "Smooth" : "Plain"; });

} // namespace
} // namespace rondex::testing
