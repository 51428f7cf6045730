// SPDX-License-Identifier: MIT
// RondexTest's scheme in a real window (the test run provides an X server):
// its elements and settings, the gauge after set-up, and how the timer, the
// "Auto" box and the track bar drive the position. Timer ticks are fired by
// hand; the timer's clock is off unless a test says otherwise.
#include "testapp/Schemes.h"

#include "cairocanvas/CairoCanvas.h"
#include "light/Snapshot.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace rondex::testapp {
namespace {

// The first draws of the random element, after the start's 35.
const std::vector<int> FirstTicks = {52, 52, 60, 88, 80, 61, 81, 66, 63, 53, 84, 57};

std::uint32_t Rgb(TColor c) { return ColorToPixel(c) & 0xFFFFFF; }

class SchemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) FAIL() << "needs an X display (run under xvfb-run)";
        fl_open_display();
        Scheme = std::make_unique<TClassMainForm_37EC260>();
        Scheme->Timer().SetClock(false);
        Scheme->Start(true);
        WaitMapped();
    }
    void TearDown() override {
        Scheme.reset();
        Fl::check();
    }

    void WaitMapped() {
        Fl_Window& w = Scheme->MainForm().Window();
        for (int i = 0; i < 500 && !w.visible(); ++i) Fl::wait(0.01);
        ASSERT_TRUE(w.visible());
    }
    light::TRondex& Gauge() { return *Scheme->InlineCode().Gauge(); }
    int Position() { return int(Gauge().Position()); }
    void Tick() { Scheme->Timer().Elapse(); }

    // What the window shows now: the window drawn by FLTK, through every
    // widget's own draw(), into an X pixmap and read back from the server.
    TBitmap ReadBack() { return light::ReadWindowPixels(Scheme->MainForm().Window()); }

    std::unique_ptr<TClassMainForm_37EC260> Scheme;
};

// Where the needle is in a read-back: the mean x of its teal pixels (pure
// or blended into the cream) within the gauge's control, away from the knob
// that stays at the pivot, and how many there are.
struct TNeedleSpot {
    double X = 0;
    int Count = 0;
};
bool Tealish(std::uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r < 140 && g > 70 && b > 70 && g < 210 && b < 210 && std::abs(g - b) < 40;
}
TNeedleSpot FindNeedle(const TBitmap& Image, const light::TRondex& Gauge) {
    const Fl_Widget& c = *Gauge.Control();
    // The frames take four pixels on each side; the geometry is that of the
    // area inside them.
    const TDialGeometry g = ComputeDialGeometry(Gauge.Scale(), c.w() - 8, c.h() - 8);
    const int px = c.x() + 4 + g.CenterX, py = c.y() + 4 + g.CenterY;
    TNeedleSpot s;
    for (int y = c.y(); y < c.y() + c.h(); ++y)
        for (int x = c.x(); x < c.x() + c.w(); ++x)
            if (Tealish(Image.Pixel(x, y)) && (x - px) * (x - px) + (y - py) * (y - py) > 15 * 15) {
                s.X += x;
                ++s.Count;
            }
    if (s.Count) s.X /= s.Count;
    return s;
}

