// SPDX-License-Identifier: MIT
// The demo window and zone editor, driven as a user would drive them, on the
// offscreen Qt platform.
#include "ModalScript.h"

#include "demo/uMain.h"
#include "demo/uZoneEditor.h"
#include "qtcanvas/QtCanvas.h"
#include "render/DynamicGDIPlusAPI.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable failure output for Qt values.
void PrintTo(const QString& Text, std::ostream* Os) {
    *Os << '"' << Text.toStdString() << '"';
}

namespace {

using namespace rondex;
using namespace rondex::demo;
using rondex::demo::testing::Answer;
using rondex::demo::testing::AnswerMessage;
using rondex::demo::testing::TModalScript;

// Holds the QApplication that Qt requires before any widget is built. GoogleTest calls SetUp
// before the first test and TearDown after the last, so the tests share one application, while the
// fixture below gives each of its tests a new window.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QApplication keeps a reference to argc and goes on using argv, so both must live as long
        // as the application; as plain locals they would be gone once SetUp returns. The array
        // ends in a null pointer, as argv does in main.
        static int argc = 1;
        static char name[] = "demo_tests";
        static char* argv[] = {name, nullptr};
        FApp = std::make_unique<QApplication>(argc, argv);
    }
    // Ends the application here rather than in the destructor, so Qt shuts down while static
    // objects are still alive.
    void TearDown() override { FApp.reset(); }

private:
    std::unique_ptr<QApplication> FApp;
};
// The initializer registers the environment before main runs the tests. GoogleTest takes ownership
// of the pointer and deletes it, so it must not be freed here; the variable exists just to make
// the call happen.
[[maybe_unused]] ::testing::Environment* const QtEnv =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

using TRow = std::vector<QString>;

