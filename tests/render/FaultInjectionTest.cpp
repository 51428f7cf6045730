// SPDX-License-Identifier: MIT
// A gauge whose renderer library is missing, incomplete, unnamed or broken
// must still draw: plainly when nothing binds, and nothing at all through a
// renderer whose every surface or context fails, without crashing and
// without keeping any of the renderer's objects.
#include "RendererFixture.h"

#include "../core/RecordingCanvas.h"
#include "../core/TestGauge.h"
#include "raster/FastPaths.h"
#include "render/CairoBackend.h"

#include <dlfcn.h>

#include <string>
#include <vector>

namespace rondex::testing {
namespace {

constexpr std::uint32_t Marker = 0xFF123456;

// A gauge with something of every kind the anti-aliased pass draws.
struct TBusyGauge : TTestGauge {
    TBusyGauge() {
        Caption = "km/h";
        Scale().TicksMajor().SetShape(tsCircle);
        Scale().Zones().Add().SetPosition(40);
        Scale().Zones().Add().SetPosition(100);
        Needles().Add().SetPosition(70);
        Needles().Items(1).Center().SetRadius(9);
        SetPosition(30);
    }
};

struct TPaintResult {
    std::vector<std::string> Log;
    TBitmap Pixels; // under the needles
    TBitmap Scale;  // the cached scale image
};

TPaintResult PaintBusyGauge(bool UseGDIPlus) {
    TBusyGauge gauge;
    gauge.SetUseGDIPlus(UseGDIPlus);
    TPaintResult out;
    out.Pixels.SetSize(120, 120);
    out.Pixels.Fill(Marker);
    TRecordingCanvas canvas(&out.Pixels);
    gauge.Paint(canvas, {0, 0, 120, 120});
    out.Log = canvas.Log();
    out.Scale = gauge.Scale().Buffer();
    return out;
}

bool Uniform(const TBitmap& Image) {
    for (std::int32_t y = 0; y < Image.Height(); ++y)
        for (std::int32_t x = 0; x < Image.Width(); ++x)
            if (Image.Pixel(x, y) != Image.Pixel(0, 0)) return false;
    return true;
}

using TFaultInjection = TRendererTest;

TEST_F(TFaultInjection, ALibraryThatCannotBindLeavesThePlainDrawing) {
    const TPaintResult plain = PaintBusyGauge(false);
    for (const std::string name :
         {"/nonexistent/librondex-nothing.so.1", "", "none", RONDEX_PARTIAL_CAIRO}) {
        SCOPED_TRACE("library \"" + name + "\"");
        SetRendererLibraryName(name);
        EXPECT_FALSE(LoadGdiPlus());
        const TPaintResult asked = PaintBusyGauge(true);
        EXPECT_EQ(asked.Log, plain.Log);
        EXPECT_EQ(asked.Pixels, plain.Pixels);
        UnloadGdiPlus();
    }
}

// The error library, opened a second time for its controls; the renderer's
// own load shares the handle.
class TErrorCairo : public TRendererTest {
protected:
    void SetUp() override {
        TRendererTest::SetUp();
        FLibrary = dlopen(RONDEX_ERROR_CAIRO, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(FLibrary, nullptr) << dlerror();
        SetMode = reinterpret_cast<void (*)(int)>(dlsym(FLibrary, "rondex_error_cairo_set_mode"));
        Live = reinterpret_cast<int (*)()>(dlsym(FLibrary, "rondex_error_cairo_live"));
        ASSERT_TRUE(SetMode && Live);
        reinterpret_cast<void (*)()>(dlsym(FLibrary, "rondex_error_cairo_reset"))();
        SetRendererLibraryName(RONDEX_ERROR_CAIRO);
        ASSERT_TRUE(LoadGdiPlus()) << "every name is exported, so it binds";
        // The faults are cairo's: every shape must go through it.
        raster::SetFastPathEnabled(raster::TFastPath::DirectShapes, false);
    }
    void TearDown() override {
        raster::SetFastPathEnabled(raster::TFastPath::DirectShapes, FDirectWasOn);
        TRendererTest::TearDown();
        if (FLibrary) dlclose(FLibrary);
    }

    void (*SetMode)(int) = nullptr;
    int (*Live)() = nullptr;

private:
    void* FLibrary = nullptr;
    const bool FDirectWasOn = raster::FastPathEnabled(raster::TFastPath::DirectShapes);
};

TEST_F(TErrorCairo, WorkingItDrawsAndGivesEverythingBack) {
    SetMode(0);
    const TPaintResult drawn = PaintBusyGauge(true);
    EXPECT_FALSE(Uniform(drawn.Scale));
    EXPECT_FALSE(Uniform(drawn.Pixels)) << "the needles are drawn on the canvas's pixels";
    EXPECT_EQ(Live(), 0);
}

TEST_F(TErrorCairo, SurfacesAndContextsInAnErrorStateDrawNothingAndLeakNothing) {
    const struct {
        int Mode;
        const char* What;
    } cases[] = {{1, "surfaces in an error state"}, {2, "contexts in an error state"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        SetMode(c.Mode);
        const TPaintResult broken = PaintBusyGauge(true);
        EXPECT_TRUE(Uniform(broken.Scale));
        EXPECT_TRUE(Uniform(broken.Pixels));
        EXPECT_EQ(broken.Pixels.Pixel(0, 0), Marker);
        // What goes through the plain canvas on this path is still drawn.
        EXPECT_EQ(TRecordingCanvas::NameOf(broken.Log.back()), "Draw");
        EXPECT_EQ(Live(), 0);
    }
}

TEST_F(TErrorCairo, AContextThatBreaksInACallIsReplacedForTheNext) {
    SetMode(0);
    const TPaintResult working = PaintBusyGauge(true);
    SetMode(3);
    const TPaintResult broken = PaintBusyGauge(true);
    // A call that strokes and then fills loses its fill; the calls after it
    // draw on a fresh context.
    EXPECT_FALSE(Uniform(broken.Pixels));
    EXPECT_NE(broken.Pixels, working.Pixels) << "the arrowheads are lost";
    EXPECT_FALSE(Uniform(broken.Scale));
    EXPECT_EQ(Live(), 0);
}

} // namespace
} // namespace rondex::testing
