// SPDX-License-Identifier: MIT
// The switch over the fast paths: what the setting switches off, that a path
// switched off declines and leaves the drawing to QPainter, and that the Qt
// canvas's stand-ins pass their check against the Qt they run on.
#include "GaugeTestSupport.h"
#include "../core/FastPathScope.h"

#include "qtcanvas/QtCanvas.h"
#include "gauge/Rondex.h"
#include "raster/FastPaths.h"
#include "raster/InPlacePixels.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rondex::testing {
namespace {

using raster::TFastPath;

// Exercises the fast path switches from three sides: reading a setting string into a mask of paths
// left on, flipping the shared switches, and watching what drawing code does under them. In a
// mask, a path owns the bit at its enum value. The drawing tests hold a path on or off with a
// TFastPathScope, then look at the pixels, the painter's pen, a call's return value or the region
// a widget repaints.
constexpr std::uint32_t Bit(TFastPath Path) { return 1u << unsigned(Path); }
// The lowest FastPathCount bits set: seven paths would give (1 << 7) - 1 = 0x7F. The shift needs a
// count below 32.
constexpr std::uint32_t All = (1u << raster::FastPathCount) - 1;

// The setting lists exceptions, so an empty one leaves everything on. Blanks around a name and
// empty items between commas are skipped, and an unknown name changes nothing. Matching is
// case-sensitive, which makes "OFF" just another unknown name.
TEST(FastPaths, TheSettingNamesWhatToSwitchOff) {
    const struct {
        std::string Setting;
        std::uint32_t On;
    } cases[] = {
        {"", All},
        {"on", All},
        {" on ", All},
        {"off", 0},
        {"polygon-fill", All & ~Bit(TFastPath::PolygonFill)},
        {"thin-line, dirty-rect", All & ~Bit(TFastPath::ThinLine) & ~Bit(TFastPath::DirtyRect)},
        {"direct-shapes,,knob-mask,", All & ~Bit(TFastPath::DirectShapes) & ~Bit(TFastPath::KnobMask)},
        {"circle-cover,keyed-copy,no-such-path", All & ~Bit(TFastPath::CircleCover) & ~Bit(TFastPath::KeyedCopy)},
        {"OFF", All},
    };
    for (const auto& c : cases)
        EXPECT_EQ(raster::SwitchesFromSetting(c.Setting), c.On) << '"' << c.Setting << '"';
    // Every path has its own name, and the setting takes it back.
    for (unsigned i = 0; i < raster::FastPathCount; ++i) {
        // Two paths sharing a name would fail here, because the mask must lack bit i and no other.
        const std::string name(raster::FastPathName(TFastPath(i)));
        EXPECT_EQ(raster::SwitchesFromSetting(name), All & ~(1u << i)) << name;
    }
}

TEST(FastPaths, AllAtOnceAndEachOnItsOwn) {
    const bool was = raster::FastPathsEnabled();
    raster::SetFastPathsEnabled(false);
    for (unsigned i = 0; i < raster::FastPathCount; ++i) EXPECT_FALSE(raster::FastPathOn(TFastPath(i)));
    raster::SetFastPathsEnabled(true);
    EXPECT_TRUE(raster::FastPathsEnabled());
    // One path off is enough to make FastPathsEnabled false, while the other paths keep their own
    // state.
    raster::SetFastPathEnabled(TFastPath::ThinLine, false);
    EXPECT_FALSE(raster::FastPathsEnabled());
    EXPECT_FALSE(raster::FastPathOn(TFastPath::ThinLine));
    EXPECT_TRUE(raster::FastPathOn(TFastPath::PolygonFill));
    raster::SetFastPathsEnabled(was);
}

// A needle's arrow drawn through the canvas over an image's own pixels, with
// its outline in the brush's colour as the plain needle draws it.
struct TDrawn {
    QImage Image;
    // True if the painter still had no pen after the polygon, so the outline did not go through
    // QPainter's pen.
    bool PenLeftOff;
};
// The painter and the pixel buffer refer to the same image, so the canvas can either write the
// pixels itself or hand the shape to QPainter. The buffer takes its stride in bytes, not pixels.
TDrawn DrawArrow() {
    TDrawn d{QImage(60, 60, QImage::Format_RGB32), false};
    d.Image.fill(0xFF405060);
    // Symmetrical about x = 30: a shaft from x 28 to 32, a head widening to 24 and 36 at y = 20,
    // and the tip at y = 6.
    const std::vector<TPoint> arrow = {{28, 50}, {28, 20}, {24, 20}, {30, 6}, {36, 20}, {32, 20}, {32, 50}};
    QPainter painter(&d.Image);
    TQtCanvas canvas(painter, TPixelBuffer{reinterpret_cast<std::uint32_t*>(d.Image.bits()), 60, 60,
                                           std::int32_t(d.Image.bytesPerLine())});
    canvas.SetPenColor(clNavy);
    canvas.SetPenWidth(1);
    canvas.SetBrushColor(clNavy);
    canvas.Polygon(arrow.data(), int(arrow.size()));
    d.PenLeftOff = painter.pen().style() == Qt::NoPen;
    return d;
}

TEST(FastPaths, TheQtCanvasStandInsPassTheirCheckOnThisQt) {
    // Both paths the arrow can take are forced on, so the result does not hang on how the switches
    // stood before.
    const TFastPathScope fill(TFastPath::PolygonFill, true), line(TFastPath::ThinLine, true);
    // The first call of a fast path runs the check.
    EXPECT_TRUE(DrawArrow().PenLeftOff);
    for (const TFastPath path : {TFastPath::PolygonFill, TFastPath::ThinLine, TFastPath::CircleCover,
                                 TFastPath::KeyedCopy})
        EXPECT_FALSE(raster::FastPathRefused(path)) << raster::FastPathName(path);
}

TEST(FastPaths, SwitchedOffTheyDeclineAndQPainterDrawsTheSamePixels) {
    const QImage fast = DrawArrow().Image;
    {
        // Only the line path is off here. The outline must then leave a pen set on the painter,
        // and still give the same pixels.
        const TFastPathScope line(TFastPath::ThinLine, false);
        const TDrawn slow = DrawArrow();
        EXPECT_FALSE(slow.PenLeftOff) << "the outline went through QPainter's pen";
        EXPECT_EQ(slow.Image, fast);
    }
    // Left unfilled, since only the return values of the calls below are checked.
    QImage image(20, 20, QImage::Format_RGB32);
    TRegionBoxes boxes(QRegion(image.rect()));
    const TPoint triangle[] = {{2, 2}, {18, 5}, {6, 17}};
    // Two rows of two pixels, 8 bytes to a row, with a colour on one diagonal and zero on the
    // other.
    const std::uint32_t keyed[4] = {0xFF102030u, 0, 0, 0xFF102030u};
    {
        const TFastPathScope fill(TFastPath::PolygonFill, false);
        EXPECT_FALSE(raster::FillInPlace(image.bits(), image.bytesPerLine(), boxes.Bands(), 0xFF0000FFu,
                                         triangle, 3, {0, 0}));
    }
    {
        const TFastPathScope copy(TFastPath::KeyedCopy, false);
        EXPECT_FALSE(raster::CopyKeyedInPlace(image.bits(), image.bytesPerLine(), boxes.Boxes(),
                                              boxes.Count(), keyed, 8, 2, 2, 3, 3));
    }
    // The same calls with the same arguments now succeed, which shows that the switch alone made
    // them decline above.
    const TFastPathScope fill(TFastPath::PolygonFill, true), copy(TFastPath::KeyedCopy, true);
    EXPECT_TRUE(raster::FillInPlace(image.bits(), image.bytesPerLine(), boxes.Bands(), 0xFF0000FFu,
                                    triangle, 3, {0, 0}));
    EXPECT_TRUE(raster::CopyKeyedInPlace(image.bits(), image.bytesPerLine(), boxes.Boxes(),
                                         boxes.Count(), keyed, 8, 2, 2, 3, 3));
}

TEST(FastPaths, WithoutTheDirtyRectangleANeedleMoveRepaintsTheWholeGauge) {
    for (const bool partial : {true, false}) {
        SCOPED_TRACE(partial ? "partial" : "whole");
        const TFastPathScope dirty(TFastPath::DirtyRect, partial);
        TRondex gauge;
        gauge.resize(200, 200);
        TPaintRegions paints;
        ASSERT_TRUE(ShowWatched(gauge, paints));
        // Drops the paints that came with showing the window, so that what follows belongs to the
        // move.
        paints.Regions.clear();
        gauge.SetPosition(40);
        ProcessEvents();
        ASSERT_FALSE(paints.Regions.empty());
        // The last region's bounds must equal the whole widget exactly when the path is off.
        EXPECT_EQ(paints.Regions.back().boundingRect() == gauge.rect(), !partial);
    }
}

} // namespace
} // namespace rondex::testing
