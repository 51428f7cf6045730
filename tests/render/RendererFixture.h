// SPDX-License-Identifier: MIT
// Every test starts and ends with nothing bound and the default library name,
// so none depends on what ran before it.
#pragma once

#include "render/DynamicGDIPlusAPI.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace rondex::testing {

class TRendererTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        GdiPlusShutdown();
        FinalizeGdiPlus();
        ResetRendererLibraryName();
    }
};

// A white 200 x 200 canvas drawn by the real cairo. Rows are padded past the
// width so a renderer that assumes Width * 4 bytes a row shows up.
class TCanvasTest : public TRendererTest {
protected:
    static constexpr int W = 200, H = 200, RowWords = W + 3;
    static constexpr std::uint32_t White = 0xFFFFFFFF, Black = 0xFF000000, Padding = 0x12345678;

    void SetUp() override {
        TRendererTest::SetUp();
        SetRendererLibraryName("libcairo.so.2");
        ASSERT_TRUE(LoadGdiPlus());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                Bits[std::size_t(y) * RowWords + x] = White;
    }

    TPixelBuffer Buffer() { return TPixelBuffer{Bits.data(), W, H, RowWords * 4}; }
    std::uint32_t Pixel(int x, int y) const { return Bits[std::size_t(y) * RowWords + x]; }
    bool Ink(int x, int y) const { return Pixel(x, y) != White; }
    int InkCount() const {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                n += Ink(x, y);
        return n;
    }

    std::vector<std::uint32_t> Bits =
        std::vector<std::uint32_t>(std::size_t(RowWords) * H, Padding);
};

} // namespace rondex::testing
