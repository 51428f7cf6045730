// SPDX-License-Identifier: MIT
// The object model of the gauge: limits, change notification, zone order and
// zone tracking, and what survives event handlers that rearrange the gauge.
#include "SelfClearing.h"
#include "TestGauge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace rondex;
using rondex::testing::SelfClearing;
using rondex::testing::SelfClearingCalled;
using rondex::testing::SelfClearingSurvived;
using rondex::testing::TTestGauge;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using TEvents = std::vector<std::string>;
using TZoneHandler = std::function<void(std::int32_t N, std::int32_t Z)>;

// NaN compares false with everything, itself included, so a setter that only asks whether the
// value differs would take each write of it as a change. The rows that use it check that it is
// caught before that.
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
// Written as a value, and negated as the direction in which the range test steps down by one
// representable number.
constexpr Extended Inf = std::numeric_limits<Extended>::infinity();

// Each zone is added first and positioned afterwards, so one call makes several reports and sorts
// as it goes: {60, 20, 100, 40} ends as indexes 0 .. 3 at 20, 40, 60, 100. The needles are checked
// again along the way, which is why tests that look at events call ResetRecord after this.
void AddZones(TTestGauge& g, std::initializer_list<Extended> Positions) {
    for (Extended p : Positions)
        g.Scale().Zones().Add().SetPosition(p);
}

// Reads by index and does not sort, so the result shows the order the collection itself keeps.
std::vector<Extended> ZonePositions(const TTestGauge& g) {
    std::vector<Extended> result;
    for (std::int32_t i = 0; i < g.Scale().Zones().Count(); ++i)
        result.push_back(g.Scale().Zones().Items(i).Position());
    return result;
}

// Zones at equal positions cannot be told apart by position. A colour stays with its zone when the
// collection sorts, so it serves as the zone's tag.
std::vector<TColor> ZoneColors(const TTestGauge& g) {
    std::vector<TColor> result;
    for (std::int32_t i = 0; i < g.Scale().Zones().Count(); ++i)
        result.push_back(g.Scale().Zones().Items(i).Color());
    return result;
}

// Runs Extra after the gauge has logged the event, so the log shows the
// events in the order they were raised even when Extra raises more.
void AfterExit(TTestGauge& g, TZoneHandler Extra) {
    // The capture copies the present handler before the assignment replaces it, so the logging
    // handler runs inside the new one and a second wrapping would nest around the first. Capturing
    // by reference would make the handler call itself without end.
    g.OnNeedleZoneExit = [log = g.OnNeedleZoneExit, Extra](TObject* s, std::int32_t n,
                                                           std::int32_t z) {
        log(s, n, z);
        // Extra may move needles or delete zones, which raises events that come back into this
        // same lambda before the outer call returns. A handler that must act once therefore needs
        // a flag of its own, set before it acts.
        Extra(n, z);
    };
}
void AfterEnter(TTestGauge& g, TZoneHandler Extra) {
    // Wraps the enter event as AfterExit wraps the exit event. Both can be installed on one gauge,
    // since each keeps its own copy of the handler it replaced.
    g.OnNeedleZoneEnter = [log = g.OnNeedleZoneEnter, Extra](TObject* s, std::int32_t n,
                                                             std::int32_t z) {
        log(s, n, z);
        Extra(n, z);
    };
}

// Puts the process-wide reporter back however the test ends.
class TReporterGuard {
public:
    // SetCollectionReporter hands back the reporter it replaces, so installing the new one and
    // saving the old one are a single step.
    explicit TReporterGuard(TCollectionReporter r)
        : FPrevious(SetCollectionReporter(std::move(r))) {}
    // Runs when a failed ASSERT returns early or an exception leaves the scope as well, so a
    // reporter that captures locals of a test cannot outlive them.
    ~TReporterGuard() { SetCollectionReporter(std::move(FPrevious)); }
    // Two guards with the same saved reporter would both restore it, the first of them while the
    // other's scope still counts on the replacement.
    TReporterGuard(const TReporterGuard&) = delete;
    TReporterGuard& operator=(const TReporterGuard&) = delete;

private:
    TCollectionReporter FPrevious;
};

// --- Limits -----------------------------------------------------------------

TEST(ModelLimits, SettersClampToTheirRanges) {
    struct TCase {
        const char* Name;
        std::function<void(TTestGauge&)> Write;
        // Read widens to 64 bits so that one table can hold getters of differing integer types.
        std::function<std::int64_t(TTestGauge&)> Read;
        std::int64_t Expected;
    };
    const auto angle = [](TTestGauge& g) { return g.Scale().Angle(); };
    // The upper limit of the angle depends on the alignment, so the alignment has to be in place
    // before SetAngle runs. The other way round SetAlign would do the cutting, and the row would
    // no longer be about the angle's setter.
    const auto alignThenAngle = [](TScaleAlignment a, std::int32_t v) {
        return [a, v](TTestGauge& g) {
            g.Scale().SetAlign(a);
            g.Scale().SetAngle(v);
        };
    };
    // The lower limit of the angle is 3 for a centred and a corner scale alike. The upper one
    // follows the alignment: 360 for the full circle, 180 for a half on the left or right, 90 for
    // a corner. Most other rows write just outside one end of a range and expect that end back.
    const TCase cases[] = {
        {"Angle 2, centre", alignThenAngle(saCenter, 2), angle, 3},
        {"Angle 400, centre", alignThenAngle(saCenter, 400), angle, 360},
        {"Angle 200, left", alignThenAngle(saLeft, 200), angle, 180},
        {"Angle 200, right", alignThenAngle(saRight, 200), angle, 180},
        {"Angle 100, left bottom", alignThenAngle(saLeftBottom, 100), angle, 90},
        {"Angle 100, right bottom", alignThenAngle(saRightBottom, 100), angle, 90},
        {"Angle 2, right bottom", alignThenAngle(saRightBottom, 2), angle, 3},
        {"AngleOffset -400", [](TTestGauge& g) { g.Scale().SetAngleOffset(-400); },
         [](TTestGauge& g) { return g.Scale().AngleOffset(); }, -360},
        {"AngleOffset 400", [](TTestGauge& g) { g.Scale().SetAngleOffset(400); },
         [](TTestGauge& g) { return g.Scale().AngleOffset(); }, 360},
        {"Decimals 12", [](TTestGauge& g) { g.Scale().SetDecimals(12); },
         [](TTestGauge& g) { return g.Scale().Decimals(); }, 9},
        {"Decimals -1", [](TTestGauge& g) { g.Scale().SetDecimals(-1); },
         [](TTestGauge& g) { return g.Scale().Decimals(); }, 0},
        {"scale Width 0", [](TTestGauge& g) { g.Scale().SetWidth(0); },
         [](TTestGauge& g) { return g.Scale().Width(); }, 1},
        {"Margin -5", [](TTestGauge& g) { g.Scale().SetMargin(-5); },
         [](TTestGauge& g) { return g.Scale().Margin(); }, 0},
        {"TicksMajor Count 0", [](TTestGauge& g) { g.Scale().TicksMajor().SetCount(0); },
         [](TTestGauge& g) { return g.Scale().TicksMajor().Count(); }, 1},
        {"TicksMinor Count INT_MIN",
         [](TTestGauge& g) {
             // The smallest 32-bit value has no positive counterpart, so a clamp that negates it
             // or subtracts from it would overflow. A plain comparison with the lower limit gives
             // 1.
             g.Scale().TicksMinor().SetCount(std::numeric_limits<std::int32_t>::min());
         },
         [](TTestGauge& g) { return g.Scale().TicksMinor().Count(); }, 1},
        {"TicksMinor Length -1", [](TTestGauge& g) { g.Scale().TicksMinor().SetLength(-1); },
         [](TTestGauge& g) { return g.Scale().TicksMinor().Length(); }, 0},
        {"TicksMajor Width 0", [](TTestGauge& g) { g.Scale().TicksMajor().SetWidth(0); },
         [](TTestGauge& g) { return g.Scale().TicksMajor().Width(); }, 1},
        {"needle Width 0", [](TTestGauge& g) { g.Needles().Items(0).SetWidth(0); },
         [](TTestGauge& g) { return g.Needles().Items(0).Width(); }, 1},
        {"Center Radius -3", [](TTestGauge& g) { g.Needles().Items(0).Center().SetRadius(-3); },
         [](TTestGauge& g) { return g.Needles().Items(0).Center().Radius(); }, 0},
        {"BevelWidth 0", [](TTestGauge& g) { g.SetBevelWidth(0); },
         [](TTestGauge& g) { return g.BevelWidth(); }, 1},
        {"BorderWidth -1", [](TTestGauge& g) { g.SetBorderWidth(-1); },
         [](TTestGauge& g) { return g.BorderWidth(); }, 0},
    };
    for (const auto& c : cases) {
        // A fresh gauge for each row, so that a value clamped by one row is not the starting point
        // of the next.
        TTestGauge g;
        c.Write(g);
        EXPECT_EQ(c.Read(g), c.Expected) << c.Name;
    }
}

