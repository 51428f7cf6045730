// SPDX-License-Identifier: MIT
// One model, two editions: the same settings drawn by the Qt widget and by
// the lightweight gauge must differ only where the lightweight edition is
// meant to differ, call for call and pixel for pixel.
#include "../core/RecordingCanvas.h"
#include "../gauge/GaugeTestSupport.h"
#include "../render/RecordingEntries.h"
#include "LightTestSupport.h"

#include "gauge/Rondex.h"

#include <FL/Fl.H>

#include <algorithm>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

using TLog = std::vector<std::string>;

constexpr TColor Face = RGB(212, 208, 200);
constexpr TColor Cream = clCream;

TFont CaptionFont() {
    TFont f;
    f.SetName("Liberation Sans");
    f.SetHeight(-13);
    f.SetColor(RGB(10, 20, 30));
    return f;
}

// Everything a paint resolves is given as plain RGB, so that neither
// edition's system colours (Qt's palette, FLTK's scheme) come into it.
void Configure(TRondexBase& g, bool Values) {
    g.SetBevelHighLightColor(RGB(250, 250, 250));
    g.SetBevelShadowColor(RGB(90, 90, 90));
    g.SetBevelInner(bvLowered);
    g.SetBorderWidth(2);
    TScale& s = g.Scale();
    s.SetColor(Cream);
    s.SetWidth(12);
    s.SetAngle(240);
    s.Font().SetName("Liberation Sans");
    s.Font().SetHeight(-11);
    s.Font().SetColor(RGB(0, 0, 128));
    s.TicksMajor().SetLength(12);
    s.TicksMinor().SetLength(6);
    s.TicksMinor().SetCount(5);
    if (!Values) s.SetOptions(s.Options() - soShowValues);
    const TColor colours[3] = {clLime, clYellow, clRed};
    const Extended ends[3] = {60, 85, 100};
    for (int i = 0; i < 3; ++i) {
        TZone& z = s.Zones().Add();
        z.SetColor(colours[i]);
        z.SetPosition(ends[i]);
    }
    if (g.Needles().Count() == 0) g.Needles().Add();
    TNeedle& n = g.Needles().Items(0);
    n.SetColor(clTeal);
    n.SetWidth(4);
    n.Center().SetColor(RGB(60, 60, 60));
    g.SetPosition(37);
}

void ConfigureQt(TRondex& q, bool Values, const std::string& Caption) {
    q.SetColor(Face);
    q.SetFont(CaptionFont());
    q.SetCaption(Caption);
    Configure(q, Values);
}

void ConfigureLight(light::TRondex& l, bool Values, const std::string& Caption) {
    l.Control()->SetColor(Face);
    l.Control()->SetFont(CaptionFont());
    l.Control()->CanvasFont().Assign(CaptionFont());
    l.Scale().SetCaption(Caption);
    Configure(l, Values);
}

TLog PaintLog(TRondexBase& g, TBitmap* Pixels = nullptr) {
    TRecordingCanvas canvas(Pixels);
    g.Paint(canvas, {0, 0, 200, 200});
    return canvas.Log();
}

std::size_t FindPrefix(const TLog& Log, const std::string& Prefix) {
    return std::size_t(std::find_if(Log.begin(), Log.end(),
                                    [&](const std::string& e) { return e.rfind(Prefix, 0) == 0; }) -
                       Log.begin());
}

TEST(TwoEditions, PlainDrawingDiffersOnlyInHowTheCaptionIsDrawn) {
    TRondex qt;
    light::TRondex fl;
    qt.SetUseGDIPlus(false);
    fl.SetUseGDIPlus(false);
    ConfigureQt(qt, true, "km/h");
    ConfigureLight(fl, true, "km/h");

    TLog q = PaintLog(qt);
    const TLog l = PaintLog(fl);
    // The Qt edition draws its caption in the control's font on a clear
    // brush; the lightweight one keeps the scale font and the solid
    // background brush its pass has set.
    const std::size_t caption = FindPrefix(q, "TextOut(");
    ASSERT_LT(caption, q.size());
    ASSERT_GE(caption, 2u);
    EXPECT_EQ(q[caption].substr(q[caption].rfind(',') + 1), "km/h)");
    EXPECT_EQ(q[caption - 2], "Font(Liberation Sans,-13,1e140a)");
    EXPECT_EQ(q[caption - 1], "BrushStyle(clear)");
    q.erase(q.begin() + std::ptrdiff_t(caption) - 2, q.begin() + std::ptrdiff_t(caption));
    EXPECT_EQ(q, l);
}

