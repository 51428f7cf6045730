// SPDX-License-Identifier: MIT
// The Qt face of the widget: properties that agree with the gauge's own
// surface, change signals that fire once per real change however it is made,
// zone signals beside the gauge's events, size hints and what a screen reader
// is told.
#include "GaugeTestSupport.h"

#include "render/DynamicGDIPlusAPI.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTranslator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The lookup goes through the object's own meta object, so inherited properties are found too. An
// unknown name gives index -1, for which Qt returns an invalid QMetaProperty rather than failing;
// callers that take names from a table check isValid() before using it.
QMetaProperty Property(const QObject& Object, const char* Name) {
    const QMetaObject* meta = Object.metaObject();
    return meta->property(meta->indexOfProperty(Name));
}

// className() comes from the class's own meta object and carries the namespace, so a subclass
// without one would report its base here. ClassName() is the gauge's separate name without the
// namespace, and the two must not be mixed up.
TEST(QtFace, TheWidgetHasItsOwnMetaObject) {
    TRondex gauge;
    EXPECT_STREQ(gauge.metaObject()->className(), "rondex::TRondex");
    EXPECT_TRUE(gauge.inherits("rondex::TCustomRondex"));
    EXPECT_STREQ(gauge.ClassName(), "TRondex");
}

// Each row writes a property through Qt and checks that the gauge's own getter
// agrees, that the NOTIFY signal fired once with the new value, and that the
// same value again fires nothing. Then the gauge's setter writes it back and
// the signal fires once more.
TEST(QtFace, EveryPropertyMapsOntoTheGaugeAndNotifiesOncePerChange) {
    // Value is written, read back and compared with the signal's argument, so it must differ from
    // the property's default, or no signal fires. Restore has to bring back exactly the value
    // found before the write, since the following rows use the same gauge.
    struct TCase {
        const char* Name;
        QVariant Value;
        // Agrees asks the gauge's own getter and not the Qt property, so a READ and WRITE pair
        // that match each other but miss the model still fail.
        std::function<bool(const TRondex&)> Agrees;
        std::function<void(TRondex&)> Restore;
    };
    // Colours cross two layouts: TColor holds blue in the high byte and red in the low one.
    // QColor(0x12, 0x34, 0x56) therefore has to arrive as 0x563412, and yellow, red plus green, as
    // 0x00FFFF. The "position" and "value" rows write the same first needle through two
    // properties.
    const TCase cases[] = {
        {"position", 42.5, [](const TRondex& g) { return g.Position() == 42.5L; },
         [](TRondex& g) { g.SetPosition(0); }},
        {"needleCount", 2, [](const TRondex& g) { return g.Needles().Count() == 2; },
         [](TRondex& g) { g.Needles().Delete(1); }},
        {"minimum", -20.0, [](const TRondex& g) { return g.Scale().Min() == -20; },
         [](TRondex& g) { g.Scale().SetMin(0); }},
        {"maximum", 250.0, [](const TRondex& g) { return g.Scale().Max() == 250; },
         [](TRondex& g) { g.Scale().SetMax(100); }},
        {"decimals", 2, [](const TRondex& g) { return g.Scale().Decimals() == 2; },
         [](TRondex& g) { g.Scale().SetDecimals(0); }},
        {"angle", 180, [](const TRondex& g) { return g.Scale().Angle() == 180; },
         [](TRondex& g) { g.Scale().SetAngle(270); }},
        {"angleOffset", -30, [](const TRondex& g) { return g.Scale().AngleOffset() == -30; },
         [](TRondex& g) { g.Scale().SetAngleOffset(0); }},
        {"caption", QString::fromUtf8("km/h \u00b0"),
         [](const TRondex& g) { return g.Caption() == "km/h \u00b0"; },
         [](TRondex& g) { g.SetCaption(""); }},
        {"captionLayout", QVariant::fromValue(TCustomRondex::CaptionTop),
         [](const TRondex& g) { return g.CaptionLayout() == clTop; },
         [](TRondex& g) { g.SetCaptionLayout(clAboveCenter); }},
        {"color", QColor(0x12, 0x34, 0x56),
         [](const TRondex& g) { return g.Color() == TColor(0x563412); },
         [](TRondex& g) { g.SetColor(clBtnFace); }},
        {"bevelInner", QVariant::fromValue(TCustomRondex::BevelLowered),
         [](const TRondex& g) { return g.BevelInner() == bvLowered; },
         [](TRondex& g) { g.SetBevelInner(bvNone); }},
        {"bevelOuter", QVariant::fromValue(TCustomRondex::BevelSpace),
         [](const TRondex& g) { return g.BevelOuter() == bvSpace; },
         [](TRondex& g) { g.SetBevelOuter(bvRaised); }},
        {"bevelWidth", 4, [](const TRondex& g) { return g.BevelWidth() == 4; },
         [](TRondex& g) { g.SetBevelWidth(1); }},
        {"bevelHighlightColor", QColor(Qt::yellow),
         [](const TRondex& g) { return g.BevelHighLightColor() == TColor(0x00FFFF); },
         [](TRondex& g) { g.SetBevelHighLightColor(clBtnHighlight); }},
        {"bevelShadowColor", QColor(Qt::blue),
         [](const TRondex& g) { return g.BevelShadowColor() == TColor(0xFF0000); },
         [](TRondex& g) { g.SetBevelShadowColor(clBtnShadow); }},
        {"borderStyle", QVariant::fromValue(TCustomRondex::BorderSingle),
         [](const TRondex& g) { return g.BorderStyle() == bsSingle; },
         [](TRondex& g) { g.SetBorderStyle(bsNone); }},
        {"borderWidth", 6, [](const TRondex& g) { return g.BorderWidth() == 6; },
         [](TRondex& g) { g.SetBorderWidth(0); }},
        {"parentBackground", true, [](const TRondex& g) { return g.ParentBackground(); },
         [](TRondex& g) { g.SetParentBackground(false); }},
        {"useAntiAliasing", true, [](const TRondex& g) { return g.UseGDIPlus(); },
         [](TRondex& g) { g.SetUseGDIPlus(false); }},
        {"interactive", true, [](const TRondex& g) { return g.Interactive(); },
         [](TRondex& g) { g.SetInteractive(false); }},
        {"showReadout", true, [](const TRondex& g) { return g.ShowReadout(); },
         [](TRondex& g) { g.SetShowReadout(false); }},
        {"value", 42.5, [](const TRondex& g) { return g.Position() == 42.5L; },
         [](TRondex& g) { g.SetPosition(0); }},
        {"followPalette", true, [](const TRondex& g) { return g.followPalette(); },
         [](TRondex& g) { g.setFollowPalette(false); }},
        {"needleColor", QColor(Qt::red),
         [](const TRondex& g) { return g.Needles().Items(0).Color() == TColor(0x0000FF); },
         [](TRondex& g) { g.Needles().Items(0).SetColor(clBlack); }},
        {"knobColor", QColor(Qt::green),
         [](const TRondex& g) { return g.Needles().Items(0).Center().Color() == TColor(0x00FF00); },
         [](TRondex& g) { g.Needles().Items(0).Center().SetColor(clBtnShadow); }},
        {"majorTickColor", QColor(Qt::blue),
         [](const TRondex& g) { return g.Scale().TicksMajor().Color() == TColor(0xFF0000); },
         [](TRondex& g) { g.Scale().TicksMajor().SetColor(clBlack); }},
        {"minorTickColor", QColor(Qt::cyan),
         [](const TRondex& g) { return g.Scale().TicksMinor().Color() == TColor(0xFFFF00); },
         [](TRondex& g) { g.Scale().TicksMinor().SetColor(clBlack); }},
        {"valueTextColor", QColor(Qt::magenta),
         [](const TRondex& g) { return g.Scale().Font().Color() == TColor(0xFF00FF); },
         [](TRondex& g) { g.Scale().Font().SetColor(clWindowText); }},
        {"zones", QStringList{"30 #00ff00", "100 #ff0000 hidden"},
         [](const TRondex& g) {
             // The row checks the parsed model: a position, a colour and the word "hidden", which
             // turns Visible off. That the list also reads back as the same strings is checked by
             // the loop below.
             const TZones& z = g.Scale().Zones();
             return z.Count() == 2 && z.Items(0).Position() == 30 &&
                    z.Items(0).Color() == TColor(0x00FF00) && z.Items(0).Visible() &&
                    z.Items(1).Position() == 100 && !z.Items(1).Visible();
         },
         [](TRondex& g) { g.Scale().Zones().Clear(); }},
    };
    TRondex gauge;
    // propertyCount() includes inherited properties, so subtracting QWidget's count leaves those
    // the gauge's classes add. A new property makes the two sides differ until the table gains a
    // row for it.
    EXPECT_EQ(TCustomRondex::staticMetaObject.propertyCount() -
                  QWidget::staticMetaObject.propertyCount(),
              int(std::size(cases)))
        << "a property without a row";

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QMetaProperty p = Property(gauge, c.Name);
        // This stops the test instead of going on, because the spy below needs a real NOTIFY
        // signal to attach to.
        ASSERT_TRUE(p.isValid() && p.isWritable() && p.hasNotifySignal());
        // This is read before the write, and it is also the argument expected of the second
        // signal, after Restore.
        const QVariant before = p.read(&gauge);
        QSignalSpy spy(&gauge, p.notifySignal());

        ASSERT_TRUE(p.write(&gauge, c.Value));
        EXPECT_TRUE(c.Agrees(gauge));
        EXPECT_EQ(p.read(&gauge), c.Value);
        // ASSERT, because the next line indexes the first recorded signal.
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy[0][0], c.Value);
        p.write(&gauge, c.Value);
        EXPECT_EQ(spy.count(), 1) << "the same value again";

        c.Restore(gauge);
        EXPECT_EQ(p.read(&gauge), before);
        // The spy is not cleared between the steps, so the count runs on: one signal for the
        // write, none for the repeat, one for the restore, whose argument is at index 1.
        ASSERT_EQ(spy.count(), 2);
        EXPECT_EQ(spy[1][0], before);
    }
}