TEST(ModelLimits, AlignShrinksTheAngleAndNeverGrowsItBack) {
    TTestGauge g;
    TScale& s = g.Scale();
    // The steps below show shrinking only if the start is wider than 180, hence an ASSERT on the
    // default.
    ASSERT_EQ(s.Angle(), 270);
    s.SetAlign(saLeft);
    EXPECT_EQ(s.Angle(), 180);
    s.SetAlign(saLeftBottom);
    EXPECT_EQ(s.Angle(), 90);
    s.SetAlign(saCenter);
    // A centred scale would allow 360, but SetAlign only lowers an angle above the limit and does
    // not remember the 270 it started from.
    EXPECT_EQ(s.Angle(), 90);
    // And a narrow angle survives the switch untouched.
    s.SetAngle(45);
    // The limit on the right is 180, and 45 already lies below it.
    s.SetAlign(saRight);
    EXPECT_EQ(s.Angle(), 45);
}

// --- Change notification ------------------------------------------------------

TEST(ModelNotification, EachChangeEitherRebuildsTheScaleOrOnlyRepaints) {
    // Stale means the scale is marked dirty and a repaint is asked for. RepaintOnly asks for the
    // repaint but leaves the cached scale image valid. Nothing does neither.
    enum TEffect { Stale, RepaintOnly, Nothing };
    struct TCase {
        const char* Name;
        std::function<void(TTestGauge&)> Change;
        TEffect Effect;
    };
    // These two look the object up when the row runs, because the gauge does not exist yet when
    // the table is built. Zone 0 is the one at 20 and needle 0 stands at 10, as the loop below
    // sets them.
    const auto zone = [](TTestGauge& g) -> TZone& { return g.Scale().Zones().Items(0); };
    const auto needle = [](TTestGauge& g) -> TNeedle& { return g.Needles().Items(0); };
    // Rows ending in "unchanged" depend on the gauge's defaults, such as angle 270, maximum 100,
    // 10 major ticks, a black needle and a knob radius of 5. If a default changes, its row turns
    // into a real change and fails. Rewriting a zone's Position is the exception among them: it
    // marks the scale stale even with the same value.
    const TCase cases[] = {
        // The scale's own settings.
        {"scale Align", [](TTestGauge& g) { g.Scale().SetAlign(saLeft); }, Stale},
        {"scale Angle", [](TTestGauge& g) { g.Scale().SetAngle(180); }, Stale},
        {"scale AngleOffset", [](TTestGauge& g) { g.Scale().SetAngleOffset(10); }, Stale},
        {"scale Color", [](TTestGauge& g) { g.Scale().SetColor(clRed); }, Stale},
        {"scale Decimals", [](TTestGauge& g) { g.Scale().SetDecimals(2); }, Stale},
        {"scale Direction", [](TTestGauge& g) { g.Scale().SetDirection(sdCCW); }, Stale},
        {"scale Margin", [](TTestGauge& g) { g.Scale().SetMargin(8); }, Stale},
        {"scale TicksOffset", [](TTestGauge& g) { g.Scale().SetTicksOffset(-3); }, Stale},
        {"scale Visible", [](TTestGauge& g) { g.Scale().SetVisible(false); }, Stale},
        {"scale Width", [](TTestGauge& g) { g.Scale().SetWidth(20); }, Stale},
        {"scale Min", [](TTestGauge& g) { g.Scale().SetMin(-10); }, Stale},
        {"scale Max", [](TTestGauge& g) { g.Scale().SetMax(110); }, Stale},
        {"scale Options",
         [](TTestGauge& g) { g.Scale().SetOptions(g.Scale().Options() | soHideFirstValue); },
         Stale},
        {"scale Font contents", [](TTestGauge& g) { g.Scale().Font().SetHeight(-20); }, Stale},
        {"scale Font assigned",
         [](TTestGauge& g) {
             TFont f;
             f.SetName("DejaVu Sans");
             g.Scale().SetFont(f);
         },
         Stale},
        {"scale Picture contents",
         [](TTestGauge& g) { g.Scale().Picture().SetBitmap(TBitmap(4, 4)); }, Stale},
        {"scale Picture graphic",
         [](TTestGauge& g) {
             // Setting the bitmap already marks the scale stale, so the record is cleared in
             // between. What is left to measure is whether a change inside the graphic travels
             // through the picture to the scale.
             g.Scale().Picture().SetBitmap(TBitmap(4, 4));
             g.ResetRecord();
             g.Scale().Picture().Graphic()->SetTransparent(true);
         },
         Stale},
        {"major tick Color", [](TTestGauge& g) { g.Scale().TicksMajor().SetColor(clRed); }, Stale},
        {"major tick Count", [](TTestGauge& g) { g.Scale().TicksMajor().SetCount(5); }, Stale},
        {"minor tick Length", [](TTestGauge& g) { g.Scale().TicksMinor().SetLength(3); }, Stale},
        {"minor tick Width", [](TTestGauge& g) { g.Scale().TicksMinor().SetWidth(2); }, Stale},
        {"minor tick Shape", [](TTestGauge& g) { g.Scale().TicksMinor().SetShape(tsCircle); },
         Stale},
        // Zones.
        {"zone added", [](TTestGauge& g) { g.Scale().Zones().Add(); }, Stale},
        {"zone removed", [](TTestGauge& g) { g.Scale().Zones().Delete(0); }, Stale},
        {"zones cleared", [](TTestGauge& g) { g.Scale().Zones().Clear(); }, Stale},
        {"zone Color", [zone](TTestGauge& g) { zone(g).SetColor(clLime); }, Stale},
        {"zone Visible", [zone](TTestGauge& g) { zone(g).SetVisible(false); }, Stale},
        {"zone Position", [zone](TTestGauge& g) { zone(g).SetPosition(30); }, Stale},
        {"zone Position unchanged", [zone](TTestGauge& g) { zone(g).SetPosition(20); }, Stale},
        // The gauge's frame and settings.
        {"BevelInner", [](TTestGauge& g) { g.SetBevelInner(bvLowered); }, Stale},
        {"BevelOuter", [](TTestGauge& g) { g.SetBevelOuter(bvNone); }, Stale},
        {"BevelWidth", [](TTestGauge& g) { g.SetBevelWidth(3); }, Stale},
        {"BorderWidth", [](TTestGauge& g) { g.SetBorderWidth(2); }, Stale},
        {"CaptionLayout", [](TTestGauge& g) { g.SetCaptionLayout(clBottom); }, Stale},
        {"UseGDIPlus", [](TTestGauge& g) { g.SetUseGDIPlus(true); }, Stale},
        {"BevelHighLightColor", [](TTestGauge& g) { g.SetBevelHighLightColor(clWhite); },
         RepaintOnly},
        {"BevelShadowColor", [](TTestGauge& g) { g.SetBevelShadowColor(clBlack); }, RepaintOnly},
        // Needles and their knobs are drawn over the cached image.
        {"needle Color", [needle](TTestGauge& g) { needle(g).SetColor(clRed); }, RepaintOnly},
        {"needle Width", [needle](TTestGauge& g) { needle(g).SetWidth(9); }, RepaintOnly},
        {"needle Shape", [needle](TTestGauge& g) { needle(g).SetShape(nsStraight); }, RepaintOnly},
        {"needle Visible", [needle](TTestGauge& g) { needle(g).SetVisible(false); }, RepaintOnly},
        {"needle AdjustLength", [needle](TTestGauge& g) { needle(g).SetAdjustLength(-4); },
         RepaintOnly},
        {"needle Position", [needle](TTestGauge& g) { needle(g).SetPosition(15); }, RepaintOnly},
        {"gauge Position", [](TTestGauge& g) { g.SetPosition(15); }, RepaintOnly},
        {"needle added", [](TTestGauge& g) { g.Needles().Add(); }, RepaintOnly},
        {"needle removed", [](TTestGauge& g) { g.Needles().Delete(0); }, RepaintOnly},
        {"Center Color", [needle](TTestGauge& g) { needle(g).Center().SetColor(clRed); },
         RepaintOnly},
        {"Center Radius", [needle](TTestGauge& g) { needle(g).Center().SetRadius(8); },
         RepaintOnly},
        {"Center Visible", [needle](TTestGauge& g) { needle(g).Center().SetVisible(false); },
         RepaintOnly},
        // Writing what is already there costs nothing.
        {"CaptionLayout unchanged", [](TTestGauge& g) { g.SetCaptionLayout(clAboveCenter); },
         Nothing},
        {"BevelShadowColor unchanged", [](TTestGauge& g) { g.SetBevelShadowColor(clBtnShadow); },
         Nothing},
        {"BevelWidth clamped to current", [](TTestGauge& g) { g.SetBevelWidth(0); }, Nothing},
        {"scale Angle unchanged", [](TTestGauge& g) { g.Scale().SetAngle(270); }, Nothing},
        {"scale Max unchanged", [](TTestGauge& g) { g.Scale().SetMax(100); }, Nothing},
        {"scale Max NaN", [](TTestGauge& g) { g.Scale().SetMax(NaN); }, Nothing},
        {"scale Min NaN", [](TTestGauge& g) { g.Scale().SetMin(NaN); }, Nothing},
        {"scale Options unchanged",
         [](TTestGauge& g) { g.Scale().SetOptions(g.Scale().Options()); }, Nothing},
        {"scale Font same contents",
         [](TTestGauge& g) {
             // A different font object with equal contents. SetFont has to compare what the fonts
             // hold, not which object they are, for this to cost nothing.
             TFont f;
             f.Assign(g.Scale().Font());
             g.Scale().SetFont(f);
         },
         Nothing},
        {"major tick Count unchanged", [](TTestGauge& g) { g.Scale().TicksMajor().SetCount(10); },
         Nothing},
        {"zone Color unchanged", [zone](TTestGauge& g) { zone(g).SetColor(zone(g).Color()); },
         Nothing},
        {"needle Color unchanged", [needle](TTestGauge& g) { needle(g).SetColor(clBlack); },
         Nothing},
        {"needle Position NaN", [needle](TTestGauge& g) { needle(g).SetPosition(NaN); }, Nothing},
        {"Center Radius unchanged", [needle](TTestGauge& g) { needle(g).Center().SetRadius(5); },
         Nothing},
    };
    for (const auto& c : cases) {
        TTestGauge g;
        // Two zones and a needle at 10 are the common start. Moving the needle to 15 stays inside
        // zone 0, so its rows measure the repaint of a move without any zone event.
        AddZones(g, {20, 60});
        g.Needles().Items(0).SetPosition(10);
        // A new gauge starts with a dirty scale, and the setup adds changes of its own. Unless the
        // reset clears that flag too, a row that fails to mark the scale stale would still pass,
        // which is what the ASSERT rules out.
        g.ResetRecord();
        ASSERT_FALSE(g.Scale().Dirty()) << c.Name;

        c.Change(g);
        EXPECT_EQ(g.Scale().Dirty(), c.Effect == Stale) << c.Name;
        // Just the presence of a repaint request counts here. One change may ask more than once,
        // so no exact number is expected.
        if (c.Effect == Nothing)
            EXPECT_EQ(g.Invalidations, 0) << c.Name;
        else
            EXPECT_GT(g.Invalidations, 0) << c.Name;
    }
}

