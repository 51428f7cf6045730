// SPDX-License-Identifier: MIT
// The lightweight edition's frame timeout for needle animation, on a clock
// the test moves: each frame is run by hand, and no time is waited for.
#include "LightTestSupport.h"

#include "../gauge/GaugeTestSupport.h"

#include <gtest/gtest.h>

namespace rondex::testing {
namespace {

class TClockedGauge : public light::TRondex {
public:
    using light::TRondex::TRondex;
    // One frame, Milliseconds after the last.
    void Frame(Extended Milliseconds) {
        Now += Milliseconds;
        AnimationFrame();
    }
    Extended Now = 5000;

protected:
    Extended FrameClock() const override { return Now; }
};

QImage ToImage(const TBitmap& Bitmap) {
    QImage image(Bitmap.Width(), Bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x)
            image.setPixel(x, y, Bitmap.Pixel(x, y) | 0xFF000000u);
    return image;
}

TEST(LightAnimation, FramesRunOnlyWhileTheNeedleMovesAndRepaintWhatItCrosses) {
    constexpr int Size = 220;
    TShownWindow window(Size, Size);
    TClockedGauge gauge(&window.Window());
    gauge.Control()->size(Size, Size);
    TNeedle& needle = gauge.Needles().Add();
    gauge.SetPosition(70);
    (void)window.Snapshot();
    EXPECT_FALSE(gauge.FramesRunning());

    needle.SetAnimationTime(300);
    gauge.SetPosition(15);
    EXPECT_EQ(gauge.Position(), 15);
    ASSERT_TRUE(gauge.FramesRunning());

    // A frame in which no time has passed moves nothing.
    gauge.Frame(0);
    EXPECT_EQ(needle.DrawnPosition(), 70);

    int frames = 0;
    for (Extended last = 70; needle.Moving(); ++frames) {
        ASSERT_LT(frames, 200);
        gauge.Frame(16);
        EXPECT_LT(needle.DrawnPosition(), last);
        last = needle.DrawnPosition();
        // Only the boxes the needle left and covers are painted again; the
        // window must still show the whole gauge as it now is.
        const QImage shown = window.Snapshot().copy(0, 0, Size, Size);
        ASSERT_TRUE(SamePixels(shown, ToImage(gauge.RenderToImage(Size, Size))))
            << "frame " << frames;
    }
    EXPECT_GT(frames, 10);
    EXPECT_EQ(needle.DrawnPosition(), 15);
    EXPECT_FALSE(gauge.FramesRunning());
}

} // namespace
} // namespace rondex::testing