// The range follows QAbstractSlider's rule: an end set past the other takes
// the other along, so a form's minimum and maximum load as written in
// either order. The scale's own setters keep their clamp.
TEST(QtFace, MinimumAndMaximumMoveEachOtherAsASlidersDo) {
    // Minimum and Maximum are the range expected after Set has run on a new gauge, which starts at
    // 0 to 100.
    struct TCase {
        const char* Name;
        std::function<void(TRondex&)> Set;
        double Minimum, Maximum;
    };
    // An end that is pushed along stops 0.000001 from the other. For 300..500 with the minimum
    // first, setMinimum(300) passes the old maximum of 100 and takes it to 300.000001, then
    // setMaximum(500) widens the range. In a reversed setRange(300, 200) the minimum stands and
    // the maximum becomes 300.000001.
    const TCase cases[] = {
        {"a form's 300..500, minimum first",
         [](TRondex& g) { g.setMinimum(300), g.setMaximum(500); }, 300, 500},
        {"maximum first", [](TRondex& g) { g.setMaximum(500), g.setMinimum(300); }, 300, 500},
        {"-500..-300, maximum first",
         [](TRondex& g) { g.setMaximum(-300), g.setMinimum(-500); }, -500, -300},
        {"-500..-300, minimum first",
         [](TRondex& g) { g.setMinimum(-500), g.setMaximum(-300); }, -500, -300},
        {"minimum past the maximum", [](TRondex& g) { g.setMinimum(300); }, 300, 300.000001},
        {"maximum below the minimum", [](TRondex& g) { g.setMaximum(-20); }, -20.000001, -20},
        {"range", [](TRondex& g) { g.setRange(300, 500); }, 300, 500},
        {"range the wrong way round", [](TRondex& g) { g.setRange(300, 200); }, 300, 300.000001},
        {"range within the old one", [](TRondex& g) { g.setRange(40, 60); }, 40, 60},
        {"NaN leaves that end", [](TRondex& g) { g.setRange(std::nan(""), 50); }, 0, 50},
        {"by property, as a form sets them",
         [](TRondex& g) { g.setProperty("minimum", 300.0), g.setProperty("maximum", 500.0); },
         300, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new gauge for each row: the results depend on which end the first call passes, so a
        // range left by the row before would change them.
        TRondex gauge;
        QSignalSpy minimum(&gauge, &TCustomRondex::minimumChanged);
        QSignalSpy maximum(&gauge, &TCustomRondex::maximumChanged);
        c.Set(gauge);
        // The tolerance is a thousand times smaller than the 0.000001 gap, so 300 and 300.000001
        // still count as different results.
        EXPECT_NEAR(gauge.minimum(), c.Minimum, 1e-9);
        EXPECT_NEAR(gauge.maximum(), c.Maximum, 1e-9);
        // The gap is measured on the scale's own ends, not on the double properties used above, so
        // that no conversion to double can shrink it by a rounding.
        EXPECT_GE(gauge.Scale().Max() - gauge.Scale().Min(), 0.000001L);
        // Nothing stale is announced last.
        if (!minimum.isEmpty()) {
            // The guard is needed because a row may leave an end alone, as the NaN row does with
            // the minimum, and an empty spy has no last entry. The last signal must carry the
            // final value, not the one an end held on its way.
            EXPECT_EQ(minimum.constLast()[0].toDouble(), gauge.minimum());
        }
        if (!maximum.isEmpty()) {
            EXPECT_EQ(maximum.constLast()[0].toDouble(), gauge.maximum());
        }
    }
    // One call writes each end once.
    TRondex once;
    QSignalSpy minimum(&once, &TCustomRondex::minimumChanged);
    QSignalSpy maximum(&once, &TCustomRondex::maximumChanged);
    // Built from the two single setters, this call would announce the maximum twice, first
    // 300.000001 as the minimum pushes it and then 500. The counts of one show that no such
    // halfway range is announced.
    once.setRange(300, 500);
    EXPECT_EQ(minimum.count(), 1);
    EXPECT_EQ(maximum.count(), 1);
    TRondex gauge;
    // The scale's setter treats the maximum of 100 as a wall: 300 is cut to below it and the
    // maximum stays, where setMinimum() would have moved the maximum.
    gauge.Scale().SetMin(300);
    EXPECT_LT(gauge.Scale().Min(), 100) << "the scale's setter still clamps";
}

// QSlider's and QDial's names beside the gauge's own: the USER property,
// an int slot for int signals, and a connection that needs no narrowing.
TEST(QtFace, ASliderDrivesTheGaugeByValue) {
    TRondex gauge;
    // Qt's delegates and data mappers use the USER property to find what an editor edits, so which
    // property carries that mark is part of the widget's behaviour.
    const QMetaProperty user = gauge.metaObject()->userProperty();
    EXPECT_STREQ(user.name(), "value");
    QSignalSpy value(&gauge, &TCustomRondex::valueChanged);
    QSignalSpy position(&gauge, &TCustomRondex::positionChanged);
    QSlider slider;
    slider.setRange(0, 200);
    // setValue takes a double as well as an int, so the overload has to be picked by hand; the
    // bare member pointer would be ambiguous. The connection runs one way, and the gauge never
    // moves the slider back.
    QObject::connect(&slider, &QSlider::valueChanged, &gauge, qOverload<int>(&TCustomRondex::setValue));
    slider.setValue(42);
    EXPECT_EQ(gauge.Position(), 42);
    // The slider's range reaches 200, so it really emits 150 and the clamping to 100 is the
    // gauge's doing.
    slider.setValue(150);
    EXPECT_EQ(gauge.Position(), 100) << "clamped as SetPosition clamps";
    gauge.setValue(12.5);
    EXPECT_EQ(gauge.value(), 12.5);
    std::vector<double> seen;
    for (const auto& args : value) seen.push_back(args[0].toDouble());
    // The signal carries the value the gauge ended up with, 100, and not the 150 it was asked for.
    // The position signal fires equally often because both names describe one needle.
    EXPECT_THAT(seen, ElementsAre(42, 100, 12.5));
    EXPECT_EQ(position.count(), value.count());
    // The string-based form uic writes for a .ui connection.
    QSlider old;
    // A string-based connection is matched at run time and only yields an invalid connection when
    // the slot's signature is not found, hence the check of its result.
    EXPECT_TRUE(QObject::connect(&old, SIGNAL(valueChanged(int)), &gauge, SLOT(setValue(int))));
    old.setValue(7);
    EXPECT_EQ(gauge.Position(), 7);
}

TEST(QtFace, EnumPropertiesTakeTheirKeysByName) {
    TRondex gauge;
    // The key is given as text, and Qt turns it into the enumerator while writing the property. A
    // key it does not know would make setProperty() return false.
    EXPECT_TRUE(gauge.setProperty("captionLayout", "CaptionBottom"));
    EXPECT_EQ(gauge.CaptionLayout(), clBottom);
    EXPECT_TRUE(gauge.setProperty("bevelOuter", "BevelLowered"));
    EXPECT_EQ(gauge.BevelOuter(), bvLowered);
    // The gauge's own constant is looked up in the Qt enumeration, which works only while both
    // give the same number to the same style.
    EXPECT_STREQ(Property(gauge, "borderStyle").enumerator().valueToKey(bsSingle), "BorderSingle");
}

TEST(QtFace, SystemColoursReadResolvedAndFollowThePalette) {
    TRondex gauge;
    // The rest relies on the face being a system colour and not a fixed one: only such a colour
    // can change with the palette while the stored value stays as it is.
    ASSERT_EQ(gauge.Color(), clBtnFace);
    // The comparison uses rgb() because QColor's own equality also looks at the colour's
    // specification and its 16-bit components.
    EXPECT_EQ(gauge.color().rgb(), gauge.palette().color(QPalette::Button).rgb());
    EXPECT_EQ(gauge.bevelShadowColor().rgb(), gauge.palette().color(QPalette::Dark).rgb());

    QSignalSpy face(&gauge, &TCustomRondex::colorChanged);
    QSignalSpy shadow(&gauge, &TCustomRondex::bevelShadowColorChanged);
    QSignalSpy highlight(&gauge, &TCustomRondex::bevelHighlightColorChanged);
    QPalette palette = gauge.palette();
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Dark, QColor(4, 5, 6));
    // setPalette() sends the change event directly, so the signals are already recorded when it
    // returns and no event loop has to run.
    gauge.setPalette(palette);
    ASSERT_EQ(face.count(), 1);
    // The signal carries the resolved colour, the one that changed, although no setter of the
    // gauge was called.
    EXPECT_EQ(face[0][0].value<QColor>(), QColor(1, 2, 3));
    ASSERT_EQ(shadow.count(), 1);
    EXPECT_EQ(shadow[0][0].value<QColor>(), QColor(4, 5, 6));
    EXPECT_EQ(highlight.count(), 0) << "Light did not change";
    // The gauge still holds the system colour, not the value it resolved to.
    EXPECT_EQ(gauge.Color(), clBtnFace);
}