// --- Range --------------------------------------------------------------------

TEST(ModelRange, MinAndMaxKeepAMillionthApart) {
    // The value being written gives way, not the other end. Writing Max 0 onto Min 0 moves Max up
    // to 0.000001, and writing Min 150 over Max 100 stops Min at 99.999999 while Max stays at 100.
    TTestGauge g;
    g.Scale().SetMax(0);
    EXPECT_EQ(g.Scale().Min(), 0);
    EXPECT_EQ(g.Scale().Max(), 0.000001L);

    TTestGauge h;
    h.Scale().SetMin(150);
    EXPECT_EQ(h.Scale().Max(), 100);
    EXPECT_EQ(h.Scale().Min(), 100 - 0.000001L);
    EXPECT_NEAR(double(h.Scale().Min()), 99.999999, 1e-9);
}

TEST(ModelRange, TheRangeStaysAMillionthWideAtEveryMagnitude) {
    // From about 1e6 up Min + 0.000001 rounds to fewer digits than the
    // millionth has; at 2e15 it rounds back to Min itself.
    for (Extended at : {0.5L, 1e6L, 1e13L, 2e15L, -2e15L, 1e300L, -1e4000L, 1e4000L}) {
        // Values such as 1e4000 lie outside the range of a double, so the name is streamed from
        // the Extended itself.
        std::ostringstream name;
        name << at;
        SCOPED_TRACE(name.str());
        // Max written onto Min, then Min onto Max.
        TTestGauge g;
        // Max starts at 100 and would hold Min just below it, so for larger values Max is moved
        // out of the way first. The second gauge does the same with Min for negative values. The
        // two ASSERTs confirm that the first end sits exactly on the value before the other is
        // written onto it.
        if (at > 100) g.Scale().SetMax(at * 2);
        g.Scale().SetMin(at);
        ASSERT_EQ(g.Scale().Min(), at);
        g.Scale().SetMax(at);
        TTestGauge h;
        if (at < 0) h.Scale().SetMin(at * 2);
        h.Scale().SetMax(at);
        ASSERT_EQ(h.Scale().Max(), at);
        h.Scale().SetMin(at);
        for (const TScale* s : {&g.Scale(), &h.Scale()}) {
            // With a 64-bit mantissa, neighbouring numbers near 1e13 lie 2^-20 apart, about
            // 0.00000095. Adding a millionth rounds to one such step, which is too narrow, so the
            // end has to move by two. Near 2e15 the step is 2^-13, about 0.00012, and one step is
            // enough.
            EXPECT_GE(s->ScaleRange(), 0.000001L);
            // And no wider than it must be: one representable value less falls short.
            EXPECT_LT(std::nextafter(s->Max(), -Inf) - s->Min(), 0.000001L);
        }
    }
}

