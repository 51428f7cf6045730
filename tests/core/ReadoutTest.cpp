// SPDX-License-Identifier: MIT
// The numeric readout: off until asked for; on, the first needle's value as
// a label's text, half the dial radius from the pivot, drawn over the cached
// scale on every paint; a move that rewrites it repaints where it was and
// where it will be.
#include "RecordingCanvas.h"
#include "TestGauge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace rondex;
using rondex::testing::TRecordingCanvas;
using rondex::testing::TTestGauge;

// A 200 x 200 gauge of the standalone defaults, the values and the caption
// left out, so that the only text drawn is the readout's. Its dial: pivot
// (100, 113), radius 91, 270 degrees with the gap at the bottom; the raised
// outer bevel leaves the area 1 .. 199.
class TReadoutGauge : public TTestGauge {
public:
    TReadoutGauge() { Scale().SetOptions(Scale().Options() - soShowValues); }

    // The texts a whole paint draws, as "TextOut(x,y,text)".
    std::vector<std::string> Texts(TRecordingCanvas& Canvas) {
        Canvas.Clear();
        Paint(Canvas, Client);
        return Canvas.Calls("TextOut");
    }
    // Paints as a shown control does, and forgets the repaint requests.
    void Show(TCanvas& Canvas) {
        PaintParts(Canvas, Client, &Client, 1);
        Repaints.clear();
    }

    const TRect Client{0, 0, 200, 200};
    std::vector<std::pair<TRect, TRect>> Repaints;

protected:
    void InvalidateNeedleArea(const TRect& Before, const TRect& After) override {
        Repaints.emplace_back(Before, After);
    }
};

TEST(Readout, IsOffByDefaultAndDrawsNothing) {
    TReadoutGauge g;
    EXPECT_FALSE(g.ShowReadout());
    TRecordingCanvas canvas;
    g.SetPosition(42);
    EXPECT_TRUE(g.Texts(canvas).empty());
}

TEST(Readout, SwitchingItRepaintsButKeepsTheScaleImage) {
    TReadoutGauge g;
    g.ResetRecord();
    g.SetShowReadout(true);
    EXPECT_EQ(g.Invalidations, 1);
    EXPECT_FALSE(g.Scale().Dirty());
    g.SetShowReadout(true);
    EXPECT_EQ(g.Invalidations, 1) << "the same value again";
    g.SetShowReadout(false);
    EXPECT_EQ(g.Invalidations, 2);
    EXPECT_FALSE(g.Scale().Dirty());
}

// Texts measure 12 x 13 on the recording canvas, so below the pivot the
// text's corner is at (100 - 6, 113 + 45 - 6).
TEST(Readout, ShowsTheFirstNeedlesValueAsTheLabelsAreMade) {
    struct TCase {
        const char* Name;
        std::function<void(TReadoutGauge&)> Setup;
        std::vector<std::string> Expected;
    };
    const TCase cases[] = {
        {"the default position", [](TReadoutGauge&) {}, {"TextOut(94,152,0)"}},
        {"rounded to Decimals", [](TReadoutGauge& g) { g.SetPosition(42.25L); },
         {"TextOut(94,152,42)"}},
        {"with two decimals",
         [](TReadoutGauge& g) {
             g.Scale().SetDecimals(2);
             g.SetPosition(42.5L);
         },
         {"TextOut(94,152,42.50)"}},
        {"through OnFormatValue, with the Decimals it is given",
         [](TReadoutGauge& g) {
             g.Scale().SetDecimals(1);
             g.SetPosition(7);
             g.OnFormatValue = [](TObject*, Extended, std::int32_t Decimals, std::string& Text) {
                 Text += " km/h d" + std::to_string(Decimals);
             };
         },
         {"TextOut(94,152,7.0 km/h d1)"}},
        {"its first line only",
         [](TReadoutGauge& g) {
             g.OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& Text) {
                 Text += "\nsecond line";
             };
         },
         {"TextOut(94,152,0)"}},
        {"nothing for an empty text",
         [](TReadoutGauge& g) {
             g.OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& Text) { Text.clear(); };
         },
         {}},
        {"the first needle's, not a later one's",
         [](TReadoutGauge& g) {
             g.Needles().Add().SetPosition(90);
             g.Needles().Items(0).SetPosition(12);
         },
         {"TextOut(94,152,12)"}},
        {"none without needles", [](TReadoutGauge& g) { g.Needles().Clear(); }, {}},
        {"above the pivot when the caption is below it",
         [](TReadoutGauge& g) { g.SetCaptionLayout(clBelowCenter); }, {"TextOut(94,62,0)"}},
        // The ink margin of a 13-pixel text is 5: the text keeps 6 pixels
        // from the area's left edge.
        {"moved inside the area near its edge",
         [](TReadoutGauge& g) { g.Scale().SetAlign(saLeft); g.Scale().SetAngle(180); },
         {"TextOut(6,94,0)"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReadoutGauge g;
        g.SetShowReadout(true);
        c.Setup(g);
        TRecordingCanvas canvas;
        EXPECT_EQ(g.Texts(canvas), c.Expected);
    }
}

