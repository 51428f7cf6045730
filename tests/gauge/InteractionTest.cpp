// SPDX-License-Identifier: MIT
// The widget's interactive mode through real input events: off, it takes no
// focus and lets every event pass; on, clicks, drags, keys and the wheel move
// the first needle, each move announced by positionChanged and OnChange.
#include "GaugeTestSupport.h"

#include "base/Geometry.h"
#include "core/Interaction.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace rondex;
using rondex::testing::Grab;

// A widget pixel at Fraction of the dial radius in the direction of Value.
QPoint PointOf(const TRondex& G, Extended Value, Extended Fraction) {
    const QRect c = G.contentsRect();
    const TRect area = DrawingArea(G, {c.left(), c.top(), c.left() + c.width(), c.top() + c.height()});
    const TDialGeometry d = ComputeDialGeometry(G.Scale(), area.Width(), area.Height());
    const Extended t = AngleOfValue(G.Scale(), d.StartAngle, Value), r = d.DialRadius * Fraction;
    return {Round(area.Left + d.CenterX - r * CosDeg(t)), Round(area.Top + d.CenterY - r * SinDeg(t))};
}

bool SendWheel(QWidget& W, int Delta) {
    const QPointF at(W.width() / 2.0, W.height() / 2.0);
    QWheelEvent e(at, W.mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&W, &e);
    return e.isAccepted();
}

struct TInteractive : ::testing::Test {
    TRondex G;
    int Changes = 0;
    TInteractive() {
        G.resize(200, 200);
        G.OnChange = [this](TObject*) { ++Changes; };
    }
};

TEST_F(TInteractive, OffTheGaugeTakesNoFocusAndLetsInputPass) {
    EXPECT_EQ(G.focusPolicy(), Qt::NoFocus);
    QSignalSpy moved(&G, &TCustomRondex::positionChanged);
    int downs = 0;
    G.OnMouseDown = [&](TObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++downs; };
    QTest::mouseClick(&G, Qt::LeftButton, {}, PointOf(G, 70, 1));
    QTest::keyClick(&G, Qt::Key_Up);
    QTest::keyClick(&G, Qt::Key_End);
    EXPECT_FALSE(SendWheel(G, 120)) << "a parent could not scroll";
    EXPECT_EQ(G.Position(), 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(downs, 1) << "the mouse events of the gauge still fire";
}

TEST_F(TInteractive, ClicksDragsKeysAndTheWheelMoveTheNeedle) {
    QSignalSpy announced(&G, &TCustomRondex::interactiveChanged);
    G.setProperty("interactive", true);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(G.focusPolicy(), Qt::StrongFocus);
    QSignalSpy moved(&G, &TCustomRondex::positionChanged);

    // A click on the band: the value under the pointer, to a pixel's worth.
    QTest::mouseClick(&G, Qt::LeftButton, {}, PointOf(G, 70, 1));
    EXPECT_NEAR(G.position(), 70, 1);
    EXPECT_EQ(Changes, 1);
    // A drag of the needle, held at its middle.
    QTest::mousePress(&G, Qt::LeftButton, {}, PointOf(G, G.Position(), 0.5L));
    EXPECT_EQ(Changes, 1) << "taking the needle moves nothing";
    QTest::mouseMove(&G, PointOf(G, 40, 0.3L));
    EXPECT_NEAR(G.position(), 40, 1);
    QTest::mouseMove(&G, PointOf(G, 25, 0.8L));
    EXPECT_NEAR(G.position(), 25, 1);
    QTest::mouseRelease(&G, Qt::LeftButton, {}, PointOf(G, 25, 0.8L));
    QTest::mouseMove(&G, PointOf(G, 90, 0.8L));
    EXPECT_NEAR(G.position(), 25, 1) << "released";
    EXPECT_EQ(Changes, 3);

    // Keys: a minor tick (2.5), a major one (10), the ends.
    G.SetPosition(40);
    const int before = Changes;
    const struct {
        Qt::Key Key;
        double After;
    } keys[] = {{Qt::Key_Up, 42.5},     {Qt::Key_Right, 45},   {Qt::Key_Down, 42.5},
                {Qt::Key_Left, 40},     {Qt::Key_PageUp, 50},  {Qt::Key_PageDown, 40},
                {Qt::Key_End, 100},     {Qt::Key_Home, 0}};
    for (const auto& k : keys) {
        QTest::keyClick(&G, k.Key);
        EXPECT_DOUBLE_EQ(G.position(), k.After) << QTest::toString(k.Key);
    }
    EXPECT_EQ(Changes, before + 8);
    // At Min already: no move, no event.
    QTest::keyClick(&G, Qt::Key_Down);
    EXPECT_EQ(Changes, before + 8);

    // The wheel: a notch a minor tick; half notches add up.
    EXPECT_TRUE(SendWheel(G, 120));
    EXPECT_DOUBLE_EQ(G.position(), 2.5);
    SendWheel(G, 60);
    EXPECT_DOUBLE_EQ(G.position(), 2.5);
    SendWheel(G, 60);
    EXPECT_DOUBLE_EQ(G.position(), 5);
    SendWheel(G, -240);
    EXPECT_DOUBLE_EQ(G.position(), 0);
    // One signal per change, the program's own included; OnChange only for
    // input's.
    EXPECT_EQ(moved.count(), Changes + 1);

    // Off again: input passes by once more.
    G.setInteractive(false);
    EXPECT_EQ(G.focusPolicy(), Qt::NoFocus);
    QTest::keyClick(&G, Qt::Key_End);
    EXPECT_EQ(G.Position(), 0);
}

TEST_F(TInteractive, TheFocusFrameShowsWhileTheGaugeHasTheFocus) {
    QWidget window;
    window.resize(220, 220);
    G.setParent(&window);
    G.SetInteractive(true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QImage plain = Grab(G);
    // Qt's styles frame a focus that came from the keyboard.
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(G.hasFocus());
    const QImage focused = Grab(G);
    EXPECT_NE(plain, focused);
    // Only inside the frames, and only near the edge: the dial's middle is as
    // it was.
    EXPECT_EQ(plain.pixel(0, 0), focused.pixel(0, 0));
    EXPECT_TRUE(rondex::testing::SamePixels(plain.copy(40, 40, 120, 120), focused.copy(40, 40, 120, 120)));
    G.clearFocus();
    EXPECT_EQ(Grab(G), plain);
    G.setParent(nullptr);
}

TEST_F(TInteractive, TheFocusFrameOfFramesWiderThanTheGaugeIsNothing) {
    // The drawing area's edges at the ends of int: the frame around it must
    // not overflow (the sanitizer builds report it) and shows nowhere.
    QWidget window;
    window.resize(220, 220);
    G.setParent(&window);
    G.SetInteractive(true);
    G.SetBevelWidth(std::numeric_limits<std::int32_t>::max());
    G.SetBevelInner(bvLowered);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QImage plain = Grab(G);
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(G.hasFocus());
    EXPECT_EQ(Grab(G), plain);
    G.setParent(nullptr);
}

} // namespace
