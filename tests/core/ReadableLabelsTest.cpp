// SPDX-License-Identifier: MIT
// soAutoLabels: values thinned out until no two boxes meet, the ends kept,
// and a caption that moves off the needles resting on it.
#include "RecordingCanvas.h"
#include "TestGauge.h"

#include "core/Interaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace rondex;
using rondex::testing::TRecordingCanvas;
using rondex::testing::TTestGauge;

struct TBox {
    int X, Y, W, H;
    std::string Text;
};

// The texts drawn, read back from the log with the size the canvas gave them.
std::vector<TBox> TextBoxes(const TRecordingCanvas& Canvas, int W, int H) {
    std::vector<TBox> out;
    for (const auto& entry : Canvas.Calls("TextOut")) {
        TBox b{0, 0, W, H, {}};
        int used = 0;
        std::sscanf(entry.c_str(), "TextOut(%d,%d,%n", &b.X, &b.Y, &used);
        b.Text = entry.substr(std::size_t(used), entry.size() - std::size_t(used) - 1);
        out.push_back(b);
    }
    return out;
}

bool Meet(const TBox& A, const TBox& B) {
    return A.X < B.X + B.W && B.X < A.X + A.W && A.Y < B.Y + B.H && B.Y < A.Y + A.H;
}

struct TLabelCase {
    const char* Name;
    TScaleAlignment Align;
    int Angle;
    int Majors;
    int Size;
    TScaleDirection Direction;
    TScaleOptions Hidden;
    // The value texts every canvas text measures as.
    int TextW, TextH;
};

class ThinnedLabels : public ::testing::TestWithParam<TLabelCase> {};