// Reads the zone list as a user sees it: index, position, visibility and colour name as text.
// Tests compare this with the zones in the gauge, since the list is a copy that has to be rebuilt
// after a change.
std::vector<TRow> Rows(const TfrmMain& w) {
    std::vector<TRow> rows;
    for (int r = 0; r < w.lvwZones->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = w.lvwZones->topLevelItem(r);
        rows.push_back({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    return rows;
}

// Empty parts are skipped, so an empty memo gives an empty list instead of one blank line, and a
// trailing line break does not count as an entry.
QStringList Log(const TfrmMain& w) {
    return w.Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Making the row current also selects it, which is what enables the Edit and Remove buttons. The
// selection is lost when the list is rebuilt, so call this again before the next edit or removal.
void SelectRow(TfrmMain& w, int Row) {
    w.lvwZones->setCurrentItem(w.lvwZones->topLevelItem(Row));
}

// The zone added last: serial IDs only grow.
const TZone& NewestZone(const TfrmMain& w) {
    const TZones& zones = w.dg->Scale().Zones();
    // The search starts with zone 0 as the candidate, so the list must hold at least one zone. IDs
    // are compared because a zone's place follows its position: one added at 0 % lands in front of
    // those added before it.
    std::int32_t newest = 0;
    for (std::int32_t i = 1; i < zones.Count(); ++i)
        if (zones.Items(i).ID() > zones.Items(newest).ID()) newest = i;
    return zones.Items(newest);
}

// The colour a cell of the zone list shows, a few pixels in from its left
// edge (the text is centred or right-aligned, the grid line is on the right).
QRgb CellColor(TfrmMain& w, int Row, int Column) {
    // The window starts on the "Other examples" page, so the zone page has to be brought to the
    // front before its list is laid out and painted. It stays in front afterwards.
    w.pgcOptions->setCurrentWidget(w.tshZonesSetup);
    const QImage shot = w.lvwZones->viewport()->grab().toImage();
    // visualRect answers in viewport coordinates, which is why the picture is taken of the
    // viewport and not of the whole tree widget, whose header would shift the rows.
    const QRect cell = w.lvwZones->visualRect(w.lvwZones->model()->index(Row, Column));
    return shot.pixel(cell.left() + 3, cell.center().y());
}

// Converts between two byte orders: TColor keeps red in the lowest byte, QRgb keeps it above green
// and blue. So 0x00563412 becomes red 0x12, green 0x34, blue 0x56. System colours hold an index
// instead of channels and must go through ColorToRGB first.
QRgb Rgb(TColor c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Restores the renderer's library name and binding whatever a test did.
class RendererGuard {
public:
    // Remembers the name at construction, so declare the guard before the test changes the name.
    RendererGuard() : FName(RendererLibraryName()) {}
    ~RendererGuard() {
        // The binding made under the test's library name is dropped before the old name returns,
        // so a later test does not go on with this one's library. The guard is a local of the test
        // body and therefore runs while the fixture's window still exists.
        FinalizeGdiPlus();
        SetRendererLibraryName(FName);
    }

private:
    std::string FName;
};

// Gives each test a freshly built, shown window, so clicks, zones and settings of one test cannot
// reach the next. Tests use the window's public controls and handlers directly.
class DemoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The sweep direction lives outside the window and would otherwise carry over from the
        // previous test. 0 stands for "not chosen yet": the first sweep step then picks a
        // direction from the position.
        SweepDirection = 0;
        w = std::make_unique<TfrmMain>();
        // Without being shown, the window would report its children as not visible, and the check
        // that Exit hides it would pass without a click.
        w->show();
    }
    std::unique_ptr<TfrmMain> w;
};

// --- Start state -------------------------------------------------------------

TEST_F(DemoWindow, StartsWithTheGaugeAndControlsInLine) {
    EXPECT_EQ(w->windowTitle(), "TRondex demo");
    EXPECT_EQ(w->size(), QSize(817, 552));

    const TRondex& g = *w->dg;
    EXPECT_EQ(g.objectName(), "Caption");
    EXPECT_EQ(g.Caption(), "Caption");
    EXPECT_EQ(g.geometry(), QRect(12, 12, 250, 250));
    EXPECT_EQ(g.Color(), clMoneyGreen);
    EXPECT_EQ(g.Font().Name(), "Arial");
    EXPECT_EQ(g.Scale().Font().Name(), "Arial");

    const TScale& s = g.Scale();
    EXPECT_EQ(s.Min(), -100);
    EXPECT_EQ(s.Max(), 100);
    EXPECT_EQ(s.Decimals(), 1);
    // The set is compared as a whole, so an extra option fails the test just as a missing one
    // does. soZonesAsPercentage matters most below: it makes zone positions percentages of the
    // range instead of scale values.
    EXPECT_EQ(s.Options(), TScaleOptions({soShowMajorTicks, soShowMinorTicks, soShowValues,
                                          soShowZones, soZonesAsPercentage}));
    EXPECT_EQ(s.Width(), 16);
    EXPECT_EQ(s.TicksOffset(), -8);
    EXPECT_EQ(s.TicksMajor().Count(), 10);
    EXPECT_EQ(s.TicksMajor().Length(), 16);
    EXPECT_EQ(s.TicksMinor().Count(), 5);
    EXPECT_EQ(s.TicksMinor().Length(), 8);

    // Created at 20 .. 100, the zones stand for percentages of -100 .. 100.
    const Extended values[] = {-60, -20, 20, 60, 100};
    const TColor colors[] = {clRed, clYellow, clLime, clYellow, clRed};
    ASSERT_EQ(s.Zones().Count(), 5);
    for (int i = 0; i < 5; ++i) {
        const TZone& z = s.Zones().Items(i);
        // Turns the stored percentage back into a scale value: with Min -100 and a range of 200, a
        // zone at 20 ends at -100 + 20 / 100 * 200 = -60. The tolerance absorbs the rounding of
        // the division.
        EXPECT_NEAR(double(s.Min() + z.Position() / 100 * s.ScaleRange()), double(values[i]), 1e-9)
            << "zone " << i;
        EXPECT_EQ(z.Color(), colors[i]) << "zone " << i;
        EXPECT_TRUE(z.Visible());
    }
    ASSERT_EQ(g.Needles().Count(), 1);
    EXPECT_EQ(g.Needles().Items(0).Color(), clBlack);
    EXPECT_EQ(g.Position(), 0);

    EXPECT_EQ(w->trbPosition->minimum(), -100);
    EXPECT_EQ(w->trbPosition->maximum(), 100);
    EXPECT_EQ(w->trbPosition->value(), 0);
    EXPECT_EQ(w->trbAngle->value(), 270);
    EXPECT_EQ(w->pnlRondexColor->Color(), clMoneyGreen);
    EXPECT_EQ(w->pnlCenterColor->Color(), clBtnShadow);

    // The list shows the stored percentages 20 to 100, not the scale values -60 to 100 they stand
    // for.
    EXPECT_EQ(Rows(*w), (std::vector<TRow>{{"0", "20", "True", "clRed"},
                                           {"1", "40", "True", "clYellow"},
                                           {"2", "60", "True", "clLime"},
                                           {"3", "80", "True", "clYellow"},
                                           {"4", "100", "True", "clRed"}}));
    // Nothing is selected at the start, so there is no zone that these two buttons could act on.
    EXPECT_FALSE(w->btnEdit->isEnabled());
    EXPECT_FALSE(w->btnRemove->isEnabled());

    QStringList pages;
    for (int i = 0; i < w->pgcOptions->count(); ++i)
        pages << w->pgcOptions->tabText(i);
    EXPECT_EQ(pages,
              QStringList({"Zones setup", "Zone events", "Other examples", "Background image"}));
    EXPECT_EQ(w->pgcOptions->currentWidget(), w->tshOtherExamples);

    // The clocks run from the start, ten times a second. The sweep timer has its interval set but
    // waits until the Auto box starts it.
    EXPECT_TRUE(w->tmrClock->isActive());
    EXPECT_EQ(w->tmrClock->interval(), 100);
    EXPECT_FALSE(w->tmrPosition->isActive());
    EXPECT_EQ(w->tmrPosition->interval(), 20);
}

TEST_F(DemoWindow, ZoneListPaintsEachColourCellInItsColour) {
    const TColor colors[] = {clRed, clYellow, clLime, clYellow, clRed};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(CellColor(*w, row, 3), Rgb(colors[row])) << row;
    // A counter-check: the position cell of a red zone keeps the list's base colour, so the colour
    // fills its own column and not the whole row.
    EXPECT_EQ(CellColor(*w, 0, 1), w->lvwZones->palette().color(QPalette::Base).rgb());
}

TEST_F(DemoWindow, ExampleGaugesKeepTheirOwnSettings) {
    // Rondex1 and Rondex3 follow the position track bar within their own
    // range 0 .. 100; the clocks do not.
    w->trbPosition->setValue(-40);
    // -40 lies below the range of these two gauges, so they stop at their minimum 0 while the
    // track bar and the main gauge go on to -40.
    EXPECT_EQ(w->Rondex1->Position(), 0);
    EXPECT_EQ(w->Rondex3->Position(), 0);
    w->trbPosition->setValue(55);
    EXPECT_EQ(w->Rondex1->Position(), 55);
    EXPECT_EQ(w->Rondex3->Position(), 55);
    // Three needles make these two the clocks: hour, minute and second.
    EXPECT_EQ(w->Rondex2->Needles().Count(), 3);
    EXPECT_EQ(w->Rondex4->Needles().Count(), 3);

    EXPECT_EQ(w->Rondex1->Scale().Zones().Count(), 3);
    EXPECT_FALSE(w->Rondex1->Scale().Zones().Items(1).Visible());
    EXPECT_EQ(w->Rondex2->Scale().Font().Name(), "Goudy Old Style");
    EXPECT_TRUE(w->Rondex4->Scale().Options().Contains(soPictureTransparent));
    EXPECT_FALSE(w->Rondex2->Scale().Options().Contains(soPictureTransparent));
    for (TRondex* g : {w->Rondex3, w->Rondex4}) {
        // 240 x 180 is the size of the picture that MakeBackgroundImage returns.
        EXPECT_EQ(g->Scale().Picture().Width(), 240);
        EXPECT_EQ(g->Scale().Picture().Height(), 180);
    }
}

TEST_F(DemoWindow, ExitClosesTheWindow) {
    w->btnClose->click();
    // The window is asked after closing, so closing must hide it and not delete it; the fixture
    // still owns it.
    EXPECT_FALSE(w->isVisible());
}

// --- Controls and their targets ------------------------------------------------

TEST_F(DemoWindow, EachSpinEditDrivesItsTarget) {
    TNeedle& n = w->dg->Needles().Items(0);
    TScale& s = w->dg->Scale();
    struct TCase {
        // A pointer to a data member names the spin edit without needing a window. It is applied
        // further down as (*w).*c.Spin, since unique_ptr has no ->* operator.
        TSpinEdit* TfrmMain::*Spin;
        int Value;
        // Integer and floating-point properties are both returned as Extended, so one comparison
        // fits every row.
        std::function<Extended()> Target;
    };
    const TCase cases[] = {
        {&TfrmMain::spnNeedleWidth, 7, [&] { return n.Width(); }},
        {&TfrmMain::spnNeedleAdjust, -3, [&] { return n.AdjustLength(); }},
        {&TfrmMain::spnKnobRadius, 9, [&] { return n.Center().Radius(); }},
        {&TfrmMain::spnScaleMax, 150, [&] { return s.Max(); }},
        {&TfrmMain::spnScaleMin, -50, [&] { return s.Min(); }},
        {&TfrmMain::spnScaleWidth, 12, [&] { return s.Width(); }},
        {&TfrmMain::spnMargin, 6, [&] { return s.Margin(); }},
        {&TfrmMain::spnDecimals, 3, [&] { return s.Decimals(); }},
        {&TfrmMain::spnTicksOffset, 2, [&] { return s.TicksOffset(); }},
        {&TfrmMain::spnMajorCount, 8, [&] { return s.TicksMajor().Count(); }},
        {&TfrmMain::spnMajorLength, 11, [&] { return s.TicksMajor().Length(); }},
        {&TfrmMain::spnMajorWidth, 2, [&] { return s.TicksMajor().Width(); }},
        {&TfrmMain::spnMinorCount, 3, [&] { return s.TicksMinor().Count(); }},
        {&TfrmMain::spnMinorLength, 4, [&] { return s.TicksMinor().Length(); }},
        {&TfrmMain::spnMinorWidth, 2, [&] { return s.TicksMinor().Width(); }},
    };
    // The rows share one window, so their writes add up. Max goes to 150 before Min goes to -50,
    // which keeps the range valid at each step.
    for (const TCase& c : cases) {
        TSpinEdit* spin = (*w).*c.Spin;
        spin->setValue(c.Value);
        EXPECT_EQ(c.Target(), c.Value) << spin->objectName().toStdString();
    }
    // The range also bounds the position track bar.
    EXPECT_EQ(w->trbPosition->minimum(), -50);
    EXPECT_EQ(w->trbPosition->maximum(), 150);
}

TEST_F(DemoWindow, PositionTrackBarKeepsTheScalesRange) {
    // Ends typed past each other: the scale keeps Max a millionth above Min,
    // where the slider on its own would push its other end and leave it.
    const struct {
        TSpinEdit* TfrmMain::*Spin;
        int Value;
    } writes[] = {{&TfrmMain::spnScaleMin, 500},  {&TfrmMain::spnScaleMax, -100},
                  {&TfrmMain::spnScaleMin, -100}, {&TfrmMain::spnScaleMax, 50},
                  {&TfrmMain::spnScaleMin, 60},   {&TfrmMain::spnScaleMax, 1000},
                  {&TfrmMain::spnScaleMin, -20}};
    // A reference, not a copy: the ends are read anew after each write, including the one the
    // scale moved by itself.
    const TScale& s = w->dg->Scale();
    for (const auto& write : writes) {
        TSpinEdit* spin = (*w).*write.Spin;
        SCOPED_TRACE(spin->objectName().toStdString() + " " + std::to_string(write.Value));
        spin->setValue(write.Value);
        // Rounds to the nearest whole number. When two ends typed past each other are a millionth
        // apart, both round to the same value, and the track bar gets an equal minimum and
        // maximum; cutting off the decimals could leave it one step away.
        EXPECT_EQ(w->trbPosition->minimum(), std::lround(double(s.Min())));
        EXPECT_EQ(w->trbPosition->maximum(), std::lround(double(s.Max())));
    }
    EXPECT_EQ(w->trbPosition->minimum(), -20);
    EXPECT_EQ(w->trbPosition->maximum(), 1000);
}

TEST_F(DemoWindow, RadioGroupsAndCaptionDriveTheGauge) {
    TRondex& g = *w->dg;
    // The second button is clicked before the first, so that the later click on the first one is a
    // real change; clicking a radio button that is already checked toggles nothing.
    w->grpNeedleShape->Item(1)->click();
    EXPECT_EQ(g.Needles().Items(0).Shape(), nsStraight);
    w->grpNeedleShape->Item(0)->click();
    EXPECT_EQ(g.Needles().Items(0).Shape(), nsArrow);
    w->grpDirection->Item(1)->click();
    EXPECT_EQ(g.Scale().Direction(), sdCCW);
    w->grpDirection->Item(0)->click();
    EXPECT_EQ(g.Scale().Direction(), sdCW);
    const TCaptionLayout layouts[] = {clAboveCenter, clBelowCenter, clBottom, clCenter, clTop};
    // The order jumps about on purpose of the check: button i must give layouts[i] wherever the
    // previous click left the group.
    for (int i : {4, 1, 3, 2, 0}) {
        w->grpCaptionLayout->Item(i)->click();
        EXPECT_EQ(g.CaptionLayout(), layouts[i]) << i;
    }
    w->edtCaption->setText(QStringLiteral("km/h"));
    EXPECT_EQ(g.Caption(), "km/h");
    w->edtCaption->clear();
    // An emptied edit gives an empty caption. The gauge does not fall back to its object name,
    // which here is "Caption".
    EXPECT_EQ(g.Caption(), "");
}

TEST_F(DemoWindow, OrientationLimitsTheAngleTrackBar) {
    // The indices of the radio buttons in their order on the form. They are kept apart from
    // TScaleAlignment, so each step names both the button and the alignment expected from it.
    enum { Center, Left, LeftBottom, Right, RightBottom };
    struct TStep {
        int Item;
        int AngleBefore; // -1: leave the track bar where it is
        int Angle;
        TScaleAlignment Align;
    };
    // The steps build on one another. The half-circle alignment Left caps the angle at 180 and the
    // corner alignments at 90, and an angle already within the cap is kept: Right leaves 90 alone.
    // Returning to Center does not bring an earlier angle back.
    const TStep steps[] = {
        {LeftBottom, -1, 90, saLeftBottom}, // from the start angle 270
        {Center, -1, 90, saCenter},         // no limit: stays
        {Left, 300, 180, saLeft},           {RightBottom, -1, 90, saRightBottom},
        {Right, -1, 90, saRight}, // below the limit: stays
        {Center, -1, 90, saCenter},
    };
    for (const TStep& step : steps) {
        // The angle is written before the click, while the previous step's alignment still
        // applies. The 300 comes right after Center, which has no limit, so Left has something to
        // cut down to 180.
        if (step.AngleBefore >= 0) w->trbAngle->setValue(step.AngleBefore);
        w->grpOrientation->Item(step.Item)->click();
        EXPECT_EQ(w->trbAngle->value(), step.Angle) << "item " << step.Item;
        EXPECT_EQ(w->dg->Scale().Angle(), step.Angle) << "item " << step.Item;
        EXPECT_EQ(w->dg->Scale().Align(), step.Align) << "item " << step.Item;
        // The orientation lowers the track bar's value but not its range, so larger angles can
        // still be dialled in afterwards.
        EXPECT_EQ(w->trbAngle->maximum(), 360);
    }
    w->trbAngle->setValue(360);
    EXPECT_EQ(w->dg->Scale().Angle(), 360);
}

TEST_F(DemoWindow, TickShapeSetsBothShapesAndLengths) {
    const TScale& s = w->dg->Scale();
    w->grpTickShape->Item(1)->click();
    EXPECT_EQ(s.TicksMajor().Shape(), tsCircle);
    EXPECT_EQ(s.TicksMinor().Shape(), tsCircle);
    EXPECT_EQ(s.TicksMajor().Length(), 3);
    EXPECT_EQ(s.TicksMinor().Length(), 1);
    // The spin edits have to follow lengths that were written by the radio group and not typed
    // into them; otherwise they would show 16 and 8 beside ticks of 3 and 1.
    EXPECT_EQ(w->spnMajorLength->value(), 3);
    EXPECT_EQ(w->spnMinorLength->value(), 1);
    w->grpTickShape->Item(0)->click();
    EXPECT_EQ(s.TicksMajor().Shape(), tsLine);
    EXPECT_EQ(s.TicksMinor().Shape(), tsLine);
    // Going back to lines writes the fixed lengths 15 and 10. It does not restore the 16 and 8 the
    // window started with.
    EXPECT_EQ(s.TicksMajor().Length(), 15);
    EXPECT_EQ(s.TicksMinor().Length(), 10);
}

TEST_F(DemoWindow, HidingScaleOrNeedleGreysOutTheirBoxesOnly) {
    const TScale& s = w->dg->Scale();
    // A copy, so that it keeps the options as they were while the scale changes.
    const TScaleOptions before = s.Options();
    QCheckBox* const scaleBoxes[] = {w->chkShowZones, w->chkShowMajorTicks, w->chkShowMinorTicks,
                                     w->chkShowValues};

    w->chkShowScale->click();
    EXPECT_FALSE(s.Visible());
    for (QCheckBox* box : scaleBoxes) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        // Greying must not uncheck a box: its check mark stands for an option that is still set
        // and takes effect again when the scale is shown.
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    }
    EXPECT_EQ(s.Options(), before);

    w->chkShowNeedle->click();
    EXPECT_FALSE(w->dg->Needles().Items(0).Visible());
    EXPECT_FALSE(w->chkShowKnob->isEnabled());
    // The knob has its own visibility flag. Hiding the needle disables the knob's box but leaves
    // the flag set.
    EXPECT_TRUE(w->dg->Needles().Items(0).Center().Visible());

    w->chkShowScale->click();
    w->chkShowNeedle->click();
    for (QCheckBox* box : scaleBoxes)
        EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(w->chkShowKnob->isEnabled());
    EXPECT_TRUE(s.Visible());

    // Each option box adds and removes its own option.
    w->chkShowValues->click();
    EXPECT_EQ(s.Options(), before - soShowValues);
    w->chkZonesAsPercentage->click();
    // The removals add up: the second click must take out its own option and leave the first one
    // removed.
    EXPECT_EQ(s.Options(), before - soShowValues - soZonesAsPercentage);
}

TEST_F(DemoWindow, FeatureBoxesSwitchTheMainGaugesOptInFeaturesOnlyAndStartOff) {
    TRondex& g = *w->dg;
    const TNeedle& n = g.Needles().Items(0);
    QCheckBox* const boxes[] = {w->chkSmoothNeedle, w->chkReadout, w->chkFormatValues,
                                w->chkReadableLabels, w->chkInteractive};
    for (QCheckBox* box : boxes) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_EQ(box->parentWidget(), w->grpFeatures);
    }
    // Run twice, before the features are switched on and after they are switched off, so that both
    // states are held to the same definition of "off".
    const auto defaults = [&] {
        EXPECT_EQ(n.AnimationTime(), 0);
        EXPECT_FALSE(g.OnFormatValue);
        EXPECT_FALSE(g.Scale().Options().Contains(soAutoLabels));
        EXPECT_FALSE(g.Interactive());
        EXPECT_FALSE(g.ShowReadout());
    };
    defaults();
    const TScaleOptions options = g.Scale().Options();
    // Waiting runs the event loop, so that pending repaints are finished before the reference
    // picture is taken. The same wait comes before the picture it is compared with at the end.
    QTest::qWait(20);
    const QImage before = g.grab().toImage();

    for (QCheckBox* box : boxes) box->click();
    EXPECT_EQ(n.AnimationTime(), SmoothNeedleTime);
    // Compared with the earlier options plus one, so a box that also touched another option would
    // show.
    EXPECT_EQ(g.Scale().Options(), options | soAutoLabels);
    EXPECT_TRUE(g.Interactive());
    EXPECT_TRUE(g.ShowReadout());
    // Values above zero carry their sign; the others are as they were.
    EXPECT_EQ(g.ValueText(20, 1), "+" + g.FormatValue(20, 1));
    EXPECT_EQ(g.ValueText(-20, 1), g.FormatValue(-20, 1));
    EXPECT_EQ(g.ValueText(0, 1), g.FormatValue(0, 1));
    // The shown needle now sets off towards a new position.
    w->trbPosition->setValue(30);
    // With animation on, Position is the target and changes at once to 30; the drawn needle
    // follows over time, which is what Moving reports.
    EXPECT_EQ(g.Position(), 30);
    EXPECT_TRUE(n.Moving());
    // Keys move it, and the track bar follows without rounding it back.
    QTest::keyClick(&g, Qt::Key_PageUp);
    // On this scale Page Up adds 20 and Right adds 4, so 30 becomes 50 and then 54. The second
    // result is compared with a tolerance for rounding.
    EXPECT_EQ(g.Position(), 50);
    EXPECT_EQ(w->trbPosition->value(), 50);
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(double(g.Position()), 54);
    EXPECT_EQ(w->trbPosition->value(), 54);
    // The example gauges keep none of it.
    for (TRondex* other : {w->Rondex1, w->Rondex2, w->Rondex3, w->Rondex4}) {
        EXPECT_FALSE(other->Interactive());
        EXPECT_FALSE(other->ShowReadout());
        EXPECT_FALSE(other->OnFormatValue);
        EXPECT_EQ(other->Needles().Items(0).AnimationTime(), 0);
        EXPECT_FALSE(other->Scale().Options().Contains(soAutoLabels));
    }

    // Off again, the gauge is the one it started as, pixel for pixel.
    for (QCheckBox* box : boxes) box->click();
    defaults();
    EXPECT_EQ(g.Scale().Options(), options);
    // The needle may still have been on its way to 54. Switching the animation off must end that
    // movement, or the final picture would depend on timing.
    EXPECT_FALSE(n.Moving());
    // The reference picture was taken at position 0, so the needle has to be back there before the
    // two are compared.
    w->trbPosition->setValue(0);
    QTest::qWait(20);
    EXPECT_EQ(g.grab().toImage(), before);
}

TEST_F(DemoWindow, ColourPanelsSetTheirTargetsOnlyWhenConfirmed) {
    TRondex& g = *w->dg;
    TNeedle& n = g.Needles().Items(0);
    struct TCase {
        TColorPanel* Panel;
        std::function<TColor()> Target;
    };
    const TCase cases[] = {
        {w->pnlRondexColor, [&] { return g.Color(); }},
        {w->pnlNeedleColor, [&] { return n.Color(); }},
        {w->pnlCenterColor, [&] { return n.Center().Color(); }},
        {w->pnlMajorColor, [&] { return g.Scale().TicksMajor().Color(); }},
        {w->pnlMinorColor, [&] { return g.Scale().TicksMinor().Color(); }},
    };
    // Gives each panel a colour of its own, from (10, 20, 30) up to (50, 100, 150), so a panel
    // that wrote to another one's target would be noticed.
    int k = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Panel->objectName().toStdString());
        const TColor before = c.Target();
        {
            QColor preset;
            // The script must exist before the click, because the dialog is modal and the handler
            // does not return until it is closed. The inner block ends this script before the next
            // one starts, so the two are not active together.
            TModalScript cancel(
                {Answer<QColorDialog>([&](QColorDialog& d) { preset = d.currentColor(); }, false)});
            // The five panels share one handler, which finds the target by the panel passed in.
            w->pnlGeneralColorClick(c.Panel);
            EXPECT_TRUE(cancel.Done());
            // A target can hold a system colour, as the knob does with clBtnShadow, so it is
            // resolved to real channels before it is compared with the dialog's colour.
            EXPECT_EQ(preset.rgb(), Rgb(w->ColorToRGB(before)));
            EXPECT_EQ(c.Target(), before);
        }
        const QColor chosen(10 * k, 20 * k, 30 * k);
        ++k;
        TModalScript pick(
            {Answer<QColorDialog>([&](QColorDialog& d) { d.setCurrentColor(chosen); })});
        w->pnlGeneralColorClick(c.Panel);
        EXPECT_TRUE(pick.Done());
        EXPECT_EQ(c.Target(), FromQColor(chosen));
        EXPECT_EQ(c.Panel->Color(), FromQColor(chosen));
    }
}

