// SPDX-License-Identifier: MIT
// The Qt edition's frame timer for needle animation, on a clock the test
// moves: each frame is run by hand, and no time is waited for.
#include "GaugeTestSupport.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace rondex::testing {
namespace {

class TClockedGauge : public TRondex {
public:
    // One frame, Milliseconds after the last.
    void Frame(Extended Milliseconds) {
        Now += Milliseconds;
        AnimationFrame();
    }
    Extended Now = 5000;

protected:
    Extended FrameClock() const override { return Now; }
};

TEST(GaugeAnimation, FramesRunOnlyWhileTheNeedleMovesAndShowItOnItsWay) {
    TClockedGauge gauge;
    TRondex still;
    for (TRondex* g : {static_cast<TRondex*>(&gauge), &still}) {
        g->setPalette(DistinctPalette());
        g->SetPosition(70);
        g->resize(200, 200);
        // Painted once, so the needle has somewhere to move from.
        (void)Grab(*g);
    }
    // Without an AnimationTime nothing is made to run, now or later.
    gauge.SetPosition(60);
    EXPECT_FALSE(gauge.FramesRunning());
    EXPECT_EQ(gauge.findChild<QTimer*>(), nullptr);

    TNeedle& needle = gauge.Needles().Items(0);
    needle.SetAnimationTime(250);
    QSignalSpy moved(&gauge, &TCustomRondex::positionChanged);
    gauge.SetPosition(20);
    EXPECT_EQ(gauge.Position(), 20);
    EXPECT_EQ(moved.count(), 1);
    ASSERT_TRUE(gauge.FramesRunning());
    const auto* timer = gauge.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_GE(timer->interval(), 4);
    EXPECT_LE(timer->interval(), 50);
    EXPECT_EQ(needle.DrawnPosition(), 60);

    int frames = 0;
    for (Extended last = 60; needle.Moving(); ++frames) {
        ASSERT_LT(frames, 200);
        gauge.Frame(16);
        const Extended drawn = needle.DrawnPosition();
        EXPECT_LT(drawn, last);
        EXPECT_GE(drawn, 20);
        last = drawn;
        still.SetPosition(drawn);
        ASSERT_TRUE(SamePixels(gauge.RenderToImage(200, 200), still.RenderToImage(200, 200)))
            << "frame " << frames;
    }
    // Settled in about the time asked for, at the position, with the timer
    // stopped and no signal on the way.
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 40);
    EXPECT_EQ(needle.DrawnPosition(), 20);
    EXPECT_FALSE(gauge.FramesRunning());
    EXPECT_EQ(moved.count(), 1);
}

TEST(GaugeAnimation, EachFrameRepaintsOnlyWhereTheNeedleWasAndIs) {
    TPaintRegions paints;
    TClockedGauge gauge;
    gauge.setPalette(DistinctPalette());
    gauge.resize(200, 200);
    gauge.SetPosition(80);
    ASSERT_TRUE(ShowWatched(gauge, paints));

    gauge.Needles().Items(0).SetAnimationTime(200);
    gauge.SetPosition(25);
    std::size_t painted = 0;
    for (int frame = 0; gauge.FramesRunning(); ++frame) {
        ASSERT_LT(frame, 200);
        paints.Regions.clear();
        gauge.Frame(16);
        ProcessEvents();
        for (const QRegion& r : paints.Regions) EXPECT_NE(r.boundingRect(), gauge.rect()) << frame;
        painted += paints.Regions.size();
    }
    EXPECT_GT(painted, 5u);
    EXPECT_TRUE(SamePixels(GrabShown(gauge), gauge.RenderToImage(200, 200)));
}

} // namespace
} // namespace rondex::testing
