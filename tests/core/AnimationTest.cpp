// SPDX-License-Identifier: MIT
// The drawn needle following its position, on a clock of the tests' own:
// every millisecond here is one handed to the motion, none is waited for.
#include "RecordingCanvas.h"
#include "TestGauge.h"

#include "core/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace rondex::testing {
namespace {

TEST(TDampedMotion, FromRestApproachesSteadilyAtItsPaceAndSettlesOnTheTarget) {
    struct TCase {
        Extended From, To, Time;
    };
    for (const TCase& c : {TCase{0, 100, 250}, TCase{100, -20, 1000}, TCase{5, 5.001L, 16}}) {
        SCOPED_TRACE(::testing::Message() << c.From << " -> " << c.To << " in " << c.Time);
        TDampedMotion m;
        m.Rest(c.From);
        m.Retarget(c.To, c.Time);
        ASSERT_TRUE(m.Moving());
        const Extended way = c.To - c.From;
        Extended left = way;
        Extended at = 0;
        while (m.Moving()) {
            m.Step(1, std::fabs(way) * 1e-9L);
            at += 1;
            const Extended now = c.To - m.Value();
            // Never past the target, never back: what is left only shrinks.
            ASSERT_FALSE(std::signbit(now) != std::signbit(way) && now != 0) << "at " << at;
            ASSERT_LE(std::fabs(now), std::fabs(left)) << "at " << at;
            left = now;
            // 99 per cent of the way at Time, as documented, and not long before.
            if (at == c.Time) {
                EXPECT_NEAR(double(std::fabs(now / way)), 0.01, 0.001);
            } else if (at == std::round(c.Time * 0.8L)) {
                EXPECT_GT(std::fabs(now / way), 0.02L);
            }
            ASSERT_LT(at, 10 * c.Time);
        }
        EXPECT_EQ(m.Value(), c.To);
        EXPECT_EQ(m.Velocity(), 0);
    }
}

TEST(TDampedMotion, FramesOfAnyLengthFollowOnePath) {
    // A slow frame must not change where the needle goes, only how often it
    // is seen on the way.
    TDampedMotion fine, coarse;
    for (TDampedMotion* m : {&fine, &coarse}) {
        m->Rest(0);
        m->Retarget(100, 400);
    }
    for (int i = 0; i < 48; ++i) fine.Step(1, 0);
    coarse.Step(16, 0);
    coarse.Step(7, 0);
    coarse.Step(25, 0);
    EXPECT_NEAR(double(fine.Value()), double(coarse.Value()), 1e-9);
    EXPECT_NEAR(double(fine.Velocity()), double(coarse.Velocity()), 1e-12);
}

TEST(TDampedMotion, ANewTargetMidFlightBendsThePathWithoutAJumpOrAKinkOrAnOvershoot) {
    struct TCase {
        const char* Name;
        Extended Offset; // the new target, from where the needle is
    };
    const TCase cases[] = {{"further on", 150},
                           {"behind it", -80},
                           {"just ahead, closer than it could stop", 0.5L},
                           {"a hair ahead", 1e-6L}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDampedMotion m;
        m.Rest(0);
        m.Retarget(100, 250);
        for (int i = 0; i < 60; ++i) m.Step(1, 0);
        const Extended value = m.Value(), velocity = m.Velocity();
        ASSERT_GT(velocity, 0);
        const Extended target = value + c.Offset;
        m.Retarget(target, 250);
        EXPECT_EQ(m.Value(), value);
        EXPECT_EQ(m.Velocity(), velocity);
        // The speed a short frame shows is the speed the needle had: a frame
        // in which that speed would cover a ten-thousandth of the new way.
        const Extended frame = std::fabs(c.Offset) / velocity * 1e-4L;
        TDampedMotion probe = m;
        probe.Step(frame, 0);
        EXPECT_NEAR(double((probe.Value() - value) / frame), double(velocity),
                    double(velocity) * 0.01);
        // It may carry on before it turns, but it never crosses the target,
        // and it comes to rest slowed down, not stopped short there. Frames
        // are short beside the way left, or a near target's brisk braking
        // would fit in one.
        Extended before = velocity;
        while (m.Moving()) {
            before = m.Velocity();
            m.Step(frame * 100, std::fabs(c.Offset) * 1e-6L);
            ASSERT_GE((target - m.Value()) * c.Offset, 0) << double(m.Value());
        }
        EXPECT_LT(std::fabs(before), velocity * 1e-3L);
        EXPECT_EQ(m.Value(), target);
    }
}

TEST(TDampedMotion, WhatCannotMoveComesToRestOnTheTarget) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    struct TCase {
        const char* Name;
        Extended From, To, Time;
    };
    for (const TCase& c : {TCase{"no time", 0, 10, 0}, TCase{"an infinite way", 0, inf, 100},
                          TCase{"no way", 3, 3, 100}}) {
        SCOPED_TRACE(c.Name);
        TDampedMotion m;
        m.Rest(c.From);
        m.Retarget(c.To, c.Time);
        EXPECT_FALSE(m.Moving());
        EXPECT_EQ(m.Value(), c.To);
    }
}