TEST_F(DemoWindow, FontButtonsSetTheFontTheyEdit) {
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(12);
    chosen.setBold(true);
    TModalScript script({Answer<QFontDialog>([&](QFontDialog& d) { d.setCurrentFont(chosen); })});
    w->btnScaleFont->click();
    ASSERT_TRUE(script.Done());
    const TFont& f = w->dg->Scale().Font();
    EXPECT_EQ(f.Name(), "DejaVu Serif");
    // 12 * 96 / 72 gives 16 pixels. A size measured on the characters is stored as a negative
    // height.
    EXPECT_EQ(f.Height(), -16); // 12 pt at 96 dpi
    EXPECT_EQ(f.Style(), fsBold);
    EXPECT_EQ(w->btnScaleFont->font().family(), "DejaVu Serif");
    // The scale's font and the gauge's own font are separate; the scale button must leave the
    // other one as it was.
    EXPECT_EQ(w->dg->Font().Name(), "Arial");
}

TEST_F(DemoWindow, FontDialogOpensOnTheFamilyDrawnAndKeepsTheStoredName) {
    // "Arial" is not installed here; a look-alike draws it.
    const TFont& f = w->dg->Scale().Font();
    ASSERT_EQ(f.Name(), "Arial");
    // QFont keeps the family that was asked for, QFontInfo tells the one that font matching really
    // picked. The assertion after it guards the premise: if both were Arial, the test could not
    // tell a kept name from an overwritten one.
    const QString drawn = QFontInfo(ToQFont(f)).family();
    ASSERT_NE(drawn, "Arial");
    const std::int32_t height = f.Height();
    struct TCase {
        const char* Name;
        int PixelSize; // 0: leave the dialog as it opened
        std::int32_t Height;
    };
    // Both cases confirm the dialog, which then reports the look-alike's family. The handler has
    // to see that the family was not changed and keep "Arial"; in the second case it takes over
    // just the size, 20 pixels stored as -20.
    for (const TCase& c : {TCase{"unchanged", 0, height}, TCase{"bigger", 20, -20}}) {
        SCOPED_TRACE(c.Name);
        QString shown;
        TModalScript script({Answer<QFontDialog>([&](QFontDialog& d) {
            shown = d.currentFont().family();
            if (c.PixelSize == 0) return;
            QFont bigger = d.currentFont();
            bigger.setPixelSize(c.PixelSize);
            d.setCurrentFont(bigger);
        })});
        w->btnScaleFont->click();
        ASSERT_TRUE(script.Done());
        EXPECT_EQ(shown, drawn);
        EXPECT_EQ(f.Name(), "Arial");
        EXPECT_EQ(f.Height(), c.Height);
        EXPECT_EQ(w->btnScaleFont->font().family(), "Arial");
    }
}