TEST(TwoEditions, AntiAliasedDrawingDiffersOnlyInBackgroundAndCaption) {
    ASSERT_TRUE(BindGdiPlusEntries(TRecordingEntries::Make()));
    TRondex qt;
    light::TRondex fl;
    qt.SetUseGDIPlus(true);
    ConfigureQt(qt, true, "km/h");
    ConfigureLight(fl, true, "km/h");
    TBitmap pixels(200, 200);

    TRecordingEntries::Log().clear();
    TLog qCanvas = PaintLog(qt, &pixels);
    TLog qCalls = TRecordingEntries::Log();
    TRecordingEntries::Log().clear();
    const TLog lCanvas = PaintLog(fl, &pixels);
    TLog lCalls = TRecordingEntries::Log();
    UnloadGdiPlus();

    // The fill brush: the control's colour there, the scale's colour here.
    const std::size_t fill = FindPrefix(qCalls, "GdipCreateSolidFill(");
    ASSERT_LT(fill, qCalls.size());
    EXPECT_EQ(qCalls[fill], "GdipCreateSolidFill(FFD4D0C8)");
    EXPECT_EQ(lCalls[fill], "GdipCreateSolidFill(FFFFFBF0)");
    qCalls[fill] = lCalls[fill];
    // The caption: through the plain canvas there, measured on the control's
    // canvas and drawn by the renderer here.
    const std::size_t text = FindPrefix(qCanvas, "TextOut(");
    ASSERT_LT(text, qCanvas.size());
    EXPECT_EQ(qCanvas[text - 1], "BrushStyle(clear)");
    qCanvas.erase(qCanvas.begin() + std::ptrdiff_t(text) - 1,
                  qCanvas.begin() + std::ptrdiff_t(text) + 1);
    const std::size_t drawn = FindPrefix(lCalls, "GdipDrawString(\"km/h\"");
    ASSERT_LT(drawn, lCalls.size());
    lCalls.erase(lCalls.begin() + std::ptrdiff_t(drawn));
    EXPECT_EQ(qCanvas, lCanvas);
    EXPECT_EQ(qCalls, lCalls);
}

TEST(TwoEditions, PlainPixelsMatchTheQtEditionWhereThereIsNoText) {
    QWidget owner;
    owner.resize(250, 250);
    TRondex qt(&owner);
    qt.resize(250, 250);
    qt.SetUseGDIPlus(false);
    ConfigureQt(qt, false, "");
    const QImage q = Grab(qt);

    TShownWindow window(250, 250);
    light::TRondex fl(&window.Window());
    fl.Control()->size(250, 250);
    fl.SetUseGDIPlus(false);
    ConfigureLight(fl, false, "");
    const QImage l = window.Snapshot();

    // Frames, band, ticks, needle and knob: two rasterisers of aliased
    // shapes may disagree on an edge pixel here and there, nowhere more.
    ASSERT_EQ(q.size(), l.size());
    int differing = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            if ((q.pixel(x, y) & 0xFFFFFFu) != (l.pixel(x, y) & 0xFFFFFFu)) ++differing;
    EXPECT_LE(differing, 250 * 250 / 500) << differing << " pixels differ";
    l.save(QString::fromStdString(std::string(RONDEX_LIGHT_ARTEFACTS) + "/light-plain.png"));
    q.save(QString::fromStdString(std::string(RONDEX_LIGHT_ARTEFACTS) + "/qt-plain.png"));
}

TEST(TwoEditions, EachReportsMisuseItsOwnWay) {
    TRondex qt;
    light::TRondex fl;
    TRecordingReporter reporter;
    EXPECT_THROW(qt.Needles().Items(7), EListError);
    EXPECT_THROW(qt.Scale().Assign(qt.Needles()), EConvertError);
    EXPECT_THROW(qt.Scale().Font().Assign(nullptr), EConvertError);
    EXPECT_THROW(qt.Scale().Picture().Assign(&qt.Scale()), EConvertError);

    // The lightweight edition tells and goes on, with a stand-in needle.
    EXPECT_EQ(fl.Needles().Items(7).Collection(), nullptr);
    fl.Scale().Zones().Delete(2);
    fl.Scale().Assign(fl.Needles());
    fl.Needles().Items(0).Center().Assign(fl.Scale().TicksMajor());
    fl.Scale().Font().Assign(nullptr);
    fl.Scale().Picture().Assign(&fl.Scale());
    const std::vector<std::string> expected = {
        "List index out of bounds (%d) 7",
        "List index out of bounds (%d) 2",
        "Cannot assign a %s to a %s TNeedles to TScale",
        "Cannot assign a %s to a %s TTicks to TNeedleCenter",
        "Cannot assign a %s to a %s nil to TFont",
        "Cannot assign a %s to a %s TScale to TPicture",
    };
    EXPECT_EQ(reporter.Texts, expected);
}

} // namespace
} // namespace rondex::testing