TEST(NearestTurn, MovesTheTargetByWholeTurnsToTheNearestPlace) {
    struct TCase {
        Extended From, To, Period, Expected;
    };
    for (const TCase& c : {TCase{58, 2, 60, 62}, TCase{2, 58, 60, -2}, TCase{10, 20, 60, 20},
                          TCase{370, 10, 360, 370}, TCase{-725, 0, 360, -720}})
        EXPECT_EQ(NearestTurn(c.From, c.To, c.Period), c.Expected)
            << double(c.From) << " " << double(c.To) << " " << double(c.Period);
}

// A gauge that has been shown once, and that writes down its frame timer's
// starts and stops and every needle repaint.
class TShownGauge : public TTestGauge {
public:
    TShownGauge() { Show(); }
    void Show() {
        TNullCanvas canvas;
        const TRect client{0, 0, 200, 200};
        PaintParts(canvas, client, &client, 1);
        Repaints.clear();
    }
    TNeedle& Needle() { return Needles().Items(0); }
    // Frames of Frame ms until the needle rests; the drawn position after each.
    std::vector<Extended> Run(Extended Frame = 16, int Limit = 1000) {
        std::vector<Extended> drawn;
        while (Needle().Moving() && int(drawn.size()) < Limit) {
            AdvanceAnimation(Frame);
            drawn.push_back(Needle().DrawnPosition());
        }
        return drawn;
    }

    int Starts = 0, Stops = 0;
    std::vector<std::pair<TRect, TRect>> Repaints;
    Extended Now = 0;
    using TTestGauge::AnimationFrame;

protected:
    Extended FrameClock() const override { return Now; }
    void StartAnimationFrames() override { ++Starts; }
    void StopAnimationFrames() override { ++Stops; }
    void InvalidateNeedleArea(const TRect& Before, const TRect& After) override {
        Repaints.emplace_back(Before, After);
    }
};

TEST(TNeedleAnimation, WithoutAnAnimationTimeTheNeedleIsDrawnWhereItIsAndNoFrameRuns) {
    TShownGauge g;
    EXPECT_EQ(g.Needle().AnimationTime(), 0);
    g.SetPosition(70);
    EXPECT_EQ(g.Needle().DrawnPosition(), 70);
    EXPECT_FALSE(g.Needle().Moving());
    EXPECT_FALSE(g.AdvanceAnimation(16));
    EXPECT_EQ(g.Starts + g.Stops, 0);
}

TEST(TNeedleAnimation, PositionAndZoneEventsChangeAtOnceWhileFramesMoveTheDrawnNeedle) {
    TShownGauge g, still;
    for (TShownGauge* gauge : {&g, &still}) {
        gauge->Scale().Zones().Add().SetPosition(50);
        gauge->Scale().Zones().Add().SetPosition(100);
        gauge->ResetRecord();
        gauge->Show();
    }
    g.Needle().SetAnimationTime(300);
    g.SetPosition(80);
    EXPECT_EQ(g.Position(), 80);
    EXPECT_EQ(g.Events, (std::vector<std::string>{"exit 0 0", "enter 0 1"}));
    EXPECT_EQ(g.Needle().DrawnPosition(), 0);
    EXPECT_EQ(g.Starts, 1);

    // Halfway, a new target: one timer still, and no jump.
    g.Run(16, 5);
    const Extended drawn = g.Needle().DrawnPosition();
    g.SetPosition(30);
    EXPECT_EQ(g.Needle().DrawnPosition(), drawn);
    EXPECT_EQ(g.Starts, 1);
    g.Events.clear();
    g.Repaints.clear();

    const std::vector<Extended> path = g.Run();
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(g.Needle().Moving());
    EXPECT_EQ(g.Needle().DrawnPosition(), 30);
    EXPECT_TRUE(g.Events.empty());
    EXPECT_EQ(g.Stops, 1);
    // Each frame repaints the box the last one showed and the new one, and
    // the last lands on the box of a needle set there outright.
    ASSERT_EQ(g.Repaints.size(), path.size());
    for (std::size_t i = 1; i < g.Repaints.size(); ++i)
        EXPECT_EQ(g.Repaints[i].first, g.Repaints[i - 1].second) << i;
    still.SetPosition(30);
    ASSERT_EQ(still.Repaints.size(), 1u);
    EXPECT_EQ(g.Repaints.back().second, still.Repaints[0].second);

    // Settled, a frame that still comes does nothing, and the timer stays off.
    EXPECT_FALSE(g.AdvanceAnimation(16));
    EXPECT_EQ(g.Repaints.size(), path.size());
    EXPECT_EQ(g.Stops, 1);
}

TEST(TNeedleAnimation, MidFlightTheNeedleIsDrawnAsOneSetAtItsDrawnPosition) {
    for (const TScaleDirection direction : {sdCW, sdCCW}) {
        SCOPED_TRACE(int(direction));
        TShownGauge g, still;
        for (TShownGauge* gauge : {&g, &still}) gauge->Scale().SetDirection(direction);
        g.Needle().SetAnimationTime(500);
        g.SetPosition(90);
        g.Run(16, 6);
        ASSERT_TRUE(g.Needle().Moving());
        // The zone still names the logical position's, so both sit in one.
        still.SetPosition(g.Needle().DrawnPosition());
        TRecordingCanvas moving, set;
        g.Paint(moving, {0, 0, 200, 200});
        still.Paint(set, {0, 0, 200, 200});
        EXPECT_EQ(moving.Log(), set.Log());
    }
}