// --- The sweep and the clocks ----------------------------------------------------

TEST_F(DemoWindow, SweepRunsToEachEndAndTurns) {
    // 80 is above the middle of the range, so the sweep sets off upwards and reaches 100 after 20
    // steps. The timer's handler is called directly, with no event loop between the calls, so the
    // real timer cannot add steps of its own.
    w->trbPosition->setValue(80);
    w->chkAuto->click();
    EXPECT_TRUE(w->tmrPosition->isActive());
    for (int i = 0; i < 20; ++i)
        w->tmrPositionTimer();
    EXPECT_EQ(w->trbPosition->value(), 100);
    EXPECT_EQ(w->dg->Position(), 100);
    w->tmrPositionTimer();
    // The end value stays for one step; the turn comes with the next one, from 100 to 99.
    EXPECT_EQ(w->trbPosition->value(), 99);

    // Stopping and restarting keeps the direction.
    w->chkAuto->click();
    EXPECT_FALSE(w->tmrPosition->isActive());
    w->chkAuto->click();
    w->tmrPositionTimer();
    EXPECT_EQ(w->trbPosition->value(), 98);

    // From 98, 198 steps down end exactly at -100.
    for (int i = 0; i < 198; ++i)
        w->tmrPositionTimer();
    EXPECT_EQ(w->trbPosition->value(), -100);
    EXPECT_EQ(w->dg->Position(), -100);
    // This gauge's range starts at 0, so it waits there while the main gauge sweeps through the
    // negative half.
    EXPECT_EQ(w->Rondex1->Position(), 0);
    w->tmrPositionTimer();
    EXPECT_EQ(w->trbPosition->value(), -99);
}

