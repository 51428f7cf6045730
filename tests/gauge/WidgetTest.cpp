// SPDX-License-Identifier: MIT
// The widget around the drawing: events, paint timing, repaint requests and
// number formatting.
#include "GaugeTestSupport.h"
#include "../core/SelfClearing.h"

#include "qtcanvas/QtCanvas.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rondex::testing {
namespace {

using rondex::testing::SelfClearing;

// Exercises the widget by sending it Qt events, painting it through the test helpers or showing it
// in a window, and observes the result through its event handlers and getters. Handlers append to
// local logs or counters, which are reset once a test has reached its starting state. Repaints of
// a shown gauge wait in Qt's event queue, so that test must call ProcessEvents before it counts
// them. The number formatting test changes the process-wide default locale and uses TLocaleScope
// to put it back.
TEST(GaugeWidget, MouseEnterAndLeaveFireTheirEventsWithTheGaugeAsSender) {
    TRondex gauge;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    // Unassigned handlers are simply skipped.
    QCoreApplication::sendEvent(&gauge, &enter);
    QCoreApplication::sendEvent(&gauge, &leave);

    std::vector<std::pair<const char*, TObject*>> log;
    gauge.OnMouseEnter = [&](TObject* s) { log.emplace_back("enter", s); };
    gauge.OnMouseLeave = [&](TObject* s) { log.emplace_back("leave", s); };
    QCoreApplication::sendEvent(&gauge, &enter);
    QCoreApplication::sendEvent(&gauge, &leave);
    QCoreApplication::sendEvent(&gauge, &enter);
    TObject* self = &gauge;
    const std::vector<std::pair<const char*, TObject*>> want = {
        {"enter", self}, {"leave", self}, {"enter", self}};
    EXPECT_EQ(log, want);
}

// Clearing an event from inside its own handler replaces the callable that is still running. The
// gauge has to keep that callable alive until the call returns, and each event is tried in turn
// because each is raised from its own place.
TEST(GaugeWidget, EveryEventMayClearItselfFromItsOwnHandler) {
    TRondex gauge;
    // A move is sent with the left button held: without mouse tracking Qt
    // delivers no other.
    const auto mouse = [&](QEvent::Type Type, Qt::MouseButton Button) {
        QMouseEvent e(Type, QPointF(5, 5), QPointF(5, 5), Button,
                      Button == Qt::NoButton ? Qt::LeftButton : Button, Qt::NoModifier);
        QCoreApplication::sendEvent(&gauge, &e);
    };
    // A click needs the press and the release in this order; the rows for OnMouseDown, OnMouseUp
    // and OnClick share it.
    const auto click = [&] {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    };
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    // Arm is a function so that a handler is installed only when its row runs, just before Fire
    // raises the event.
    struct TCase {
        const char* Name;
        std::function<void()> Arm, Fire;
    };
    const TCase cases[] = {
        {"OnPaint", [&] { gauge.OnPaint = SelfClearing(gauge.OnPaint); }, [&] { Grab(gauge); }},
        {"OnMouseEnter", [&] { gauge.OnMouseEnter = SelfClearing(gauge.OnMouseEnter); },
         [&] { QCoreApplication::sendEvent(&gauge, &enter); }},
        {"OnMouseLeave", [&] { gauge.OnMouseLeave = SelfClearing(gauge.OnMouseLeave); },
         [&] { QCoreApplication::sendEvent(&gauge, &leave); }},
        {"OnMouseDown", [&] { gauge.OnMouseDown = SelfClearing(gauge.OnMouseDown); }, click},
        {"OnMouseUp", [&] { gauge.OnMouseUp = SelfClearing(gauge.OnMouseUp); }, click},
        {"OnClick", [&] { gauge.OnClick = SelfClearing(gauge.OnClick); }, click},
        {"OnDblClick", [&] { gauge.OnDblClick = SelfClearing(gauge.OnDblClick); },
         [&] { mouse(QEvent::MouseButtonDblClick, Qt::LeftButton); }},
        {"OnMouseMove", [&] { gauge.OnMouseMove = SelfClearing(gauge.OnMouseMove); },
         [&] { mouse(QEvent::MouseMove, Qt::NoButton); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arm();
        c.Fire();
        EXPECT_TRUE(SelfClearingCalled);
        EXPECT_TRUE(SelfClearingSurvived);
    }
}

TEST(GaugeWidget, EndingALoadLeavesEachNeedlesZoneToItsNextTrigger) {
    // With an owner, as a gauge read from a stored form: no needle at first.
    QWidget owner;
    TRondex gauge(&owner);
    std::vector<std::string> events;
    gauge.OnNeedleZoneEnter = [&](TObject*, std::int32_t n, std::int32_t z) {
        events.push_back("enter " + std::to_string(n) + " " + std::to_string(z));
    };
    gauge.OnNeedleZoneExit = [&](TObject*, std::int32_t n, std::int32_t z) {
        events.push_back("exit " + std::to_string(n) + " " + std::to_string(z));
    };
    gauge.BeginLoading();
    // The needle at 50 lies between the zone limits 20 and 100 that follow, so it belongs to zone
    // 1.
    gauge.Needles().Add().SetPosition(50);
    for (Extended p : {20, 100})
        gauge.Scale().Zones().Add().SetPosition(p);
    // A paint in the middle of the load; anything logged up to here is dropped, so the next check
    // covers EndLoading alone.
    Grab(gauge);
    events.clear();

    gauge.EndLoading();
    // The message is evaluated only when the check fails, and then the list has a first element.
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_TRUE(gauge.Scale().Dirty()); // the load still ends with a rebuild
    // 60 lies in the same zone as 50, so this event does not come from crossing a limit. It is the
    // zone the load left unreported, entered without an exit before it.
    gauge.SetPosition(60);
    EXPECT_EQ(events, std::vector<std::string>{"enter 0 1"});
}

TEST(GaugeWidget, EveryPaintIsTimedAndReportedOnce) {
    TRondex gauge;
    EXPECT_EQ(gauge.PaintTime(), 0);
    std::vector<Extended> seen;
    gauge.OnPaint = [&](TObject* s) {
        EXPECT_EQ(s, static_cast<TObject*>(&gauge));
        seen.push_back(gauge.PaintTime());
    };
    Grab(gauge);
    RenderOnImage(gauge);
    // Ends the test on a wrong count, since both elements are read below.
    ASSERT_EQ(seen.size(), 2u);
    // The handler reads the time of the paint that has just ended.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_EQ(gauge.PaintTime(), seen[1]);
}

// In a shown window the changes reach the screen through Qt's own repaint
// requests: one paint per batch of changes, and a rebuild only when the scale
// image changed.
TEST(GaugeWidget, ShownGaugeRepaintsOnChangesAndRebuildsOnlyForTheScale) {
    TProbeGauge gauge;
    int paints = 0;
    gauge.OnPaint = [&](TObject*) { ++paints; };
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    ProcessEvents();
    ASSERT_GE(paints, 1);
    // Taken once the window has settled. Showing it may paint more than once, so later checks
    // count from this number and not from zero.
    const int rebuilds = gauge.Rebuilds;

    paints = 0;
    ProcessEvents();
    EXPECT_EQ(paints, 0) << "nothing changed";

    // Two changes before the event loop runs are merged by Qt into one paint. The needle is not
    // part of the scale image, so nothing is rebuilt.
    gauge.SetPosition(60);
    gauge.SetPosition(61);
    ProcessEvents();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(gauge.Rebuilds, rebuilds);

    // paints keeps adding up from the reset above, so 2 means one more paint. The bevel colour
    // leaves the scale image as it is, while the face colour and the size below each cost one
    // rebuild.
    gauge.SetBevelShadowColor(clRed);
    ProcessEvents();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(gauge.Rebuilds, rebuilds);

    gauge.SetColor(clYellow);
    ProcessEvents();
    EXPECT_EQ(paints, 3);
    EXPECT_EQ(gauge.Rebuilds, rebuilds + 1);

    gauge.resize(180, 220);
    ProcessEvents();
    EXPECT_EQ(paints, 4);
    EXPECT_EQ(gauge.Rebuilds, rebuilds + 2);
}

// Restores the default locale however the test ends.
TEST(GaugeWidget, FontIsTheWidgetsFontBothWays) {
    QWidget window;
    TRondex gauge(&window);
    QLabel child(&gauge);

    // Height is the pixel size with its sign reversed: 17 pixels read as -17, and setting -23
    // gives a Qt font of 23 pixels.
    QFont qt(QStringLiteral("Liberation Serif"));
    qt.setPixelSize(17);
    qt.setBold(true);
    gauge.setFont(qt);
    EXPECT_EQ(gauge.Font().Name(), "Liberation Serif");
    EXPECT_EQ(gauge.Font().Height(), -17);
    EXPECT_EQ(gauge.Font().Style(), fsBold);

    gauge.Font().SetHeight(-23);
    gauge.Font().SetName("DejaVu Sans");
    EXPECT_EQ(gauge.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(gauge.font().pixelSize(), 23);
    // Children that inherit their font follow the gauge's.
    EXPECT_EQ(child.font().pixelSize(), 23);
    EXPECT_EQ(gauge.Font().Height(), -23);
}

// Matching a font sets up the font database, which costs more than all else
// a gauge does until its first paint: a gauge that is made, and not yet
// painted or asked, has matched none; asked, it has the family and size the
// widget's font matched when it was made.
TEST(GaugeWidget, TheWidgetsFontIsMatchedWhenFirstAskedNotWhenMade) {
    QWidget window;
    QFont requested(QStringLiteral("Liberation Serif"));
    requested.setPixelSize(15);
    window.setFont(requested);
    TRondex gauge(&window);
    const TRondex& made = gauge;
    EXPECT_FALSE(made.Font().Found());
    EXPECT_FALSE(made.Scale().Font().Found());
    const QFontInfo info(requested);
    EXPECT_EQ(made.Scale().Font().Name(), info.family().toStdString());
    EXPECT_EQ(made.Scale().Font().Height(), -info.pixelSize());
    EXPECT_FALSE(made.Font().Found());
    EXPECT_EQ(made.Font().Name(), info.family().toStdString());
    EXPECT_EQ(made.Font().Height(), -info.pixelSize());
    EXPECT_TRUE(made.Font().Found());
    // A font set before the first question is the one asked about.
    TRondex other(&window);
    other.Font().SetHeight(-21);
    EXPECT_EQ(other.Font().Name(), info.family().toStdString());
    EXPECT_EQ(other.font().pixelSize(), 21);
}

// Sets the default locale for the length of a block. It cannot be copied, because a copy would
// restore the saved locale a second time when it is destroyed.
class TLocaleScope {
public:
    explicit TLocaleScope(const QLocale& Locale) { QLocale::setDefault(Locale); }
    ~TLocaleScope() { QLocale::setDefault(FSaved); }
    TLocaleScope(const TLocaleScope&) = delete;
    TLocaleScope& operator=(const TLocaleScope&) = delete;

private:
    // A default-constructed QLocale takes the current default. Members are initialised before the
    // constructor body runs, so this holds the old locale when setDefault replaces it.
    QLocale FSaved;
};

TEST(GaugeWidget, ValueTextsUseTheLocalesDecimalSeparatorOnly) {
    TRondex gauge;
    {
        // The gauge already exists at this point, so the separator has to be looked up when a
        // value is formatted, not when the gauge is created.
        TLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(gauge.FormatValue(1.5, 1), "1,5");
        EXPECT_EQ(gauge.FormatValue(-2.25, 2), "-2,25");
        // No digit grouping, and no separator without decimals.
        EXPECT_EQ(gauge.FormatValue(12345.5, 1), "12345,5");
        EXPECT_EQ(gauge.FormatValue(40, 0), "40");
    }
    TLocaleScope c(QLocale::c());
    EXPECT_EQ(gauge.FormatValue(1.5, 1), "1.5");
}

TEST(GaugeWidget, SystemColoursFollowThePaletteAndItsColourGroup) {
    // Each lands on a role of its own, asked for more than once in a row as
    // a paint does.
    TRondex gauge;
    QPalette p = DistinctPalette();
    // Only the disabled group gets this colour, so the gauge resolves to it only by choosing the
    // group that matches its state.
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(11, 22, 33));
    gauge.setPalette(p);
    const auto face = [&] { return gauge.ResolveColor(clBtnFace); };
    EXPECT_EQ(face(), FromQColor(p.color(QPalette::Active, QPalette::Button)));
    EXPECT_EQ(face(), FromQColor(p.color(QPalette::Active, QPalette::Button)));
    gauge.setEnabled(false);
    EXPECT_EQ(face(), RGB(11, 22, 33));
    gauge.setEnabled(true);
    // Without a group the colour goes into all three, so the face colour resolved earlier is out
    // of date and must be looked up again.
    p.setColor(QPalette::Button, QColor(200, 100, 50));
    gauge.setPalette(p);
    EXPECT_EQ(face(), RGB(200, 100, 50));
    EXPECT_EQ(gauge.ResolveColor(clBtnShadow), FromQColor(p.color(QPalette::Dark)));
}

// The scale image holds system colours as well as the frames and needles:
// all of them come from one colour group, the one the widget is in now.
TEST(GaugeWidget, DisabledOrInactiveGaugeDrawsEverythingInOneColourGroup) {
    QPalette p = DistinctPalette();
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(11, 22, 33));
    p.setColor(QPalette::Disabled, QPalette::Dark, QColor(44, 55, 66));
    p.setColor(QPalette::Disabled, QPalette::Light, QColor(77, 88, 99));
    const auto dressed = [&p](TRondex& g) {
        g.setPalette(p);
        g.Scale().SetOptions({soShowZones, soShowMajorTicks, soShowValues});
        g.Scale().SetColor(clBtnShadow);
        g.SetCaption("rpm");
    };
    TRondex gauge, disabled;
    dressed(gauge);
    dressed(disabled);
    disabled.setEnabled(false);
    const QImage enabled = Grab(gauge);
    gauge.setEnabled(false);
    EXPECT_TRUE(SamePixels(Grab(gauge), Grab(disabled)));
    gauge.setEnabled(true);
    EXPECT_TRUE(SamePixels(Grab(gauge), enabled));

    // A window that loses the focus to another draws from the inactive group.
    p.setColor(QPalette::Inactive, QPalette::Button, QColor(33, 22, 11));
    gauge.setPalette(p);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gauge));
    Grab(gauge);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(gauge.isActiveWindow());
    const QImage inactive = Grab(gauge);
    gauge.InvalidateGauge();
    EXPECT_TRUE(SamePixels(inactive, Grab(gauge)));
}

} // namespace
} // namespace rondex::testing
