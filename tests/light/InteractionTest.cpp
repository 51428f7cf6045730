// SPDX-License-Identifier: MIT
// The lightweight gauge's interactive mode through FLTK's own dispatch: the
// event state set as FLTK sets it, then Fl::handle on the shown window.
#include "LightTestSupport.h"

#include "base/Geometry.h"
#include "core/Interaction.h"

#include <FL/Fl.H>

#include <gtest/gtest.h>

namespace {

using namespace rondex;
using rondex::light::TRondex;
using rondex::testing::TShownWindow;

struct TFltkInput : ::testing::Test {
    TShownWindow Shown{220, 220};
    TRondex G{&Shown.Window()};
    int Changes = 0;

    TFltkInput() {
        G.Control()->resize(10, 10, 200, 200);
        G.Needles().Add();
        // A minor tick of 2.5, a major one of 10.
        G.Scale().TicksMinor().SetCount(4);
        G.OnChange = [this](TObject* Sender) {
            EXPECT_EQ(Sender, &G);
            ++Changes;
        };
        Shown.Snapshot();
    }
    // A window pixel at Fraction of the dial radius in the direction of Value.
    void PointAt(Extended Value, Extended Fraction) {
        const TRect area = DrawingArea(G, G.Control()->ClientRect());
        const TDialGeometry d = ComputeDialGeometry(G.Scale(), area.Width(), area.Height());
        const Extended t = AngleOfValue(G.Scale(), d.StartAngle, Value), r = d.DialRadius * Fraction;
        Fl::e_x = G.Control()->x() + Round(area.Left + d.CenterX - r * CosDeg(t));
        Fl::e_y = G.Control()->y() + Round(area.Top + d.CenterY - r * SinDeg(t));
    }
    int Mouse(int Event, Extended Value, Extended Fraction) {
        PointAt(Value, Fraction);
        Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
        Fl::e_state = Event == FL_RELEASE ? 0 : FL_BUTTON1;
        return Fl::handle(Event, &Shown.Window());
    }
    int Key(int Sym) {
        Fl::e_keysym = Sym;
        Fl::e_text = const_cast<char*>("");
        Fl::e_length = 0;
        return Fl::handle(FL_KEYBOARD, &Shown.Window());
    }
    int Wheel(int Notches) {
        PointAt(50, 0.5L);
        Fl::e_dx = 0;
        Fl::e_dy = Notches;
        return Fl::handle(FL_MOUSEWHEEL, &Shown.Window());
    }
};

TEST_F(TFltkInput, OffTheControlTakesNeitherFocusNorInput) {
    Mouse(FL_PUSH, 70, 1);
    Mouse(FL_RELEASE, 70, 1);
    EXPECT_NE(Fl::focus(), G.Control());
    Key(FL_End);
    Wheel(-1);
    EXPECT_EQ(G.Position(), 0);
    EXPECT_EQ(Changes, 0);
}

TEST_F(TFltkInput, ClicksDragsKeysAndTheWheelMoveTheNeedle) {
    G.SetInteractive(true);
    // A click on the band takes the focus and the value there.
    EXPECT_EQ(Mouse(FL_PUSH, 70, 1), 1);
    EXPECT_EQ(Fl::focus(), G.Control());
    EXPECT_NEAR(double(G.Position()), 70, 1);
    Mouse(FL_RELEASE, 70, 1);
    EXPECT_EQ(Changes, 1);
    // A drag of the needle from its middle.
    Mouse(FL_PUSH, G.Position(), 0.5L);
    EXPECT_EQ(Changes, 1);
    Mouse(FL_DRAG, 30, 0.4L);
    EXPECT_NEAR(double(G.Position()), 30, 1);
    Mouse(FL_RELEASE, 30, 0.4L);
    EXPECT_EQ(Changes, 2);

    G.SetPosition(40);
    const struct {
        int Sym;
        Extended After;
    } keys[] = {{FL_Up, 42.5L},      {FL_Right, 45},     {FL_Down, 42.5L}, {FL_Left, 40},
                {FL_Page_Up, 50},    {FL_Page_Down, 40}, {FL_End, 100},    {FL_Home, 0}};
    for (const auto& k : keys) {
        EXPECT_EQ(Key(k.Sym), 1);
        EXPECT_EQ(G.Position(), k.After) << k.Sym;
    }
    EXPECT_EQ(Changes, 10);
    // FLTK counts wheel notches positive towards the user: down the scale.
    EXPECT_EQ(Wheel(-2), 1);
    EXPECT_EQ(G.Position(), 5);
    Wheel(1);
    EXPECT_EQ(G.Position(), 2.5L);
    EXPECT_EQ(Changes, 12);

    // Off again: the focus goes, and input with it.
    G.SetInteractive(false);
    EXPECT_NE(Fl::focus(), G.Control());
    Key(FL_End);
    EXPECT_EQ(G.Position(), 2.5L);
}

TEST_F(TFltkInput, TheFocusFrameShowsOnlyWhileTheControlHasTheFocus) {
    G.SetInteractive(true);
    const QImage plain = Shown.Snapshot();
    G.Control()->take_focus();
    ASSERT_EQ(Fl::focus(), G.Control());
    const QImage focused = Shown.Snapshot();
    EXPECT_NE(plain, focused);
    EXPECT_EQ(plain.copy(60, 60, 100, 100), focused.copy(60, 60, 100, 100));
    Fl::focus(nullptr);
    EXPECT_EQ(Shown.Snapshot(), plain);
}

} // namespace