// The position is the first needle's, and it changes in many more ways than
// through SetPosition.
TEST(QtFace, PositionChangedFiresExactlyWhenTheFirstNeedleMoves) {
    // Signals lists the positions announced, in order, for one change to a gauge whose needles
    // stand at 10 and 60. An empty list means the change must stay silent.
    struct TCase {
        const char* Name;
        std::function<void(TRondex&)> Change;
        std::vector<double> Signals;
    };
    // The gauge's setter clamps, so 500 becomes 100 and the 100 that follows is no change. The
    // needle's own setter does not: it takes -5 although the range starts at 0. When the first
    // needle goes or loses its place, the one at 60 becomes first and is announced; with no needle
    // left the position reads 0.
    const TCase cases[] = {
        {"gauge setter", [](TRondex& g) { g.SetPosition(30); }, {30}},
        {"slot", [](TRondex& g) { g.setPosition(30); }, {30}},
        {"the same value", [](TRondex& g) { g.SetPosition(10); }, {}},
        {"clamped to the range", [](TRondex& g) { g.SetPosition(500), g.SetPosition(100); }, {100}},
        {"NaN becomes Min", [](TRondex& g) { g.SetPosition(std::nan("")); }, {0}},
        {"first needle itself", [](TRondex& g) { g.Needles().Items(0).SetPosition(-5); }, {-5}},
        {"second needle", [](TRondex& g) { g.Needles().Items(1).SetPosition(77); }, {}},
        {"first needle freed", [](TRondex& g) { g.Needles().Delete(0); }, {60}},
        {"needles moved", [](TRondex& g) { g.Needles().Items(1).SetIndex(0); }, {60}},
        {"needles cleared", [](TRondex& g) { g.Needles().Clear(); }, {0}},
        {"needle count", [](TRondex& g) { g.setNeedleCount(0); }, {0}},
        {"range leaves needles alone", [](TRondex& g) { g.Scale().SetMax(5); }, {}},
        {"needles assigned",
         [](TRondex& g) {
             // This gauge is destroyed when the lambda returns, while g is read afterwards, so g
             // must hold needles of its own and not refer to these.
             TRondex other;
             other.SetPosition(25);
             g.SetNeedles(other.Needles());
         },
         {25}},
        {"a loaded change, once loading ends",
         [](TRondex& g) {
             // Between these two calls the changes are held back. The halfway value 33 is never
             // announced, and the end of loading announces 44 alone.
             g.BeginLoading();
             g.Needles().Items(0).SetPosition(33);
             g.Needles().Items(0).SetPosition(44);
             g.EndLoading();
         },
         {44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRondex gauge;
        gauge.SetPosition(10);
        gauge.Needles().Add().SetPosition(60);
        // The spy is attached after the set-up, so placing the first needle at 10 is not counted
        // among the signals.
        QSignalSpy spy(&gauge, &TCustomRondex::positionChanged);
        c.Change(gauge);
        std::vector<double> seen;
        for (const auto& args : spy) seen.push_back(args[0].toDouble());
        EXPECT_THAT(seen, ElementsAreArray(c.Signals));
        EXPECT_EQ(gauge.position(), double(gauge.Position()));
    }
}

// Three zones, up to 30, 70 and 100 per cent of the range, and two needles,
// at 10 (zone 0) and 50 (zone 1).
class TZonedGauge : public TRondex {
public:
    // With percentages the zones move with the range. Over 0 to 100 they end at 30, 70 and 100.
    // After SetMin(-400) the range is 500 wide, and they end at -400 + 150 = -250, -400 + 350 =
    // -50 and 100, so needles still at 10 and 50 both land in the last zone. The tests below use
    // this to move two needles' zones with one call.
    TZonedGauge() {
        Scale().SetOptions(Scale().Options() | soZonesAsPercentage);
        Scale().Zones().Add().SetPosition(30);
        Scale().Zones().Add().SetPosition(70);
        Scale().Zones().Add().SetPosition(100);
        SetPosition(10);
        Needles().Add().SetPosition(50);
    }
};

TEST(QtFace, ZoneSignalsFollowTheirEventsInTheSameOrderForEveryReceiver) {
    TZonedGauge gauge;
    std::vector<std::string> log;
    const auto note = [&log](const char* what, int n, int z) {
        log.push_back(std::string(what) + " " + std::to_string(n) + " " + std::to_string(z));
    };
    gauge.OnNeedleZoneExit = [&](TObject*, std::int32_t n, std::int32_t z) { note("exit", n, z); };
    gauge.OnNeedleZoneEnter = [&](TObject*, std::int32_t n, std::int32_t z) { note("enter", n, z); };
    // Two receivers per signal show that all receivers of leaving run before anything is told of
    // entering. The name is captured by value, because the loop variable is gone by the time the
    // signals fire.
    for (const char* who : {"a", "b"}) {
        QObject::connect(&gauge, &TCustomRondex::needleZoneLeft,
                         [&, who](int n, int z) { note((std::string(who) + ".left").c_str(), n, z); });
        QObject::connect(&gauge, &TCustomRondex::needleZoneEntered,
                         [&, who](int n, int z) { note((std::string(who) + ".entered").c_str(), n, z); });
    }
    // The range moves both needles into the last zone, checked in index
    // order; then the first needle alone goes back to zone 0.
    gauge.Scale().SetMin(-400);
    // -390 lies below -250, the end of the first zone in the widened range, so the needle goes
    // from zone 2 straight to zone 0 and raises one pair of notices, with none for zone 1 in
    // between.
    gauge.SetPosition(-390);
    EXPECT_THAT(log, ElementsAre("exit 0 0", "a.left 0 0", "b.left 0 0",  //
                                 "enter 0 2", "a.entered 0 2", "b.entered 0 2",
                                 "exit 1 1", "a.left 1 1", "b.left 1 1",  //
                                 "enter 1 2", "a.entered 1 2", "b.entered 1 2",
                                 "exit 0 2", "a.left 0 2", "b.left 0 2",  //
                                 "enter 0 0", "a.entered 0 0", "b.entered 0 0"));
}

// The Qt counterpart of the model's test of a handler that frees its needle:
// the receivers after the one that freed it still run, the freed needle raises
// nothing more, and the survivor is still checked.
TEST(QtFace, AReceiverMayFreeTheNeedleItIsToldAbout) {
    for (bool onLeft : {true, false}) {
        SCOPED_TRACE(onLeft ? "freed on leaving" : "freed on entering");
        TZonedGauge gauge;
        std::vector<std::string> log;
        // The needle is remembered by address, not by index: once it is freed, the survivor moves
        // up to index 0 and would otherwise be taken for it.
        TNeedle* victim = &gauge.Needles().Items(0);
        const auto free = [&](int n, int) {
            // The index is checked first, since the list may have shrunk. The pointer is cleared
            // before Delete(), so a notice raised while deleting cannot free a second needle.
            if (n < gauge.Needles().Count() && &gauge.Needles().Items(n) == victim) {
                victim = nullptr;
                gauge.Needles().Delete(n);
            }
        };
        const auto note = [&](const char* what) {
            return [&log, what](int n, int z) {
                log.push_back(std::string(what) + " " + std::to_string(n) + " " + std::to_string(z));
            };
        };
        // The freeing receiver is connected first, and Qt calls direct receivers in order of
        // connection, so the logging ones run when the needle is already gone. They can still work
        // because they are handed plain numbers.
        if (onLeft)
            QObject::connect(&gauge, &TCustomRondex::needleZoneLeft, free);
        else
            QObject::connect(&gauge, &TCustomRondex::needleZoneEntered, free);
        QObject::connect(&gauge, &TCustomRondex::needleZoneLeft, note("left"));
        QObject::connect(&gauge, &TCustomRondex::needleZoneEntered, note("entered"));
        QSignalSpy moved(&gauge, &TCustomRondex::positionChanged);

        gauge.Scale().SetMin(-400);
        EXPECT_EQ(victim, nullptr);
        ASSERT_EQ(gauge.Needles().Count(), 1);
        EXPECT_EQ(gauge.Needles().Items(0).ZoneIndex(), 2);
        // Freed on leaving, the first needle never enters a zone. Freed on entering, it has
        // finished its pair. In both cases the survivor, which was needle 1, is then reported as
        // needle 0 leaving zone 1, so it is neither skipped nor checked under its old index.
        if (onLeft)
            EXPECT_THAT(log, ElementsAre("left 0 0", "left 0 1", "entered 0 2"));
        else
            EXPECT_THAT(log, ElementsAre("left 0 0", "entered 0 2", "left 0 1", "entered 0 2"));
        // The survivor became the first needle: the position is now its.
        ASSERT_EQ(moved.count(), 1);
        EXPECT_EQ(moved[0][0].toDouble(), 50);
    }
}

// A receiver that changes the gauge again is announced in order, and the
// outer change announces nothing stale after it.
TEST(QtFace, AReceiverThatMovesTheNeedleAgainIsAnnouncedInOrder) {
    TRondex gauge;
    std::vector<double> seen;
    QObject::connect(&gauge, &TCustomRondex::positionChanged, [&](double p) {
        seen.push_back(p);
        // The condition ends the recursion: the nested call announces 30 from inside the
        // announcement of 20, and for 30 the receiver does nothing.
        if (p == 20) gauge.SetPosition(30);
    });
    gauge.SetPosition(20);
    EXPECT_THAT(seen, ElementsAre(20, 30));
    EXPECT_EQ(gauge.Position(), 30);
}

TEST(QtFace, PaintedFollowsOnPaintOncePerPaint) {
    TRondex gauge;
    std::vector<const char*> log;
    gauge.OnPaint = [&](TObject*) { log.push_back("OnPaint"); };
    QObject::connect(&gauge, &TCustomRondex::painted, [&] { log.push_back("painted"); });
    Grab(gauge);
    RenderOnImage(gauge);
    EXPECT_THAT(log, ElementsAre("OnPaint", "painted", "OnPaint", "painted"));
}

TEST(QtFace, SizeHintsKeepTheDialsShapeInsideItsFrames) {
    // Minimum is what minimumSizeHint() must return and HeightFor200 the height for a width of
    // 200, both for the gauge as Setup leaves it.
    struct TCase {
        const char* Name;
        std::function<void(TRondex&)> Setup;
        QSize Minimum;
        int HeightFor200;
    };
    // The frames are taken off, the dial's shape is applied to what remains, and the frames are
    // added back. The default bevel makes 50 + 2 = 52. The half dial is twice as high as wide
    // inside, so a width of 200 leaves 198, gives 396 and comes to 398 with the frame. The huge
    // border must end at Qt's largest widget size instead of overflowing an int.
    const TCase cases[] = {
        // The default raised bevel of 1 pixel on every side.
        {"default", [](TRondex&) {}, {52, 52}, 200},
        {"all frames",
         [](TRondex& g) {
             // The bevel width counts twice on each side, as the outer bevel is on by default and
             // the inner one is switched on next.
             g.SetBevelWidth(3);
             g.SetBevelInner(bvLowered);
             g.SetBorderWidth(4);
             g.SetBorderStyle(bsSingle);
         },
         {50 + 2 * (3 + 4 + 3 + 2), 50 + 2 * (3 + 4 + 3 + 2)}, 200},
        {"no frames", [](TRondex& g) { g.SetBevelOuter(bvNone); }, {50, 50}, 200},
        {"half dial", [](TRondex& g) { g.Scale().SetAlign(saLeft); }, {52, 102}, 2 * 198 + 2},
        {"quarter dial", [](TRondex& g) { g.Scale().SetAlign(saRightBottom); }, {52, 52}, 200},
        {"huge border",
         [](TRondex& g) { g.SetBorderWidth(2147483647); },
         {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}, QWIDGETSIZE_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRondex gauge;
        c.Setup(gauge);
        EXPECT_TRUE(gauge.hasHeightForWidth());
        EXPECT_EQ(gauge.minimumSizeHint(), c.Minimum);
        EXPECT_EQ(gauge.heightForWidth(200), c.HeightFor200);
        // A width of 0 is less than the frames alone take up, and the height must not come out
        // negative.
        EXPECT_GE(gauge.heightForWidth(0), 0);
    }
}

// --- Palette -----------------------------------------------------------------

// A Fusion-style dark palette, as applications set one.
QPalette DarkPalette() {
    // Setting a role without naming a group sets it for active, inactive and disabled widgets
    // alike, so the colours do not depend on whether the grabbed gauge has an active window.
    QPalette p;
    const QColor dark(0x35, 0x35, 0x35);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase})
        p.setColor(role, dark);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, Qt::white);
    p.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    return p;
}

