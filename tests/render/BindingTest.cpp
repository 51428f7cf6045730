// SPDX-License-Identifier: MIT
#include "RendererFixture.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

// Weak, so that builds without LeakSanitizer link too.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace rondex::testing {
namespace {

using TBinding = TRendererTest;
constexpr std::uint32_t Black = 0xFF000000, White = 0xFFFFFFFF;

TEST_F(TBinding, CountsLoadsAndUnbindsOnTheLast) {
    SetRendererLibraryName("libcairo.so.2");
    EXPECT_TRUE(LoadGdiPlus());
    EXPECT_TRUE(LoadGdiPlus());
    UnloadGdiPlus();
    EXPECT_TRUE(GdiPlusLoaded());
    EXPECT_EQ(GdiPlusRefCount(), 1);
    EXPECT_NE(GdiPlus().GdipDrawArcI, nullptr);

    UnloadGdiPlus();
    EXPECT_FALSE(GdiPlusLoaded());
    EXPECT_EQ(GdiPlusRefCount(), 0);
    EXPECT_TRUE(GdiPlus() == TGdiPlusEntries{});
    EXPECT_TRUE(CairoGdiPlusEntries() == TGdiPlusEntries{});

    UnloadGdiPlus(); // at 0: nothing to give back
    EXPECT_EQ(GdiPlusRefCount(), 0);
    EXPECT_FALSE(GdiPlusLoaded());
}

TEST_F(TBinding, ALoadThatCannotBindStillCounts) {
    // The partial library opens fine but lacks all but one needed function.
    void* partial = dlopen(RONDEX_PARTIAL_CAIRO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(partial, nullptr) << dlerror();
    EXPECT_NE(dlsym(partial, "cairo_create"), nullptr);
    dlclose(partial);

    for (const std::string name :
         {"/nonexistent/librondex-nothing.so.1", "", RONDEX_PARTIAL_CAIRO}) {
        SCOPED_TRACE(name);
        SetRendererLibraryName(name);
        EXPECT_FALSE(LoadGdiPlus());
        EXPECT_EQ(GdiPlusRefCount(), 1);
        EXPECT_FALSE(GdiPlusLoaded());
        EXPECT_TRUE(GdiPlus() == TGdiPlusEntries{});
        UnloadGdiPlus();
        EXPECT_EQ(GdiPlusRefCount(), 0);
    }
}

TEST_F(TBinding, AFailedLoadIsRetriedByTheNextAndNameChangesWaitForTheNextBind) {
    SetRendererLibraryName("/nonexistent/librondex-nothing.so.1");
    EXPECT_FALSE(LoadGdiPlus());
    SetRendererLibraryName("libcairo.so.2");
    EXPECT_TRUE(LoadGdiPlus());
    EXPECT_EQ(GdiPlusRefCount(), 2);

    SetRendererLibraryName("");
    EXPECT_TRUE(LoadGdiPlus()) << "already bound: the new name waits";
    FinalizeGdiPlus();
    EXPECT_EQ(GdiPlusRefCount(), 0);
    EXPECT_FALSE(LoadGdiPlus());
}

TEST_F(TBinding, TheEnvironmentNamesTheDefaultLibrary) {
    const char* saved = std::getenv("RONDEX_RENDERER_LIBRARY");
    const std::optional<std::string> restore =
        saved ? std::optional<std::string>(saved) : std::nullopt;

    setenv("RONDEX_RENDERER_LIBRARY", "none", 1);
    ResetRendererLibraryName();
    EXPECT_EQ(RendererLibraryName(), "none");
    EXPECT_FALSE(LoadGdiPlus());
    UnloadGdiPlus();

    SetRendererLibraryName("libcairo.so.2"); // a setting wins over the environment
    EXPECT_EQ(RendererLibraryName(), "libcairo.so.2");

    unsetenv("RONDEX_RENDERER_LIBRARY");
    ResetRendererLibraryName();
    EXPECT_EQ(RendererLibraryName(), "libcairo.so.2");

    if (restore) setenv("RONDEX_RENDERER_LIBRARY", restore->c_str(), 1);
}

TEST_F(TBinding, WrappersNeedABindingAndSurviveItsEnd) {
    EXPECT_THROW(delete new TGPPen(Black), std::bad_alloc);
    TGPPen unbound(Black);
    EXPECT_EQ(unbound.GetLastStatus(), GdiplusNotInitialized);
    EXPECT_EQ(unbound.SetWidth(2), InvalidParameter);

    SetRendererLibraryName("libcairo.so.2");
    ASSERT_TRUE(LoadGdiPlus());
    // Native objects that outlive their binding are given up by design (no
    // one may call into a binding that has gone): these two are, on purpose.
    if (__lsan_disable) __lsan_disable();
    TGPPen pen(Black, 2);
    auto* heapBrush = new TGPSolidBrush(Black);
    if (__lsan_enable) __lsan_enable();
    EXPECT_EQ(pen.GetLastStatus(), Ok);
    EXPECT_EQ(pen.SetWidth(3), Ok);

    UnloadGdiPlus();
    // The native objects went with the binding: nothing is called on them,
    // and the failure is not the wrappers' own.
    EXPECT_EQ(pen.Native(), nullptr);
    EXPECT_EQ(pen.SetWidth(4), InvalidParameter);
    EXPECT_EQ(pen.GetLastStatus(), Ok);

    // Rebinding does not revive them either.
    ASSERT_TRUE(LoadGdiPlus());
    EXPECT_EQ(pen.SetColor(White), InvalidParameter);
    EXPECT_EQ(heapBrush->Clone()->GetLastStatus(), InvalidParameter);
    delete heapBrush; // freed by the allocator that made it
}

TEST_F(TBinding, StartupBindsOnceAndShutdownReleasesIt) {
    SetRendererLibraryName("libcairo.so.2");
    GdiPlusStartup();
    GdiPlusStartup();
    EXPECT_TRUE(GdiPlusLoaded());
    EXPECT_EQ(GdiPlusRefCount(), 1);
    GdiPlusShutdown();
    GdiPlusShutdown();
    EXPECT_FALSE(GdiPlusLoaded());
    EXPECT_EQ(GdiPlusRefCount(), 0);

    // Without a renderer the start still counts, and the stop gives it back.
    SetRendererLibraryName("");
    GdiPlusStartup();
    EXPECT_FALSE(GdiPlusLoaded());
    EXPECT_EQ(GdiPlusRefCount(), 1);
    GdiPlusShutdown();
    EXPECT_EQ(GdiPlusRefCount(), 0);

    SetRendererLibraryName("libcairo.so.2");
    {
        TRendererSession session;
        LoadGdiPlus(); // a user that forgot to unload
        EXPECT_TRUE(GdiPlusLoaded());
    }
    EXPECT_FALSE(GdiPlusLoaded());
    EXPECT_EQ(GdiPlusRefCount(), 0);
}

TEST(ToRendererColor, SwapsToArgbAndResolvesSystemColours) {
    const auto resolver = [](std::int32_t index) { return index == 8 ? 0x00332211 : 0; };
    struct Case {
        std::int32_t Color;
        bool WithResolver;
        std::uint32_t Expected;
    } cases[] = {
        {0x000000FF, false, 0xFFFF0000}, // red
        {0x00FF0000, false, 0xFF0000FF}, // blue
        {0x00123456, false, 0xFF563412},
        {std::int32_t(0xFF000008), true, 0xFF112233},  // window text, resolved
        {std::int32_t(0x80000008), true, 0xFF112233},  // only the low byte is the index
        {std::int32_t(0xFF000005), false, 0xFFFFFFFF}, // window, classic
        {std::int32_t(0xFF00000F), false, 0xFFF0F0F0}, // button face, classic
        {std::int32_t(0xFF0000C8), false, 0xFF000000}, // beyond the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.Color);
        EXPECT_EQ(c.WithResolver ? ToRendererColor(c.Color, resolver) : ToRendererColor(c.Color),
                  c.Expected);
    }
}

} // namespace
} // namespace rondex::testing