TEST_F(SchemeTest, ElementsInTheirOrderWithTheirSettings) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Scheme->Elements().Count(); ++i)
        names.push_back(Scheme->Elements().Item(i).Name());
    EXPECT_EQ(names, (std::vector<std::string>{"MainForm", "InlineCode", "MultiElement", "Timer",
                                               "Random", "Switch", "CheckBox", "TrackBar",
                                               "StatusBar"}));

    TMainWindow& w = Scheme->MainForm().Window();
    EXPECT_STREQ(w.label(), "Test_Rondex");
    EXPECT_EQ(w.w(), 410);
    EXPECT_EQ(w.h(), 229);
    EXPECT_EQ(Scheme->MainForm().Settings().Left, 0);
    EXPECT_EQ(Scheme->MainForm().Settings().Top, 0);
    EXPECT_TRUE(Scheme->MainForm().Settings().Resizable);
    EXPECT_EQ(Scheme->MainForm().Settings().AlphaBlendValue, 255);
    EXPECT_EQ(w.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(w.Color(), LightSystemColor(COLOR_BTNFACE));
    EXPECT_EQ(Scheme->MainForm().Icon().w(), 32);
    EXPECT_EQ(Scheme->MainForm().Icon().d(), 4);

    TPanel& panel = Scheme->MultiElement().Scheme().Panel().Panel();
    EXPECT_EQ(panel.parent(), &w);
    EXPECT_EQ((std::vector<int>{panel.x(), panel.y(), panel.w(), panel.h()}),
              (std::vector<int>{115, 20, 255, 155}));
    EXPECT_EQ(panel.Color(), LightSystemColor(COLOR_BTNFACE));
    EXPECT_EQ(panel.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(panel.Font().Height(), -11);  // 8 points at 96 dpi
    EXPECT_EQ(SubstituteFontFamily(panel.Font().Name()), "Liberation Sans");

    const auto& timer = Scheme->Timer().Settings();
    EXPECT_EQ(timer.Interval, 400);
    EXPECT_TRUE(timer.Enable);
    EXPECT_EQ(timer.AutoStop, 0);
    EXPECT_TRUE(Scheme->Timer().Running());
    EXPECT_EQ(Scheme->Random().Settings().Min, 40);
    EXPECT_EQ(Scheme->Random().Settings().Max, 90);
    EXPECT_TRUE(Scheme->Switch().On());

    TCheckBoxWidget& box = Scheme->CheckBox().Widget();
    EXPECT_STREQ(box.label(), "Auto");
    EXPECT_EQ((std::vector<int>{box.x(), box.y(), box.w(), box.h()}), (std::vector<int>{20, 20, 55, 20}));
    EXPECT_TRUE(box.value());

    TTrackBarWidget& bar = Scheme->TrackBar().Widget();
    EXPECT_TRUE(Scheme->TrackBar().Settings().Horizontal);
    EXPECT_EQ((std::vector<int>{bar.x(), bar.y(), bar.w(), bar.h()}), (std::vector<int>{10, 65, 100, 30}));
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Frequency(), 10);
    EXPECT_EQ(bar.ThumbLength(), 16);

    TStatusBarWidget& status = Scheme->StatusBar().Widget();
    EXPECT_EQ(status.Text(), "");
    EXPECT_EQ(status.y() + status.h(), w.h());
    EXPECT_EQ(status.w(), w.w());
}

TEST_F(SchemeTest, GaugeAfterSetUp) {
    light::TRondex& g = Gauge();
    light::TPaintBox& c = *g.Control();
    TPanel& panel = Scheme->MultiElement().Scheme().Panel().Panel();
    EXPECT_EQ(c.parent(), &panel);
    EXPECT_EQ(c.Align(), light::caClient);
    EXPECT_EQ((std::vector<int>{c.x(), c.y(), c.w(), c.h()}), (std::vector<int>{115, 20, 255, 155}));
    EXPECT_EQ(c.Color(), TColor(0x80000005));  // the window colour replaced money green
    EXPECT_EQ(c.Font(), panel.Font());
    EXPECT_EQ(c.CanvasFont(), panel.CanvasFont());

    const TScale& s = g.Scale();
    EXPECT_EQ(s.Angle(), 135);
    EXPECT_EQ(s.Color(), clCream);
    EXPECT_EQ(g.CaptionLayout(), clAboveCenter);
    EXPECT_EQ(s.Caption(), "TEST");
    EXPECT_EQ(s.TicksMajor().Length(), 20);
    EXPECT_EQ(s.TicksMinor().Length(), 10);
    EXPECT_EQ(s.Width(), 15);
    EXPECT_EQ(s.TicksOffset(), -5);
    EXPECT_EQ(s.Decimals(), 0);
    EXPECT_EQ(g.BevelInner(), bvLowered);
    EXPECT_EQ(g.BevelWidth(), 2);
    EXPECT_EQ(s.Min(), 0);
    EXPECT_EQ(s.Max(), 100);
    EXPECT_TRUE(g.UseGDIPlus());
    EXPECT_TRUE(g.AntiAliased());

    ASSERT_EQ(g.Needles().Count(), 1);
    const TNeedle& n = g.Needles().Items(0);
    EXPECT_EQ(n.AdjustLength(), 0);
    EXPECT_EQ(n.Color(), clTeal);
    EXPECT_EQ(n.Width(), 2);

    ASSERT_EQ(s.Zones().Count(), 3);
    const std::vector<std::pair<TColor, int>> zones = {{clLime, 70}, {clYellow, 90}, {clRed, 100}};
    for (int i = 0; i < 3; ++i) {
        const TZone& z = s.Zones().Items(i);
        EXPECT_EQ(z.Color(), zones[std::size_t(i)].first) << i;
        EXPECT_EQ(z.Position(), zones[std::size_t(i)].second) << i;
        EXPECT_TRUE(z.Visible()) << i;
    }
    EXPECT_EQ(Position(), 35);
}