TEST_F(DemoWindow, FirstSweepStepHeadsForTheFartherEnd) {
    struct TCase {
        int Start, Next;
    };
    // With no direction chosen, a start above 0 steps up and a start at 0 or below steps down: 80
    // gives 81, -80 gives -81, 0 gives -1.
    for (const TCase c : {TCase{80, 81}, TCase{-80, -81}, TCase{0, -1}, TCase{1, 2}}) {
        // Reset for each row, because the first step stores the direction it chose and the next
        // row would inherit it.
        SweepDirection = 0;
        w->trbPosition->setValue(c.Start);
        w->tmrPositionTimer();
        EXPECT_EQ(w->trbPosition->value(), c.Next) << "from " << c.Start;
    }
}

TEST_F(DemoWindow, ClocksShowTheTimeOfDay) {
    struct TCase {
        int H, M, S;
        Extended Hour, Minute, Second;
    };
    // The hour needle shows hours plus minutes / 60, less 12: 9:30 gives 9.5 - 12 = -2.5 and 15:00
    // gives 3. Minutes and seconds are scaled from 60 to 12, so 30 becomes 6 and 59 becomes 11.8.
    // Seconds do not move the minute needle: at 9:30:15 it stands at exactly 6.
    const TCase cases[] = {
        {9, 30, 15, -2.5L, 6, 3},
        {15, 0, 0, 3, 0, 0},
        {0, 45, 59, -12 + 0.75L, 9, 59 * 12 / 60.0L},
    };
    for (const TCase& c : cases) {
        // The time is passed in, so the result does not depend on the real clock, and the clock
        // timer cannot interfere because no events are processed here.
        w->ShowTime(c.H, c.M, c.S);
        for (const TRondex* g : {w->Rondex2, w->Rondex4}) {
            SCOPED_TRACE(g->objectName().toStdString() + " at " + std::to_string(c.H));
            EXPECT_DOUBLE_EQ(double(g->Needles().Items(0).Position()), double(c.Hour));
            EXPECT_DOUBLE_EQ(double(g->Needles().Items(1).Position()), double(c.Minute));
            EXPECT_DOUBLE_EQ(double(g->Needles().Items(2).Position()), double(c.Second));
        }
    }
}

// --- Zone log ------------------------------------------------------------------

TEST_F(DemoWindow, LogsTheNeedleEnteringAndLeavingZones) {
    struct TMove {
        int Position;
        QStringList Lines;
    };
    // The zones end at -60, -20, 20, 60 and 100 and the needle starts at 0, in zone 2. So -70 is
    // in zone 0, -65 stays there and logs nothing, 30 is in zone 3 and 90 in zone 4. The exit is
    // logged before the entry, and the first and last zone get an added remark. The wording is
    // compared letter by letter.
    const TMove moves[] = {
        {-70, {"Needle 0 has exitted Zone 2", "Needle 0 has entered Zone 0 (too LOW)"}},
        {-65, {}},
        {30, {"Needle 0 has exitted Zone 0", "Needle 0 has entered Zone 3"}},
        {90, {"Needle 0 has exitted Zone 3", "Needle 0 has entered Zone 4 (too HIGH)"}},
    };
    for (const TMove& m : moves) {
        // The log keeps growing, so its length before the move marks where this move's lines
        // begin.
        const qsizetype before = Log(*w).size();
        w->trbPosition->setValue(m.Position);
        EXPECT_EQ(Log(*w).mid(before), m.Lines) << "to " << m.Position;
    }
}

TEST_F(DemoWindow, ALoneZoneCountsAsTooLow) {
    w->dg->Scale().Zones().Clear();
    // Changing the zones raises zone events too, although the needle has not moved.
    EXPECT_EQ(Log(*w).constLast(), "Needle 0 has exitted Zone 2");
    w->dg->Scale().Zones().Add();
    // The single zone is the first and the last at once; the remark for the first one wins.
    EXPECT_EQ(Log(*w).constLast(), "Needle 0 has entered Zone 0 (too LOW)");
}

// --- The renderer switch -------------------------------------------------------

TEST(RendererMessage, NamesTheLibraryLookedForAndHowToGetIt) {
    RendererGuard guard;
    for (const char* name : {"libcairo.so.2", "/opt/cairo/lib/libcairo.so.2", "", "none"}) {
        SCOPED_TRACE(name);
        SetRendererLibraryName(name);
        const QString text = RendererMissingMessage();
        // The message has exactly two paragraphs, parted by a double carriage return: what is
        // wrong, then what to do about it. A line feed anywhere would break that form.
        const QStringList parts = text.split(QStringLiteral("\r\r"));
        ASSERT_EQ(parts.size(), 2);
        EXPECT_FALSE(text.contains(QLatin1Char('\n')));
        const bool off = !*name || std::string(name) == "none";
        if (off) {
            // Switched off on purpose: no library is missing.
            EXPECT_TRUE(parts[0].startsWith(QStringLiteral("The anti-aliased renderer is switched off")));
            EXPECT_FALSE(text.contains(QStringLiteral("No ")));
            EXPECT_TRUE(parts[1].contains(QStringLiteral("unset RONDEX_RENDERER_LIBRARY")));
        } else {
            // The name appears exactly as it was set, with its folder if it has one, so the user
            // can see which file was looked for.
            EXPECT_TRUE(parts[0].startsWith(QStringLiteral("No %1 found").arg(name)));
            EXPECT_TRUE(parts[1].contains(QStringLiteral("sudo apt-get install libcairo2")));
        }
    }
}

TEST_F(DemoWindow, UseGdiPlusWithoutTheRendererExplainsEachTime) {
    RendererGuard guard;
    SetRendererLibraryName("");
    // Drops a binding that an earlier test may have left. The assertion makes sure of it, because
    // with a loaded renderer no message box would open and the script would wait for nothing.
    FinalizeGdiPlus();
    ASSERT_FALSE(GdiPlusLoaded());

    QString first, second;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // One answer for each click: unchecking the box explains the missing renderer again, just as
    // checking it did.
    TModalScript script({AnswerMessage(&first, &icon), AnswerMessage(&second)});
    w->chkUseGDIPlus->click();
    // The box keeps the user's check mark even though no gauge was switched, so the second click
    // below is an uncheck.
    EXPECT_TRUE(w->chkUseGDIPlus->isChecked());
    w->chkUseGDIPlus->click();
    EXPECT_TRUE(script.Done()) << script.Unanswered() << " boxes missing";
    EXPECT_EQ(first, RendererMissingMessage());
    EXPECT_EQ(second, first);
    EXPECT_EQ(icon, QMessageBox::Information);
    // The layout's settings stand: only the clocks were anti-aliased.
    EXPECT_FALSE(w->dg->UseGDIPlus());
    EXPECT_FALSE(w->Rondex1->UseGDIPlus());
    EXPECT_TRUE(w->Rondex2->UseGDIPlus());
    EXPECT_FALSE(w->Rondex3->UseGDIPlus());
    EXPECT_TRUE(w->Rondex4->UseGDIPlus());
}

