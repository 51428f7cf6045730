// SPDX-License-Identifier: MIT
// The plain canvas of the full edition: QPainter with anti-aliasing off.
#pragma once

#include "base/Export.h"
#include "core/Graphics.h"
#include "raster/FastPaths.h"
#include "raster/InPlacePixels.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QVarLengthArray>

#include <memory>
#include <optional>

namespace rondex {

// An image over a TBitmap's pixels, without a copy; the bitmap must outlive it.
RONDEX_EXPORT QImage WrapBitmap(TBitmap& Bitmap);
RONDEX_EXPORT QImage WrapBitmap(const TBitmap& Bitmap);

// Teaches Qt the installed look-alikes of the classic families the gauge's
// settings name ("MS Sans Serif", "MS Shell Dlg 2", "Arial", "Goudy Old
// Style"); Qt uses them only where the family itself is missing. Every gauge
// calls it; calling it again does no harm.
RONDEX_EXPORT void InstallFontSubstitutes();
// The Qt font for a gauge font, and back.
// The pixel size is held to MaxFontPixels: the gauge keeps any height it is
// given, but glyphs beyond a screen's size only fill Qt's glyph cache.
inline constexpr int MaxFontPixels = 2048;
RONDEX_EXPORT QFont ToQFont(const TFont& Font);
RONDEX_EXPORT void AssignQFont(TFont& Target, const QFont& Font);
RONDEX_EXPORT QColor ToQColor(TColor ResolvedColor);
RONDEX_EXPORT TColor FromQColor(const QColor& Color);

// A painter's region as the boxes the in-place pixels take, in bands from
// the top down as Qt keeps them (a region whose boxes lie otherwise is
// banded again first).
class RONDEX_EXPORT TRegionBoxes {
public:
    explicit TRegionBoxes(const QRegion& Clip);
    TRegionBoxes(const TRegionBoxes&) = delete;
    TRegionBoxes& operator=(const TRegionBoxes&) = delete;

    const raster::TBox* Boxes() const { return FBoxes.data(); }
    std::size_t Count() const { return std::size_t(FBoxes.size()); }
    raster::TRegionBands& Bands() { return FBands; }

private:
    QVarLengthArray<raster::TBox, 8> FBoxes;
    raster::TRegionBands FBands;
};

// raster::FillInPlace for a painter's region and polygon: paints Pixel where
// drawPolygon(Polygon) paints with a solid brush and no pen once the painter
// has shifted it by Shift and cut it to Clip, or returns false.
RONDEX_EXPORT bool FillInPlace(unsigned char* Bits, qsizetype Stride, const QRegion& Clip,
                               std::uint32_t Pixel, const QPolygon& Polygon, QPoint Shift);

class RONDEX_EXPORT TQtCanvas final : public TCanvas {
public:
    // Draws with Painter, which must be active for the life of the canvas.
    // Pixels, when given, are the pixels under Painter's origin, at the scale
    // Painter already draws at.
    explicit TQtCanvas(QPainter& Painter, std::optional<TPixelBuffer> Pixels = std::nullopt);
    // Draws on Target through a painter of its own, in Target's units.
    explicit TQtCanvas(TBitmap& Target);
    ~TQtCanvas() override;

    void SetPenColor(TColor Color) override;
    void SetPenWidth(std::int32_t Width) override;
    void SetPenStyle(TPenStyle Style) override;
    bool SetFlatPen(std::int32_t Width, TColor Color) override;
    void SetBrushColor(TColor Color) override;
    void SetBrushStyle(TBrushStyle Style) override;
    void SetFont(const TFont& Font) override;
    void SetCopyMode(TCopyMode) override {}

    void MoveTo(std::int32_t X, std::int32_t Y) override;
    void LineTo(std::int32_t X, std::int32_t Y) override;
    void Polyline(const TPoint* Points, int Count) override;
    void Polygon(const TPoint* Points, int Count) override;
    void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
             std::int32_t Y3, std::int32_t X4, std::int32_t Y4) override;
    void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override;
    void FillRect(const TRect& Box) override;
    void TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) override;
    std::int32_t TextWidth(const std::string& Text) override;
    std::int32_t TextHeight(const std::string& Text) override;
    void StretchDraw(const TRect& Box, const TGraphic& Graphic) override;
    void Draw(std::int32_t X, std::int32_t Y, const TBitmap& Image) override;
    void DrawPart(std::int32_t X, std::int32_t Y, const TBitmap& Image, const TRect& Source) override;
    bool CanDrawKeyed() const override;
    void DrawKeyed(std::int32_t X, std::int32_t Y, const TBitmap& Image) override;

    std::optional<TPixelBuffer> Pixels() override;
    // Draws each QPainter stand-in of the fast paths both ways, its own and
    // QPainter's, and switches off for good any that differs, once per
    // process; every gauge calls it before it paints, so that no paint pays
    // for the check. Calling it again does nothing.
    static void CheckFastPathsOnce();
    TPixelScale Scale() const override { return FScale; }
    std::unique_ptr<TCanvas> CanvasFor(TBitmap& Target) override;
    std::unique_ptr<TCanvas> CanvasAt(TBitmap& Target, std::int32_t X, std::int32_t Y) override;

private:
    // Hands the pen settings to the painter if they changed; every stroke
    // calls it first.
    void ApplyPen();
    QBrush CurrentBrush() const;
    // Paints the polygon with its outline put straight into the pixels, when
    // that lands on exactly QPainter's pixels; returns whether it did.
    bool OutlineInPlace(const TPoint* Points, int Count);
    // Draws the circle of Ellipse as a box fill or as nothing, where its
    // band holds or misses the whole device; returns whether it did.
    bool CircleShortcut(double CX, double CY, double A);
    // Copies the keyed image into the device's pixels; returns whether it did.
    bool KeyedInPlace(std::int32_t X, std::int32_t Y, const TBitmap& Image);
    // Whether the fast path may run, checked first if no gauge did.
    static bool FastPath(raster::TFastPath Path);
    static void CheckFastPaths();
    // Paints the polygon through a painter of the canvas's pixels alone,
    // when its one-pixel outline leaves them on a larger device; returns
    // whether it did.
    bool PolygonOnPixels(const QPolygon& Polygon);
    // The device's pixels in the painter's coordinates.
    QRectF DeviceArea() const;
    // The part of it the painter's own device covers: all of it, but for a
    // child widget painting into its window.
    QRectF OwnArea() const;
    // The device's pixels, when writing them lands exactly as the painter
    // would: Bits is the device's pixel (0, 0), Shift the painter's origin
    // on the device, Device its whole box and Clip the pixels the painter
    // may paint, within those handed in.
    struct TDeviceTarget {
        unsigned char* Bits;
        qsizetype Stride;
        QPoint Shift;
        QRect Device;
        QRegion Clip;
    };
    std::optional<TDeviceTarget> DeviceTarget() const;

    std::unique_ptr<QImage> FOwnImage;
    std::unique_ptr<QPainter> FOwnPainter;
    QPainter& FPainter;
    std::optional<TPixelBuffer> FPixels;
    TPixelScale FScale;

    TColor FPenColor = clBlack;
    std::int32_t FPenWidth = 1;
    TPenStyle FPenStyle = psSolid;
    bool FFlatPen = false;
    bool FPenChanged = true;
    TColor FBrushColor = clWhite;
    TBrushStyle FBrushStyle = bsSolid;
    QFont FFont;
    QColor FFontColor = Qt::black;
    QPoint FPenPos;
};

} // namespace rondex
