// SPDX-License-Identifier: MIT
// Exact coordinates of the drawing: the dial geometry Paint works out, the
// plain canvas calls of the scale and the needles, and the renderer calls of
// the anti-aliased forms, all compared call by call.
#include "RecordingCanvas.h"
#include "TestGauge.h"

#include "base/Geometry.h"
#include "core/ImageSize.h"
#include "render/DynamicGDIPlusAPI.h"
#include "tests/render/RecordingEntries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace rondex;
using rondex::testing::TRecordingCanvas;
using rondex::testing::TRecordingEntries;
using rondex::testing::TTestGauge;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// The lowest 32-bit value is written as -IntMax - 1 in the tests below, so that no step of the
// expression overflows.
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

// Every integer in a log entry's argument list, e.g. {18, 98, 22, 102}.
std::vector<long> Ints(const std::string& Entry) {
    std::vector<long> out;
    // Without a parenthesis find gives npos, and npos + 1 wraps round to 0, so the whole entry is
    // scanned.
    const char* p = Entry.c_str() + Entry.find('(') + 1;
    while (*p) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        // strtol leaves end at p when no number starts there, as at a comma or the closing
        // parenthesis; without the step of one character the loop would stand still. Blanks need
        // no step, as strtol skips them: "98,100 98,28" gives 98, 100, 98, 28.
        if (end == p) {
            ++p;
            continue;
        }
        out.push_back(v);
        p = end;
    }
    return out;
}

// The text of a "TextOut(x,y,text)" entry.
std::string TextOf(const std::string& Entry) {
    const auto first = Entry.find(',');
    const auto second = Entry.find(',', first + 1);
    // Only the first two commas are looked for, so commas inside the text survive. In
    // "TextOut(94,40,50)", 17 characters long, the second comma is at 13, which leaves 17 - 13 - 2
    // = 2 characters from 14 on: "50".
    return Entry.substr(second + 1, Entry.size() - second - 2);
}

// In drawing order, so front and back are the values first and last along the arc. A caption goes
// out through TextOut as well and would show up among the values if one were set.
std::vector<std::string> Texts(const TRecordingCanvas& Canvas) {
    std::vector<std::string> out;
    for (const auto& e : Canvas.Calls("TextOut"))
        out.push_back(TextOf(e));
    return out;
}

// Only the entries whose call is one of Names, in order.
std::vector<std::string> Only(const std::vector<std::string>& Log,
                              std::initializer_list<std::string_view> Names) {
    std::vector<std::string> out;
    for (const auto& e : Log) {
        const auto name = TRecordingCanvas::NameOf(e);
        // Names are compared whole, not by prefix. Keeping the log's order lets a test check, say,
        // that each pen is set just before the arc it belongs to.
        if (std::find(Names.begin(), Names.end(), name) != Names.end()) out.push_back(e);
    }
    return out;
}

std::string Call(const char* Name, std::initializer_list<long> Args) {
    std::string out = std::string(Name) + "(";
    // The last character is the opening parenthesis only before the first argument, so later ones
    // get a comma: {1, 2} after "Box" gives "Box(1,2)", and an empty list gives "Box()".
    for (auto a : Args)
        out += (out.back() == '(' ? "" : ",") + std::to_string(a);
    return out + ")";
}

// The dial used by most worked examples: centre (100, 100), radius 80, on a
// 0..100 scale of 270 degrees starting at -45, so value 50 points straight up.
struct TDial {
    // The drawing area in the control. The centre below is relative to its top left corner, so
    // moving Rect shifts what the needle draws on the control but not what the scale draws into
    // its image.
    TRect Rect{0, 0, 200, 200};
    // Angles are in degrees, 0 pointing left and growing clockwise. On the default scale value v
    // lies at t = -45 + 2.7v, and its point on the ring at (CenterX - R cos t, CenterY - R sin t).
    Extended StartAngle = -45;
    std::int32_t CenterX = 100, CenterY = 100, DialRadius = 80;
};

// Hands the scale and the needle a dial directly, so expected coordinates do not depend on the
// layout; tests of the layout call gauge.Paint instead. The test framework builds a new fixture
// for each test, so settings do not leak from one to the next, but they do add up within a test.
class DrawingTest : public ::testing::Test {
protected:
    // A fresh rebuild of the scale image, recorded on its own.
    void DrawScale(const TDial& d = {}) {
        // A scale that is not dirty just copies its kept image, and the log would then lack the
        // calls under test.
        gauge.Scale().Changed();
        canvas.Clear();
        gauge.Scale().Draw(canvas, d.Rect, d.StartAngle, d.CenterX, d.CenterY, d.DialRadius);
    }
    void DrawNeedle(const TDial& d = {}) {
        // No Changed is needed here: a needle has no kept image and is drawn anew on each call.
        canvas.Clear();
        Needle().Draw(canvas, d.Rect, d.StartAngle, d.CenterX, d.CenterY, d.DialRadius);
    }
    // A new gauge already has one needle, so item 0 exists without an Add.
    TNeedle& Needle() { return gauge.Needles().Items(0); }
    // Replaces the whole set, so whatever is not named is switched off, defaults included.
    void OnlyOptions(TScaleOptions o) { gauge.Scale().SetOptions(o); }
    // Position is the zone's upper end; its lower end is the position of the zone before it, or
    // the scale's minimum for the first. Zones must therefore be added in rising order, and a
    // hidden one still marks where the next begins.
    TZone& AddZone(Extended Position, TColor Color, bool Visible = true) {
        TZone& z = gauge.Scale().Zones().Add();
        z.SetPosition(Position);
        z.SetColor(Color);
        z.SetVisible(Visible);
        return z;
    }

    TTestGauge gauge;
    TRecordingCanvas canvas;
};

// --- Rounding ----------------------------------------------------------------