TEST_F(DemoWindow, UseGdiPlusWithTheRendererSwitchesEveryGauge) {
    RendererGuard guard;
    SetRendererLibraryName("libcairo.so.2");
    // Cairo may be missing on the machine, so the test is skipped instead of failed. Skipping
    // returns from the body, and the guard still restores name and binding.
    if (!LoadGdiPlus()) GTEST_SKIP() << "cairo cannot be bound here";
    // An empty script expects no dialog at all. Events are processed before it is asked for its
    // result, so that a box opened late would still be noticed.
    TModalScript script({});
    w->chkUseGDIPlus->click();
    for (TRondex* g : {w->dg, w->Rondex1, w->Rondex2, w->Rondex3, w->Rondex4})
        EXPECT_TRUE(g->UseGDIPlus()) << g->objectName().toStdString();
    w->chkUseGDIPlus->click();
    // Unchecking switches off the clocks as well, although they were anti-aliased when the window
    // opened.
    for (TRondex* g : {w->dg, w->Rondex1, w->Rondex2, w->Rondex3, w->Rondex4})
        EXPECT_FALSE(g->UseGDIPlus()) << g->objectName().toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(script.Done());
}

// --- Bad input -----------------------------------------------------------------

void Type(QWidget* Widget, const QString& Text) {
    // Selects the old text and deletes it, then sends one key at a time, so the edit's handler
    // also sees the unfinished texts: "-42" arrives as "-", "-4" and "-42". Setting the text in
    // one go would skip those.
    QTest::keyClick(Widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Widget, Qt::Key_Backspace);
    QTest::keyClicks(Widget, Text);
}

TEST_F(DemoWindow, SpinEditsTakeAnyTextAndWriteZeroForNonNumbers) {
    struct TCase {
        const char* Typed;
        int Value;
    };
    const TCase cases[] = {{"", 0},      {"-", 0},           {"abc", 0}, {"12x", 0},
                           {"-42", -42}, {"99999999999", 0}, {" 17", 17}};
    const TNeedle& n = w->dg->Needles().Items(0);
    for (const TCase& c : cases) {
        // Starts each row from 5, so that an expected 0 must come from the typed text and cannot
        // be left over from the row before.
        w->spnNeedleAdjust->setValue(5);
        Type(w->spnNeedleAdjust, QLatin1String(c.Typed));
        EXPECT_EQ(n.AdjustLength(), c.Value) << '"' << c.Typed << '"';
    }
    Type(w->spnDecimals, QStringLiteral("9"));
    // The limit comes from the scale and not from the spin edit: 9 decimals are cut to 6.
    EXPECT_EQ(w->dg->Scale().Decimals(), 6);
}

TEST_F(DemoWindow, ExtremeValuesNeitherFreezeNorOverflow) {
    Type(w->spnMajorCount, QStringLiteral("2147483647"));
    Type(w->spnMinorCount, QStringLiteral("2147483647"));
    Type(w->spnScaleMin, QStringLiteral("-2147483647"));
    Type(w->spnScaleMax, QStringLiteral("2147483647"));
    const TScale& s = w->dg->Scale();
    EXPECT_EQ(s.TicksMajor().Count(), INT_MAX);
    EXPECT_EQ(s.TicksMinor().Count(), INT_MAX);
    // The typed minimum -2147483647 is INT_MIN + 1. The range is now 4294967294 wide, more than an
    // int can hold, so code that works with its width needs a wider type.
    EXPECT_EQ(w->trbPosition->minimum(), INT_MIN + 1);
    EXPECT_EQ(w->trbPosition->maximum(), INT_MAX);
    // Painting the gauge and the track bar over the whole int range, and a
    // sweep step at each end, must finish (the test's time limit would catch
    // a freeze) without an overflow the sanitizers would report.
    EXPECT_FALSE(w->grab().isNull());
    w->trbPosition->setValue(INT_MAX);
    // At INT_MAX one more step up would overflow, so the sweep has to notice the end before it
    // adds. The same holds for the step down at the minimum.
    w->tmrPositionTimer();
    EXPECT_EQ(w->trbPosition->value(), INT_MAX - 1);
    w->trbPosition->setValue(INT_MIN + 1);
    w->tmrPositionTimer();
    EXPECT_EQ(w->trbPosition->value(), INT_MIN + 2);
    EXPECT_FALSE(w->grab().isNull());
    // A maximum just below INT_MAX is the worst case for the track bar's marks.
    Type(w->spnScaleMax, QStringLiteral("2147483640"));
    // This leaves 7 up to INT_MAX, so a loop that steps from mark to mark in an int could run past
    // the largest value after the last mark.
    EXPECT_EQ(w->trbPosition->maximum(), 2147483640);
    EXPECT_FALSE(w->grab().isNull());
}

// --- Screenshot ----------------------------------------------------------------

int CountPixels(const QImage& Image, const QRect& Box, QRgb Color) {
    int n = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence <=. Just exact
    // matches count, so pixels blended at anti-aliased edges are left out. The box must lie within
    // the image.
    for (int y = Box.top(); y <= Box.bottom(); ++y)
        for (int x = Box.left(); x <= Box.right(); ++x)
            n += Image.pixel(x, y) == Color;
    return n;
}

TEST_F(DemoWindow, ScreenshotsShowEveryGaugeDrawn) {
    // The build defines the macro as a string with the folder for the pictures. Saving does not
    // create folders, so it has to exist already.
    const QString dir = QStringLiteral(RONDEX_DEMO_ARTEFACTS);
    // Let the clocks tick once.
    QTest::qWait(150);
    const QImage window = w->grab().toImage();
    ASSERT_EQ(window.size(), QSize(817, 552));
    EXPECT_TRUE(window.save(dir + QStringLiteral("/demo-window.png")));
    const QRect gauge = w->dg->geometry();
    // Lower bounds instead of exact counts, so that another font or slightly different edges do
    // not fail the test. The gauge covers 250 x 250 = 62500 pixels.
    EXPECT_GT(CountPixels(window, gauge, Rgb(clMoneyGreen)), 10000);
    EXPECT_GT(CountPixels(window, gauge, Rgb(clRed)), 300);
    EXPECT_GT(CountPixels(window, gauge, Rgb(clLime)), 100);
    // geometry() is relative to the parent, here a page inside the tabs, so it is moved by the
    // parent's offset in the window. The main gauge above needs no such shift.
    const QRect r1 =
        w->Rondex1->geometry().translated(w->Rondex1->parentWidget()->mapTo(w.get(), QPoint()));
    EXPECT_GT(CountPixels(window, r1, Rgb(clRed)), 50); // its top zone
    EXPECT_GT(CountPixels(window, r1, Rgb(0x00FF8080)), 50);

    // The paint rate of the last paint.
    ASSERT_GT(w->dg->PaintTime(), 0);
    EXPECT_EQ(w->pnlRondexColor->Caption(),
              QString::asprintf("%.0f", double(1 / w->dg->PaintTime())));

    // This gauge sits on another page, which has to be in front to be laid out and painted, and
    // therefore before its place is worked out.
    w->pgcOptions->setCurrentWidget(w->tshBackgroundImage);
    const QImage background = w->grab().toImage();
    EXPECT_TRUE(background.save(dir + QStringLiteral("/demo-background.png")));
    const QRect r3 =
        w->Rondex3->geometry().translated(w->Rondex3->parentWidget()->mapTo(w.get(), QPoint()));
    QSet<QRgb> colours;
    for (int y = r3.top(); y <= r3.bottom(); ++y)
        for (int x = r3.left(); x <= r3.right(); ++x)
            colours.insert(background.pixel(x, y));
    EXPECT_GT(colours.size(), 100); // the picture, not a plain face
}

TEST(BackgroundImage, IsA256ColourPictureWhoseTransparentColourIsOnlyItsFrame) {
    const TBitmap image = MakeBackgroundImage();
    ASSERT_EQ(image.Width(), 240);
    ASSERT_EQ(image.Height(), 180);
    QSet<std::uint32_t> colours;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x)
            colours.insert(image.Pixel(x, y));
    EXPECT_LE(colours.size(), 256);
    EXPECT_GT(colours.size(), 100);
    // A transparent picture lets the background through wherever the
    // bottom-left pixel's colour appears.
    const std::uint32_t key = image.Pixel(0, 179);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x) {
            // The frame is one pixel wide on all four sides. The comparison works both ways: frame
            // pixels must have the key colour and inner ones must not, or the picture would get
            // holes. An assertion stops at the first mismatch instead of reporting up to 43200.
            const bool frame = x == 0 || y == 0 || x == 239 || y == 179;
            ASSERT_EQ(image.Pixel(x, y) == key, frame) << x << ", " << y;
        }
}

