// SPDX-License-Identifier: MIT
#include "RendererFixture.h"
#include "render/LinkedCairo.h"

namespace rondex::testing {
namespace {

using TLinkedCairo = TRendererTest;

// Binds the renderer to the linked functions with no library name set and follows it through a
// whole life: a table with one null entry is refused and leaves the reference count at 0, a full
// one draws and finds a font, and unloading empties the entries again.
TEST_F(TLinkedCairo, ALinkedCairoBindsWithoutALibrary) {
    SetRendererLibraryName(""); // nothing to open: only the linked functions can draw
    TCairoApi incomplete = LinkedCairoApi();
    incomplete.FcFontList = nullptr;
    EXPECT_FALSE(BindLinkedCairo(incomplete));
    EXPECT_EQ(GdiPlusRefCount(), 0);

    ASSERT_TRUE(BindLinkedCairo(LinkedCairoApi()));
    EXPECT_TRUE(GdiPlusLoaded());
    EXPECT_TRUE(GdiPlus() == CairoGdiPlusEntries());
    std::uint32_t pixels[8 * 8] = {};
    {
        // The inner scope destroys these objects while the entries are still bound, before
        // UnloadGdiPlus clears them.
        TGPGraphics g(TPixelBuffer{pixels, 8, 8, 32});
        TGPSolidBrush brush(0xFF336699);
        EXPECT_EQ(g.FillRectangle(brush, 2, 2, 4, 4), Ok);
        TGPFontFamily family(u"DejaVu Sans");
        EXPECT_TRUE(family.IsAvailable());
    }
    // The rectangle covers 2 to 5 both ways, so pixel (3,3), index 27, is filled and pixel (0,0)
    // is untouched.
    EXPECT_EQ(pixels[3 * 8 + 3], 0xFF336699u);
    EXPECT_EQ(pixels[0], 0u);

    UnloadGdiPlus();
    EXPECT_FALSE(GdiPlusLoaded());
    EXPECT_TRUE(CairoGdiPlusEntries() == TGdiPlusEntries{});
}

} // namespace
} // namespace rondex::testing