// Every coordinate goes through Round64: ties to even, saturation at both
// ends of the 64-bit range (where the rounded value, not the value, decides),
// and NaN to 0.
TEST(Rounding, TiesToEvenSaturatedAndNaNToZero) {
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr Extended Top = 9223372036854775807.0L; // 2^63 - 1, exact in 64 bits of mantissa
    constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
    // Just below 2^63 an Extended of 64 mantissa bits still holds halves, so the last ties are
    // exact. Top - 0.5 is 2^63 - 1.5 and goes to the even 2^63 - 2, which is Max - 1. -Top - 0.5
    // is -2^63 + 0.5 and ties to -2^63, which still fits and is Min.
    const struct {
        Extended Value;
        std::int64_t Expected;
    } cases[] = {
        {0.5L, 0},        {1.5L, 2},          {2.5L, 2},          {-0.5L, 0},
        {-1.5L, -2},      {-2.5L, -2},        {0.49999L, 0},      {-0.0L, 0},
        {1e-4950L, 0},    {123456.75L, 123457}, {-99.25L, -99},
        {Top - 2.5L, Max - 3},  {Top - 1.5L, Max - 1},  {Top - 1, Max - 1}, {Top - 0.5L, Max - 1},
        {Top, Max},       {Top + 1, Max},     {1e30L, Max},       {Inf, Max},
        {-Top + 0.5L, Min + 2}, {-Top, Min + 1}, {-Top - 0.5L, Min}, {-Top - 1, Min}, {-Top - 2, Min},
        {-1e30L, Min},    {-Inf, Min},        {std::numeric_limits<Extended>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Round64(c.Value), c.Expected) << double(c.Value);
    // Pixel-sized values with every kind of fraction round as rint does.
    std::srand(7);
    for (int i = 0; i < 20000; ++i) {
        // The fraction is k/1024, which binary holds exactly, so k = 512 makes a true tie and not
        // a near miss. The fixed seed repeats the same values on each run.
        const Extended v = Extended(std::rand() % 200001 - 100000) + Extended(std::rand() % 1024) / 1024;
        // rint follows the current rounding mode, which by default is to nearest with ties to
        // even, the rule Round64 has to keep.
        ASSERT_EQ(Round64(v), static_cast<std::int64_t>(std::rint(v))) << double(v);
    }
}

// --- Layout ------------------------------------------------------------------

TEST_F(DrawingTest, DialGeometryForEveryAlignmentReachesScaleAndNeedles) {
    // Start is the start angle before any offset; centre and radius are in image coordinates. The
    // expected pivots of the centred rows put the arc's box in the middle: at 180 degrees a box 90
    // high in 198 leaves 54 above it, and 54 + 90 = 144.
    struct Row {
        TScaleAlignment Align;
        std::int32_t Angle;
        Extended Start;
        std::int32_t CX, CY, R;
    };
    // 200 x 200 default gauge: Rect (1, 1, 199, 199), AW = AH = 180.
    const Row rows[] = {
        {saCenter, 270, -45, 99, 112, 90}, {saCenter, 180, 0, 99, 144, 90},
        {saCenter, 90, 45, 99, 162, 127},  {saCenter, 360, -90, 99, 99, 90},
        {saLeft, 180, 90, 4, 99, 90},      {saLeftBottom, 90, 90, 4, 194, 185},
        {saRight, 180, -90, 194, 99, 90},  {saRightBottom, 90, 0, 194, 194, 185},
    };
    // One zone up to 100 spans the whole scale, so the two ends of its single arc give away both
    // the start angle and the sweep.
    AddZone(100, clRed);
    OnlyOptions({soShowZones});
    TNeedle& n = Needle();
    n.SetShape(nsStraight);
    // A plain straight needle ends half its width short of the ring. At width 1 that is 1 / 2 = 0
    // in integers, so the tip lies on the ring itself and can be computed with px and py.
    n.SetWidth(1);
    for (const std::int32_t offset : {0, 30}) {
        for (const Row& row : rows) {
            SCOPED_TRACE("align " + std::to_string(row.Align) + ", angle " +
                         std::to_string(row.Angle) + ", offset " + std::to_string(offset));
            TScale& s = gauge.Scale();
            s.SetAlign(row.Align);
            s.SetAngle(row.Angle);
            s.SetAngleOffset(offset);
            // The offset turns the dial in place: the start angle moves by it, while the same
            // row's centre and radius must hold for both offsets.
            const Extended start = row.Start + offset;

            // The size passed is that of Rect, 199 - 1 on each side, not that of the 200 pixel
            // control.
            const TDialGeometry g = ComputeDialGeometry(s, 198, 198);
            EXPECT_EQ(g.StartAngle, start);
            EXPECT_EQ(g.CenterX, row.CX);
            EXPECT_EQ(g.CenterY, row.CY);
            EXPECT_EQ(g.DialRadius, row.R);

            // What the scale and the needle were handed shows in the zone arc
            // (Min to Max, in image coordinates) and in the needle, which
            // points at Min and has its knob at the pivot (control coordinates).
            canvas.Clear();
            gauge.Paint(canvas, {0, 0, 200, 200});
            // The ring's point at angle t, rounded as the drawing rounds it. Cosine is subtracted
            // because 0 points left, sine because y grows downwards.
            const auto px = [&](Extended t) { return Round(row.CX - row.R * CosDeg(t)); };
            const auto py = [&](Extended t) { return Round(row.CY - row.R * SinDeg(t)); };
            const Extended end = start + row.Angle;
            // The end comes before the start because Arc, as in GDI, runs counter-clockwise from
            // its first point to its second, whereas values grow clockwise.
            EXPECT_THAT(
                canvas.Calls("Arc"),
                ElementsAre(Call("Arc", {row.CX - row.R, row.CY - row.R, row.CX + row.R,
                                         row.CY + row.R, px(end), py(end), px(start), py(start)})));
            EXPECT_THAT(canvas.Calls("Draw"), ElementsAre("Draw(1,1,198x198)"));
            // The needle is drawn on the control, not in the image, which sits at (1, 1): hence 1
            // more on both coordinates.
            EXPECT_THAT(canvas.Calls("LineTo"),
                        ElementsAre(Call("LineTo", {px(start) + 1, py(start) + 1})));
            // A knob of radius 5 about the pivot shifted by 1: from CX + 1 - 5 to CX + 1 + 5. The
            // knob is drawn after the needle, so it is the last ellipse in the log.
            EXPECT_EQ(canvas.Calls("Ellipse").back(),
                      Call("Ellipse", {row.CX - 4, row.CY - 4, row.CX + 6, row.CY + 6}));
        }
    }
}

// The gauge keeps the dial geometry of its last paint. After any change of
// what it comes from, a paint must draw what a gauge that never painted
// before draws in the same state.
TEST_F(DrawingTest, KeptDialGeometryFollowsEveryChange) {
    using TChange = void (*)(TTestGauge&, TRect&);
    // The rows are lambdas without captures, since TChange is a plain function pointer. Each gets
    // the gauge and the client rectangle, because some changes are to the control's size and not
    // to the gauge.
    const std::pair<const char*, TChange> rows[] = {
        {"scale width", [](TTestGauge& g, TRect&) { g.Scale().SetWidth(30); }},
        {"margin", [](TTestGauge& g, TRect&) { g.Scale().SetMargin(20); }},
        {"angle", [](TTestGauge& g, TRect&) { g.Scale().SetAngle(120); }},
        {"angle offset", [](TTestGauge& g, TRect&) { g.Scale().SetAngleOffset(15); }},
        {"alignment", [](TTestGauge& g, TRect&) { g.Scale().SetAlign(saLeftBottom); }},
        {"frame", [](TTestGauge& g, TRect&) { g.SetBorderWidth(9); }},
        {"width of the control", [](TTestGauge&, TRect& r) { r.Right = 150; }},
        {"height of the control", [](TTestGauge&, TRect& r) { r.Bottom = 260; }},
    };
    for (const auto& [name, change] : rows) {
        SCOPED_TRACE(name);
        TTestGauge kept, fresh;
        // Two rectangles, as the size rows write to the one they are given. The kept gauge must
        // first paint with the old size, the fresh one meets only the new.
        TRect client{0, 0, 200, 200}, freshClient = client;
        TRecordingCanvas before, after, direct;
        // This paint fills the kept geometry. Without it the second gauge would be compared with
        // one just as fresh, and stale values could not show.
        kept.Paint(before, client);
        change(kept, client);
        kept.Paint(after, client);
        change(fresh, freshClient);
        fresh.Paint(direct, freshClient);
        EXPECT_EQ(after.Log(), direct.Log());
        // The needle's polygon depends on the dial, so it must move with every row. A change with
        // no visible effect would let the comparison above pass even with stale geometry.
        EXPECT_NE(after.Calls("Polygon"), before.Calls("Polygon"));
    }
}

TEST_F(DrawingTest, PaintRebuildsOnlyWhenDirty) {
    gauge.Paint(canvas, {0, 0, 200, 200});
    // The counts below mean something only if the first paint has built the image and cleared the
    // flag, so the test stops here otherwise.
    ASSERT_FALSE(gauge.Scale().Dirty());
    canvas.Clear();
    gauge.Paint(canvas, {0, 0, 200, 200});
    // The cached image is copied, the needle drawn, nothing of the scale redrawn.
    EXPECT_THAT(canvas.Calls("Draw"), ElementsAre("Draw(1,1,198x198)"));
    EXPECT_EQ(canvas.Count("TextOut"), 0u);
    // The one polygon is the arrow needle, which is drawn over the copied image on each paint.
    EXPECT_EQ(canvas.Count("Polygon"), 1u);
}

// --- Scale: layers, zones, caption ------------------------------------------------

TEST_F(DrawingTest, PlainPassDrawsLayersInOrder) {
    // Each layer gets a call of its own kind, so that its first entry in the log can be told from
    // the others: a stretched picture, an arc, lines for minor ticks and discs for major ones.
    TBitmap picture(8, 8);
    picture.Fill(0xFF00FF00);
    gauge.Scale().Picture().SetBitmap(picture);
    gauge.Caption = "Caption";
    AddZone(50, clRed);
    gauge.Scale().TicksMajor().SetShape(tsCircle);
    DrawScale();
    const auto& log = canvas.Log();
    const auto first = [&](std::string_view prefix) {
        // The result is an index into the log, or the log's size when no entry has the prefix. In
        // the chain of comparisons below a missing layer thus counts as the last.
        const auto it = std::find_if(log.begin(), log.end(),
                                     [&](const std::string& e) { return e.starts_with(prefix); });
        return it - log.begin();
    };
    const auto fill = first("FillRect(0,0,200,200)"), pic = first("StretchDraw(0,0,8,8,8x8)"),
               caption = first("TextOut(94,54,Caption)"), zone = first("Arc("),
               minor = first("LineTo("), major = first("Ellipse("),
               value = first("TextOut(94,40,50)");
    EXPECT_LT(fill, pic);
    EXPECT_LT(pic, caption);
    EXPECT_LT(caption, zone);
    EXPECT_LT(zone, minor);
    EXPECT_LT(minor, major);
    // Values go with their major ticks, after the first of them. A layer
    // missing altogether sorts last and breaks the chain.
    EXPECT_GT(value, major);
    EXPECT_LT(value, std::ptrdiff_t(log.size()));
    // The layers go into the scale's image; the control gets the finished image in a single copy
    // at the end.
    EXPECT_EQ(log.back(), "Draw(0,0,200x200)");
}

TEST_F(DrawingTest, PlainZoneArcOfTheFirstTenth) {
    // The zone runs from value 0 at t = -45 to value 10 at t = -45 + 27 = -18. On radius 80 that
    // is from (43, 157) to (24, 125), and the arc's box is 100 - 80 to 100 + 80.
    AddZone(10, clRed);
    OnlyOptions({soShowZones});
    DrawScale();
    // Plain colours are logged with blue first and red last, so 0000ff is red. The renderer's
    // entries further down put alpha first and then red, where the same colour reads FFFF0000.
    EXPECT_THAT(Only(canvas.Log(), {"FlatPen", "Arc"}),
                ElementsAre("FlatPen(10,0000ff)", "Arc(20,20,180,180,24,125,43,157)"));
}

TEST_F(DrawingTest, ZonesFollowTheDirection) {
    const TColor A = clRed, B = clBlue;
    AddZone(10, A);
    // Hidden, but still the lower bound of the zone after it, which covers 90 to 100 and not 10 to
    // 100.
    AddZone(90, clLime, false);
    AddZone(100, B);
    OnlyOptions({soShowZones});
    // Values 0..10 lie at t = -45..-18, values 90..100 at t = 198..225.
    const std::string low = "Arc(20,20,180,180,24,125,43,157)";
    // Value 90 lies at t = 198, where 100 + 76.1 and 100 + 24.7 round to (176, 125); value 100
    // lies at t = 225, at (157, 157). The end is again named first.
    const std::string high = "Arc(20,20,180,180,157,157,176,125)";
    DrawScale();
    EXPECT_THAT(Only(canvas.Log(), {"FlatPen", "Arc"}),
                ElementsAre("FlatPen(10,0000ff)", low, "FlatPen(10,ff0000)", high));
    // Counter-clockwise the first zone sits at the far end of the arc.
    gauge.Scale().SetDirection(sdCCW);
    DrawScale();
    // Zones are still drawn in list order, red before blue. Only the places swap, since value v
    // now lies where 100 - v did.
    EXPECT_THAT(Only(canvas.Log(), {"FlatPen", "Arc"}),
                ElementsAre("FlatPen(10,0000ff)", high, "FlatPen(10,ff0000)", low));
}

TEST_F(DrawingTest, NoVisibleZoneDrawsNoArc) {
    OnlyOptions({soShowZones});
    DrawScale();
    EXPECT_EQ(canvas.Count("Arc"), 0u);
    // The option is on throughout, so it is the zones' own Visible that keeps the arcs away here.
    AddZone(50, clRed, false);
    AddZone(100, clRed, false);
    DrawScale();
    EXPECT_EQ(canvas.Count("Arc"), 0u);
}

TEST_F(DrawingTest, CaptionPositionForEveryLayout) {
    // The numbers come from x = (200 - 40) / 2 = 80 and from ties to even: clCenter gives 75 - 6.5
    // = 68.5, so 68. clAboveCenter and clBelowCenter fit a text centred half a radius from the
    // pivot, not from the area's middle: 100 - 40 - 6.5 = 53.5 becomes 54, and 100 + 40 - 6.5 =
    // 133.5 becomes 134.
    struct Row {
        TCaptionLayout Layout;
        std::int32_t X, Y;
    };
    // A 40 x 13 caption on a 200 x 150 area, placed in image coordinates
    // whatever the area's offset in the control.
    const Row rows[] = {{clTop, 80, 0},
                        {clCenter, 80, 68},
                        {clBottom, 80, 137},
                        {clAboveCenter, 80, 54},
                        {clBelowCenter, 80, 134}};
    gauge.Caption = "Caption";
    // The caption does not belong to what this hides, so it becomes the only text in the log.
    gauge.Scale().SetVisible(false);
    canvas.SetTextSize(40, 13);
    TDial d;
    // The area is 200 x 150 but starts at (7, 9). A caption placed in control coordinates would be
    // off by just that much.
    d.Rect = {7, 9, 207, 159};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Layout);
        gauge.SetCaptionLayout(row.Layout);
        DrawScale(d);
        EXPECT_THAT(canvas.Calls("TextOut"), ElementsAre("TextOut(" + std::to_string(row.X) + "," +
                                                         std::to_string(row.Y) + ",Caption)"));
    }
}