TEST_F(SchemeTest, OnScreenCreamInsideTheFramesTealNeedleThreeZones) {
    const TBitmap shot = ReadBack();
    const Fl_Widget& c = *Gauge().Control();
    // Outer bevel and inner bevel, two pixels each: the scale's cream starts
    // four pixels in, at every corner of the inside.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {4, 4}, {c.w() - 5, 4}, {4, c.h() - 5}, {c.w() - 5, c.h() - 5}})
        EXPECT_EQ(shot.Pixel(c.x() + x, c.y() + y) & 0xFFFFFF, Rgb(clCream)) << x << "," << y;
    EXPECT_NE(shot.Pixel(c.x() + 1, c.y() + 1) & 0xFFFFFF, Rgb(clCream));
    EXPECT_NE(shot.Pixel(c.x() + 3, c.y() + 3) & 0xFFFFFF, Rgb(clCream));

    std::map<std::uint32_t, int> colours;
    for (int y = c.y(); y < c.y() + c.h(); ++y)
        for (int x = c.x(); x < c.x() + c.w(); ++x) ++colours[shot.Pixel(x, y) & 0xFFFFFF];
    EXPECT_GT(colours[Rgb(clTeal)], 20);
    EXPECT_GT(colours[Rgb(clLime)], 50);
    EXPECT_GT(colours[Rgb(clYellow)], 20);
    EXPECT_GT(colours[Rgb(clRed)], 20);
    // Anti-aliased: edges blend, so there are far more colours than the
    // handful a plain drawing would use.
    EXPECT_GT(colours.size(), 40u);
}

