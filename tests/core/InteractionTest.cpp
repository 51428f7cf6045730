// SPDX-License-Identifier: MIT
// The pointer-to-value mapping both editions share, what a press lands on,
// the key steps, and the drag with its OnChange.
#include "SelfClearing.h"
#include "TestGauge.h"

#include "base/Geometry.h"
#include "core/Interaction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace rondex;
using rondex::testing::TTestGauge;

const TRect Client{0, 0, 200, 200};

struct TPlace {
    Extended CX, CY, R, Start;
};

// Where the dial lies, worked out as Paint frames it.
TPlace PlaceOf(const TRondexBase& G) {
    const TRect area = DrawingArea(G, Client);
    const TDialGeometry d = ComputeDialGeometry(G.Scale(), area.Width(), area.Height());
    return {Extended(area.Left + d.CenterX), Extended(area.Top + d.CenterY),
            Extended(d.DialRadius), d.StartAngle};
}

// The point at Radius from the centre in the direction of Value.
std::pair<Extended, Extended> PointOf(const TRondexBase& G, Extended Value, Extended Radius) {
    const TPlace p = PlaceOf(G);
    const Extended t = AngleOfValue(G.Scale(), p.Start, Value);
    return {p.CX - Radius * CosDeg(t), p.CY - Radius * SinDeg(t)};
}

TEST(Interaction, ThePointerMapsBackOntoTheValueItsAngleShows) {
    struct TCase {
        TScaleAlignment Align;
        int Angle, Offset;
        TScaleDirection Direction;
        Extended Min, Max;
    };
    const TCase cases[] = {
        {saCenter, 270, 0, sdCW, 0, 100},     {saCenter, 270, 0, sdCCW, 0, 100},
        {saCenter, 90, 0, sdCW, -50, 50},     {saCenter, 360, 90, sdCW, 0, 12},
        {saLeft, 180, 0, sdCW, 0, 1},         {saRightBottom, 90, -20, sdCCW, 10, 20},
        {saCenter, 200, 300, sdCW, 0, 1000},
    };
    for (const TCase& c : cases) {
        TTestGauge g;
        g.SetBorderWidth(3);
        g.Scale().SetAlign(c.Align);
        g.Scale().SetAngle(c.Angle);
        g.Scale().SetAngleOffset(c.Offset);
        g.Scale().SetDirection(c.Direction);
        g.Scale().SetMax(c.Max);
        g.Scale().SetMin(c.Min);
        const Extended range = c.Max - c.Min;
        // The seam of a full circle reads as Min; every other value, ends
        // included, comes back.
        for (const Extended f : {0.0L, 0.01L, 0.25L, 0.5L, 0.77L, 0.99L, 1.0L}) {
            if (c.Angle == 360 && f == 1) continue;
            const Extended v = c.Min + f * range;
            const auto [x, y] = PointOf(g, v, PlaceOf(g).R * 0.6L);
            EXPECT_NEAR(double(ValueAtPoint(g, Client, x, y)), double(v), double(range) * 1e-9)
                << "align " << c.Align << " angle " << c.Angle << " f " << double(f);
        }
    }
}

TEST(Interaction, APointInTheGapTakesTheNearerEnd) {
    TTestGauge g; // 270 degrees, the gap at the bottom
    const TPlace p = PlaceOf(g);
    // Just left of straight down is nearer the start (Min), right of it Max.
    EXPECT_EQ(ValueAtPoint(g, Client, p.CX - 5, p.CY + 40), 0);
    EXPECT_EQ(ValueAtPoint(g, Client, p.CX + 5, p.CY + 40), 100);
    g.Scale().SetDirection(sdCCW);
    EXPECT_EQ(ValueAtPoint(g, Client, p.CX - 5, p.CY + 40), 100);
}

TEST(Interaction, APressLandsOnTheNeedleTheScaleOrNothing) {
    TTestGauge g;
    g.SetPosition(30);
    const TPlace p = PlaceOf(g);
    const auto at = [&](Extended v, Extended r) {
        const auto [x, y] = PointOf(g, v, r);
        return PointerTarget(g, Client, x, y);
    };
    EXPECT_EQ(at(30, p.R * 0.5L), ptNeedle);
    EXPECT_EQ(at(30, p.R - 1), ptNeedle);
    EXPECT_EQ(PointerTarget(g, Client, p.CX, p.CY), ptNeedle); // the knob
    EXPECT_EQ(at(70, p.R), ptScale);                           // on the band
    EXPECT_EQ(at(70, p.R - 20), ptScale);                      // among the values
    EXPECT_EQ(at(0, p.R), ptScale);                            // an end
    EXPECT_EQ(at(70, p.R * 0.2L), ptNothing);                  // inside the values
    EXPECT_EQ(at(70, p.R + 30), ptNothing);                    // outside the band
    EXPECT_EQ(PointerTarget(g, Client, p.CX, p.CY + p.R), ptNothing); // in the gap
    g.Needles().Items(0).SetVisible(false);
    EXPECT_EQ(at(30, p.R * 0.9L), ptScale);
    g.Scale().SetVisible(false);
    EXPECT_EQ(at(70, p.R), ptNothing);
}