// The limits leave the dark palette's greys out of both tests: the face at 0x35 and the Dark role
// at 0x23 lie above 0x20, and Light at 0x50 is far below 0xE0. A pixel that passes is therefore
// ink and not background or bevel.
bool NearWhite(QRgb c) { return qRed(c) >= 0xE0 && qGreen(c) >= 0xE0 && qBlue(c) >= 0xE0; }
bool NearBlack(QRgb c) { return qRed(c) <= 0x20 && qGreen(c) <= 0x20 && qBlue(c) <= 0x20; }

// Pixels Test accepts between radii R0 and R1 of the dial (pivot (100, 113)
// of a 200 x 200 gauge), away from the upright needle.
int CountInRing(const QImage& Image, int R0, int R1, bool (*Test)(QRgb)) {
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const double r = std::hypot(x - 100, y - 113);
            // The columns from 94 to 106 are left out over the full height, above and below the
            // pivot, so neither the needle nor its tail can add to the count.
            if (r >= R0 && r <= R1 && std::abs(x - 100) > 6 && Test(Image.pixel(x, y))) ++n;
        }
    return n;
}

TEST(QtFace, FollowPaletteDrawsNeedleKnobTicksAndValuesInADarkPalette) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "anti-aliased" : "plain");
        TRondex gauge;
        gauge.setPalette(DarkPalette());
        gauge.SetUseGDIPlus(smooth);
        // Skipping leaves the whole test and not just this round, which is why the plain round
        // comes first in the loop and has been checked by then.
        if (smooth && !GdiPlusLoaded()) GTEST_SKIP() << "cairo cannot be bound here";
        gauge.SetPosition(50); // upright
        // The value texts are drawn in a ring of their own, radii 45 to 72, inside the ticks at 76
        // to 89. They are hidden first so that this ring can be shown to be empty before the texts
        // are switched back on.
        gauge.Scale().SetOptions(gauge.Scale().Options() - soShowValues);
        const QPoint needle(100, 60), knob(100, 113);

        // Off, as before: black on the dark face.
        QImage shot = Grab(gauge);
        EXPECT_TRUE(NearBlack(shot.pixel(needle)));
        EXPECT_EQ(CountInRing(shot, 76, 89, NearWhite), 0);

        gauge.setFollowPalette(true);
        shot = Grab(gauge);
        EXPECT_TRUE(NearWhite(shot.pixel(needle))) << std::hex << shot.pixel(needle);
        EXPECT_TRUE(NearWhite(shot.pixel(knob))) << std::hex << shot.pixel(knob);
        EXPECT_GT(CountInRing(shot, 76, 89, NearWhite), 11 * 8) << "major and minor ticks";
        EXPECT_EQ(CountInRing(shot, 76, 89, NearBlack), 0);
        EXPECT_EQ(CountInRing(shot, 45, 72, NearWhite), 0);
        gauge.Scale().SetOptions(gauge.Scale().Options() | soShowValues);
        EXPECT_GT(CountInRing(Grab(gauge), 45, 72, NearWhite), 20) << "the values";

        // A palette change reaches the same parts.
        QPalette amber = DarkPalette();
        amber.setColor(QPalette::ButtonText, QColor(255, 200, 0));
        // The spy starts after following was switched on, so it sees the palette change alone.
        QSignalSpy announced(&gauge, &TCustomRondex::needleColorChanged);
        gauge.setPalette(amber);
        EXPECT_EQ(gauge.needleColor(), QColor(255, 200, 0));
        ASSERT_EQ(announced.count(), 1);
        EXPECT_EQ(announced[0][0].value<QColor>(), QColor(255, 200, 0));
        // Smoothed drawing may blend a pixel with its surroundings, so the exact colour is asked
        // for only in the plain round.
        if (!smooth) {
            EXPECT_EQ(Grab(gauge).pixel(needle), qRgb(255, 200, 0));
        }

        // Off again gives back what it replaced.
        gauge.setFollowPalette(false);
        // The stored constants are compared, not the colours they resolve to: the knob must be
        // clBtnShadow again, able to follow the system, and not a fixed copy of the grey it stood
        // for.
        EXPECT_EQ(gauge.Needles().Items(0).Color(), clBlack);
        EXPECT_EQ(gauge.Needles().Items(0).Center().Color(), clBtnShadow);
        EXPECT_EQ(gauge.Scale().TicksMajor().Color(), clBlack);
        EXPECT_EQ(gauge.Scale().Font().Color(), clWindowText);
        EXPECT_TRUE(NearBlack(Grab(gauge).pixel(needle)));
    }
}