TEST(TNeedleAnimation, OnAFullCircleTheNeedleTakesTheShortWayAcrossTheSeam) {
    struct TCase {
        std::int32_t Angle;
        Extended From, To, Low, High;
    };
    // Drawn positions stay within Low .. High; on 270 degrees Min and Max
    // are apart, and the needle sweeps back across the dial.
    for (const TCase& c : {TCase{360, 58, 2, 58, 62}, TCase{360, 2, 58, -2, 2},
                          TCase{270, 58, 2, 2, 58}}) {
        SCOPED_TRACE(::testing::Message() << c.Angle << ": " << c.From << " -> " << c.To);
        TShownGauge g;
        g.Scale().SetAngle(c.Angle);
        g.Scale().SetMax(60);
        g.SetPosition(c.From);
        g.Show();
        g.Needle().SetAnimationTime(200);
        g.SetPosition(c.To);
        Extended last = c.From;
        const std::vector<Extended> path = g.Run(4);
        ASSERT_GT(path.size(), 10u);
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            EXPECT_GE(path[i], c.Low);
            EXPECT_LE(path[i], c.High);
            // One way round, never back.
            EXPECT_EQ(path[i] > last, c.Low == c.From) << i;
            last = path[i];
        }
        // At rest it is drawn at Position itself, not a turn away from it.
        EXPECT_EQ(path.back(), c.To);
        EXPECT_EQ(g.Stops, 1);
    }
}

TEST(TNeedleAnimation, ANeedleWithNothingToMoveFromJumps) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    struct TCase {
        const char* Name;
        bool Shown, Loading;
        Extended To;
    };
    for (const TCase& c : {TCase{"never shown", false, false, 40},
                          TCase{"loading", true, true, 40},
                          TCase{"an infinite position", true, false, inf}}) {
        SCOPED_TRACE(c.Name);
        TTestGauge plain;
        TShownGauge shown;
        TTestGauge& g = c.Shown ? shown : plain;
        g.Loading = c.Loading;
        g.Needles().Items(0).SetAnimationTime(300);
        // The needle's own setter: the gauge's would clamp to the range.
        g.Needles().Items(0).SetPosition(c.To);
        EXPECT_FALSE(g.Needles().Items(0).Moving());
        EXPECT_EQ(g.Needles().Items(0).DrawnPosition(), c.To);
        EXPECT_EQ(shown.Starts, 0);
    }
}

TEST(TNeedleAnimation, TheFramesStopWhenNoNeedleIsLeftToMove) {
    for (const bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "needles freed" : "animation times dropped");
        TShownGauge g;
        g.Needles().Add();
        g.Show();
        for (std::int32_t i = 0; i < 2; ++i) {
            g.Needles().Items(i).SetAnimationTime(100);
            g.Needles().Items(i).SetPosition(20 + 40 * i);
        }
        g.Run(16, 3);
        g.Repaints.clear();
        if (freed) {
            g.Needles().Clear();
        } else {
            for (std::int32_t i = 0; i < 2; ++i) g.Needles().Items(i).SetAnimationTime(0);
            // Put in place at once, and repainted there.
            for (std::int32_t i = 0; i < 2; ++i)
                EXPECT_EQ(g.Needles().Items(i).DrawnPosition(), 20 + 40 * i);
            EXPECT_EQ(g.Repaints.size(), 2u);
        }
        EXPECT_EQ(g.Stops, 0);
        EXPECT_FALSE(g.AdvanceAnimation(16));
        EXPECT_EQ(g.Starts, 1);
        EXPECT_EQ(g.Stops, 1);
    }
}

TEST(TNeedleAnimation, EachFrameStepsByTheClocksTimeSinceTheLastOrSinceTheStart) {
    TShownGauge timed, stepped;
    for (TShownGauge* g : {&timed, &stepped}) g->Needle().SetAnimationTime(200);
    timed.Now = 5000;
    for (TShownGauge* g : {&timed, &stepped}) g->Needle().SetPosition(80);
    // Frames late and early alike: each moves by what the clock says.
    for (const Extended step : {16, 40, 3, 16}) {
        timed.Now += step;
        timed.AnimationFrame();
        stepped.AdvanceAnimation(step);
        EXPECT_EQ(timed.Needle().DrawnPosition(), stepped.Needle().DrawnPosition());
    }
}

TEST(FrameInterval, AFramePerRefreshWithinFourToFiftyMilliseconds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, int> cases[] = {{60, 17}, {144, 7}, {0, 17},  {-1, 17},
                                            {nan, 17}, {1000, 4}, {inf, 4}, {5, 50}};
    for (const auto& [rate, ms] : cases) EXPECT_EQ(FrameInterval(rate), ms) << rate;
}

} // namespace
} // namespace rondex::testing