// --- Ticks and values ----------------------------------------------------------------

TEST_F(DrawingTest, TickShapesAtTheLeft) {
    TDial d;
    d.StartAngle = 0; // the first major tick points left
    OnlyOptions({soShowMajorTicks});
    gauge.Scale().TicksMajor().SetLength(15);
    DrawScale(d);
    // Ticks run from the inside out: the outer end is on the ring at 100 - 80 = 20, the inner one
    // 15 further in at 35.
    EXPECT_EQ(canvas.Calls("MoveTo").front(), "MoveTo(35,100)");
    EXPECT_EQ(canvas.Calls("LineTo").front(), "LineTo(20,100)");

    gauge.Scale().TicksMajor().SetShape(tsCircle);
    gauge.Scale().TicksMajor().SetLength(2);
    DrawScale(d);
    // For a disc Length is the radius, not the diameter: 2 about the ring's point (20, 100) gives
    // 18 to 22 and 98 to 102.
    EXPECT_EQ(canvas.Calls("Ellipse").front(), "Ellipse(18,98,22,102)");
}

TEST_F(DrawingTest, ValueTextSitsInsideTheMajorTicks) {
    // Value i = 5 of 10 is at t = 90; label radius 80 - 15 - 4 = 61.
    OnlyOptions({soShowValues});
    DrawScale();
    // A text 12 wide centred on x = 100 starts at 94. Radius 61 straight up is y = 39, so a text
    // whose top is at 40 lies just inside it.
    EXPECT_THAT(canvas.Calls("TextOut"), Contains("TextOut(94,40,50)"));
    // Placed as if the hidden major ticks were there.
    EXPECT_EQ(canvas.Count("LineTo"), 0u);
}

TEST_F(DrawingTest, TickCounts) {
    // The default scale has 10 major intervals of 4 minor steps, so 10 * 4 + 1 = 41 positions, 11
    // of them major. Minor ticks leave out those 11 only while the major ticks are shown; alone
    // they take all 41.
    struct Row {
        const char* Name;
        TScaleOptions Options;
        std::size_t Major, Minor;
    };
    // Major ticks are discs and minor ones lines here, so they count apart.
    const Row rows[] = {
        {"both", {soShowMajorTicks, soShowMinorTicks}, 11, 30},
        {"minor only", {soShowMinorTicks}, 0, 41},
        {"major only", {soShowMajorTicks}, 11, 0},
    };
    gauge.Scale().TicksMajor().SetShape(tsCircle);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        OnlyOptions(row.Options);
        DrawScale();
        EXPECT_EQ(canvas.Count("Ellipse"), row.Major);
        EXPECT_EQ(canvas.Count("LineTo"), row.Minor);
    }
}