TEST(QtFace, FollowPaletteKeepsColoursWrittenLaterAndColoursANewFirstNeedle) {
    TRondex gauge;
    gauge.setFollowPalette(true);
    // Writing a colour while following takes that one part out of what is given back later. The
    // red stays, while the untouched knob returns to the colour it had before.
    gauge.setNeedleColor(Qt::red);
    gauge.setFollowPalette(false);
    EXPECT_EQ(gauge.needleColor(), QColor(Qt::red)) << "written after: it stands";
    EXPECT_EQ(gauge.Needles().Items(0).Center().Color(), clBtnShadow);

    TRondex parent;
    // A gauge created with a parent starts without needles, so there is nothing to colour when
    // following is switched on and the first needle has to be coloured as it is added. The parent
    // owns the gauge and deletes it.
    TRondex& onForm = *new TRondex(&parent);
    ASSERT_EQ(onForm.needleCount(), 0);
    onForm.setFollowPalette(true);
    onForm.setNeedleCount(2);
    const TColor ink = FullSystemColor(18);
    EXPECT_EQ(onForm.Needles().Items(0).Color(), ink);
    EXPECT_EQ(onForm.Needles().Items(0).Center().Color(), ink);
    EXPECT_EQ(onForm.Needles().Items(1).Color(), clBlack) << "only the first needle";
}

