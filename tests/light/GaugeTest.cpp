// SPDX-License-Identifier: MIT
// The lightweight gauge on real FLTK windows: its defaults, what its
// changes rebuild, its pixels, and how it survives its control and bad input.
#include "../core/RecordingCanvas.h"
#include "../core/SelfClearing.h"
#include "LightTestSupport.h"

#include "cairocanvas/CairoCanvas.h"
#include "render/DynamicGDIPlusAPI.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/x.H>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace rondex::testing {
namespace {

using light::TRondex;

// Only the bad-input cases use these two limits. Adding 1 to IntMax or negating IntMin already
// leaves the 32-bit range, so any unguarded sum, doubling or sign change of them overflows.
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

// The caption is fetched exactly once per rebuild of the scale image, so
// counting the fetches counts rebuilds.
class TProbe : public TRondex {
public:
    using TRondex::TRondex;
    std::string CaptionText() const override {
        ++Rebuilds;
        return TRondex::CaptionText();
    }
    // Mutable because CaptionText is const. Tests compare differences of this count, not its
    // absolute value, so paints made during setup do not matter.
    mutable int Rebuilds = 0;
};

// Paints the gauge at 200 x 200 and returns the texts drawn during that paint. Labels are drawn
// only while the scale image is rebuilt, so an empty result means either that nothing was rebuilt
// or that the rebuilt image holds no text. The paint also clears the scale's dirty flag, and
// several tests call this for that effect alone.
std::vector<std::string> Texts(TRondexBase& Gauge) {
    TRecordingCanvas canvas;
    Gauge.Paint(canvas, {0, 0, 200, 200});
    std::vector<std::string> out;
    // Skips the first two arguments: a record such as TextOut(12,34,50.00) leaves "50.00)". Commas
    // inside the text itself survive, since only the first two are looked for.
    for (const std::string& e : canvas.Calls("TextOut"))
        out.push_back(e.substr(e.find(',', e.find(',') + 1) + 1, std::string::npos));
    // Drops the closing parenthesis left on each entry.
    for (std::string& t : out) t.pop_back();
    return out;
}

// TColor keeps red in its lowest byte, QRgb in its third, so the channels are taken apart and
// packed again, with alpha 255. A system colour has to be resolved first, for instance by
// SchemeColor, or its index would be read as an amount of red.
QRgb Rgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

TEST(LightGauge, DefaultsDependOnWhetherItHasAParent) {
    struct TCase {
        bool Parent;
        int Needles, MajorCount, MajorLength, MinorCount, MinorLength;
    };
    // With a parent the gauge starts without a needle and with ticks of equal length. Without one
    // it starts with a needle, and its major ticks are longer than its minor ones, 15 against 10.
    for (const TCase c : {TCase{true, 0, 10, 5, 10, 5}, TCase{false, 1, 10, 15, 4, 10}}) {
        SCOPED_TRACE(c.Parent ? "on a parent" : "without a parent");
        TShownWindow window;
        TRondex g(c.Parent ? &window.Window() : nullptr);
        // An assertion that ends the test, because the lines below dereference the control. A
        // gauge without a parent has a control too, only with no parent widget.
        ASSERT_NE(g.Control(), nullptr);
        EXPECT_EQ(g.Control()->parent(), c.Parent ? &window.Window() : nullptr);
        EXPECT_TRUE(g.UseGDIPlus());
        EXPECT_EQ(g.Control()->Width(), 200);
        EXPECT_EQ(g.Control()->Height(), 200);
        EXPECT_EQ(g.Control()->Color(), TColor(0x8000000F));
        EXPECT_EQ(g.Scale().Color(), TColor(0x8000000F));
        EXPECT_EQ(g.BevelHighLightColor(), TColor(0x80000014));
        EXPECT_EQ(g.BevelShadowColor(), TColor(0x80000010));
        EXPECT_EQ(g.BevelOuter(), bvRaised);
        EXPECT_EQ(g.BevelInner(), bvNone);
        EXPECT_EQ(g.CaptionLayout(), clAboveCenter);
        EXPECT_EQ(g.Needles().Count(), c.Needles);
        EXPECT_EQ(g.Scale().TicksMajor().Count(), c.MajorCount);
        EXPECT_EQ(g.Scale().TicksMajor().Length(), c.MajorLength);
        EXPECT_EQ(g.Scale().TicksMinor().Count(), c.MinorCount);
        EXPECT_EQ(g.Scale().TicksMinor().Length(), c.MinorLength);
        // Item 0 exists only in the parentless case, so the knob colour can be checked only there.
        if (c.Needles) {
            EXPECT_EQ(g.Needles().Items(0).Center().Color(), TColor(0x80000010));
        }
        // Nothing has been painted yet, so the scale image is still to be drawn.
        EXPECT_TRUE(g.Scale().Dirty());
    }
}

// The edition writes system colours as 0x80000000 plus the index, its fonts'
// window-text colour included.
TEST(LightGauge, FontsWriteSystemColoursInThisEditionsEncoding) {
    for (const bool parent : {true, false}) {
        SCOPED_TRACE(parent ? "on a parent" : "without a parent");
        TShownWindow window;
        TRondex g(parent ? &window.Window() : nullptr);
        EXPECT_EQ(g.Control()->Font().Color(), TColor(0x80000008));
        EXPECT_EQ(g.Control()->CanvasFont().Color(), TColor(0x80000008));
        EXPECT_EQ(g.Scale().Font().Color(), TColor(0x80000008));
    }
}

TEST(LightGauge, PositionWaitsForANeedleAndIsClamped) {
    TShownWindow window;
    TRondex g(&window.Window());
    // With no needle there is nothing to hold a position, so the call has no effect and Position
    // stays 0.
    g.SetPosition(50);
    EXPECT_EQ(g.Position(), 0);
    g.Needles().Add();
    g.SetPosition(150);
    EXPECT_EQ(g.Position(), 100);
    // Not-a-number compares false with both bounds, so a plain clamp could let it through. The
    // expected 0 differs from the 100 before it, which shows that the value was replaced and not
    // merely ignored.
    g.SetPosition(std::nanl(""));
    EXPECT_EQ(g.Position(), 0);
}

TEST(LightGauge, AntiAliasedAreaShowsTheScaleColourPlainTheControlColour) {
    TShownWindow window;
    TRondex g(&window.Window());
    // Control and scale get different colours, so that a pixel tells which of the two filled it.
    // The bevel covers pixel 0 and the border pixels 1 to 3, so (2, 2) shows the border and (6, 6)
    // the area within.
    g.Control()->SetColor(LightSystemColor(COLOR_WINDOW));
    g.Scale().SetColor(clCream);
    g.SetBorderWidth(3);
    // Inside the frames (one pixel of bevel, three of border), away from the dial.
    const QPoint inside(6, 6), border(2, 2);
    QImage image = window.Snapshot();
    EXPECT_EQ(image.pixel(inside), Rgb(clCream));
    EXPECT_EQ(image.pixel(border), Rgb(light::SchemeColor(COLOR_WINDOW)));
    EXPECT_EQ(image.pixel(0, 0), Rgb(light::SchemeColor(COLOR_BTNHIGHLIGHT)));

    g.SetUseGDIPlus(false);
    image = window.Snapshot();
    EXPECT_EQ(image.pixel(inside), Rgb(light::SchemeColor(COLOR_WINDOW)));
    // If the two colours were equal, the check above could not tell plain mode from anti-aliased
    // mode.
    EXPECT_NE(Rgb(light::SchemeColor(COLOR_WINDOW)), Rgb(clCream));
}

TEST(LightGauge, ValuesUseAFullStopUnderEveryLocale) {
    // A locale with a decimal comma, compiled for this test alone.
    // One folder per process: test runs side by side must not compile into
    // each other's locale.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("rondex-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string make = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() +
                             " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot make de_DE.UTF-8";
    // Must come before setlocale, which looks in this folder while it loads the locale.
    setenv("LOCPATH", dir.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    char probe[16];
    // Shows that the C library itself now writes a decimal comma. Without this the test could pass
    // under a locale that never took effect.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5");

    TRondex g;
    g.SetUseGDIPlus(false);
    g.Scale().SetDecimals(2);
    const std::vector<std::string> texts = Texts(g);
    // The locale and the environment belong to the whole process, so both are put back before the
    // comparison, and a mismatch there cannot affect later tests.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(dir);
    // Ten major ticks divide 0..100 into steps of 10, which gives eleven labels with both ends
    // counted.
    const std::vector<std::string> expected = {"0.00",  "10.00", "20.00", "30.00",
                                               "40.00", "50.00", "60.00", "70.00",
                                               "80.00", "90.00", "100.00"};
    EXPECT_EQ(texts, expected);
}

TEST(LightGauge, OptionsRebuildAtOnceAndReCheckTheZones) {
    TRondex g;
    g.SetUseGDIPlus(false);
    g.Scale().SetMax(200);
    g.Scale().Zones().Add().SetPosition(50);
    g.Scale().Zones().Add().SetPosition(200);
    g.SetPosition(80);
    // This paint also clears the dirty flag, so the flag seen further down comes from the change
    // of options. The handlers are attached only afterwards, so the needle's first entry into zone
    // 1 is not recorded.
    EXPECT_EQ(Texts(g).size(), 11u);
    std::vector<std::string> events;
    g.OnNeedleZoneEnter = [&](TObject*, std::int32_t n, std::int32_t z) {
        events.push_back("enter " + std::to_string(n) + " " + std::to_string(z));
    };
    g.OnNeedleZoneExit = [&](TObject*, std::int32_t n, std::int32_t z) {
        events.push_back("exit " + std::to_string(n) + " " + std::to_string(z));
    };

    g.Scale().SetOptions(g.Scale().Options() - soShowValues);
    EXPECT_TRUE(g.Scale().Dirty());
    EXPECT_TRUE(Texts(g).empty());
    // Hiding the values moves no zone border: 80 still lies between 50 and 200, in zone 1.
    EXPECT_TRUE(events.empty());
    // As percentages, the first zone's 50 % of 0..200 reaches past the needle at 80.
    g.Scale().SetOptions(g.Scale().Options() | soZonesAsPercentage);
    // The first zone now ends at 100 instead of 50, so needle 0 leaves zone 1 and enters zone 0,
    // in that order. No paint is needed for the events to arrive.
    EXPECT_EQ(events, (std::vector<std::string>{"exit 0 1", "enter 0 0"}));
}

TEST(LightGauge, CaptionShowsAtTheNextRebuild) {
    TProbe g;
    g.SetUseGDIPlus(false);
    // Paints once to leave the image up to date; the texts are not needed.
    Texts(g);
    g.Scale().SetCaption("TEST");
    EXPECT_FALSE(g.Scale().Dirty());
    const int rebuilds = g.Rebuilds;
    std::vector<std::string> texts = Texts(g);
    EXPECT_EQ(g.Rebuilds, rebuilds);
    // The existing image is reused, so neither the values nor the new caption are drawn.
    EXPECT_TRUE(texts.empty());

    g.SetCaptionLayout(clBelowCenter);
    EXPECT_TRUE(g.Scale().Dirty());
    // Without the values the caption is the only text left to draw. This change and the layout
    // change share a single rebuild.
    g.Scale().SetOptions(g.Scale().Options() - soShowValues);
    texts = Texts(g);
    EXPECT_EQ(g.Rebuilds, rebuilds + 1);
    EXPECT_EQ(texts, std::vector<std::string>{"TEST"});
}

TEST(LightGauge, WhatRebuildsTheScaleImageAndWhatOnlyRepaints) {
    TShownWindow window;
    TProbe g(&window.Window());
    window.Snapshot();
    struct TCase {
        const char* Change;
        void (*Apply)(TRondex&);
        bool Stale;    // the change itself marks the image stale
        bool Rebuilds; // the next paint rebuilds it
    };
    // BevelInner and BevelWidth only ask for a repaint; a repaint whose
    // drawing area has changed size still rebuilds the image.
    const TCase cases[] = {
        {"BevelInner", [](TRondex& r) { r.SetBevelInner(bvLowered); }, false, true},
        {"BevelInner, same width", [](TRondex& r) { r.SetBevelInner(bvRaised); }, false, false},
        {"BevelWidth", [](TRondex& r) { r.SetBevelWidth(3); }, false, true},
        {"bevel colour", [](TRondex& r) { r.SetBevelShadowColor(clNavy); }, false, false},
        {"scale font", [](TRondex& r) { r.Scale().Font().SetHeight(-20); }, false, false},
        {"scale font assigned", [](TRondex& r) { TFont f; f.SetName("DejaVu Serif"); r.Scale().SetFont(f); }, false, false},
        {"control colour", [](TRondex& r) { r.Control()->SetColor(clAqua); }, false, false},
        {"control font", [](TRondex& r) { r.Control()->Font().SetHeight(-30); }, false, false},
        {"BevelOuter", [](TRondex& r) { r.SetBevelOuter(bvLowered); }, true, true},
        {"BorderWidth", [](TRondex& r) { r.SetBorderWidth(2); }, true, true},
        {"UseGDIPlus", [](TRondex& r) { r.SetUseGDIPlus(false); }, true, true},
        {"control size", [](TRondex& r) { r.Control()->size(150, 120); }, true, true},
    };
    // The cases run in order on one gauge and build on each other. "BevelInner, same width" keeps
    // the drawing area only because the case before it already turned the inner bevel on, so
    // reordering the table changes the expected results.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Change);
        const int before = g.Rebuilds;
        c.Apply(g);
        // Checked before the snapshot, since painting clears the flag.
        EXPECT_EQ(g.Scale().Dirty(), c.Stale);
        window.Snapshot();
        EXPECT_EQ(g.Rebuilds, before + (c.Rebuilds ? 1 : 0));
    }
    // The last rebuild was for 150 x 120 less the frames.
    EXPECT_EQ(g.Scale().Buffer().Width(), 150 - 2 * 3 - 2 * 2 - 2 * 3);
}

// The scale image holds its system colours as FLTK answered when it was
// drawn; a paint once FLTK answers otherwise draws it again, though nothing
// the gauge was told has changed.
TEST(LightGauge, TheScaleImageIsDrawnAgainInTheSchemesCurrentColours) {
    // Inside the frames, below the dial: the scale image's background.
    const QPoint inside(100, 190);
    {
        SCOPED_TRACE("rendered before a display was open");
        TShownWindow window;
        TRondex g(&window.Window());
        // Whether FLTK has a display is all the gauge goes by.
        Display* const display = std::exchange(fl_display, nullptr);
        const TBitmap before = g.RenderToImage(200, 200);
        // Put back before any assertion can leave the test, because the snapshot below and all
        // later tests need the display.
        fl_display = display;
        // Alpha is forced to opaque because qRgb always sets it, and only the colour is being
        // compared.
        ASSERT_EQ(before.Pixel(inside.x(), inside.y()) | 0xFF000000u,
                  Rgb(ClassicSystemColor(COLOR_BTNFACE)));
        // The classic and the current colour must differ, or the next check would also pass on a
        // stale image.
        ASSERT_NE(light::SchemeColor(COLOR_BTNFACE), ClassicSystemColor(COLOR_BTNFACE));
        EXPECT_EQ(window.Snapshot().pixel(inside), Rgb(light::SchemeColor(COLOR_BTNFACE)));
    }
    {
        SCOPED_TRACE("the scheme changed while it was shown");
        TShownWindow window;
        TProbe g(&window.Window());
        window.Snapshot();
        const int rebuilds = g.Rebuilds;
        uchar r = 0, gr = 0, b = 0;
        Fl::get_color(FL_BACKGROUND_COLOR, r, gr, b);
        Fl::set_color(FL_BACKGROUND_COLOR, 0xD4, 0xD0, 0xC8);
        // Changing a palette entry does not repaint widgets, so the test has to ask for the paint.
        g.Control()->redraw();
        const QImage shown = window.Snapshot();
        // The palette is shared by the whole process, so it is restored before the checks. The
        // picture was taken while the new colour was in force.
        Fl::set_color(FL_BACKGROUND_COLOR, r, gr, b);
        EXPECT_EQ(shown.pixel(inside), qRgb(0xD4, 0xD0, 0xC8));
        EXPECT_EQ(g.Rebuilds, rebuilds + 1);
        // Back in the old colours, and nothing else changes: no more rebuilds.
        g.Control()->redraw();
        window.Snapshot();
        g.Control()->redraw();
        window.Snapshot();
        // One rebuild for the new colour and one for the return to the old; the last repaint finds
        // the colours unchanged and adds none.
        EXPECT_EQ(g.Rebuilds, rebuilds + 2);
    }
}

TEST(LightGauge, AControlAlignedToItsClientFillsTheParentAndFollowsIt) {
    TShownWindow window(300, 200);
    Fl_Group group(20, 30, 120, 90);
    // A new Fl_Group makes itself the current group, and widgets created later would join it
    // unasked. Ending it leaves the parent to be chosen explicitly.
    group.end();
    window.Window().add(group);
    TRondex g(&group);
    // FLTK positions are relative to the window, not to the group, so the group's corner is (20,
    // 30) and not (0, 0).
    EXPECT_EQ(g.Control()->x(), 20);
    EXPECT_EQ(g.Control()->y(), 30);
    g.Control()->SetAlign(light::caClient);
    EXPECT_EQ(g.Control()->w(), 120);
    EXPECT_EQ(g.Control()->h(), 90);
    window.Snapshot();
    // A clean image here means that the dirty flag after the resize comes from the resize.
    EXPECT_FALSE(g.Scale().Dirty());

    group.resize(10, 10, 200, 150);
    EXPECT_EQ(g.Control()->x(), 10);
    EXPECT_EQ(g.Control()->w(), 200);
    EXPECT_EQ(g.Control()->h(), 150);
    EXPECT_TRUE(g.Scale().Dirty());
    // The group lives on the stack, while a window deletes the children it still holds, so it is
    // taken out first.
    window.Window().remove(group);
}

TEST(LightGauge, AFreedGaugeLeavesItsControlPaintable) {
    TShownWindow window;
    auto g = std::make_unique<TRondex>(&window.Window());
    g->Control()->SetColor(clMaroon);
    window.Snapshot();
    // The window owns the control, so this pointer stays valid after the gauge is gone.
    light::TPaintBox* control = g->Control();
    g.reset();
    // Resizing and repainting run the control's events, which must no longer reach the freed
    // gauge. The control then fills itself with its own colour.
    control->size(100, 90);
    control->redraw();
    const QImage image = window.Snapshot();
    EXPECT_EQ(image.pixel(50, 50), Rgb(clMaroon));
    control->size(0, 0);
    window.Snapshot();
}

TEST(LightGauge, TheControlsEventsMayClearThemselvesFromTheirHandlers) {
    TShownWindow window;
    auto* control = new light::TPaintBox(&window.Window()); // the window frees it
    control->OnResize = SelfClearing(control->OnResize);
    // The resize event fires within this call, so its result can be checked without a paint.
    // OnPaint below needs the snapshot to run it.
    control->size(120, 100);
    EXPECT_TRUE(SelfClearingCalled);
    EXPECT_TRUE(SelfClearingSurvived);
    control->OnPaint = SelfClearing(control->OnPaint);
    window.Snapshot();
    EXPECT_TRUE(SelfClearingCalled);
    EXPECT_TRUE(SelfClearingSurvived);
}

TEST(LightGauge, SurvivesItsParentBeingDestroyedFirst) {
    TShownWindow window;
    TRondex g(&window.Window());
    // Without a needle the later SetPosition would be ignored and the last check would prove
    // nothing.
    g.Needles().Add();
    window.Snapshot();
    window.Destroy();
    // The window took the control with it, and the gauge has dropped its pointer. The calls below
    // must therefore work without a control, and the position is still stored.
    EXPECT_EQ(g.Control(), nullptr);
    g.SetPosition(40);
    g.Scale().SetWidth(20);
    g.InvalidateGauge();
    EXPECT_EQ(g.Position(), 40);
}

// There are no expectations here: a case passes when its changes and one paint return.
TEST(LightGauge, BadInputNeitherCrashesNorHangs) {
    struct TCase {
        const char* What;
        void (*Apply)(TRondex&);
    };
    const TCase cases[] = {
        {"size 0", [](TRondex& g) { g.Control()->size(0, 0); }},
        {"size 1", [](TRondex& g) { g.Control()->size(1, 1); }},
        {"negative size", [](TRondex& g) { g.Control()->size(-5, -7); }},
        {"stray colour bits", [](TRondex& g) {
             g.Control()->SetColor(TColor(0x7FABCDEF));
             g.Scale().SetColor(TColor(0x80FFFF05));
             g.SetBevelShadowColor(TColor(0xFFFFFFFF));
         }},
        {"missing fonts", [](TRondex& g) {
             g.Scale().Font().SetName("No Such Family");
             g.Control()->Font().SetName("");
             g.Control()->CanvasFont().SetName("Nor This One");
             g.Scale().SetCaption("caption");
             g.SetCaptionLayout(clCenter);
         }},
        {"huge widths", [](TRondex& g) {
             g.Scale().SetWidth(IntMax);
             g.Scale().SetMargin(IntMax);
             g.SetBorderWidth(IntMax);
             g.SetBevelWidth(IntMax);
         }},
        {"huge ticks", [](TRondex& g) {
             // Visiting every tick would take about 2^31 steps for the major ones alone, and about
             // 4.6e18 for both counts multiplied.
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMinor().SetCount(IntMax);
             g.Scale().TicksMajor().SetLength(IntMax);
             g.Scale().SetTicksOffset(IntMin);
             g.Scale().TicksMinor().SetShape(tsCircle);
         }},
        {"extreme range", [](TRondex& g) {
             g.Scale().SetMax(std::numeric_limits<Extended>::max());
             // The span, maximum less minimum, is twice the largest finite value and so becomes
             // infinite, although both ends are finite.
             g.Scale().SetMin(-std::numeric_limits<Extended>::max());
             g.Scale().SetDecimals(9);
         }},
        {"extreme needle", [](TRondex& g) {
             TNeedle& n = g.Needles().Add();
             n.SetPosition(std::numeric_limits<Extended>::infinity());
             n.SetAdjustLength(IntMax);
             n.SetWidth(IntMax);
             n.Center().SetRadius(IntMax);
             // Finite but far below the scale, unlike the infinity above, so both kinds of
             // out-of-range position are painted together.
             g.Needles().Add().SetPosition(-1e300L);
         }},
    };
    for (const TCase& c : cases) {
        for (const bool aa : {true, false}) {
            SCOPED_TRACE(std::string(c.What) + (aa ? ", anti-aliased" : ", plain"));
            // Each case gets a fresh window and gauge in both modes, so no bad value carries over
            // into the next.
            TShownWindow window;
            TRondex g(&window.Window());
            g.SetUseGDIPlus(aa);
            c.Apply(g);
            window.Snapshot();
        }
    }
}

} // namespace
} // namespace rondex::testing