TEST_F(DrawingTest, ClockFace) {
    TScale& s = gauge.Scale();
    s.SetAngle(360);
    s.SetMax(12);
    // 12 intervals of 5 steps give 61 positions: 13 major ones, counting both ends, and 48 minor
    // ones. Over 360 degrees the first and the last fall on the same spot.
    s.TicksMajor().SetCount(12);
    s.TicksMajor().SetLength(2);
    s.TicksMajor().SetShape(tsCircle);
    s.TicksMinor().SetCount(5);
    s.TicksMinor().SetLength(1);
    s.TicksMinor().SetShape(tsCircle);
    TDial d;
    d.StartAngle = 90;
    DrawScale(d);

    std::vector<std::string> major, minor;
    for (const auto& e : canvas.Calls("Ellipse")) {
        // The width of the box tells the two kinds apart: a major disc of radius 2 is 4 wide, a
        // minor one of radius 1 is 2 wide.
        const auto v = Ints(e);
        (v[2] - v[0] == 4 ? major : minor).push_back(e);
    }
    EXPECT_EQ(minor.size(), 48u);
    ASSERT_EQ(major.size(), 13u);
    EXPECT_EQ(major.front(), "Ellipse(98,18,102,22)");
    // Value 12 comes round to t = 450, the same direction as value 0 at t = 90. Both discs and
    // both texts are drawn, one over the other.
    EXPECT_EQ(major.back(), "Ellipse(98,18,102,22)");
    EXPECT_EQ(Texts(canvas).front(), "0");
    EXPECT_EQ(Texts(canvas).back(), "12");

    // Each value leaves the brush clear; every major disc must still be filled.
    std::string brush;
    // Discs logged before the first font belong to the minor step and are not checked. From then
    // on each disc must follow a solid brush, so the brush has to be set again after every value
    // text.
    bool afterMinor = false;
    for (const auto& e : canvas.Log()) {
        if (e.starts_with("BrushStyle(")) brush = e;
        if (e.starts_with("Font(")) afterMinor = true; // the major step sets the font
        if (afterMinor && e.starts_with("Ellipse(")) {
            EXPECT_EQ(brush, "BrushStyle(solid)") << e;
        }
    }
}