TEST_F(SchemeTest, TheRenderWithoutADisplayIsWhatTheWindowDraws) {
    // The PNG mode draws through Render; with the same colours it must give
    // the window's own pixels, after a few ticks and with Auto unchecked.
    for (int i = 0; i < 3; ++i) Tick();
    Scheme->CheckBox().Click();
    Scheme->TrackBar().Widget().UserMove(64);
    const TBitmap shown = ReadBack();
    const TBitmap rendered = Scheme->Render();
    ASSERT_EQ(shown.Width(), rendered.Width());
    ASSERT_EQ(shown.Height(), rendered.Height());
    int differ = 0;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            if ((shown.Pixel(x, y) & 0xFFFFFF) != (rendered.Pixel(x, y) & 0xFFFFFF) && differ++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << std::hex << ": shown "
                              << (shown.Pixel(x, y) & 0xFFFFFF) << ", rendered "
                              << (rendered.Pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
}

TEST_F(SchemeTest, StartShows35ThenTheFixedSequence) {
    EXPECT_EQ(Position(), 35);
    std::vector<int> seen;
    for (std::size_t i = 0; i < FirstTicks.size(); ++i) {
        Tick();
        seen.push_back(Position());
    }
    EXPECT_EQ(seen, FirstTicks);
    // The track bar does not follow.
    EXPECT_EQ(Scheme->TrackBar().Widget().Position(), 0);
}

TEST_F(SchemeTest, UncheckingAutoStopsTheFeedCheckingRestartsIt) {
    Tick();
    ASSERT_EQ(Position(), FirstTicks[0]);
    Scheme->CheckBox().Click();
    EXPECT_FALSE(Scheme->CheckBox().Widget().value());
    EXPECT_FALSE(Scheme->Switch().On());
    EXPECT_FALSE(Scheme->Timer().Running());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Scheme->Timer().Elapse());
    EXPECT_EQ(Position(), FirstTicks[0]);
    // Only the track bar moves it now, over the scale's whole range.
    Scheme->TrackBar().Widget().UserMove(100);
    EXPECT_EQ(Position(), 100);
    Scheme->TrackBar().Widget().UserMove(0);
    EXPECT_EQ(Position(), 0);

    Scheme->CheckBox().Click();
    EXPECT_TRUE(Scheme->CheckBox().Widget().value());
    EXPECT_TRUE(Scheme->Timer().Running());
    Tick();
    // The generator was not reseeded: the sequence goes on where it stopped.
    EXPECT_EQ(Position(), FirstTicks[1]);
}

TEST_F(SchemeTest, TrackBarSetsThePositionUntilTheNextTick) {
    TTrackBarWidget& bar = Scheme->TrackBar().Widget();
    bar.UserMove(12);
    EXPECT_EQ(Position(), 12);
    Tick();
    EXPECT_EQ(Position(), FirstTicks[0]);
    EXPECT_EQ(bar.Position(), 12);

    // A real press on the track bar, through FLTK's event path, on the tick
    // of 70. The bar has fewer pixels than values, so the thumb lands on
    // one of the values that share that pixel.
    Fl::e_x = bar.x() + bar.ValueToX(70);
    Fl::e_y = bar.y() + 10;
    bar.handle(FL_PUSH);
    bar.handle(FL_RELEASE);
    EXPECT_EQ(bar.ValueToX(bar.Position()), bar.ValueToX(70));
    EXPECT_NEAR(bar.Position(), 70, 1);
    EXPECT_EQ(Position(), bar.Position());
    Tick();
    EXPECT_EQ(Position(), FirstTicks[1]);

    // A quick drag whose moves never arrived: pressed on one tick, released
    // on another. The thumb ends where the button came up.
    Fl::e_x = bar.x() + bar.ValueToX(10);
    bar.handle(FL_PUSH);
    Fl::e_x = bar.x() + bar.ValueToX(80);
    bar.handle(FL_RELEASE);
    EXPECT_NEAR(bar.Position(), 80, 1);
    EXPECT_EQ(Position(), bar.Position());
}

TEST_F(SchemeTest, EscapeLeavesTheWindowTheCloseBoxHidesIt) {
    TMainWindow& w = Scheme->MainForm().Window();
    // Through FLTK's own dispatch, which hands an unused Escape to the
    // window's callback as it does the window manager's close request.
    const int savedKey = Fl::e_keysym;
    Fl::e_keysym = FL_Escape;
    Fl::handle(FL_SHORTCUT, &w);
    Fl::e_keysym = savedKey;
    EXPECT_TRUE(w.shown());
    Fl::handle(FL_CLOSE, &w);
    EXPECT_FALSE(w.shown());
}

TEST_F(SchemeTest, TheNeedleOnScreenFollowsThePosition) {
    Scheme->CheckBox().Click();  // no ticks in between
    const Fl_Widget& c = *Gauge().Control();
    Scheme->TrackBar().Widget().UserMove(5);
    const TBitmap low = ReadBack();
    Scheme->TrackBar().Widget().UserMove(95);
    const TBitmap high = ReadBack();
    // On the gauge only the needle moved: where the two differ, the darker
    // red channel (teal has none) tells whose needle covers the pixel.
    double lowX = 0, highX = 0;
    int lowCount = 0, highCount = 0;
    for (int y = c.y(); y < c.y() + c.h(); ++y)
        for (int x = c.x(); x < c.x() + c.w(); ++x) {
            const std::uint32_t a = low.Pixel(x, y), b = high.Pixel(x, y);
            if (a == b) continue;
            if ((a >> 16 & 0xFF) < (b >> 16 & 0xFF)) lowX += x, ++lowCount;
            else highX += x, ++highCount;
        }
    ASSERT_GT(lowCount, 20);
    ASSERT_GT(highCount, 20);
    const double middle = c.x() + c.w() / 2.0;
    EXPECT_LT(lowX / lowCount, middle - 30);
    EXPECT_GT(highX / highCount, middle + 30);
}

TEST_F(SchemeTest, TrackBarDrawsATickEveryTenAndAThumbOf16) {
    TTrackBarWidget& bar = Scheme->TrackBar().Widget();
    TBitmap image(bar.w(), bar.h());
    {
        light::TCairoCanvas canvas(image);
        bar.Render(canvas, 0, 0);
    }
    const std::uint32_t text = Rgb(light::SchemeColor(COLOR_WINDOWTEXT));
    // The tick row lies below the thumb's point: 2 + 16 + 1.
    std::vector<int> ticks;
    for (int x = 0; x < bar.w(); ++x)
        if ((image.Pixel(x, 19) & 0xFFFFFF) == text) ticks.push_back(x);
    ASSERT_EQ(ticks.size(), 11u);
    for (int v = 0; v <= 100; v += 10) EXPECT_EQ(ticks[std::size_t(v / 10)], bar.ValueToX(v)) << v;

    // The thumb at 0 covers rows 2 .. 17 in its column and nothing below.
    const std::uint32_t face = Rgb(light::SchemeColor(COLOR_BTNFACE));
    const int x = bar.ValueToX(0);
    int top = -1, bottom = -1;
    for (int y = 0; y < 19; ++y)
        if ((image.Pixel(x, y) & 0xFFFFFF) != face && top < 0) top = y;
    for (int y = 18; y >= 0; --y)
        if ((image.Pixel(x, y) & 0xFFFFFF) != face) {
            bottom = y;
            break;
        }
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom - top + 1, 16);
}