TEST(Readout, IsLeftOutWhereItCannotBeShownWhole) {
    TReadoutGauge g;
    g.SetShowReadout(true);
    TRecordingCanvas canvas;
    // The area is 198 pixels wide, less an ink margin of 5 each side.
    canvas.SetTextSize(188, 13);
    EXPECT_EQ(g.Texts(canvas).size(), 1u);
    canvas.SetTextSize(189, 13);
    EXPECT_TRUE(g.Texts(canvas).empty());
}

TEST(Readout, ReadsTheDrawnNeedleWhileItMoves) {
    TReadoutGauge g;
    g.SetShowReadout(true);
    TRecordingCanvas canvas;
    g.Show(canvas);
    g.Needles().Items(0).SetAnimationTime(300);
    g.SetPosition(80);
    EXPECT_EQ(g.Texts(canvas), std::vector<std::string>{"TextOut(94,152,0)"});
    g.AdvanceAnimation(50);
    const Extended drawn = g.Needles().Items(0).DrawnPosition();
    ASSERT_GT(drawn, 0);
    ASSERT_LT(drawn, 80);
    EXPECT_EQ(g.Texts(canvas), std::vector<std::string>{"TextOut(94,152," + g.ValueText(drawn, 0) + ")"});
}

TEST(Readout, ReadsTheTurnOfItsPositionOnAFullCircle) {
    // The needle goes from 95 to 5 the short way, across the seam, drawn at
    // 95 .. 105 on its way; the readout shows 95 .. 100 and then 0 .. 5.
    TReadoutGauge g;
    g.Scale().SetAngle(360);
    g.SetShowReadout(true);
    g.SetPosition(95);
    TRecordingCanvas canvas;
    g.Show(canvas);
    g.Needles().Items(0).SetAnimationTime(300);
    g.SetPosition(5);
    for (int frame = 0; frame < 40 && g.Needles().Items(0).Moving(); ++frame) {
        g.AdvanceAnimation(16);
        const Extended drawn = g.Needles().Items(0).DrawnPosition();
        const Extended read = drawn > 100 ? drawn - 100 : drawn;
        const std::vector<std::string> texts = g.Texts(canvas);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(texts[0].ends_with("," + g.ValueText(read, 0) + ")")) << texts[0] << " at " << double(drawn);
    }
}

bool Holds(const TRect& Outer, const TRect& Inner) {
    return Outer.Left <= Inner.Left && Outer.Top <= Inner.Top && Outer.Right >= Inner.Right &&
           Outer.Bottom >= Inner.Bottom;
}

// A move repaints what the same move of a gauge without the readout does,
// and the readout's row as well only when its text changes.
TEST(Readout, AMoveThatRewritesItRepaintsItsRowBesideTheNeedle) {
    TReadoutGauge on, off;
    on.SetShowReadout(true);
    TRecordingCanvas canvas;
    for (TReadoutGauge* g : {&on, &off}) {
        g->SetPosition(40.2L);
        g->Show(canvas);
    }
    struct TStep {
        const char* Name;
        std::function<void(TReadoutGauge&)> Change;
        bool Rewrites;
    };
    const TStep steps[] = {
        {"same text", [](TReadoutGauge& g) { g.SetPosition(40.4L); }, false},
        {"new text", [](TReadoutGauge& g) { g.SetPosition(41); }, true},
        {"far", [](TReadoutGauge& g) { g.SetPosition(75); }, true},
        {"needle hidden", [](TReadoutGauge& g) { g.Needles().Items(0).SetVisible(false); }, false},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Name);
        for (TReadoutGauge* g : {&on, &off}) {
            g->Repaints.clear();
            s.Change(*g);
            ASSERT_EQ(g->Repaints.size(), 1u);
        }
        const auto& [before, after] = on.Repaints[0];
        EXPECT_TRUE(before == off.Repaints[0].first);
        if (!s.Rewrites) {
            EXPECT_TRUE(after == off.Repaints[0].second);
        } else {
            // The row across the area, the text's 13 pixels and 5 of ink
            // margin either way.
            EXPECT_TRUE(Holds(after, off.Repaints[0].second));
            EXPECT_TRUE(Holds(after, TRect{1, 147, 199, 170}));
        }
        for (TReadoutGauge* g : {&on, &off}) g->Show(canvas);
    }
}

} // namespace
