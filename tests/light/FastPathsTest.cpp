// SPDX-License-Identifier: MIT
// The lightweight edition's own ways of putting pixels down (light/Present.h)
// against the library calls they stand for: what the X server ends up
// holding must be the same, bit for bit, with them on and off.
// For the window's back buffer, which FLTK keeps among its internals.
#define FL_INTERNALS
#include "LightTestSupport.h"

#include "light/Present.h"
#include "raster/FastPaths.h"
#include "light/Snapshot.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

using raster::TFastPath;

// The ways of putting pixels down that this edition asks for.
constexpr TFastPath AllPaths[] = {TFastPath::DirectPresent, TFastPath::RunFill, TFastPath::KeyedCopy};

// Sets every path as told while it lives, and puts back what was set before
// (RONDEX_FAST_PATHS may have switched some off for the whole run).
class TPathsScope {
public:
    explicit TPathsScope(bool On) {
        for (std::size_t i = 0; i < std::size(AllPaths); ++i) {
            FWas[i] = raster::FastPathEnabled(AllPaths[i]);
            raster::SetFastPathEnabled(AllPaths[i], On);
        }
    }
    ~TPathsScope() {
        for (std::size_t i = 0; i < std::size(AllPaths); ++i) raster::SetFastPathEnabled(AllPaths[i], FWas[i]);
    }

private:
    bool FWas[std::size(AllPaths)] = {};
};

int Differing(const TBitmap& A, const TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return -1;
    int n = 0;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x) n += A.Pixel(x, y) != B.Pixel(x, y);
    return n;
}

// Shows the window and waits until its first paint has landed.
void ShowAndSettle(Fl_Window& Window) {
    light::ReadWindowPixels(Window);
    RunPending();
}

// Shows boxes of an image whose alpha bytes are all different, so that a
// route that let them through, or took a row or a column off by one, shows.
class TImageBox : public Fl_Widget {
public:
    TImageBox(int W, int H) : Fl_Widget(0, 0, W, H) {
        Image.SetSize(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                Image.SetPixel(x, y, std::uint32_t(x * 2654435761u) ^ std::uint32_t(y * 40503u) ^ std::uint32_t(x * y));
    }
    void draw() override {
        int x = 0, y = 0, w = 0, h = 0;
        fl_clip_box(this->x(), this->y(), this->w(), this->h(), x, y, w, h);
        const TRect part{x - this->x(), y - this->y(), x - this->x() + w, y - this->y() + h};
        Direct.push_back(light::PresentImage(Image, part, x, y));
    }
    TBitmap Image;
    std::vector<bool> Direct;
};

// Below 24 bits FLTK dithers what it draws, carrying the error from one
// image to the next, so that no two runs show the same pixels; nor is there
// a direct way to compare with.
bool TrueColour24() { return fl_visual && fl_visual->depth == 24 && fl_visual->c_class == TrueColor; }

TEST(LightFastPaths, TheImageSentAsItIsShowsWhatItsConversionShows) {
    if (!TrueColour24()) GTEST_SKIP() << "the test display is not 24-bit TrueColor";
    std::array<TBitmap, 2> shown;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "direct" : "converted");
        TPathsScope paths(on);
        Fl_Double_Window window(173, 131, "present");
        auto* box = new TImageBox(173, 131);
        window.end();
        // Drawn into an image of the display, as snapshots are, FLTK moves
        // the origin itself and the image goes the converted way; first
        // thing in the process, that must not hold the window's own paints
        // to it.
        {
            Fl_Image_Surface surface(box->w(), box->h());
            surface.set_current();
            surface.draw(box);
            Fl_Display_Device::display_device()->set_current();
        }
        ASSERT_EQ(box->Direct, std::vector<bool>{false});
        ShowAndSettle(window);
        box->Direct.clear();
        // Boxes that start and end at odd places, two of them at once (FLTK
        // clips to both and draws their bounding box), one at the far corner;
        // the image changes before each, so that what lands outside the
        // damage shows too.
        std::uint32_t step = 0;
        for (const TRect& r : {TRect{3, 5, 60, 41}, TRect{101, 7, 102, 130}, TRect{150, 120, 173, 131}}) {
            step += 0x10305u;
            for (int y = 0; y < box->Image.Height(); ++y)
                for (int x = 0; x < box->Image.Width(); ++x) box->Image.SetPixel(x, y, box->Image.Pixel(x, y) ^ step);
            box->damage(FL_DAMAGE_USER1, r.Left, r.Top, r.Width(), r.Height());
            if (r.Left == 101) box->damage(FL_DAMAGE_USER1, 10, 90, 17, 3);
            RunPending();
        }
        ASSERT_EQ(box->Direct.size(), 3u);
        for (const bool direct : box->Direct) EXPECT_EQ(direct, on);
        shown[on] = BackBufferPixels(window);
        const TBitmap snapshot = light::ReadWindowPixels(window);
        EXPECT_FALSE(box->Direct.back());
        TBitmap colours = box->Image;
        for (int y = 0; y < colours.Height(); ++y)
            for (int x = 0; x < colours.Width(); ++x) colours.SetPixel(x, y, colours.Pixel(x, y) | 0xFF000000u);
        EXPECT_EQ(Differing(snapshot, colours), 0);
    }
    EXPECT_EQ(Differing(shown[0], shown[1]), 0);
}