TEST(ModelRange, NaNAndInfinityLeaveTheRangeAndTheNeedlesAlone) {
    // A needle that has never been checked sits in zone 0 of a gauge without
    // zones, so any re-check would report leaving it.
    for (Extended v : {NaN, Inf, -Inf}) {
        SCOPED_TRACE(double(v));
        TTestGauge g;
        g.ResetRecord();
        // Both writes must be ignored. Infinity would otherwise pass as a valid Max, and the range
        // would no longer have a usable width.
        g.Scale().SetMax(v);
        g.Scale().SetMin(v);
        EXPECT_EQ(g.Scale().Min(), 0);
        EXPECT_EQ(g.Scale().Max(), 100);
        EXPECT_THAT(g.Events, IsEmpty());
        EXPECT_EQ(g.Invalidations, 0);

        // The same needle does report once the range really changes.
        g.Scale().SetMax(50);
        // Events read as the kind, the needle's index and the zone's index. The needle starts with
        // index 0, and a check without zones gives -1, so there is an exit but no zone to enter.
        EXPECT_THAT(g.Events, ElementsAre("exit 0 0"));
    }
}

// The target starts at 0 .. 100. Max arrives first: -50 lies below Min 0, so it is held at
// 0.000001. Then Min -100 is accepted as it is. The copy ends as -100 .. 0.000001 and not as the
// source's -100 .. -50, so the order of the two writes is visible in the result.
TEST(ModelRange, ScaleAssignCopiesMaxBeforeMin) {
    TTestGauge src, dst;
    src.Scale().SetMin(-100);
    src.Scale().SetMax(-50);
    dst.Scale().Assign(src.Scale());
    EXPECT_EQ(dst.Scale().Min(), -100);
    EXPECT_EQ(dst.Scale().Max(), 0.000001L);
}

// --- Assign -------------------------------------------------------------------

TEST(ModelAssign, ScaleCopiesItsSettingsButNotOffsetsOrPicture) {
    TTestGauge src, dst;
    TScale& s = src.Scale();
    s.SetAngle(300); // Align first: copied after Angle this would be cut to 180
    s.SetColor(clNavy);
    s.SetDecimals(2);
    s.SetDirection(sdCCW);
    s.Font().SetName("DejaVu Sans");
    s.SetMargin(7);
    s.SetMax(250);
    s.SetMin(50);
    s.SetOptions(TScaleOptions{soShowValues, soZonesAsPercentage});
    s.TicksMajor().SetColor(clRed);
    s.TicksMinor().SetCount(3);
    s.SetVisible(false);
    s.SetWidth(12);
    AddZones(src, {70, 90});
    // The offsets and the picture differ between source and target, so that a copy and a value
    // left alone cannot look the same.
    s.SetAngleOffset(30);
    s.SetTicksOffset(6);
    s.Picture().SetBitmap(TBitmap(3, 3));

    TScale& d = dst.Scale();
    // Aligning left also cuts the target's angle from 270 to 180. The 300 can only arrive if the
    // copy sets the centre alignment before the angle.
    d.SetAlign(saLeft);
    d.SetAngleOffset(-15);
    d.SetTicksOffset(-2);
    d.Picture().SetBitmap(TBitmap(5, 5));
    // The reference d was taken before this call and is read after it, so SetScale has to copy
    // into the scale the gauge already owns and must not replace the object.
    dst.SetScale(s);

    EXPECT_EQ(d.Align(), saCenter);
    EXPECT_EQ(d.Angle(), 300);
    EXPECT_EQ(d.Color(), clNavy);
    EXPECT_EQ(d.Decimals(), 2);
    EXPECT_EQ(d.Direction(), sdCCW);
    EXPECT_EQ(d.Font().Name(), "DejaVu Sans");
    EXPECT_EQ(d.Margin(), 7);
    EXPECT_EQ(d.Min(), 50);
    EXPECT_EQ(d.Max(), 250);
    EXPECT_EQ(d.Options(), (TScaleOptions{soShowValues, soZonesAsPercentage}));
    EXPECT_EQ(d.TicksMajor().Color(), clRed);
    EXPECT_EQ(d.TicksMinor().Count(), 3);
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(d.Width(), 12);
    EXPECT_THAT(ZonePositions(dst), ElementsAre(70, 90));
    // Not copied.
    EXPECT_EQ(d.AngleOffset(), -15);
    EXPECT_EQ(d.TicksOffset(), -2);
    EXPECT_EQ(d.Picture().Width(), 5);
}

// Count 10 and Length 15 are the defaults of the major ticks and differ from the minor ticks' 4
// and 10, so they show the copy without being set here. The circle is set on the source, yet the
// target keeps its line.
TEST(ModelAssign, TicksCopyAllButShape) {
    TTestGauge g;
    TTicks& from = g.Scale().TicksMajor();
    TTicks& to = g.Scale().TicksMinor();
    from.SetColor(clGreen);
    from.SetWidth(3);
    from.SetShape(tsCircle);
    to.Assign(from);
    EXPECT_EQ(to.Color(), clGreen);
    EXPECT_EQ(to.Count(), 10);
    EXPECT_EQ(to.Length(), 15);
    EXPECT_EQ(to.Width(), 3);
    EXPECT_EQ(to.Shape(), tsLine);
}

TEST(ModelAssign, ForeignSourcesAreReportedAndChangeNothing) {
    TTestGauge g;
    g.ResetRecord();
    // With the default reporter a mismatch is thrown as EConvertError. With a reporter that
    // returns, Assign returns as well and must have changed nothing.
    EXPECT_THROW(g.Scale().Assign(g.Scale().TicksMajor()), EConvertError);
    EXPECT_THROW(g.Scale().TicksMajor().Assign(g.Scale()), EConvertError);
    EXPECT_THROW(g.Needles().Items(0).Assign(g.Scale().Font()), EConvertError);

    // Declared outside the inner block, so the list outlives the reporter that writes to it, and
    // the previous reporter is back before the checks run.
    std::vector<TCollectionReport> reports;
    {
        TReporterGuard guard([&](const TCollectionReport& r) { reports.push_back(r); });
        g.Scale().Assign(g.Scale().TicksMajor());
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Kind, rkAssign);
    EXPECT_EQ(reports[0].Message, "Cannot assign a TTicks to a TScale");
    // The record was reset before the first attempt, so this covers the three that threw as well
    // as the one that was only reported.
    EXPECT_FALSE(g.Scale().Dirty());
    EXPECT_EQ(g.Invalidations, 0);
}

// --- Zones --------------------------------------------------------------------

TEST(ModelZones, PositionsKeepTheCollectionSorted) {
    TTestGauge g;
    AddZones(g, {60, 20, 100, 40});
    EXPECT_THAT(ZonePositions(g), ElementsAre(20, 40, 60, 100));
}

TEST(ModelZones, EqualPositionsEndInTheQuicksortsOrder) {
    // Five zones at the scale's Min, tagged by colour 1..5 in index order; a
    // single Position write then sorts them once.
    struct TCase {
        const char* Name;
        std::int32_t Zone;
        Extended Position;
        std::vector<TColor> Order;
    };
    const TCase cases[] = {
        // Pivot 3: 1<->5, 2<->4, then the halves [5,4] and [2,1] swap too.
        {"all equal", 4, 0, {4, 5, 3, 1, 2}},
        // Zone 3 goes first; the four equal ones are shuffled around pivot 1.
        {"one below the rest", 2, -10, {3, 4, 5, 2, 1}},
    };
    for (const auto& c : cases) {
        TTestGauge g;
        // New zones start at the scale's Min and are appended, and a colour does not sort, so
        // index i carries tag i + 1 until the Position write below.
        for (TColor tag = 1; tag <= 5; ++tag)
            g.Scale().Zones().Add().SetColor(tag);
        // In the first row this writes the 0 that is already there, which sorts all the same. In
        // the second, moving 3 to the front leaves 2, 1, 4, 5. Around pivot 1 these become 5, 4,
        // 1, 2, and swapping within both halves gives 4, 5, 2, 1.
        g.Scale().Zones().Items(c.Zone).SetPosition(c.Position);
        EXPECT_THAT(ZoneColors(g), ElementsAreArray(c.Order)) << c.Name;
    }
}