TEST_F(SchemeTest, BadPositionsNeverCrashAndStayInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<TData, int>> cases = {
        {nan, 0},  {inf, 100},  {-inf, 0}, {1e308, 100}, {-1e308, 0}, {std::int64_t(-5), 0},
        {std::int64_t(1) << 62, 100}, {std::string("fifty"), 0}, {std::string("nan"), 0},
        {std::string("77.5"), 78}, {TData{}, 0},
    };
    for (const auto& [in, out] : cases) {
        Scheme->InlineCode().doPosition.Call(in);
        EXPECT_EQ(Position(), out) << ToInteger(in);
        Fl::check();  // and paint it
    }
}

TEST_F(SchemeTest, ResizedToNothingAndBack) {
    TMainWindow& w = Scheme->MainForm().Window();
    const Fl_Widget& c = *Gauge().Control();
    const Fl_Widget& bar = Scheme->TrackBar().Widget();
    for (const auto& [W, H] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {0, 300}, {800, 600}, {410, 229}}) {
        w.size(W, H);
        Tick();
        Fl::check();
        Fl::flush();
        // X has no empty windows; whatever size the window got, the bar
        // spans it, and the other controls keep their place and size.
        EXPECT_EQ(Scheme->StatusBar().Widget().w(), w.w());
        EXPECT_EQ((std::vector<int>{c.x(), c.y(), c.w(), c.h()}), (std::vector<int>{115, 20, 255, 155}));
        EXPECT_EQ((std::vector<int>{bar.x(), bar.y(), bar.w(), bar.h()}), (std::vector<int>{10, 65, 100, 30}));
    }
    // Back at its size the bar is at the bottom again.
    EXPECT_EQ(Scheme->StatusBar().Widget().y(), 229 - TStatusBarWidget::BarHeight);
    EXPECT_GT(FindNeedle(ReadBack(), Gauge()).Count, 10);
}

TEST_F(SchemeTest, TheRealTimerTicksThroughTheMessageLoop) {
    Scheme->Timer().SetClock(true);
    // One interval of 400 ms, with room to spare.
    for (int i = 0; i < 300 && Position() == 35; ++i) Fl::wait(0.01);
    EXPECT_EQ(Position(), FirstTicks[0]);
}

TEST_F(SchemeTest, ClosedWhileATickIsPending) {
    Scheme->Timer().SetClock(true);
    Scheme->MainForm().Window().hide();
    Scheme.reset();
    // Past the moment the tick was due: its timeout must be gone with the timer.
    for (int i = 0; i < 50; ++i) Fl::wait(0.01);
    Fl::wait(0.05);
    SUCCEED();
}

} // namespace
} // namespace rondex::testapp