TEST_F(DrawingTest, ValueTexts) {
    // Texts holds the values in the order they are drawn along the arc. First and last mean places
    // on the arc, not the smaller and the larger value: counter-clockwise the arc begins at 100,
    // so hiding the first value leaves "0".
    struct Row {
        const char* Name;
        std::int32_t MajorCount;
        TScaleDirection Direction;
        std::int32_t Decimals;
        TScaleOptions Extra;
        std::vector<std::string> Texts;
    };
    const std::vector<std::string> tens = {"0",  "10", "20", "30", "40", "50",
                                           "60", "70", "80", "90", "100"};
    std::vector<std::string> reversed(tens.rbegin(), tens.rend());
    const Row rows[] = {
        {"one interval", 1, sdCW, 0, {}, {"0", "100"}},
        {"tens", 10, sdCW, 0, {}, tens},
        {"counter-clockwise", 10, sdCCW, 0, {}, reversed},
        {"decimals", 2, sdCW, 2, {}, {"0.00", "50.00", "100.00"}},
        {"hide first", 1, sdCW, 0, {soHideFirstValue}, {"100"}},
        {"hide last", 1, sdCW, 0, {soHideLastValue}, {"0"}},
        {"hide both", 2, sdCW, 0, {soHideFirstValue, soHideLastValue}, {"50"}},
        {"hide first, counter-clockwise", 1, sdCCW, 0, {soHideFirstValue}, {"0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The rows share one gauge, so each sets all four properties, even to their defaults;
        // otherwise a row would inherit what the one before it left behind.
        TScale& s = gauge.Scale();
        s.TicksMajor().SetCount(row.MajorCount);
        s.SetDirection(row.Direction);
        s.SetDecimals(row.Decimals);
        OnlyOptions(TScaleOptions{soShowMajorTicks, soShowValues} | row.Extra);
        DrawScale();
        EXPECT_THAT(Texts(canvas), ElementsAreArray(row.Texts));
        // The ticks stay, whichever values are hidden.
        EXPECT_EQ(canvas.Count("LineTo"), std::size_t(row.MajorCount) + 1);
    }
}

TEST_F(DrawingTest, OneIntervalPutsTicksAtBothEnds) {
    OnlyOptions({soShowMajorTicks});
    gauge.Scale().TicksMajor().SetCount(1);
    // A tick of no length is still drawn, as a line whose two ends both lie on the ring.
    gauge.Scale().TicksMajor().SetLength(0);
    DrawScale();
    // t = -45 and t = 225 on radius 80.
    EXPECT_THAT(canvas.Calls("LineTo"), ElementsAre("LineTo(43,157)", "LineTo(157,157)"));
}

// --- Needles ---------------------------------------------------------------------------

TEST_F(DrawingTest, PlainNeedleShapes) {
    // In the arrow row, width 4 makes a shaft from 98 to 102, 2 to each side of the pivot, and a
    // head 4 to each side that is 8 long, from y = 28 to the tip at 20. The straight row of width
    // 5 stops 5 / 2 = 2 short of the ring, at 22.
    struct Row {
        const char* Name;
        TNeedleShape Shape;
        std::int32_t Width;
        Extended Position;
        // Added to the dial radius: -20 leaves a needle of 80 - 20 = 60, whose tip is at y = 40
        // when it points up.
        std::int32_t AdjustLength;
        TRect Rect;
        std::vector<std::string> Calls;
    };
    const TRect at0{0, 0, 200, 200};
    // Radius 5 about the pivot, whatever the needle's shape, width or length. Only the row with an
    // offset rectangle moves it, by the same 4 pixels as the needle.
    const std::string knob = "Ellipse(95,95,105,105)";
    const Row rows[] = {
        {"arrow",
         nsArrow,
         4,
         50,
         0,
         at0,
         {"PenWidth(1)", "Polygon(98,100 98,28 96,28 100,20 104,28 102,28 102,100)", "PenWidth(4)",
          knob}},
        {"straight, shortened by half the width",
         nsStraight,
         5,
         50,
         0,
         at0,
         {"PenWidth(5)", "MoveTo(100,100)", "LineTo(100,22)", knob}},
        {"one-pixel arrow is a line",
         nsArrow,
         1,
         50,
         0,
         at0,
         {"PenWidth(1)", "MoveTo(100,100)", "LineTo(100,20)", knob}},
        {"past Max, not clamped (t = 279)",
         nsStraight,
         1,
         120,
         0,
         at0,
         {"PenWidth(1)", "MoveTo(100,100)", "LineTo(87,179)", knob}},
        {"shortened",
         nsStraight,
         1,
         50,
         -20,
         at0,
         {"PenWidth(1)", "MoveTo(100,100)", "LineTo(100,40)", knob}},
        {"offset rectangle",
         nsStraight,
         1,
         50,
         0,
         {4, 4, 204, 204},
         {"PenWidth(1)", "MoveTo(104,104)", "LineTo(104,24)", "Ellipse(99,99,109,109)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TNeedle& n = Needle();
        n.SetShape(row.Shape);
        n.SetWidth(row.Width);
        // The needle's own setter takes values outside the scale as they are. 120 goes on to t =
        // -45 + 324 = 279, where 100 - 12.5 and 100 + 79 give (87, 179).
        n.SetPosition(row.Position);
        n.SetAdjustLength(row.AdjustLength);
        TDial d;
        d.Rect = row.Rect;
        DrawNeedle(d);
        EXPECT_THAT(Only(canvas.Log(), {"PenWidth", "MoveTo", "LineTo", "Polygon", "Ellipse"}),
                    ElementsAreArray(row.Calls));
    }
}

TEST_F(DrawingTest, CounterClockwiseNeedleMirrorsThePosition) {
    TNeedle& n = Needle();
    n.SetPosition(80);
    DrawNeedle();
    const auto cw80 = canvas.Calls("Polygon");
    n.SetPosition(20);
    DrawNeedle();
    const auto cw20 = canvas.Calls("Polygon");
    // The needle still stands at 20. Counter-clockwise that is drawn where 100 - 20 = 80 was, at t
    // = -45 + 216 = 171.
    gauge.Scale().SetDirection(sdCCW);
    DrawNeedle();
    EXPECT_EQ(canvas.Calls("Polygon"), cw80);
    // Shows that the position has an effect at all; if both polygons were equal, the match above
    // would prove nothing.
    EXPECT_NE(cw20, cw80);
}

TEST_F(DrawingTest, HiddenKnobAndHiddenNeedle) {
    Needle().Center().SetVisible(false);
    DrawNeedle();
    EXPECT_EQ(canvas.Count("Ellipse"), 0u);
    EXPECT_EQ(canvas.Count("Polygon"), 1u);
    Needle().SetVisible(false);
    DrawNeedle();
    EXPECT_THAT(canvas.Log(), IsEmpty());
    // An empty drawing area draws no needle either.
    Needle().SetVisible(true);
    TDial d;
    // Left equals Right, so the area is 0 wide though 45 high: one empty side is enough to draw
    // nothing.
    d.Rect = {5, 5, 5, 50};
    DrawNeedle(d);
    EXPECT_THAT(canvas.Log(), IsEmpty());
}

// A needle keeps the sines and the footprint of its last pose. After any
// change it must draw and bound exactly what a needle that never drew
// before draws and bounds in the same state.
TEST_F(DrawingTest, KeptPoseFollowsEveryChange) {
    using TChange = void (*)(TTestGauge&, TDial&);
    const std::pair<const char*, TChange> rows[] = {
        {"position", [](TTestGauge& g, TDial&) { g.Needles().Items(0).SetPosition(63); }},
        {"scale angle", [](TTestGauge& g, TDial&) { g.Scale().SetAngle(200); }},
        {"scale minimum", [](TTestGauge& g, TDial&) { g.Scale().SetMin(-40); }},
        {"scale maximum", [](TTestGauge& g, TDial&) { g.Scale().SetMax(90); }},
        {"direction", [](TTestGauge& g, TDial&) { g.Scale().SetDirection(sdCCW); }},
        {"start angle", [](TTestGauge&, TDial& d) { d.StartAngle = -30; }},
        {"centre", [](TTestGauge&, TDial& d) { d.CenterX = 90, d.CenterY = 120; }},
        {"drawing area",
         [](TTestGauge&, TDial& d) {
             // The same size in another place. The angles and the length stay as they were, so
             // this row fails if the kept pose does not take the area's corner into account.
             d.Rect = {7, 3, 207, 203};
         }},
        {"dial radius", [](TTestGauge&, TDial& d) { d.DialRadius = 60; }},
        {"length", [](TTestGauge& g, TDial&) { g.Needles().Items(0).SetAdjustLength(-25); }},
        {"width", [](TTestGauge& g, TDial&) { g.Needles().Items(0).SetWidth(9); }},
        {"shape", [](TTestGauge& g, TDial&) { g.Needles().Items(0).SetShape(nsStraight); }},
        {"knob radius", [](TTestGauge& g, TDial&) { g.Needles().Items(0).Center().SetRadius(30); }},
        {"knob hidden",
         [](TTestGauge& g, TDial&) { g.Needles().Items(0).Center().SetVisible(false); }},
        {"needle hidden", [](TTestGauge& g, TDial&) { g.Needles().Items(0).SetVisible(false); }},
        {"infinite position",
         [](TTestGauge& g, TDial&) {
             g.Needles().Items(0).SetPosition(std::numeric_limits<Extended>::infinity());
         }},
    };
    const auto footprint = [](const TNeedle& n, const TDial& d) {
        // The boxes are turned into text, so that footprints compare like logs and a mismatch
        // prints readable numbers.
        const TNeedleFootprint f =
            n.Footprint(d.Rect, d.StartAngle, d.CenterX, d.CenterY, d.DialRadius);
        std::vector<std::string> out;
        for (const TRect& r : f)
            out.push_back(Call("Box", {r.Left, r.Top, r.Right, r.Bottom}));
        return out;
    };
    const auto draw = [](TNeedle& n, const TDial& d) {
        TRecordingCanvas c;
        n.Draw(c, d.Rect, d.StartAngle, d.CenterX, d.CenterY, d.DialRadius);
        return c.Log();
    };
    for (const auto& [name, change] : rows) {
        SCOPED_TRACE(name);
        TTestGauge kept, fresh;
        // 37 is off the middle of the scale on purpose for the direction row: 50 is its own mirror
        // image and would be drawn in the same place either way.
        for (TTestGauge* g : {&kept, &fresh})
            g->Needles().Items(0).SetPosition(37);
        TDial d;
        TNeedle& k = kept.Needles().Items(0);
        // These two calls leave a kept pose behind, so they must come before the change. Their
        // results also serve below to show that the change was visible.
        const auto before = footprint(k, d);
        const auto drawnBefore = draw(k, d);
        change(kept, d);
        // The change is applied to a dial of its own, since several rows alter the dial and not
        // the gauge. Both needles end in the same state, but only one of them has drawn before.
        TDial fd;
        change(fresh, fd);
        const auto after = footprint(k, d);
        const auto drawn = draw(k, d);
        EXPECT_EQ(after, footprint(fresh.Needles().Items(0), fd));
        EXPECT_EQ(drawn, draw(fresh.Needles().Items(0), fd));
        // Every change here shows, so a kept pose left stale would too.
        EXPECT_TRUE(after != before || drawn != drawnBefore);
    }
}

// --- Bad input -------------------------------------------------------------------------

TEST_F(DrawingTest, HugeTickCountsStayBounded) {
    // The number of positions would be the product of both counts, about 4.6e18, so the drawing
    // has to settle for a sample of them.
    gauge.Scale().TicksMajor().SetCount(IntMax);
    gauge.Scale().TicksMinor().SetCount(IntMax);
    gauge.Paint(canvas, {0, 0, 200, 200});
    // The image counts as finished in spite of the sampling, so the next paint need not go through
    // it again.
    EXPECT_FALSE(gauge.Scale().Dirty());
    EXPECT_GT(canvas.Count("LineTo"), 100u);
    EXPECT_LT(canvas.Log().size(), 100000u);
    // The ends of the scale still carry their values.
    const auto texts = Texts(canvas);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "0");
    EXPECT_EQ(texts.back(), "100");
}

TEST_F(DrawingTest, ValueTextsOfHundredsOfDigitsDrawABoundedNumberOfCharacters) {
    // Near the ends of a double every value is three hundred digits long.
    TScale& s = gauge.Scale();
    // The span from end to end is 2e308, more than a double can hold (about 1.8e308), so the
    // values in between cannot be worked out by way of a double span.
    s.SetMin(-1e308);
    s.SetMax(1e308);
    s.SetDecimals(9);
    s.TicksMajor().SetCount(IntMax);
    OnlyOptions({soShowValues});
    DrawScale();
    const auto texts = Texts(canvas);
    std::size_t chars = 0;
    for (const std::string& t : texts) chars += t.size();
    // With 9 decimals 1e308 takes 309 + 1 + 9 = 319 characters, so the limit of 524288 leaves room
    // for some 1600 such texts. It bounds characters, not calls, as a limit on the calls alone
    // would still let long texts add up.
    EXPECT_LT(chars, std::size_t(1) << 19);
    ASSERT_GT(texts.size(), 100u);
    // Compared with FormatValue rather than with a literal, since the double nearest 1e308 is not
    // a one followed by zeros when written out in full.
    EXPECT_EQ(texts.front(), gauge.FormatValue(-1e308, 9));
    EXPECT_EQ(texts.back(), gauge.FormatValue(1e308, 9));
}

TEST_F(DrawingTest, EveryTickPositionOfAReasonableGaugeIsDrawn) {
    // Positions are Major * Minor + 1: 100 * 10 + 1 = 1001, 10 * 4 + 1 = 41 and 1000 * 1 + 1 =
    // 1001. Counts like these must be drawn in full, so the sampling of huge ones may not set in
    // yet.
    struct Row {
        const char* Name;
        std::int32_t Major, Minor, Offset;
        TScaleOptions Options;
        std::size_t Lines, Texts;
    };
    const Row rows[] = {
        {"a thousand positions", 100, 10, 0, {soShowMajorTicks, soShowMinorTicks}, 1001, 0},
        // The ticks reach out from the centre, though their radius is 0.
        {"ticks offset to the centre", 10, 4, 80, {soShowMajorTicks, soShowMinorTicks}, 41, 0},
        {"a thousand values", 1000, 1, 0, {soShowValues}, 0, 1001},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TScale& s = gauge.Scale();
        s.TicksMajor().SetCount(row.Major);
        s.TicksMinor().SetCount(row.Minor);
        // In the second row the offset equals the radius of 80, which brings the ring down to a
        // point. The limit on marks may not be drawn from that radius alone, or these 41 ticks
        // would be thinned out.
        s.SetTicksOffset(row.Offset);
        OnlyOptions(row.Options);
        DrawScale();
        EXPECT_EQ(canvas.Count("LineTo"), row.Lines);
        EXPECT_EQ(canvas.Count("TextOut"), row.Texts);
    }
}

TEST_F(DrawingTest, DenseOrFarOffTicksDrawABoundedNumberOfMarks) {
    // MaxCalls bounds the whole log, ticks and texts together. The limits are loose: they tell a
    // bounded drawing from one that grows with the counts, not one way of sampling from another.
    struct Row {
        const char* Name;
        std::int32_t Major, Minor, Offset, Length;
        std::size_t MaxCalls;
    };
    const Row rows[] = {
        {"65537 values", 65536, 1, 0, 15, 20000},
        // Every mark lies beyond the image.
        {"huge counts far off", IntMax, IntMax, -IntMax - 1, 15, 100},
        // Only the stretch of each tick inside the image can be seen.
        {"huge counts, offset and lengths", IntMax, IntMax, -IntMax - 1, IntMax, 200000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TScale& s = gauge.Scale();
        s.TicksMajor().SetCount(row.Major);
        s.TicksMinor().SetCount(row.Minor);
        s.SetTicksOffset(row.Offset);
        s.TicksMajor().SetLength(row.Length);
        s.TicksMinor().SetLength(row.Length);
        OnlyOptions({soShowMajorTicks, soShowMinorTicks, soShowValues});
        DrawScale();
        // Each row starts from a rebuild, as DrawScale marks the scale as changed and clears the
        // log first.
        EXPECT_LT(canvas.Log().size(), row.MaxCalls);
    }
    // Sampled values still end on both ends of the scale.
    gauge.Scale().SetTicksOffset(0);
    // The last row left the length and the offset at the ends of their ranges; with them the
    // values would not lie in the image. The minor length may stay, since only values are shown.
    gauge.Scale().TicksMajor().SetLength(15);
    gauge.Scale().TicksMajor().SetCount(65536);
    OnlyOptions({soShowValues});
    DrawScale();
    const auto texts = Texts(canvas);
    // Fewer than the 65537 values are drawn, but sampling may not go so far as to leave the dial
    // bare.
    ASSERT_GT(texts.size(), 1000u);
    EXPECT_EQ(texts.front(), "0");
    EXPECT_EQ(texts.back(), "100");
}

TEST_F(DrawingTest, ValueTextsKeepEveryDigit) {
    // 1e600 is far beyond a double, so the text has its 601 digits only if the value stays an
    // Extended all the way to the formatting.
    EXPECT_EQ(gauge.FormatValue(1e600L, 0).size(), 601u);
    const std::string text = gauge.FormatValue(-1e600L, 2);
    // One sign, 601 digits, a point and 2 decimals make 605. The sign is at index 0 and the digits
    // at 1 to 601, which puts the point at 602.
    ASSERT_EQ(text.size(), 605u);
    EXPECT_EQ(text.front(), '-');
    EXPECT_EQ(text[602], '.');
    EXPECT_EQ(gauge.FormatValue(2.5L, 1), "2.5");
}

// Texts up to a few dozen characters are formatted in one pass into a
// buffer, longer ones again at their length: around the buffer's size every
// digit still comes out.
TEST_F(DrawingTest, ValueTextsAroundTheFormattingBufferKeepEveryDigit) {
    for (int exponent = 58; exponent <= 66; ++exponent)
        for (const std::int32_t decimals : {0, 3}) {
            // A third of 10^n has n digits before the point. With the sign, and with or without 3
            // decimals, the texts run from 59 to 71 characters. The division also gives other
            // digits than zeros, so a lost or repeated one shows.
            const Extended value = -std::pow(10.0L, Extended(exponent)) / 3;
            std::vector<char> expected(256);
            std::snprintf(expected.data(), expected.size(), "%.*Lf", decimals, value);
            EXPECT_EQ(gauge.FormatValue(value, decimals), expected.data()) << exponent;
        }
}

TEST_F(DrawingTest, NonFiniteAndHugePositionsStillDraw) {
    for (const Extended position :
         {std::numeric_limits<Extended>::infinity(), -std::numeric_limits<Extended>::infinity(),
          Extended(1e300), Extended(-1e300), std::numeric_limits<Extended>::quiet_NaN()}) {
        SCOPED_TRACE(double(position));
        for (const TNeedleShape shape : {nsArrow, nsStraight}) {
            Needle().SetShape(shape);
            // Set on the needle itself, because the gauge's SetPosition would clamp the value to
            // the scale.
            Needle().SetPosition(position);
            DrawNeedle();
            EXPECT_EQ(canvas.Count(shape == nsArrow ? "Polygon" : "LineTo"), 1u);
            EXPECT_THAT(canvas.Calls("Ellipse"), ElementsAre("Ellipse(95,95,105,105)"));
            // Whatever the direction, nothing reaches beyond the needle's length.
            for (const auto& e : Only(canvas.Log(), {"Polygon", "LineTo"})) {
                const auto v = Ints(e);
                // The numbers come in x, y pairs, hence the step of 2. The limit of 82 is the
                // needle's length of 80 with 2 pixels to spare for rounding; which way the needle
                // points is left open.
                for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                    EXPECT_LE(std::hypot(v[i] - 100.0, v[i + 1] - 100.0), 82.0) << e;
            }
        }
    }
}

// Settings at the top of their ranges, each on a gauge of its own.
struct THugeCase {
    const char* Name;
    // Runs before the first paint, on a gauge that already has a caption, a full zone and its
    // drawing mode, so each row meets those layers too.
    void (*Apply)(TTestGauge&);
};
const THugeCase HugeCases[] = {
    {"scale width", [](TTestGauge& g) { g.Scale().SetWidth(IntMax); }},
    {"scale margin", [](TTestGauge& g) { g.Scale().SetMargin(IntMax); }},
    {"border width", [](TTestGauge& g) { g.SetBorderWidth(IntMax); }},
    {"bevel width, both bevels",
     [](TTestGauge& g) {
         g.SetBevelInner(bvLowered);
         g.SetBevelWidth(IntMax);
     }},
    {"ticks",
     [](TTestGauge& g) {
         // Both kinds get the extreme length and width, but only the major ticks become discs, so
         // that lines and discs are each tried at these sizes.
         for (TTicks* t : {&g.Scale().TicksMajor(), &g.Scale().TicksMinor()}) {
             t->SetLength(IntMax);
             t->SetWidth(IntMax);
         }
         g.Scale().TicksMajor().SetShape(tsCircle);
     }},
    {"ticks offset", [](TTestGauge& g) { g.Scale().SetTicksOffset(-IntMax - 1); }},
    {"needle",
     [](TTestGauge& g) {
         TNeedle& n = g.Needles().Items(0);
         n.SetWidth(IntMax);
         // Added to the dial radius, this exceeds 32 bits for any positive radius.
         n.SetAdjustLength(IntMax);
         n.Center().SetRadius(IntMax);
     }},
};

// Paints every huge case; the sanitizer build is what finds an overflow.
void PaintHugeCases(bool AntiAliased) {
    for (const THugeCase& row : HugeCases) {
        SCOPED_TRACE(row.Name);
        // A new gauge for each row: one huge setting can leave no room to draw in, which would
        // hide what the next one does.
        TTestGauge g;
        g.Caption = "Caption";
        g.Scale().Zones().Add().SetPosition(100);
        g.SetUseGDIPlus(AntiAliased);
        row.Apply(g);
        TBitmap pixels(200, 200);
        // The canvas is backed by pixels because a needle falls back to plain calls without them,
        // and the anti-aliased run would then not test its own path.
        TRecordingCanvas c(&pixels);
        g.Paint(c, {0, 0, 200, 200});
        EXPECT_LT(c.Log().size(), 100000u);
    }
}

TEST_F(DrawingTest, HugeSizesDoNotOverflow) {
    PaintHugeCases(false);
}

// --- Anti-aliased forms --------------------------------------------------------------------

// The recording table, with a measuring entry that reports a 12 x 13 box and
// a zone arc entry that can be made to throw.
TGdiPlusEntries Recording;
// At namespace scope, like the table above, since the entries made from it are lambdas without
// captures and can reach no member of the fixture.
bool ThrowFromArc = false;

// Adds a second log to the fixture: canvas records plain calls, while Log() holds the renderer's,
// which go to a recording table bound in SetUp. The DrawScale and DrawNeedle here hide the base
// ones and clear that log too, so a test sees one drawing at a time.
class AntiAliasedDrawingTest : public DrawingTest {
protected:
    void SetUp() override {
        Recording = TRecordingEntries::Make();
        // A copy, so that the entries replaced below can still call the recording ones through
        // Recording. Going through table would make them call themselves.
        TGdiPlusEntries table = Recording;
        table.GdipMeasureString = [](GpGraphics* g, const char16_t* text, std::int32_t length,
                                     GpFont* font, const TGPRectF* layout, const void* format,
                                     TGPRectF* box, std::int32_t* fitted, std::int32_t* lines) {
            const TStatus status = Recording.GdipMeasureString(g, text, length, font, layout,
                                                               format, box, fitted, lines);
            // Written after the recording entry has run, so that whatever it put in the box does
            // not count. The fixed size makes text positions independent of any real font.
            box->Width = 12;
            box->Height = 13;
            return status;
        };
        table.GdipDrawArcI = [](GpGraphics* g, GpPen* pen, std::int32_t x, std::int32_t y,
                                std::int32_t w, std::int32_t h, float start, float sweep) {
            const TStatus status = Recording.GdipDrawArcI(g, pen, x, y, w, h, start, sweep);
            // Thrown after the call is logged and in the middle of the pass, when all of its
            // objects exist and have to be destroyed.
            if (ThrowFromArc) throw std::runtime_error("arc");
            return status;
        };
        ThrowFromArc = false;
        ASSERT_TRUE(BindGdiPlusEntries(table));
        gauge.SetUseGDIPlus(true);
        pixels.SetSize(200, 200);
    }
    void TearDown() override {
        // The flag outlives the fixture, so a test that fails half way must not leave it set for
        // the next. Unloading likewise takes the recording table out of use.
        ThrowFromArc = false;
        UnloadGdiPlus();
    }

    static std::vector<std::string>& Log() { return TRecordingEntries::Log(); }
    static std::vector<std::string> Calls(std::string_view Name) { return Only(Log(), {Name}); }
    // The creations and deletions of renderer objects, by entry name.
    static std::vector<std::string> Lifecycle() {
        std::vector<std::string> out;
        for (const auto& e : Log()) {
            const auto name = TRecordingCanvas::NameOf(e);
            if (name.starts_with("GdipCreate") || name.starts_with("GdipDelete"))
                out.emplace_back(name);
        }
        return out;
    }
    void DrawScale(const TDial& d = {}) {
        Log().clear();
        DrawingTest::DrawScale(d);
    }
    void DrawNeedle() {
        Log().clear();
        // A needle draws through the renderer only onto a canvas with pixels. The scale draws into
        // an image of its own, so DrawScale can do with the plain canvas.
        TRecordingCanvas onPixels(&pixels);
        Needle().Draw(onPixels, {0, 0, 200, 200}, -45, 100, 100, 80);
    }

    TBitmap pixels;
};

TEST_F(AntiAliasedDrawingTest, PassObjectsAreMadeAndDestroyedInOrder) {
    gauge.SetColor(RGB(1, 2, 3));
    gauge.Scale().SetColor(RGB(4, 5, 6));
    gauge.Scale().Font().SetColor(clRed);
    gauge.Scale().Font().SetHeight(-11);
    gauge.Scale().Font().SetStyle(fsBold | fsItalic);
    // With nothing to show, the pass still makes its six objects, so their number does not depend
    // on the options.
    OnlyOptions({});
    DrawScale();
    // Colours turn from RGB into alpha, red, green, blue. The background brush has the gauge's
    // colour, the pen the scale's and the second brush the font's; a Height of -11 becomes the
    // size 11, and bold with italic the style 3.
    EXPECT_THAT(Only(Log(), {"GdipCreateFromHDC", "GdipCreateSolidFill", "GdipCreatePen1",
                             "GdipCreateFontFamilyFromName", "GdipCreateFont"}),
                ElementsAre("GdipCreateFromHDC(200,200,800)", "GdipCreateSolidFill(FF010203)",
                            "GdipCreatePen1(FF040506,10,0)", "GdipCreateSolidFill(FFFF0000)",
                            "GdipCreateFontFamilyFromName(\"" + gauge.Scale().Font().Name() + "\")",
                            "GdipCreateFont(11,3,2)"));
    // The deletions mirror the creations: last made, first destroyed, with the graphics object
    // outliving all that was made after it.
    EXPECT_THAT(Lifecycle(),
                ElementsAre("GdipCreateFromHDC", "GdipCreateSolidFill", "GdipCreatePen1",
                            "GdipCreateSolidFill", "GdipCreateFontFamilyFromName", "GdipCreateFont",
                            "GdipDeleteFont", "GdipDeleteFontFamily", "GdipDeleteBrush",
                            "GdipDeletePen", "GdipDeleteBrush", "GdipDeleteGraphics"));
    EXPECT_THAT(
        Only(Log(), {"GdipSetSmoothingMode", "GdipSetTextRenderingHint", "GdipFillRectangleI"}),
        ElementsAre("GdipSetSmoothingMode(4)", "GdipSetTextRenderingHint(4)",
                    "GdipFillRectangleI(0,0,200,200)"));
    EXPECT_FALSE(gauge.Scale().Dirty());
}

TEST_F(AntiAliasedDrawingTest, ErrorInsideThePassDestroysEverything) {
    AddZone(10, clRed);
    ThrowFromArc = true;
    DrawingTest::canvas.Clear();
    Log().clear();
    gauge.Scale().Changed();
    EXPECT_THROW(gauge.Scale().Draw(canvas, {0, 0, 200, 200}, -45, 100, 100, 80),
                 std::runtime_error);
    // The flag must stay set, or the half-drawn image would be taken for a finished one and copied
    // by the next paint.
    EXPECT_TRUE(gauge.Scale().Dirty());
    EXPECT_THAT(canvas.Calls("Draw"), IsEmpty()); // not copied in that call
    const auto life = Lifecycle();
    // Six creations and six deletions, as in a pass that succeeds. The check stops the test
    // because the iterator arithmetic below needs at least six entries.
    ASSERT_EQ(life.size(), 12u);
    EXPECT_THAT(std::vector(life.end() - 6, life.end()),
                ElementsAre("GdipDeleteFont", "GdipDeleteFontFamily", "GdipDeleteBrush",
                            "GdipDeletePen", "GdipDeleteBrush", "GdipDeleteGraphics"));
    EXPECT_EQ(Calls("GdipAlloc").size(), Calls("GdipFree").size());

    // The next draw that does not fail rebuilds and clears the flag.
    ThrowFromArc = false;
    // No Changed comes before this call: the flag left by the failed pass has to bring about the
    // rebuild.
    gauge.Scale().Draw(canvas, {0, 0, 200, 200}, -45, 100, 100, 80);
    EXPECT_FALSE(gauge.Scale().Dirty());
}

TEST_F(AntiAliasedDrawingTest, ZoneArc) {
    AddZone(10, clRed);
    OnlyOptions({soShowZones});
    DrawScale();
    // The renderer measures angles from the right, so t becomes t + 180: the arc starts at value
    // 10, -18 + 180 = 162, and sweeps 27 degrees back to value 0 at 135. Its box is given as width
    // and height, 160, not as a far corner.
    EXPECT_THAT(Only(Log(), {"GdipSetPenColor", "GdipDrawArcI"}),
                ElementsAre("GdipSetPenColor(FFFF0000)", "GdipDrawArcI(20,20,160,160,162,-27)"));
}

TEST_F(AntiAliasedDrawingTest, TickShapesAtTheLeft) {
    TDial d;
    d.StartAngle = 0;
    OnlyOptions({soShowMajorTicks});
    gauge.Scale().TicksMajor().SetWidth(3);
    DrawScale(d);
    EXPECT_EQ(Calls("GdipDrawLine").front(), "GdipDrawLine(35,100,20,100)");
    // The width is set once for all 11 ticks, not before each.
    EXPECT_THAT(Calls("GdipSetPenWidth"), ElementsAre("GdipSetPenWidth(3)"));

    gauge.Scale().TicksMajor().SetShape(tsCircle);
    gauge.Scale().TicksMajor().SetLength(2);
    DrawScale(d);
    // The same disc as in the plain test, where it is 18 to 22 and 98 to 102, given here by its
    // corner and size.
    EXPECT_EQ(Calls("GdipFillEllipseI").front(), "GdipFillEllipseI(18,98,4,4)");
    EXPECT_THAT(Calls("GdipDrawEllipseI"), IsEmpty()); // filled only
}

TEST_F(AntiAliasedDrawingTest, ValueTextIsNotRounded) {
    OnlyOptions({soShowValues});
    DrawScale();
    // The plain form rounds this same y of 39.5 to 40.
    EXPECT_THAT(Calls("GdipDrawString"), Contains("GdipDrawString(\"50\",94,39.5)"));
    EXPECT_EQ(Calls("GdipDrawString").size(), 11u);
    EXPECT_THAT(canvas.Calls("TextOut"), IsEmpty());
}

TEST_F(AntiAliasedDrawingTest, Needle) {
    // A visible knob of the needle's colour whose radius equals its width, here 5, becomes the
    // pen's start cap and gets no ellipse. Another colour, or a radius of 4, gives a filled and
    // outlined ellipse. In this form the line runs to the full radius at y = 20, also for the
    // straight needle of width 5.
    struct Row {
        const char* Name;
        TNeedleShape Shape;
        TColor KnobColor;
        std::int32_t KnobRadius;
        bool KnobVisible;
        std::vector<std::string> Calls;
    };
    const std::string line = "GdipDrawLine(100,100,100,20)";
    const std::string fill = "GdipFillEllipseI(95,95,10,10)";
    const std::string outline = "GdipDrawEllipseI(95,95,10,10)";
    // The needle is black and 5 wide.
    const Row rows[] = {
        {"arrow", nsArrow, clGray, 5, true, {"GdipSetPenEndCap(20)", line, fill, outline}},
        {"straight", nsStraight, clGray, 5, true, {line, fill, outline}},
        {"matching knob",
         nsArrow,
         clBlack,
         5,
         true,
         {"GdipSetPenEndCap(20)", "GdipSetPenStartCap(18)", line}},
        {"knob of another radius",
         nsStraight,
         clBlack,
         4,
         true,
         {line, "GdipFillEllipseI(96,96,8,8)", "GdipDrawEllipseI(96,96,8,8)"}},
        {"hidden matching knob", nsStraight, clBlack, 5, false, {line}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TNeedle& n = Needle();
        n.SetPosition(50);
        n.SetShape(row.Shape);
        n.Center().SetColor(row.KnobColor);
        n.Center().SetRadius(row.KnobRadius);
        n.Center().SetVisible(row.KnobVisible);
        DrawNeedle();
        EXPECT_THAT(Only(Log(), {"GdipSetPenStartCap", "GdipSetPenEndCap", "GdipDrawLine",
                                 "GdipFillEllipseI", "GdipDrawEllipseI"}),
                    ElementsAreArray(row.Calls));
        EXPECT_THAT(Lifecycle(),
                    ElementsAre("GdipCreateFromHDC", "GdipCreateSolidFill", "GdipCreatePen1",
                                "GdipDeletePen", "GdipDeleteBrush", "GdipDeleteGraphics"));
    }
    // DrawNeedle clears the log each time, so this looks at the last row only.
    EXPECT_THAT(Calls("GdipCreatePen1"), ElementsAre("GdipCreatePen1(FF000000,5,0)"));
}

TEST_F(AntiAliasedDrawingTest, HugeSizesDoNotOverflow) {
    PaintHugeCases(true);
    // Makes sure that the renderer was reached; had the cases fallen back to plain drawing, they
    // would pass without testing this path.
    EXPECT_THAT(Calls("GdipDrawLine"), Not(IsEmpty()));
}

TEST_F(AntiAliasedDrawingTest, DiscsAreCutToTheImage) {
    OnlyOptions({soShowMajorTicks});
    TTicks& major = gauge.Scale().TicksMajor();
    major.SetShape(tsCircle);
    // Discs that cover the image are fills of it, whose edges lie between
    // pixel centres; discs beyond it are left out.
    major.SetLength(IntMax);
    DrawScale();
    EXPECT_THAT(Calls("GdipFillEllipseI"), IsEmpty());
    // One fill for each of the 11 major ticks. The rectangle reaches 1 pixel past the 200 x 200
    // image on every side, which keeps its own edges out of sight.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "GdipFillRectangleI(-1,-1,202,202)"), 11);

    major.SetLength(2);
    gauge.Scale().SetTicksOffset(-100000);
    DrawScale();
    EXPECT_THAT(Calls("GdipFillEllipseI"), IsEmpty());
    // What remains is the fill of the background, so none of the 11 discs was turned into a fill
    // or an ellipse.
    EXPECT_THAT(Calls("GdipFillRectangleI"), ElementsAre("GdipFillRectangleI(0,0,200,200)"));
}

TEST_F(AntiAliasedDrawingTest, NeedleWithoutPixelsDrawsPlainly) {
    canvas.Clear();
    Log().clear();
    // The fixture's canvas has no bitmap behind it. The setting is still on, yet the needle comes
    // out as the plain polygon, and no renderer object is made.
    Needle().Draw(canvas, {0, 0, 200, 200}, -45, 100, 100, 80);
    EXPECT_EQ(canvas.Count("Polygon"), 1u);
    EXPECT_THAT(Lifecycle(), IsEmpty());
}

TEST_F(AntiAliasedDrawingTest, NonFinitePositionsStillDraw) {
    for (const Extended position : {std::numeric_limits<Extended>::infinity(),
                                    -std::numeric_limits<Extended>::infinity(), Extended(1e300)}) {
        SCOPED_TRACE(double(position));
        Needle().SetPosition(position);
        DrawNeedle();
        // The entry is read by index and by front below, so the test must stop if it is missing.
        ASSERT_EQ(Calls("GdipDrawLine").size(), 1u);
        const auto v = Ints(Calls("GdipDrawLine").front());
        // Numbers 2 and 3 are the line's far end; the first two are the pivot. The limit is the
        // length of 80 and one pixel for rounding.
        EXPECT_LE(std::hypot(v[2] - 100.0, v[3] - 100.0), 81.0);
    }
}

// Fill writes whole blocks of pixels and then the rest one by one: sizes
// around a block's length show a pixel it leaves (or, under the address
// sanitizer, one it writes past).
TEST(BitmapFill, SetsEveryPixel) {
    for (const auto& [w, h] : {std::pair{1, 1}, {15, 1}, {16, 1}, {17, 1}, {5, 7}, {33, 3}}) {
        SCOPED_TRACE(::testing::Message() << w << 'x' << h);
        TBitmap b(w, h);
        // The four bytes of the colour all differ, so a fill that repeats one byte or mixes up
        // their order is seen.
        b.Fill(0x80402010u);
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x) ASSERT_EQ(b.Pixel(x, y), 0x80402010u) << x << ',' << y;
    }
    TBitmap empty;
    empty.Fill(0xFFFFFFFFu);
    // A bitmap without pixels has to take a Fill and stay empty.
    EXPECT_EQ(empty.Width(), 0);
}

TEST(DeviceImageSize, RoundsEachSideAndRefusesWhatCannotBeHeld) {
    const double nan = std::nan("");
    // Each side is scaled and then rounded: 3 * 1.25 = 3.75 gives 4, and 1 * 0.4 gives 0, which is
    // no image. The limit holds before scaling as well as after: 20000 * 2 is too large, and 40000
    // is refused although half of it would fit.
    struct TCase {
        std::int32_t W, H;
        double Ratio;
        std::int32_t DeviceW, DeviceH; // 0: no image
    };
    const TCase cases[] = {
        {200, 100, 1, 200, 100},    {200, 100, 1.5, 300, 150}, {3, 3, 1.25, 4, 4},
        {0, 100, 1, 0, 0},          {100, -1, 1, 0, 0},        {100, 100, nan, 0, 0},
        {100, 100, 0, 0, 0},        {1, 1, 0.4, 0, 0},         {20000, 10, 2, 0, 0},
        {40000, 10, 0.5, 0, 0},     {32767, 1, 1, 32767, 1},
    };
    for (const TCase& c : cases) {
        const auto size = DeviceImageSize(c.W, c.H, c.Ratio, 32767);
        SCOPED_TRACE(::testing::Message() << c.W << "x" << c.H << " at " << c.Ratio);
        // An expected width of 0 stands for a refusal, so both sides must agree on whether there
        // is an image before its size is compared.
        ASSERT_EQ(size.has_value(), c.DeviceW != 0);
        if (size) {
            EXPECT_EQ(std::pair(size->Width, size->Height), std::pair(c.DeviceW, c.DeviceH));
        }
    }
}

} // namespace