TEST(ModelZones, ManyWritesKeepTheQuicksortsOrderAndReportOnceEach) {
    // Zones added, moved and deleted at random, positions from a few values
    // (ties), a wide range, NaN and both zeros: after every write the order is
    // the quicksort's over the order before it, and the write reported once.
    const Extended choices[] = {0, 10, 10, 50, -0.0L, std::numeric_limits<Extended>::quiet_NaN()};
    // A fixed seed, and the generator's sequence is laid down by the standard, so a failing step
    // number can be reproduced.
    std::mt19937 rng(2024);
    TTestGauge g;
    TZones& zones = g.Scale().Zones();
    // The expected order, kept as zone addresses. It is carried from step to step because the sort
    // is not stable: where equal zones end up depends on the order before the write.
    std::vector<TPointer> want;
    for (int step = 0; step < 3000; ++step) {
        // One step in eight deletes and one in eight adds a zone and then moves one. The others
        // only move a zone. An empty collection gets a zone whatever the draw.
        const unsigned kind = rng() % 8;
        if (kind == 0 && zones.Count() > 0) {
            const auto i = std::int32_t(rng() % unsigned(zones.Count()));
            zones.Delete(i);
            // Removing a zone closes the gap and does not sort, so the model simply drops the
            // entry.
            want.erase(want.begin() + i);
            continue;
        }
        if (kind == 1 || zones.Count() == 0) want.push_back(&zones.Add());
        // Half of the moves take the last zone, which is the one just added if there was an
        // addition, still standing unsorted at the end.
        TZone& z = rng() % 2 ? zones.Items(zones.Count() - 1)
                             : zones.Items(std::int32_t(rng() % unsigned(zones.Count())));
        const Extended p = rng() % 2 ? choices[rng() % 6] : Extended(rng() % 100000);
        g.ResetRecord();
        z.SetPosition(p);
        // One report for the whole write, however many zones the sort exchanged.
        EXPECT_EQ(g.Invalidations, 1);
        // The same routine runs over the old order with the new positions, bounds inclusive. A
        // library sort would not do, since it may leave ties in another order.
        SortRange(want.data(), 0, std::int32_t(want.size()) - 1, [](TPointer a, TPointer b) {
            const Extended pa = static_cast<TZone*>(a)->Position();
            const Extended pb = static_cast<TZone*>(b)->Position();
            // NaN is neither above nor below anything and so counts as equal to every position, as
            // do the two zeros to each other. With NaN present the order is not consistent, and
            // the outcome depends on exactly which pairs are compared.
            return pa > pb ? 1 : (pa < pb ? -1 : 0);
        });
        std::vector<TPointer> got;
        for (std::int32_t i = 0; i < zones.Count(); ++i)
            got.push_back(&zones.Items(i));
        // Compares addresses, not positions, so exchanged ties show. It stops at the first
        // difference because the later steps build on this order.
        ASSERT_EQ(got, want) << "step " << step;
    }
}

TEST(ModelZones, NewZoneStartsFromTheScaleAtTheEnd) {
    TTestGauge g;
    AddZones(g, {20, 60});
    g.Scale().SetMin(-100);
    g.Scale().SetColor(clWindow);
    // Add takes Min and the colour from the scale as they are now but does not sort. The zone
    // stays at index 2 although -100 belongs before 20, until some zone's Position is written.
    TZone& z = g.Scale().Zones().Add();
    EXPECT_EQ(z.Position(), -100);
    EXPECT_EQ(z.Color(), TColor(0xFF000005));
    EXPECT_TRUE(z.Visible());
    EXPECT_EQ(z.Index(), 2);
}

TEST(ModelZones, RewritingAPositionStillSortsMarksStaleAndRechecks) {
    TTestGauge g;
    g.SetPosition(50); // no zones yet: the needle now counts as in none
    g.Loading = true;  // zones placed while loading leave that index stale
    AddZones(g, {20, 40, 60});
    g.Scale().Zones().Add(); // at Min, behind zones it belongs in front of
    g.Loading = false;
    g.ResetRecord();

    // The order is 20, 40, 60, 0 here, so this is the zone at 40. Writing 40 again sorts the stray
    // zone to the front, and the needle at 50 is found in the zone at 60, now index 3. There is no
    // exit because its index was still -1.
    TZone& z = g.Scale().Zones().Items(1);
    z.SetPosition(z.Position());
    EXPECT_THAT(ZonePositions(g), ElementsAre(0, 20, 40, 60));
    EXPECT_TRUE(g.Scale().Dirty());
    EXPECT_THAT(g.Events, ElementsAre("enter 0 3"));
}

// --- Zone tracking ------------------------------------------------------------

TEST(ModelZoneTracking, SweepCrossesEachZoneJustPastItsPosition) {
    TTestGauge g;
    AddZones(g, {20, 40, 60, 80, 100});
    g.ResetRecord();
    TNeedle& n = g.Needles().Items(0);

    // Events are collected and cleared after each step, so every entry carries the position at
    // which it was raised.
    TEvents log;
    for (int p = 0; p <= 100; ++p) {
        n.SetPosition(p);
        for (const auto& e : g.Events)
            log.push_back(std::to_string(p) + ": " + e);
        g.Events.clear();
        // A zone's position is its inclusive upper end: the needle belongs to the first zone whose
        // position is not below its own. At 20 that is still zone 0, at 21 it is zone 1.
        if (p == 20) {
            EXPECT_EQ(n.ZoneIndex(), 0);
        }
    }
    EXPECT_THAT(log, ElementsAre("21: exit 0 0", "21: enter 0 1", "41: exit 0 1", "41: enter 0 2",
                                 "61: exit 0 2", "61: enter 0 3", "81: exit 0 3", "81: enter 0 4"));

    // A needle's own position is not clamped: past the end it is in the last zone.
    n.SetPosition(150);
    EXPECT_EQ(n.Position(), 150);
    EXPECT_EQ(n.ZoneIndex(), 4);
    EXPECT_THAT(g.Events, IsEmpty());
    // The first zone has no lower end, so anything below its position counts as inside it, even a
    // value under the scale's Min.
    n.SetPosition(-50);
    EXPECT_EQ(n.ZoneIndex(), 0);
    EXPECT_THAT(g.Events, ElementsAre("exit 0 4", "enter 0 0"));
}

TEST(ModelZoneTracking, PercentagePositionsAreShareOfTheRange) {
    TTestGauge g;
    g.Scale().SetMin(-100);
    g.Scale().SetOptions(g.Scale().Options() | soZonesAsPercentage);
    // With a range of -100 .. 100 the share is (position + 100) / 200. The needle at 0 is at 50
    // percent, above 10 and not above 90, hence zone 1.
    AddZones(g, {10, 90, 100});
    TNeedle& n = g.Needles().Items(0);
    EXPECT_EQ(n.ZoneIndex(), 1); // 0 is half way, 50 percent
    g.ResetRecord();
    n.SetPosition(-85); // 7.5 percent
    n.SetPosition(85);  // 92.5 percent
    EXPECT_THAT(g.Events, ElementsAre("exit 0 1", "enter 0 0", "exit 0 0", "enter 0 2"));
}

TEST(ModelZoneTracking, PercentageOptionRechecksEveryNeedle) {
    TTestGauge g;
    g.Scale().SetMin(-100);
    AddZones(g, {10, 90, 100});
    g.Needles().Add().SetPosition(85);
    ASSERT_EQ(g.Needles().Items(0).ZoneIndex(), 0);
    ASSERT_EQ(g.Needles().Items(1).ZoneIndex(), 1);
    g.ResetRecord();

    // Read as values, 0 lies in zone 0 and 85 in zone 1. Read as percentages they are 50 and 92.5,
    // which gives zones 1 and 2. The needles are visited in index order, each with its exit and
    // enter together.
    g.Scale().SetOptions(g.Scale().Options() | soZonesAsPercentage);
    EXPECT_THAT(g.Events, ElementsAre("exit 0 0", "enter 0 1", "exit 1 1", "enter 1 2"));
    EXPECT_TRUE(g.Scale().Dirty());
    g.Events.clear();
    g.Scale().SetOptions(g.Scale().Options() - soZonesAsPercentage);
    EXPECT_THAT(g.Events, ElementsAre("exit 0 1", "enter 0 0", "exit 1 2", "enter 1 1"));
}