TEST(Interaction, WhileTheNeedleMovesAPressLandsOnItWhereItIsDrawn) {
    TTestGauge g;
    g.SetInteractive(true);
    // Shown once, so a new position sets the drawn needle off from 30.
    g.SetPosition(30);
    rondex::testing::TNullCanvas canvas;
    g.PaintParts(canvas, Client, &Client, 1);
    g.Needles().Items(0).SetAnimationTime(1000);
    g.SetPosition(80);
    const TNeedle& n = g.Needles().Items(0);
    const auto at = [&](Extended v) {
        const auto [x, y] = PointOf(g, v, PlaceOf(g).R * 0.5L);
        return PointerTarget(g, Client, x, y);
    };
    ASSERT_TRUE(n.Moving());
    EXPECT_EQ(at(30), ptNeedle);
    EXPECT_NE(at(80), ptNeedle);

    g.AdvanceAnimation(200);
    ASSERT_TRUE(n.Moving());
    const Extended drawn = n.DrawnPosition();
    ASSERT_GT(drawn, 40);
    ASSERT_LT(drawn, 70);
    EXPECT_EQ(at(drawn), ptNeedle);
    EXPECT_NE(at(30), ptNeedle);
    EXPECT_NE(at(80), ptNeedle);
    // Taking hold of the drawn needle moves nothing; the flight goes on.
    TPointerDrag drag;
    const auto [x, y] = PointOf(g, drawn, PlaceOf(g).R * 0.5L);
    EXPECT_TRUE(drag.Press(g, Client, x, y));
    EXPECT_EQ(g.Position(), 80);

    while (g.AdvanceAnimation(50)) {}
    EXPECT_EQ(at(80), ptNeedle);
}

TEST(Interaction, KeysStepByTicks) {
    TTestGauge g; // 10 major intervals of 4 minor ones on 0 .. 100
    g.SetPosition(40);
    EXPECT_EQ(SteppedPosition(g, stLineUp), 42.5L);
    EXPECT_EQ(SteppedPosition(g, stLineDown, 2), 35);
    EXPECT_EQ(SteppedPosition(g, stPageUp), 50);
    EXPECT_EQ(SteppedPosition(g, stPageDown, 3), 10);
    EXPECT_EQ(SteppedPosition(g, stToMin), 0);
    EXPECT_EQ(SteppedPosition(g, stToMax), 100);
}

TEST(Interaction, ADragMovesTheNeedleOnlyWhenInteractiveAndRaisesOnChangePerMove) {
    TTestGauge g;
    g.SetPosition(30);
    int changes = 0;
    g.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &g);
        ++changes;
    };
    const Extended r = PlaceOf(g).R;
    const auto [sx, sy] = PointOf(g, 70, r);
    TPointerDrag drag;

    // Off by default: nothing is taken, nothing moves.
    EXPECT_FALSE(drag.Press(g, Client, sx, sy));
    EXPECT_FALSE(drag.Move(g, Client, sx, sy));
    EXPECT_EQ(g.Position(), 30);

    g.SetInteractive(true);
    // A click on the scale moves there and takes hold.
    EXPECT_TRUE(drag.Press(g, Client, sx, sy));
    EXPECT_NEAR(double(g.Position()), 70, 1e-9);
    EXPECT_EQ(changes, 1);
    const auto [mx, my] = PointOf(g, 20, r * 0.3L);
    EXPECT_TRUE(drag.Move(g, Client, mx, my));
    EXPECT_NEAR(double(g.Position()), 20, 1e-9);
    EXPECT_EQ(changes, 2);
    // A move to where it already is changes nothing and raises nothing.
    drag.Move(g, Client, mx, my);
    EXPECT_EQ(changes, 2);
    drag.Release();
    EXPECT_FALSE(drag.Move(g, Client, sx, sy));
    EXPECT_EQ(changes, 2);

    // Taking the needle itself moves nothing until the pointer does.
    const auto [nx, ny] = PointOf(g, 20, r * 0.5L);
    EXPECT_TRUE(drag.Press(g, Client, nx, ny));
    EXPECT_EQ(changes, 2);
    // Far past the end, into the gap: held at the nearer end.
    const TPlace p = PlaceOf(g);
    drag.Move(g, Client, p.CX + 5, p.CY + 50);
    EXPECT_EQ(g.Position(), 100);
    // A press on nothing lets go.
    EXPECT_FALSE(drag.Press(g, Client, 1, 1));
    EXPECT_FALSE(drag.Held());

    // A program's own moves raise nothing.
    g.SetPosition(5);
    EXPECT_EQ(changes, 3);
}

TEST(Interaction, OnChangeIsCalledThroughACopy) {
    TTestGauge g;
    g.OnChange = rondex::testing::SelfClearing(g.OnChange);
    EXPECT_TRUE(MovePositionByInput(g, 60));
    EXPECT_TRUE(rondex::testing::SelfClearingCalled);
    EXPECT_TRUE(rondex::testing::SelfClearingSurvived);
    EXPECT_FALSE(g.OnChange);
    // Unchanged, and clamped to where it is: no change.
    EXPECT_FALSE(MovePositionByInput(g, 60));
    g.SetPosition(100);
    EXPECT_FALSE(MovePositionByInput(g, 250));
}

} // namespace
