// SPDX-License-Identifier: MIT
// The plain canvas of the full edition: QPainter with anti-aliasing off.
#pragma once

#include "core/Export.h"
#include "core/Graphics.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegion>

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
    // Paints the polygon through a painter of the canvas's pixels alone,
    // when its one-pixel outline leaves them on a larger device; returns
    // whether it did.
    bool PolygonOnPixels(const QPolygon& Polygon);
    // The device's pixels in the painter's coordinates.
    QRectF DeviceArea() const;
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