TEST(ModelZoneTracking, TrackingIsByIndex) {
    TTestGauge g;
    AddZones(g, {20, 40, 60});
    g.SetPosition(50);
    // The zone at 60 keeps the needle but slides from index 2 to 1. Only indexes are compared, so
    // this is reported as leaving and entering.
    g.ResetRecord();
    // The needle stays in the same stretch, which is now zone 1.
    g.Scale().Zones().Delete(0);
    EXPECT_THAT(g.Events, ElementsAre("exit 0 2", "enter 0 1"));
    // Neither colour nor visibility moves a needle.
    g.Events.clear();
    // This is the zone the needle is in. A hidden zone still counts when needles are located.
    g.Scale().Zones().Items(1).SetVisible(false);
    g.Scale().Zones().Items(1).SetColor(clRed);
    EXPECT_THAT(g.Events, IsEmpty());
}

TEST(ModelZoneTracking, WithoutZonesANeedleLeavesZoneZeroOnce) {
    TTestGauge g;
    g.ResetRecord();
    TNeedle& n = g.Needles().Items(0);
    n.SetPosition(30);
    EXPECT_THAT(g.Events, ElementsAre("exit 0 0"));
    EXPECT_EQ(n.ZoneIndex(), -1);
    g.Events.clear();
    // The index is -1 before and after each of these changes, so no check has anything to report,
    // whichever setting triggered it.
    n.SetPosition(60);
    g.Scale().SetMax(200);
    g.Scale().SetOptions(g.Scale().Options() | soZonesAsPercentage);
    EXPECT_THAT(g.Events, IsEmpty());
}

TEST(ModelZoneTracking, NeedleAssignCopiesTheZoneIndexFirst) {
    TTestGauge g;
    AddZones(g, {20, 40, 60});
    // This reference is taken before Add and used after it, so adding a needle must not move the
    // existing ones in memory.
    TNeedle& to = g.Needles().Items(0);
    TNeedle& from = g.Needles().Add();
    from.SetPosition(50);
    from.SetColor(clRed);
    from.SetWidth(7);
    from.SetShape(nsStraight);
    from.SetVisible(false);
    from.SetAdjustLength(12);
    from.Center().SetColor(clBlue);
    from.Center().SetRadius(9);
    from.Center().SetVisible(false);
    to.SetAdjustLength(-3);
    g.ResetRecord();

    // The index 2 is copied before the position. When the position then arrives, the check finds
    // zone 2 again and stays silent. With the position first, an exit from zone 0 and an enter
    // into zone 2 would be raised. AdjustLength is not part of the copy, so -3 remains.
    to.Assign(from);
    EXPECT_THAT(g.Events, IsEmpty());
    EXPECT_EQ(to.ZoneIndex(), 2);
    EXPECT_EQ(to.Position(), 50);
    EXPECT_EQ(to.Color(), clRed);
    EXPECT_EQ(to.Width(), 7);
    EXPECT_EQ(to.Shape(), nsStraight);
    EXPECT_FALSE(to.Visible());
    EXPECT_EQ(to.Center().Color(), clBlue);
    EXPECT_EQ(to.Center().Radius(), 9);
    EXPECT_FALSE(to.Center().Visible());
    EXPECT_EQ(to.AdjustLength(), -3);
}

// --- The gauge ----------------------------------------------------------------

TEST(ModelGauge, PositionIsTheFirstNeedleClampedToTheRange) {
    struct TCase {
        const char* Name;
        Extended Written;
        Extended Stored;
    };
    // Through the gauge NaN ends at Min, whereas a needle's own SetPosition ignores it. Infinities
    // clamp to the nearer end like other values outside the range.
    const TCase cases[] = {
        {"inside", 50, 50},
        {"below Min", 5, 10},
        {"above Max", 95, 90},
        {"NaN", NaN, 10},
        {"minus infinity", -std::numeric_limits<Extended>::infinity(), 10},
        {"plus infinity", std::numeric_limits<Extended>::infinity(), 90},
    };
    for (const auto& c : cases) {
        TTestGauge g;
        g.Scale().SetMin(10);
        g.Scale().SetMax(90);
        g.Needles().Add().SetPosition(33); // only the first needle follows
        g.SetPosition(c.Written);
        EXPECT_EQ(g.Position(), c.Stored) << c.Name;
        EXPECT_EQ(g.Needles().Items(0).Position(), c.Stored) << c.Name;
        EXPECT_EQ(g.Needles().Items(1).Position(), 33) << c.Name;
    }
}

TEST(ModelGauge, PositionWithoutNeedlesIsZeroAndIgnoresWrites) {
    // A gauge built with false starts without needles, so Position has nothing to read from or
    // write to.
    TTestGauge g(false);
    AddZones(g, {20, 40});
    g.ResetRecord();
    g.SetPosition(30);
    EXPECT_EQ(g.Position(), 0);
    EXPECT_THAT(g.Events, IsEmpty());
    EXPECT_EQ(g.Invalidations, 0);
}

TEST(ModelGauge, ConstructionDefaultsWithAndWithoutOwner) {
    struct TCase {
        bool Standalone;
        std::int32_t Needles, MajorCount, MajorLength, MinorCount, MinorLength;
    };
    // The gauge without an owner comes with a needle and its own tick settings. The one with an
    // owner has no needle and plainer ticks, 10 of length 5 for both kinds.
    const TCase cases[] = {{true, 1, 10, 15, 4, 10}, {false, 0, 10, 5, 10, 5}};
    for (const auto& c : cases) {
        TTestGauge g(c.Standalone);
        SCOPED_TRACE(c.Standalone ? "without owner" : "with owner");
        EXPECT_EQ(g.Needles().Count(), c.Needles);
        EXPECT_EQ(g.Scale().TicksMajor().Count(), c.MajorCount);
        EXPECT_EQ(g.Scale().TicksMajor().Length(), c.MajorLength);
        EXPECT_EQ(g.Scale().TicksMinor().Count(), c.MinorCount);
        EXPECT_EQ(g.Scale().TicksMinor().Length(), c.MinorLength);

        const TColor created = g.Color();
        EXPECT_EQ(g.Scale().Color(), created);
        g.SetColor(clRed); // a copy, not a link
        EXPECT_EQ(g.Scale().Color(), created);

        EXPECT_EQ(g.BevelHighLightColor(), TColor(0xFF000014));
        EXPECT_EQ(g.BevelShadowColor(), TColor(0xFF000010));
        EXPECT_EQ(g.BevelOuter(), bvRaised);
        EXPECT_EQ(g.BevelInner(), bvNone);
        EXPECT_EQ(g.BevelWidth(), 1);
        EXPECT_EQ(g.BorderWidth(), 0);
        EXPECT_EQ(g.CaptionLayout(), clAboveCenter);
        EXPECT_FALSE(g.UseGDIPlus());
        EXPECT_EQ(g.Position(), 0);
        EXPECT_EQ(g.Scale().Options().Bits(), 0x00F0);
        EXPECT_TRUE(g.Scale().Dirty());

        TNeedle& n = g.Needles().Add();
        EXPECT_EQ(n.Center().Color(), TColor(0xFF000010));
        EXPECT_EQ(n.Center().Radius(), 5);
        EXPECT_EQ(n.Width(), 5);
        // Add does not check the new needle, so it reports zone 0 even though there are no zones.
        // Its first check will then raise an exit.
        EXPECT_EQ(n.ZoneIndex(), 0);
    }
}