// --- Accessibility ----------------------------------------------------------

// Qt delivers accessibility events only while a platform screen reader bridge
// is active, which neither test display has; this gauge records what it hands
// to Qt instead.
class TAnnouncingGauge : public TZonedGauge {
public:
    // The base constructor places needles before this class exists, and a virtual call made from
    // there does not reach the override below. The list therefore starts empty.
    std::vector<QAccessible::Event> Events;
    double Value = 0;

protected:
    void UpdateAccessibility(QAccessibleEvent& Event) override {
        EXPECT_EQ(Event.object(), this);
        // The event must lead the reader to the same interface object a query returns, so that
        // both describe this gauge.
        EXPECT_EQ(Event.accessibleInterface(), QAccessible::queryAccessibleInterface(this));
        Events.push_back(Event.type());
        // Only a ValueChanged event is a QAccessibleValueChangeEvent, so the type has to be
        // checked before the cast.
        if (Event.type() == QAccessible::ValueChanged)
            Value = static_cast<QAccessibleValueChangeEvent&>(Event).value().toDouble();
        TZonedGauge::UpdateAccessibility(Event);
    }
};

TEST(QtFace, AScreenReaderReadsNameValueRangeAndZone) {
    TZonedGauge gauge;
    gauge.SetCaption("Speed");
    gauge.Scale().SetDecimals(1);
    // Qt keeps the interface in its cache and frees it with the widget, so the test must not
    // delete it. It reads the gauge live: the checks after each later change use the same pointer.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&gauge);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ProgressBar);
    EXPECT_EQ(face->text(QAccessible::Name), "Speed");
    EXPECT_EQ(face->text(QAccessible::Value), QString::fromStdString(gauge.FormatValue(10, 1)));
    // Zone indexes start at 0 but are read out from 1, so the needle at 10, in zone index 0, gives
    // "zone 1 of 3".
    EXPECT_EQ(face->text(QAccessible::Description), "zone 1 of 3");
    QAccessibleValueInterface* value = face->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 10);
    EXPECT_EQ(value->minimumValue().toDouble(), 0);
    EXPECT_EQ(value->maximumValue().toDouble(), 100);
    // The smallest step follows the number of decimals shown: one decimal gives 0.1.
    EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), 0.1);
    // A read-only indicator: the reader cannot move the needle.
    value->setCurrentValue(90.0);
    EXPECT_EQ(gauge.Position(), 10);

    gauge.SetPosition(80);
    EXPECT_EQ(value->currentValue().toDouble(), 80);
    EXPECT_EQ(face->text(QAccessible::Description), "zone 3 of 3");
    gauge.setAccessibleName("Left engine");
    // A name set through Qt goes before the caption.
    EXPECT_EQ(face->text(QAccessible::Name), "Left engine");
    gauge.setNeedleCount(0);
    // Without a needle there is no zone to name, and the description is empty rather than a
    // leftover of the last one.
    EXPECT_EQ(face->text(QAccessible::Description), "");
}