// --- Text forms ------------------------------------------------------------------

TEST(ColorText, WritesNamesOrEightHexDigits) {
    struct TCase {
        TColor Color;
        const char* Text;
    };
    // System colours are an index under a high byte of FF. Index 15 has a name, while index 25 has
    // none and is written as $FF000019. A negative value is written by its 32 bits, so -1 becomes
    // $FFFFFFFF.
    for (const TCase c : {TCase{clRed, "clRed"}, TCase{clMoneyGreen, "clMoneyGreen"},
                          TCase{FullSystemColor(15), "clBtnFace"}, TCase{clNone, "clNone"},
                          TCase{clDefault, "clDefault"}, TCase{0x00FF8080, "$00FF8080"},
                          TCase{0x00563412, "$00563412"}, TCase{FullSystemColor(25), "$FF000019"},
                          TCase{-1, "$FFFFFFFF"}})
        EXPECT_EQ(ColorToString(c.Color), QLatin1String(c.Text));
    // Every name is read back as its own colour, and no two share one.
    QSet<TColor> values;
    for (const TColorName& entry : ColorNames) {
        // Goes from name to value and back. If two names had the same value, one of them would
        // come back as the other.
        EXPECT_EQ(ColorToString(StringToColor(QLatin1String(entry.Name))),
                  QLatin1String(entry.Name));
        values.insert(entry.Value);
    }
    // The number of entries in ColorNames, counted by distinct value; it has to change together
    // with the table.
    EXPECT_EQ(values.size(), 52);
}