TEST_P(ThinnedLabels, NoTwoLabelsMeetAndTheEndsStay) {
    const TLabelCase& c = GetParam();
    TTestGauge g;
    TScale& s = g.Scale();
    s.SetAlign(c.Align);
    s.SetAngle(c.Angle);
    s.SetDirection(c.Direction);
    s.TicksMajor().SetCount(c.Majors);
    s.SetOptions(s.Options() | soAutoLabels | c.Hidden);
    TRecordingCanvas canvas;
    canvas.SetTextSize(c.TextW, c.TextH);
    g.Paint(canvas, {0, 0, c.Size, c.Size});

    const auto boxes = TextBoxes(canvas, c.TextW, c.TextH);
    ASSERT_GE(boxes.size(), 1u);
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(Meet(boxes[a], boxes[b]))
                << boxes[a].Text << " at " << boxes[a].X << "," << boxes[a].Y << " meets "
                << boxes[b].Text << " at " << boxes[b].X << "," << boxes[b].Y;

    // Drawn: both ends unless hidden, and between them every k-th value for
    // one k of 1, 2, 5, 10, ..., save one that gave way to the last end.
    std::map<long, bool> shown;
    for (const auto& b : boxes) shown[std::stol(b.Text)] = true;
    const long lo = 0, hi = 100;
    const bool first = !c.Hidden.Contains(soHideFirstValue);
    const bool last = !c.Hidden.Contains(soHideLastValue);
    EXPECT_EQ(shown.count(c.Direction == sdCW ? lo : hi) > 0, first);
    // Ends that would meet each other leave the first alone.
    if (c.Angle < 360 && boxes.size() > 1) {
        EXPECT_EQ(shown.count(c.Direction == sdCW ? hi : lo) > 0, last);
    }
    std::vector<int> inner;
    for (int i = 1; i < c.Majors; ++i) {
        const long v = c.Direction == sdCW ? 100L * i / c.Majors : 100 - 100L * i / c.Majors;
        if (100L * i % c.Majors == 0 && shown.count(v)) inner.push_back(i);
    }
    if (inner.size() >= 2) {
        const int k = inner[1] - inner[0];
        int lead = k;
        while (lead % 10 == 0) lead /= 10;
        EXPECT_TRUE(lead == 1 || lead == 2 || lead == 5) << k;
        for (int i : inner) EXPECT_EQ(i % k, 0) << i;
        for (std::size_t j = 1; j < inner.size(); ++j) EXPECT_EQ(inner[j] - inner[j - 1], k);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AutoLabels, ThinnedLabels,
    ::testing::Values(
        TLabelCase{"QuarterCentred", saCenter, 90, 10, 200, sdCW, {}, 24, 13},
        TLabelCase{"SmallGauge", saCenter, 270, 10, 120, sdCW, {}, 24, 13},
        TLabelCase{"CounterClockwise", saCenter, 180, 50, 160, sdCCW, {}, 24, 13},
        TLabelCase{"HiddenFirst", saLeft, 180, 20, 120, sdCW, {soHideFirstValue}, 24, 13},
        TLabelCase{"FullCircle", saCenter, 360, 10, 90, sdCW, {}, 24, 13},
        TLabelCase{"TinyDial", saCenter, 270, 10, 50, sdCW, {}, 24, 13},
        TLabelCase{"ManyTicks", saCenter, 270, 100000, 200, sdCW, {}, 24, 13},
        TLabelCase{"Corner", saRightBottom, 90, 25, 150, sdCW, {}, 24, 13}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(AutoLabels, LabelsThatFitAreAllDrawnWhereTheyWereAndTheCaptionStays) {
    // Values far apart and the needle off the caption: the option changes no
    // text and no place.
    const auto texts = [](bool Auto) {
        TTestGauge g;
        g.Caption = "km/h";
        g.SetPosition(90);
        if (Auto) g.Scale().SetOptions(g.Scale().Options() | soAutoLabels);
        TRecordingCanvas canvas;
        g.Paint(canvas, {0, 0, 300, 300});
        auto out = canvas.Calls("TextOut");
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto plain = texts(false);
    EXPECT_EQ(plain.size(), 12u);
    EXPECT_EQ(texts(true), plain);
}

// The caption's box and the first needle of a 200 x 200 gauge whose drawing
// area has one pixel of bevel all round.
struct TCaptionScene {
    TTestGauge G;
    TRecordingCanvas Canvas;
    static constexpr int TextW = 40, TextH = 13;

    explicit TCaptionScene(TCaptionLayout Layout) {
        G.Caption = "km/h";
        G.SetCaptionLayout(Layout);
        G.Scale().SetOptions(G.Scale().Options() | soAutoLabels);
        Canvas.SetTextSize(TextW, TextH);
    }
    TBox Caption() {
        Canvas.Clear();
        G.Paint(Canvas, {0, 0, 200, 200});
        for (const auto& b : TextBoxes(Canvas, TextW, TextH))
            if (b.Text == "km/h") return b;
        ADD_FAILURE() << "no caption";
        return {};
    }
    // Whether the needle's centre line passes within its width of Box:
    // sampled along the needle, in control coordinates.
    bool NeedleOn(const TBox& Box) const {
        const TRect area = DrawingArea(G, {0, 0, 200, 200});
        const TDialGeometry d = ComputeDialGeometry(G.Scale(), area.Width(), area.Height());
        const TNeedle& n = G.Needles().Items(0);
        const double t = double(AngleOfValue(G.Scale(), d.StartAngle, n.Position())) * M_PI / 180;
        const double cx = area.Left + d.CenterX, cy = area.Top + d.CenterY;
        const double L = d.DialRadius + n.AdjustLength(), reach = n.Width();
        for (double r = 0; r <= L; r += 0.5) {
            const double x = cx - r * std::cos(t), y = cy - r * std::sin(t);
            const double dx = std::max({Box.X - x, x - (Box.X + Box.W), 0.0});
            const double dy = std::max({Box.Y - y, y - (Box.Y + Box.H), 0.0});
            if (std::hypot(dx, dy) <= reach) return true;
        }
        return false;
    }
};

TEST(AutoLabels, TheCaptionMovesToTheFreeSideOfTheNeedleAndBack) {
    struct TCase {
        TCaptionLayout Layout;
        double Needle;
        // Which way the caption must go: -1 left or up, +1 right or down.
        int DX, DY;
        TScaleAlignment Align = saCenter;
    };
    const TCase cases[] = {
        {clAboveCenter, 50, -1, 0},  // upright needle, arcs equal: towards Min
        {clAboveCenter, 55, -1, 0},  // past the middle: the larger arc is Min's
        {clAboveCenter, 45, +1, 0},  // short of it: Max's
        {clCenter, 50, -1, 0},       // the pivot is under the caption
        {clAboveCenter, 50, 0, -1, saLeft}, // a lying needle: the caption goes up
        {clAboveCenter, 45, 0, +1, saLeft}, // or down, to Max's side
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layout " << c.Layout << " needle " << c.Needle);
        TCaptionScene scene(c.Layout);
        scene.G.Scale().SetAlign(c.Align);
        scene.G.SetPosition(c.Needle);
        const TBox moved = scene.Caption();
        scene.G.Scale().SetOptions(scene.G.Scale().Options() - soAutoLabels);
        const TBox fixed = scene.Caption();
        ASSERT_TRUE(scene.NeedleOn(fixed)) << "the case must put the needle on the caption";
        EXPECT_FALSE(scene.NeedleOn(moved));
        const auto sign = [](int d) { return (d > 0) - (d < 0); };
        EXPECT_EQ(sign(moved.X - fixed.X), c.DX);
        EXPECT_EQ(sign(moved.Y - fixed.Y), c.DY);
        // Within the image.
        EXPECT_GE(moved.X + moved.W / 2, 0);
        EXPECT_LE(moved.X + moved.W / 2, 200);
    }
}

TEST(AutoLabels, OnlyANeedleThatReachesOrLeavesTheCaptionRebuildsTheScale) {
    TCaptionScene scene(clAboveCenter);
    scene.G.SetPosition(90);
    const TBox home = scene.Caption();
    // Moving about away from the caption keeps the image.
    scene.G.SetPosition(85);
    EXPECT_FALSE(scene.G.Scale().Dirty());
    // Onto it: a rebuild, and the caption is out of the way.
    scene.G.SetPosition(50);
    EXPECT_TRUE(scene.G.Scale().Dirty());
    const TBox away = scene.Caption();
    EXPECT_NE(away.X, home.X);
    // Along it, where the same place still serves: no rebuild.
    scene.G.SetPosition(50.01);
    EXPECT_FALSE(scene.G.Scale().Dirty());
    // Off it again: back home.
    scene.G.SetPosition(10);
    EXPECT_TRUE(scene.G.Scale().Dirty());
    const TBox back = scene.Caption();
    EXPECT_EQ(back.X, home.X);
    EXPECT_EQ(back.Y, home.Y);
}

// The knob is an obstacle too: one that grows onto the caption moves it, as
// a needle coming to rest there does, and one that shrinks off lets it back.
TEST(AutoLabels, AKnobGrowingOntoTheCaptionMovesItAndShrinkingLetsItBack) {
    TCaptionScene scene(clAboveCenter);
    scene.G.SetPosition(0);
    const TBox home = scene.Caption();
    TNeedleCenter& knob = scene.G.Needles().Items(0).Center();
    knob.SetRadius(45);
    EXPECT_TRUE(scene.G.Scale().Dirty());
    const TBox away = scene.Caption();
    EXPECT_TRUE(away.X != home.X || away.Y != home.Y);
    // Within the caption's new place: no rebuild.
    knob.SetRadius(44);
    EXPECT_FALSE(scene.G.Scale().Dirty());
    knob.SetRadius(5);
    EXPECT_TRUE(scene.G.Scale().Dirty());
    const TBox back = scene.Caption();
    EXPECT_EQ(back.X, home.X);
    EXPECT_EQ(back.Y, home.Y);
    // A hidden knob is in nobody's way.
    knob.SetRadius(45);
    scene.Caption();
    knob.SetVisible(false);
    EXPECT_TRUE(scene.G.Scale().Dirty());
}

TEST(AutoLabels, WithoutTheOptionTheNeedleNeverRebuildsTheScale) {
    TCaptionScene scene(clAboveCenter);
    scene.G.Scale().SetOptions(scene.G.Scale().Options() - soAutoLabels);
    scene.G.SetPosition(90);
    scene.Caption();
    scene.G.SetPosition(50);
    EXPECT_FALSE(scene.G.Scale().Dirty());
}

} // namespace