TEST(QtFace, TheScreenReaderReadsTheValueAsTheFormatHookWritesIt) {
    TZonedGauge gauge;
    gauge.Scale().SetDecimals(1);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&gauge);
    ASSERT_NE(face, nullptr);
    int calls = 0;
    // Text arrives already holding the gauge's own formatting, and the hook may keep, wrap or
    // replace it. This one wraps it in brackets, so the check below sees both the text it was
    // given and the text it returned.
    gauge.OnFormatValue = [&](TObject* Sender, Extended Value, std::int32_t Decimals,
                              std::string& Text) {
        EXPECT_EQ(Sender, &gauge);
        ++calls;
        Text = std::to_string(int(Value)) + "/" + std::to_string(Decimals) + " km/h (" + Text + ")";
    };
    gauge.SetPosition(42);
    // Moving the needle may call the hook as well, so the count starts again here and covers the
    // reading alone.
    calls = 0;
    // FormatValue() does not pass through the hook: otherwise the bracketed part would itself be
    // wrapped, and the count below would be 2.
    EXPECT_EQ(face->text(QAccessible::Value),
              QStringLiteral("42/1 km/h (%1)").arg(QString::fromStdString(gauge.FormatValue(42, 1))));
    EXPECT_EQ(calls, 1);
    // A hook that clears the text leaves nothing to read.
    gauge.OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& Text) { Text.clear(); };
    EXPECT_EQ(face->text(QAccessible::Value), "");
    gauge.OnFormatValue = nullptr;
    EXPECT_EQ(face->text(QAccessible::Value), QString::fromStdString(gauge.FormatValue(42, 1)));
}