TEST(ModelGauge, LoadingSilencesTheCollectionsButNotTheRange) {
    TTestGauge g;
    g.SetPosition(50); // no zones yet: the needle now counts as in none
    g.Loading = true;
    g.ResetRecord();

    // Loading holds back reports, repaints and needle checks, but the sort still runs, as the
    // order read back below shows.
    AddZones(g, {60, 20, 40});
    g.Scale().Zones().Items(0).SetColor(clRed);
    g.Needles().Add();
    EXPECT_THAT(g.Events, IsEmpty());
    EXPECT_EQ(g.Invalidations, 0);
    EXPECT_FALSE(g.Scale().Dirty());
    EXPECT_THAT(ZonePositions(g), ElementsAre(20, 40, 60));
    EXPECT_EQ(g.Needles().Items(0).ZoneIndex(), -1);

    // A change of the range checks the needles even while loading. Needle 0 at 50 goes from no
    // zone to zone 2. The needle added above stands at 0 with index 0, which is already right, so
    // it raises nothing.
    g.Scale().SetMax(200);
    EXPECT_THAT(g.Events, ElementsAre("enter 0 2"));
}

// --- Handlers that rearrange the gauge -----------------------------------------

// Two needles on zones at 20, 40, 60 percent of 0..100: needle 0 at 50 in
// zone 2, needle 1 at 30 in zone 1.
void TwoNeedles(TTestGauge& g) {
    // On 0 .. 100 a percentage equals the value. The option matters once a test sets Max to 200:
    // the needles at 50 and 30 then stand at 25 and 15 percent and move to zones 1 and 0.
    g.Scale().SetOptions(g.Scale().Options() | soZonesAsPercentage);
    AddZones(g, {20, 40, 60});
    g.Needles().Items(0).SetPosition(50);
    g.Needles().Add().SetPosition(30);
    g.ResetRecord();
}

TEST(ModelHandlers, ANeedleFreedByItsOwnZoneEventIsLeftAlone) {
    struct TCase {
        const char* Name;
        std::function<void(TTestGauge&)> Trigger;
        // The expected logs, depending on which event frees the needle. When it goes on exit, its
        // own enter must not follow.
        TEvents FreedOnExit;
        TEvents FreedOnEnter;
        std::int32_t SurvivorZone;
    };
    // The source of an assignment: in zone 0 of its own gauge, at 45.
    TTestGauge other(false);
    AddZones(other, {100});
    other.Needles().Add().SetPosition(45);

    // Assign copies the source's index 0 silently and then moves to 45, so its log starts with an
    // exit from zone 0 and not from zone 2. In the last two rows the survivor takes index 0 when
    // needle 0 goes, so its own events also name needle 0.
    const TCase cases[] = {
        {"needle Position",
         [](TTestGauge& g) { g.Needles().Items(0).SetPosition(10); },
         {"exit 0 2"},
         {"exit 0 2", "enter 0 0"},
         1},
        {"gauge Position",
         [](TTestGauge& g) { g.SetPosition(10); },
         {"exit 0 2"},
         {"exit 0 2", "enter 0 0"},
         1},
        {"needle Assign",
         [&](TTestGauge& g) { g.Needles().Items(0).Assign(other.Needles().Items(0)); },
         {"exit 0 0"},
         {"exit 0 0", "enter 0 2"},
         1},
        // Every needle is re-checked: the survivor slides into the freed slot
        // and must still be visited.
        {"range",
         [](TTestGauge& g) { g.Scale().SetMax(200); },
         {"exit 0 2", "exit 0 1", "enter 0 0"},
         {"exit 0 2", "enter 0 1", "exit 0 1", "enter 0 0"},
         0},
        {"zone removed",
         [](TTestGauge& g) { g.Scale().Zones().Delete(0); },
         {"exit 0 2", "exit 0 1", "enter 0 0"},
         {"exit 0 2", "enter 0 1", "exit 0 1", "enter 0 0"},
         0},
    };
    for (const auto& c : cases) {
        for (bool onExit : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (onExit ? ", freed on exit" : ", freed on enter"));
            TTestGauge g;
            TwoNeedles(g);
            TNeedle* victim = &g.Needles().Items(0);
            bool freed = false;
            // The needle is recognised by address because the survivor inherits its index. The
            // flag is tested first, so the address is no longer compared once the needle is gone,
            // and it is set before Delete in case that raises events.
            const TZoneHandler free = [&](std::int32_t N, std::int32_t) {
                if (freed || &g.Needles().Items(N) != victim) return;
                freed = true;
                g.Needles().Delete(N);
            };
            if (onExit)
                AfterExit(g, free);
            else
                AfterEnter(g, free);

            c.Trigger(g);
            EXPECT_TRUE(freed);
            ASSERT_EQ(g.Needles().Count(), 1);
            EXPECT_EQ(g.Needles().Items(0).Position(), 30);
            EXPECT_EQ(g.Needles().Items(0).ZoneIndex(), c.SurvivorZone);
            EXPECT_THAT(g.Events, ElementsAreArray(onExit ? c.FreedOnExit : c.FreedOnEnter));
        }
    }
}