TEST(ColorText, ReadsNamesInAnyCaseAndIntegers) {
    struct TCase {
        const char* Text;
        TColor Color;
    };
    // Names are matched in any case and blanks around a number are ignored. A hex number may use
    // all 32 bits and wraps to negative, so $FFFFFFFF is -1, while a decimal one has to fit a
    // signed int.
    for (const TCase c :
         {TCase{"CLRED", clRed}, TCase{"clmoneygreen", clMoneyGreen}, TCase{"255", 255},
          TCase{"$ff", 255}, TCase{"$00FF8080", 0x00FF8080}, TCase{" 12 ", 12}, TCase{"-1", -1},
          TCase{"$FFFFFFFF", -1}, TCase{"-2147483648", INT_MIN}, TCase{"$FF00000F", clBtnFace}})
        EXPECT_EQ(StringToColor(QLatin1String(c.Text)), c.Color) << c.Text;
    // Just past each limit: 2147483648 is one more than INT_MAX, and $1FFFFFFFF needs 33 bits.
    // "red" lacks the prefix that the colour names carry.
    for (const char* bad : {"", "cl", "$", "-", "red", "12a", "1.5", "$1FFFFFFFF", "2147483648"}) {
        // Caught by hand because the message is checked as well as the type; it quotes the text
        // that could not be read. Reaching the line after the call means nothing was thrown, which
        // is recorded as a failure.
        try {
            StringToColor(QLatin1String(bad));
            ADD_FAILURE() << "read \"" << bad << "\"";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

TEST(NumberText, GeneralFormWithTheUsersDecimalSeparator) {
    // A default-constructed QLocale is a copy of the current default. It is put back at the end,
    // because the default applies to the whole process and other tests format numbers too.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    struct TCase {
        Extended Value;
        const char* Text;
    };
    // At most 15 significant digits are written, so 1/3 ends after fifteen threes and 0.1 shows no
    // rounding tail. Large values change to the exponent form.
    for (const TCase c :
         {TCase{20, "20"}, TCase{-2.5L, "-2.5"}, TCase{0.1L, "0.1"},
          TCase{1.0L / 3, "0.333333333333333"}, TCase{12345.5L, "12345.5"}, TCase{1e20L, "1e+20"}})
        EXPECT_EQ(FloatToStr(c.Value), QLatin1String(c.Text));
    EXPECT_EQ(StrToFloat(QStringLiteral(" 12.5")), 12.5L);
    for (const char* bad : {"", "abc", "1.5x", "1,000", "inf", "nan"}) {
        try {
            StrToFloat(QLatin1String(bad));
            ADD_FAILURE() << "read \"" << bad << "\"";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid floating point value");
        }
    }

    // With a comma as decimal separator the point is refused, not taken for a grouping mark, which
    // would have read "2.5" as 25. Writing adds no grouping either.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FloatToStr(12345.5L), "12345,5");
    EXPECT_EQ(StrToFloat(QStringLiteral("2,5")), 2.5L);
    EXPECT_THROW(StrToFloat(QStringLiteral("2.5")), EConvertError);
    QLocale::setDefault(saved);
}

// --- The zone editor ---------------------------------------------------------------

struct TEditorView {
    QString Position, Visible, Color;
    TColor Swatch = 0;
    bool Percent = false;
};

TEditorView Look(const TfrmZoneEditor& e) {
    // isHidden looks at the label's own flag, so the answer does not depend on whether the editor
    // around it is on screen.
    return {e.edtPosition->text(), e.cbxVisible->currentText(), e.cbxColor->currentText(),
            e.pnlColor->Color(), !e.lblPercentage->isHidden()};
}

TEST_F(DemoWindow, AddWithTheDefaultsPutsABackgroundZoneAtZeroFirst) {
    TEditorView seen;
    QString title;
    TModalScript script({Answer<TfrmZoneEditor>([&](TfrmZoneEditor& e) {
        seen = Look(e);
        title = e.windowTitle();
    })});
    w->btnAdd->click();
    // The copied values are filled in by the script; without an answered dialog the comparisons
    // below would run on empty ones.
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(title, "Zone editor");
    EXPECT_EQ(seen.Position, "0");
    EXPECT_EQ(seen.Visible, "True");
    EXPECT_EQ(seen.Color, "clMoneyGreen");
    EXPECT_EQ(seen.Swatch, clMoneyGreen);
    EXPECT_TRUE(seen.Percent);

    const std::vector<TRow> rows = Rows(*w);
    ASSERT_EQ(rows.size(), 6u);
    // Position 0 sorts before 20, so the new zone takes index 0 and the red one moves from 0 to 1.
    EXPECT_EQ(rows[0], (TRow{"0", "0", "True", "clMoneyGreen"}));
    EXPECT_EQ(rows[1], (TRow{"1", "20", "True", "clRed"}));
    EXPECT_EQ(CellColor(*w, 0, 3), Rgb(clMoneyGreen));
    EXPECT_TRUE(w->findChildren<TfrmZoneEditor*>().isEmpty());
}

TEST_F(DemoWindow, EditingAZoneResortsTheList) {
    SelectRow(*w, 0);
    ASSERT_TRUE(w->btnEdit->isEnabled());
    EXPECT_TRUE(w->btnRemove->isEnabled());
    TEditorView seen;
    TModalScript script({Answer<TfrmZoneEditor>([&](TfrmZoneEditor& e) {
        seen = Look(e);
        // 90 lies between 80 and 100, so the zone moves from the first row to the fourth. Entry 0
        // of the visibility box is "False", as the row shows afterwards.
        e.edtPosition->setText(QStringLiteral("90"));
        e.cbxVisible->setCurrentIndex(0);
        e.btnOK->click();
    })});
    w->btnEdit->click();
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(seen.Position, "20");
    EXPECT_EQ(seen.Visible, "True");
    EXPECT_EQ(seen.Color, "clRed");
    EXPECT_EQ(Rows(*w), (std::vector<TRow>{{"0", "40", "True", "clYellow"},
                                           {"1", "60", "True", "clLime"},
                                           {"2", "80", "True", "clYellow"},
                                           {"3", "90", "False", "clRed"},
                                           {"4", "100", "True", "clRed"}}));
    EXPECT_FALSE(w->btnEdit->isEnabled()); // the rebuilt list has no selection
}

TEST_F(DemoWindow, CancelAndNoSelectionChangeNothing) {
    w->chkZonesAsPercentage->click();
    // Starts as true, so the false expected below has to come from the editor itself, after
    // percentages were switched off.
    bool percent = true;
    TModalScript script({Answer<TfrmZoneEditor>(
        [&](TfrmZoneEditor& e) {
            percent = Look(e).Percent;
            e.edtPosition->setText(QStringLiteral("33"));
        },
        false)});
    w->btnAdd->click();
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(percent);
    EXPECT_EQ(w->dg->Scale().Zones().Count(), 5);

    // Without a selection, whatever the buttons' state, nothing opens or goes.
    TModalScript none({});
    // The handlers are called directly, because clicking a disabled button does nothing and would
    // not test their own check for a selection.
    w->btnEditClick();
    w->btnRemoveClick();
    QApplication::processEvents();
    EXPECT_TRUE(none.Done()) << none.Unexpected().join(", ").toStdString();
    EXPECT_EQ(Rows(*w).size(), 5u);
}

TEST_F(DemoWindow, RemovingEveryZoneLeavesAnEmptyList) {
    // Counts the zones left after each of the five removals. The row is selected again each time,
    // since every removal rebuilds the list and clears the selection.
    for (int left = 4; left >= 0; --left) {
        SelectRow(*w, 0);
        w->btnRemove->click();
        EXPECT_EQ(Rows(*w).size(), std::size_t(left));
        EXPECT_EQ(w->dg->Scale().Zones().Count(), left);
        EXPECT_FALSE(w->btnRemove->isEnabled());
    }
}

TEST_F(DemoWindow, ColourDialogWritesAnUnnamedColourAsHex) {
    QColor preset;
    QString text;
    TColor swatch = 0;
    // The answers are nested, not consecutive: the colour dialog opens from within the editor's
    // answer and is answered by the second entry while the first is still running. The entries
    // therefore stand in the order in which the dialogs open.
    TModalScript script({Answer<TfrmZoneEditor>([&](TfrmZoneEditor& e) {
                             e.cbxColorClick(e.cbxColor);
                             // The call before returns once the colour dialog is closed, so text
                             // and swatch already show the new colour here.
                             text = e.cbxColor->currentText();
                             swatch = e.pnlColor->Color();
                         }),
                         Answer<QColorDialog>([&](QColorDialog& d) {
                             preset = d.currentColor();
                             d.setCurrentColor(QColor(0x12, 0x34, 0x56));
                         })});
    SelectRow(*w, 2);
    w->btnEdit->click();
    ASSERT_TRUE(script.Done()) << script.Unanswered() << " unanswered; unexpected: "
                               << script.Unexpected().join(", ").toStdString();
    EXPECT_EQ(preset.rgb(), Rgb(clLime));
    // The channels appear in reverse, because TColor has blue above green above red: 12, 34, 56 is
    // written as 563412.
    EXPECT_EQ(text, "$00563412");
    EXPECT_EQ(swatch, 0x00563412);
    EXPECT_EQ(w->dg->Scale().Zones().Items(2).Color(), 0x00563412);
    EXPECT_EQ(Rows(*w)[2][3], "$00563412");
    EXPECT_EQ(CellColor(*w, 2, 3), qRgb(0x12, 0x34, 0x56));
}

TEST_F(DemoWindow, BadColourTextInTheDialogShowsTheErrorAndStaysOpen) {
    QString onExit, onPick;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool openAfterExit = false, openAfterPick = false;
    TEditorView after;
    TModalScript script({Answer<TfrmZoneEditor>(
                             [&](TfrmZoneEditor& e) {
                                 e.cbxColor->setEditText(QStringLiteral("clNoSuchColour"));
                                 // The event is sent by hand, so the test does not depend on real
                                 // keyboard focus. sendEvent returns after the handler has
                                 // finished, including the message box it opens.
                                 QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                                 QApplication::sendEvent(e.cbxColor, &out);
                                 openAfterExit = e.isVisible();
                                 // Opening the colour dialog starts with reading the current text
                                 // as a colour. That fails first, so a second message box comes up
                                 // in place of the dialog.
                                 e.cbxColorClick(e.pnlColor);
                                 openAfterPick = e.isVisible();
                                 after = Look(e);
                             },
                             false),
                         AnswerMessage(&onExit, &icon), AnswerMessage(&onPick)});
    SelectRow(*w, 0);
    w->btnEdit->click();
    ASSERT_TRUE(script.Done()) << script.Unexpected().join(", ").toStdString();
    const QString message = QStringLiteral("'clNoSuchColour' is not a valid integer value");
    EXPECT_EQ(onExit, message);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(onPick, message); // and the colour dialog did not open
    EXPECT_TRUE(openAfterExit);
    EXPECT_TRUE(openAfterPick);
    EXPECT_EQ(after.Color, "clNoSuchColour");
    // Text that cannot be read leaves the swatch at the last valid colour.
    EXPECT_EQ(after.Swatch, clRed);
    EXPECT_EQ(w->dg->Scale().Zones().Items(0).Color(), clRed);
}

TEST(ZoneEditorFailure, AfterOkLeavesThePartialResults) {
    struct TCase {
        const char* Name;
        bool Add;
        const char* Color;
        const char* Position;
        const char* Message;
    };
    // The editor's values are applied in the order colour, position, visibility, and the first one
    // that cannot be read ends it. A bad position therefore leaves the new colour in place, while
    // a bad colour leaves everything as it was.
    const TCase cases[] = {
        {"add, bad position", true, "clBlue", "abc", "'abc' is not a valid floating point value"},
        {"add, bad colour", true, "zzz", "50", "'zzz' is not a valid integer value"},
        {"edit, bad position", false, "clBlue", "1e", "'1e' is not a valid floating point value"},
        {"edit, bad colour", false, "zzz", "50", "'zzz' is not a valid integer value"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A window for each row, since a failed edit leaves changed zones behind that would
        // disturb the next one.
        TfrmMain w;
        w.show();
        const std::vector<TRow> rowsBefore = Rows(w);
        QString message;
        TModalScript script({Answer<TfrmZoneEditor>([&](TfrmZoneEditor& e) {
                                 e.cbxColor->setEditText(QLatin1String(c.Color));
                                 e.edtPosition->setText(QLatin1String(c.Position));
                                 // Asks for "False", so that the checks for a visible zone below
                                 // prove that this value was not reached.
                                 e.cbxVisible->setCurrentIndex(0);
                             }),
                             AnswerMessage(&message)});
        if (c.Add) {
            w.btnAdd->click();
        } else {
            SelectRow(w, 0);
            w.btnEdit->click();
        }
        ASSERT_TRUE(script.Done());
        EXPECT_EQ(message, QLatin1String(c.Message));
        // The error also skips the rebuild of the list: after a failed add it still has five rows
        // while the gauge holds six zones.
        EXPECT_EQ(Rows(w), rowsBefore); // not rebuilt
        EXPECT_TRUE(w.findChildren<TfrmZoneEditor*>().isEmpty());

        const bool colourRead = std::string(c.Color) == "clBlue";
        const TScale& s = w.dg->Scale();
        if (c.Add) {
            // The new zone stays, with its defaults and, when it could be read, the colour.
            ASSERT_EQ(s.Zones().Count(), 6);
            const TZone& z = NewestZone(w);
            EXPECT_EQ(z.Color(), colourRead ? clBlue : s.Color());
            EXPECT_EQ(z.Position(), s.Min());
            EXPECT_TRUE(z.Visible());
        } else {
            ASSERT_EQ(s.Zones().Count(), 5);
            // The edited zone is still the first one, because its position stayed at 20.
            const TZone& z = s.Zones().Items(0);
            EXPECT_EQ(z.Color(), colourRead ? clBlue : clRed);
            EXPECT_EQ(z.Position(), 20);
            EXPECT_TRUE(z.Visible());
        }
    }
}

} // namespace