TEST(QtFace, AScreenReaderSetsAnInteractiveGaugeAndOnlyReadsAnotherOne) {
    QWidget window;
    // The gauge is built without a parent, as its constructor works on the first needle, and is
    // put into the window afterwards. From then on the window owns and deletes it.
    auto* gauge = new TAnnouncingGauge;
    gauge->setParent(&window);
    gauge->setCaption("Volume");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(gauge);
    ASSERT_NE(face, nullptr);
    QAccessibleValueInterface* value = face->valueInterface();
    ASSERT_NE(value, nullptr);

    // Read-only: a progress bar the reader cannot move.
    EXPECT_EQ(face->role(), QAccessible::ProgressBar);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_FALSE(face->state().focusable);
    // The attempt has to be dropped silently: the interface still offers a value to set, and it is
    // the read-only gauge that ignores it.
    value->setCurrentValue(90.0);
    EXPECT_EQ(gauge->Position(), 10);

    // Interactive: a slider it may set, which takes focus and hears keys.
    gauge->Events.clear();
    gauge->setInteractive(true);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    EXPECT_FALSE(face->state().readOnly);
    EXPECT_TRUE(face->state().focusable);
    EXPECT_THAT(gauge->Events, ElementsAre(QAccessible::StateChanged));

    gauge->Events.clear();
    value->setCurrentValue(40.0);
    EXPECT_EQ(gauge->Position(), 40);
    EXPECT_EQ(gauge->Value, 40);
    value->setCurrentValue(500.0);
    EXPECT_EQ(gauge->Position(), 100) << "clamped as setValue() clamps";
    EXPECT_EQ(face->text(QAccessible::Description), "zone 3 of 3");
    // Both moves cross a zone, from 10 to 40 into the second and on to 100 into the third, so each
    // value is followed by a new description.
    EXPECT_THAT(gauge->Events, ElementsAre(QAccessible::ValueChanged, QAccessible::DescriptionChanged,
                                           QAccessible::ValueChanged, QAccessible::DescriptionChanged));

    // Focus is announced by Qt itself for a focusable widget (QWidget::setFocus
    // sends QAccessible::Focus); the state tells the reader it has it.
    window.show();
    // A widget gets keyboard focus only in an active window, so the test stops here if the display
    // never shows or activates it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    gauge->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(face->state().focused);
    gauge->Events.clear();
    QTest::keyClick(gauge, Qt::Key_Home);
    EXPECT_EQ(gauge->Value, 0);
    // The needle already stands at 0 after Home, so this key changes nothing and must add no event
    // between those of Home and End.
    QTest::keyClick(gauge, Qt::Key_Left);
    QTest::keyClick(gauge, Qt::Key_End);
    EXPECT_EQ(gauge->Value, 100);
    EXPECT_THAT(gauge->Events, ElementsAre(QAccessible::ValueChanged, QAccessible::DescriptionChanged,
                                           QAccessible::ValueChanged, QAccessible::DescriptionChanged))
        << "Home and End move the needle; Left at the minimum does not";

    gauge->Events.clear();
    gauge->setInteractive(false);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_THAT(gauge->Events, ElementsAre(QAccessible::StateChanged));
}

TEST(QtFace, TheZoneTextIsTranslated) {
    class TGerman : public QTranslator {
    public:
        // A QTranslator with no file loaded calls itself empty. This one answers from code, so it
        // has to say otherwise to be used.
        bool isEmpty() const override { return false; }
        QString translate(const char* Context, const char* Source, const char*, int) const override {
            // The context is the full class name with its namespace, and the source text still has
            // its placeholders: the numbers are filled in after the translation. A null string for
            // anything else tells Qt that this translator has no answer.
            if (QLatin1String(Context) == "rondex::TRondexAccessible" &&
                QLatin1String(Source) == "zone %1 of %2")
                return QStringLiteral("Zone %1 von %2");
            return QString();
        }
    } german;
    QCoreApplication::installTranslator(&german);
    TZonedGauge gauge;
    // The text is fetched while the translator is installed and compared after it is removed, so
    // the other tests in this program do not see German text.
    const QString text = QAccessible::queryAccessibleInterface(&gauge)->text(QAccessible::Description);
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(text, "Zone 1 von 3");
}

TEST(QtFace, ChangesAreAnnouncedToTheScreenReader) {
    TAnnouncingGauge gauge;
    gauge.SetPosition(50);
    // The move from 10 to 50 crosses from the first zone into the second, hence the description
    // after the value.
    EXPECT_THAT(gauge.Events, ElementsAre(QAccessible::ValueChanged, QAccessible::DescriptionChanged));
    EXPECT_EQ(gauge.Value, 50);
    gauge.Events.clear();
    gauge.SetPosition(50);
    gauge.SetPosition(55);
    gauge.SetCaption("Speed");
    gauge.Scale().SetDecimals(2);
    // Four calls give two events: the same position is no change, 55 stays in the second zone and
    // so leaves the description alone, the caption is the name, and the decimals announce nothing.
    EXPECT_THAT(gauge.Events, ElementsAre(QAccessible::ValueChanged, QAccessible::NameChanged));
    EXPECT_EQ(gauge.Value, 55);
}

} // namespace
} // namespace rondex::testing
