// SPDX-License-Identifier: MIT
// The in-place sink's stretches: a walk handed over whole lands on exactly
// the pixels its pixels handed over one at a time do, whatever bands of the
// clip it crosses.
#include "qtcanvas/QtCanvas.h"
#include "raster/InPlacePixels.h"

#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

constexpr int kW = 120, kH = 90;
constexpr QRgb kBackground = 0xFF405060, kPen = 0xFFE0C020;

// Hands every pixel on by itself, as the walker did before it handed over
// stretches: TPixelSink's own Walk.
class TOneByOne final : public TPixelSink {
public:
    explicit TOneByOne(raster::TClippedPixels& Into) : FInto(Into) {}
    void Plot(std::int64_t X, std::int64_t Y) override { FInto.Plot(X, Y); }

private:
    raster::TClippedPixels& FInto;
};

QImage Walked(const std::vector<TPixelWalk>& Walks, const QRegion& Clip, bool Whole) {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(kBackground);
    TRegionBoxes boxes(Clip & image.rect());
    raster::TClippedPixels pixels(image.bits(), image.bytesPerLine(), boxes.Bands(), kPen);
    TOneByOne single(pixels);
    for (const TPixelWalk& w : Walks) (Whole ? static_cast<TPixelSink&>(pixels) : single).Walk(w);
    return image;
}

TEST(InPlacePixels, WholeStretchesLandAsSinglePixels) {
    QRegion lattice;
    for (int y = 2; y < kH; y += 11)
        for (int x = 1; x < kW; x += 15) lattice |= QRegion(x, y, 9, 7);
    const std::vector<std::pair<std::string, QRegion>> clips = {
        {"whole", QRegion(0, 0, kW, kH)},
        {"one box", QRegion(20, 15, 50, 40)},
        {"thin strip", QRegion(0, 40, kW, 2)},
        {"two overlapping boxes", QRegion(5, 5, 60, 50) | QRegion(40, 30, 70, 55)},
        {"lattice", lattice | QRegion(10, 30, 100, 20)},
    };
    // Walks along rows and down columns, each way of slant, some reaching a
    // pixel or two past the image, and, with whole-pixel starts and steps
    // of a whole fraction of a pixel, pixels whose sum lands exactly on the
    // first row of a band or of a gap.
    std::mt19937 random(20261225);
    const auto any = [&](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(random);
    };
    std::vector<TPixelWalk> walks;
    for (int i = 0; i < 400; ++i) {
        const bool vertical = i % 2 == 1;
        const std::int64_t across = vertical ? kW : kH, along = vertical ? kH : kW;
        const std::int64_t count = i % 7 == 0 ? 1 : any(1, along + 2);
        const std::int64_t u = any(-2, along + 1 - count);
        const bool exact = i % 3 == 0;
        const std::int64_t step = i % 11 == 0 ? 0
                                  : exact     ? (i % 4 < 2 ? 1 : -1) * (65536 >> any(0, 3))
                                              : any(-65536, 65536);
        // The far end kept within a couple of pixels of the image.
        const std::int64_t lo = std::max<std::int64_t>(-2, -2 - step * (count - 1) / 65536);
        const std::int64_t hi = std::min<std::int64_t>(across + 1, across + 1 - step * (count - 1) / 65536);
        if (lo > hi) continue;
        walks.push_back({vertical, u, any(lo, hi) * 65536 + (exact ? 0 : any(0, 65535)), step, count});
    }
    for (const auto& [name, clip] : clips) {
        const QImage whole = Walked(walks, clip, true), single = Walked(walks, clip, false);
        EXPECT_EQ(whole, single) << name;
        EXPECT_NE(single, Walked({}, clip, false)) << name << ": nothing was drawn";
    }
}

} // namespace
} // namespace rondex::testing
