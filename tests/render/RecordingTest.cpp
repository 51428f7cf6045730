// SPDX-License-Identifier: MIT
#include "RecordingEntries.h"
#include "RendererFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace rondex::testing {
namespace {

using ::testing::ElementsAre;
using TRecording = TCanvasTest;

// Binds a GDI+ entry table that writes down each call it gets, then checks what the TGP wrapper
// classes asked of it. The first test uses the recording table alone and compares the whole log,
// so the order of creation, drawing and deletion is pinned. The second puts the same recorder in
// front of the cairo entries and looks at the pixels as well. Both follow the load count, which
// has to reach zero before GdiPlusLoaded() turns false.
TEST_F(TRendererTest, AHandedInTableBindsLikeALibrary) {
    TGdiPlusEntries incomplete = TRecordingEntries::Make();
    incomplete.GdipDeleteFont = nullptr;
    EXPECT_FALSE(BindGdiPlusEntries(incomplete));
    EXPECT_EQ(GdiPlusRefCount(), 0);
    EXPECT_FALSE(GdiPlusLoaded());

    ASSERT_TRUE(BindGdiPlusEntries(TRecordingEntries::Make()));
    EXPECT_TRUE(GdiPlusLoaded());
    EXPECT_EQ(GdiPlusRefCount(), 1);
    {
        // Three rows of four words: a row is 3 pixels wide but 16 bytes apart, so the buffer needs
        // 12 words, not 9.
        std::uint32_t pixels[4 * 3] = {};
        TGPGraphics g(TPixelBuffer{pixels, 3, 3, 16});
        TGPPen pen(0xFF112233, 2);
        pen.SetStartCap(18);
        pen.SetEndCap(20);
        g.SetSmoothingMode(4);
        g.DrawArc(pen, 20, 20, 160, 160, 162, -27);
        g.DrawLine(pen, 1.5f, 2, 3, 4);
        TGPFontFamily family(u"Liberation Sans");
        TGPFont font(&family, 11, 1, 2);
        TGPSolidBrush brush(0x80FFFFFF);
        TGPRectF box{};
        g.MeasureString(u"12", -1, font, TGPPointF{10, 20}, box);
        // The length 2 cuts "123" to "12" in the log, while -1 above measures up to the
        // terminator.
        g.DrawString(u"123", 2, font, TGPPointF{10, 20}, brush);
    }
    EXPECT_THAT(
        TRecordingEntries::Log(),
        ElementsAre("GdipCreateFromHDC(3,3,16)", "GdipCreatePen1(FF112233,2,0)",
                    "GdipSetPenStartCap(18)", "GdipSetPenEndCap(20)", "GdipSetSmoothingMode(4)",
                    "GdipDrawArcI(20,20,160,160,162,-27)", "GdipDrawLine(1.5,2,3,4)",
                    "GdipCreateFontFamilyFromName(\"Liberation Sans\")", "GdipCreateFont(11,1,2)",
                    "GdipCreateSolidFill(80FFFFFF)", "GdipMeasureString(\"12\",10,20)",
                    "GdipDrawString(\"12\",10,20)", "GdipDeleteBrush()", "GdipDeleteFont()",
                    "GdipDeleteFontFamily()", "GdipDeletePen()", "GdipDeleteGraphics()"));

    UnloadGdiPlus();
    EXPECT_FALSE(GdiPlusLoaded());
    EXPECT_TRUE(GdiPlus() == TGdiPlusEntries{});
}

TEST_F(TRecording, ARecordingTableForwardsToCairo) {
    ASSERT_TRUE(BindGdiPlusEntries(TRecordingEntries::Make(CairoGdiPlusEntries())));
    // One load from the fixture's SetUp and one from this bind, which is why two unloads are
    // needed below.
    EXPECT_EQ(GdiPlusRefCount(), 2);
    {
        auto* brush = new TGPSolidBrush(Black); // wrappers live in the renderer's memory
        TGPGraphics g(Buffer());
        EXPECT_EQ(g.FillRectangle(*brush, 10, 10, 5, 5), Ok);
        // Deleted before g leaves the block, so GdipDeleteGraphics() stays the last entry in the
        // log.
        delete brush;
    }
    EXPECT_EQ(Pixel(12, 12), Black);
    EXPECT_EQ(InkCount(), 25);
    const auto& log = TRecordingEntries::Log();
    EXPECT_THAT(log, ::testing::Contains("GdipFillRectangleI(10,10,5,5)"));
    EXPECT_EQ(log.front().rfind("GdipAlloc(", 0), 0u) << log.front();
    EXPECT_EQ(log.back(), "GdipDeleteGraphics()");
    EXPECT_EQ(std::count(log.begin(), log.end(), "GdipFree()"), 1);

    UnloadGdiPlus();
    EXPECT_TRUE(GdiPlusLoaded()) << "the cairo load is still counted";
    UnloadGdiPlus();
    EXPECT_FALSE(GdiPlusLoaded());
}

} // namespace
} // namespace rondex::testing