TEST(ModelHandlers, ZonesRemovedDuringACheckAreNeverEntered) {
    struct TCase {
        const char* Name;
        // Runs on the first exit (true) or on every enter (false).
        bool OnExit;
        std::function<void(TTestGauge&, std::int32_t Z)> Remove;
        TEvents Events;
        std::int32_t ZoneCount;
        std::int32_t FinalZone;
    };
    // The needle's index is already the new one when the exit handler runs. In the first row Clear
    // therefore makes the inner check report leaving zone 2, and the outer check drops its enter.
    // With zone 0 deleted, the needle's zone slides to index 1, which the inner check reports.
    const TCase cases[] = {
        {"all zones, on exit",
         true,
         [](TTestGauge& g, std::int32_t) { g.Scale().Zones().Clear(); },
         {"exit 0 0", "exit 0 2"},
         0,
         -1},
        {"zone 0, on exit",
         true,
         [](TTestGauge& g, std::int32_t) { g.Scale().Zones().Delete(0); },
         {"exit 0 0", "exit 0 2", "enter 0 1"},
         2,
         1},
        // Each enter removes the zone entered, until only zone 0 is left.
        {"the zone entered, on enter",
         false,
         [](TTestGauge& g, std::int32_t Z) {
             if (Z > 0) g.Scale().Zones().Delete(Z);
         },
         {"exit 0 0", "enter 0 2", "exit 0 2", "enter 0 1", "exit 0 1", "enter 0 0"},
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestGauge g;
        AddZones(g, {20, 40, 60});
        g.ResetRecord();
        // A handler may look up the zone it is told about.
        bool removed = false;
        AfterEnter(g, [&](std::int32_t, std::int32_t Z) {
            // An enter must name a zone that exists at that moment, even after an earlier handler
            // has removed some. The ASSERT leaves just this handler and keeps the lookup below
            // within bounds.
            ASSERT_LT(Z, g.Scale().Zones().Count());
            EXPECT_GE(g.Scale().Zones().Items(Z).Position(), 20);
            if (!c.OnExit) c.Remove(g, Z);
        });
        AfterExit(g, [&](std::int32_t, std::int32_t Z) {
            if (c.OnExit && !removed) {
                // Set before removing, because the removal checks the needle again and comes back
                // into this handler before it returns.
                removed = true;
                c.Remove(g, Z);
            }
        });

        g.SetPosition(50);
        EXPECT_THAT(g.Events, ElementsAreArray(c.Events));
        EXPECT_EQ(g.Scale().Zones().Count(), c.ZoneCount);
        EXPECT_EQ(g.Needles().Items(0).ZoneIndex(), c.FinalZone);
    }
}

TEST(ModelHandlers, ANeedleMovedAgainFromItsHandlerEndsWhereItWasMoved) {
    struct TCase {
        const char* Name;
        bool OnExit;
        TEvents Events;
    };
    // On exit the index is already 2, so the inner move logs leaving 2 and entering 4, and the
    // outer enter for zone 2 is dropped. On enter the outer check has logged both of its events
    // before the inner move adds its own.
    const TCase cases[] = {
        // The inner check has reported the move; the outer one has nothing left to say.
        {"moved on exit", true, {"exit 0 0", "exit 0 2", "enter 0 4"}},
        {"moved on enter", false, {"exit 0 0", "enter 0 2", "exit 0 2", "enter 0 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestGauge g;
        AddZones(g, {20, 40, 60, 80, 100});
        g.ResetRecord();
        bool moved = false;
        const TZoneHandler move = [&](std::int32_t, std::int32_t) {
            if (moved) return;
            // The inner SetPosition raises events that call this handler again, so the flag has to
            // be set first.
            moved = true;
            g.SetPosition(90);
        };
        if (c.OnExit)
            AfterExit(g, move);
        else
            AfterEnter(g, move);

        g.SetPosition(50);
        // The outer write stored 50 before it raised any event and does not write it again
        // afterwards, so the inner 90 stands.
        EXPECT_EQ(g.Position(), 90);
        EXPECT_EQ(g.Needles().Items(0).ZoneIndex(), 4);
        EXPECT_THAT(g.Events, ElementsAreArray(c.Events));
    }
}

TEST(ModelHandlers, AZoneFreedWhileItIsBeingAssigned) {
    // Zones at 20, 40, 60 and the needle at 50 (zone 2). Copying a position of
    // 60 into zone 0 moves the needle into zone 1, whose enter handler frees
    // one side of the copy before Visible has been copied.
    for (bool freeSource : {false, true}) {
        SCOPED_TRACE(freeSource ? "source freed" : "destination freed");
        TTestGauge g;
        AddZones(g, {20, 40, 60});
        g.SetPosition(50);
        TZone* to = &g.Scale().Zones().Items(0);
        TZone* from = &g.Scale().Zones().Items(2);
        from->SetVisible(false);
        g.ResetRecord();
        bool freed = false;
        AfterEnter(g, [&](std::int32_t, std::int32_t) {
            if (freed) return;
            freed = true;
            // The index is looked up at this point and not remembered: writing the position has
            // sorted the zones to 40, 60, 60, and the destination is no longer at index 0.
            g.Scale().Zones().Delete((freeSource ? from : to)->Index());
        });

        to->Assign(*from);
        EXPECT_TRUE(freed);
        EXPECT_EQ(g.Scale().Zones().Count(), 2);
        // Only in this case does the destination still exist and may be read. Its Visible is the
        // source's false although the source was freed before that step, so the copy cannot depend
        // on the source after the position write.
        if (freeSource) {
            EXPECT_FALSE(to->Visible());
        }
        EXPECT_THAT(ZonePositions(g), ElementsAre(40, 60));
    }
}

TEST(ModelHandlers, ANeedleFreedWhileItIsCopiedFrom) {
    // The source sits in no zone of its own gauge; copied into a gauge with
    // zones it raises an enter there, whose handler frees the source.
    TTestGauge g, other;
    AddZones(g, {20, 60});
    TNeedle& from = other.Needles().Items(0);
    from.SetPosition(50);
    from.SetShape(nsStraight);
    from.SetVisible(false);
    from.SetWidth(8);
    g.ResetRecord();
    AfterEnter(g, [&](std::int32_t, std::int32_t) {
        // The test on Count keeps a second enter from deleting out of an empty collection. From
        // here on the reference to the source is dangling and must not be used.
        if (other.Needles().Count() > 0) other.Needles().Delete(0);
    });

    TNeedle& to = g.Needles().Items(0);
    // The copied index is -1, so moving to 50 raises an enter without an exit. Shape, visibility
    // and width still have to arrive although the source is gone by the time the handler returns.
    to.Assign(from);
    EXPECT_EQ(other.Needles().Count(), 0);
    EXPECT_THAT(g.Events, ElementsAre("enter 0 1"));
    EXPECT_EQ(to.Position(), 50);
    EXPECT_EQ(to.Shape(), nsStraight);
    EXPECT_FALSE(to.Visible());
    EXPECT_EQ(to.Width(), 8);
}

TEST(ModelHandlers, AnIndexMisusedAfterTheZonesWereEmptied) {
    // The handler empties the zones, whose report re-checks the needle and
    // calls the handler again, inside the emptying, for a zone that is gone.
    // The default reporter's error reaches the code that moved the needle,
    // and the gauge stays usable.
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "Clear" : "Delete");
        TTestGauge g;
        AddZones(g, {20, 40, 60});
        g.ResetRecord();
        bool emptied = false;
        AfterExit(g, [&](std::int32_t, std::int32_t Z) {
            // The first call names zone 0, which exists. The nested call names zone 2 after the
            // zones were cleared or reduced to two, so Items fails there and the error passes out
            // through Clear or Delete and through SetPosition.
            EXPECT_GE(g.Scale().Zones().Items(Z).Position(), 20);
            if (std::exchange(emptied, true)) return;
            if (clear)
                g.Scale().Zones().Clear();
            else
                g.Scale().Zones().Delete(0);
        });

        EXPECT_THROW(g.SetPosition(50), EListError);
        EXPECT_THAT(g.Events, ElementsAre("exit 0 0", "exit 0 2"));
        // A lock left behind by the interrupted removal would keep later changes silent. The Add
        // below confirms that reports still get through.
        EXPECT_EQ(g.Scale().Zones().LockCount(), 0);
        EXPECT_EQ(g.Scale().Zones().Count(), clear ? 0 : 2);
        g.ResetRecord();
        g.Scale().Zones().Add();
        EXPECT_GT(g.Invalidations, 0);
    }
}

TEST(ModelHandlers, ZoneHandlersMayClearTheirOwnEvent) {
    for (bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "enter" : "exit");
        TTestGauge g;
        AddZones(g, {20, 60});
        g.ResetRecord();
        // A reference to the gauge's own member, so that the handler empties the event the gauge
        // is in the middle of calling and not a copy of it. Moving from zone 0 to zone 1 raises
        // both events, so one move serves either variant.
        TNeedleZoneEvent& event = enter ? g.OnNeedleZoneEnter : g.OnNeedleZoneExit;
        event = SelfClearing(event);
        g.SetPosition(50);
        EXPECT_TRUE(SelfClearingCalled);
        EXPECT_TRUE(SelfClearingSurvived);
        EXPECT_FALSE(event);
    }
    // The font's change event, which editions hook, likewise.
    TTestGauge g;
    g.MutableFont().OnChange = SelfClearing(g.MutableFont().OnChange);
    g.MutableFont().SetHeight(-20);
    EXPECT_TRUE(SelfClearingCalled);
    EXPECT_TRUE(SelfClearingSurvived);
}

TEST(ModelHandlers, AZoneFreedByTheReportOfItsOwnAddition) {
    // The needle lies above every zone, so it counts as in the last one: the
    // new zone at the end takes it over as soon as it is reported, and the
    // handler frees the zone before Add has finished.
    TTestGauge g;
    AddZones(g, {20, 60});
    g.SetPosition(70);
    g.ResetRecord();
    AfterEnter(g, [&](std::int32_t, std::int32_t Z) {
        // Limited to the new zone. Deleting it sends the needle back to zone 1, whose enter runs
        // this handler again and must not delete anything more.
        if (Z == 2) g.Scale().Zones().Delete(Z);
    });

    // The reference Add returns is left unused, since its zone has already been freed when the
    // call returns.
    g.Scale().Zones().Add();
    EXPECT_THAT(ZonePositions(g), ElementsAre(20, 60));
    EXPECT_THAT(g.Events, ElementsAre("exit 0 1", "enter 0 2", "exit 0 2", "enter 0 1"));
}

} // namespace