struct TGaugeCase {
    const char* Name;
    std::function<void(light::TRondex&)> Setup;
};

const TGaugeCase GaugeCases[] = {
    {"one needle", [](light::TRondex&) {}},
    {"thin needle, wide knob, circle ticks",
     [](light::TRondex& g) {
         g.Needles().Items(0).SetWidth(1);
         g.Needles().Items(0).Center().SetRadius(17);
         g.Needles().Items(0).Center().SetColor(clNavy);
         g.Scale().TicksMajor().SetShape(tsCircle);
         g.Scale().SetAngle(300);
     }},
    {"two needles, zones, bevels",
     [](light::TRondex& g) {
         g.SetBevelInner(bvLowered);
         g.SetBevelWidth(2);
         g.Scale().SetOptions({soShowZones, soShowMajorTicks, soShowMinorTicks, soShowValues});
         TZone& z = g.Scale().Zones().Add();
         z.SetColor(clRed);
         z.SetPosition(80);
         TNeedle& n = g.Needles().Add();
         n.SetShape(nsStraight);
         n.SetWidth(6);
         n.SetColor(clMaroon);
         n.SetPosition(15);
         g.Needles().Items(0).SetWidth(9);
     }},
    {"knob at the control's edge",
     [](light::TRondex& g) {
         g.Scale().SetAlign(saLeftBottom);
         g.Scale().SetAngle(90);
         g.Needles().Items(0).Center().SetRadius(25);
     }},
};

// Every pixel the server holds after each step of a gauge's life, with the
// paths as told: the first paint, needle moves, a rebuild of the scale.
std::vector<TBitmap> GaugeLife(const TGaugeCase& Case, bool On) {
    TPathsScope paths(On);
    Fl_Double_Window window(230, 210, "gauge");
    light::TRondex gauge(&window);
    window.end();
    gauge.Control()->size(230, 210);
    gauge.SetUseGDIPlus(false);
    TNeedle& n = gauge.Needles().Add();
    n.Center().SetRadius(8);
    gauge.Scale().TicksMinor().SetCount(4);
    gauge.Scale().TicksMinor().SetLength(10);
    Case.Setup(gauge);
    ShowAndSettle(window);
    std::vector<TBitmap> shots{BackBufferPixels(window)};
    for (const Extended at : {0.0L, 30.0L, 70.5L, 100.0L, 41.0L}) {
        gauge.SetPosition(at);
        RunPending();
        shots.push_back(BackBufferPixels(window));
    }
    gauge.Scale().SetAngle(gauge.Scale().Angle() - 20);
    RunPending();
    shots.push_back(BackBufferPixels(window));
    return shots;
}

TEST(LightFastPaths, APlainGaugeShowsTheSamePixelsEitherWay) {
    if (!TrueColour24()) GTEST_SKIP() << "the test display is not 24-bit TrueColor";
    for (const TGaugeCase& c : GaugeCases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TBitmap> fast = GaugeLife(c, true), slow = GaugeLife(c, false);
        ASSERT_EQ(fast.size(), slow.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_FALSE(fast[i].Empty());
            EXPECT_EQ(Differing(fast[i], slow[i]), 0) << "step " << i;
        }
    }
}

} // namespace
} // namespace rondex::testing
