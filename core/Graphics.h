// SPDX-License-Identifier: MIT
// The drawing vocabulary of the core: a font description, a 32-bit image that
// both canvases and the anti-aliased surface draw into, a picture slot, and
// the plain canvas interface each edition implements over its toolkit.
#pragma once

#include "core/Collection.h"
#include "base/Export.h"
#include "base/PixelBuffer.h"
#include "core/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rondex {

struct TPixelBuffer;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The object that takes the misuse reports of a font or picture it holds, so
// that they go where its own go. A copy of the font belongs to no one, so the
// owner is not copied with it.
class RONDEX_EXPORT TReportOwner {
public:
    TReportOwner() = default;
    TReportOwner(const TReportOwner&) {}
    TReportOwner& operator=(const TReportOwner&) { return *this; }
    void Set(const TPersistent* Owner) { FOwner = Owner; }
    // To the owner, or without one to the process-wide reporter.
    void Report(const TCollectionReport& Report) const;

private:
    const TPersistent* FOwner = nullptr;
};

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

// A font as the gauge describes it. Height is in pixels; negative means the
// character height without internal leading (the usual form), positive the
// cell height. Every effective change fires OnChange once.
class RONDEX_EXPORT TFont : public TPersistent {
public:
    static constexpr const char* StaticClassName = "TFont";
    const char* ClassName() const override { return StaticClassName; }

    const std::string& Name() const {
        Resolve();
        return FName;
    }
    void SetName(const std::string& Value);
    // Default -11.
    std::int32_t Height() const {
        Resolve();
        return FHeight;
    }
    void SetHeight(std::int32_t Value);
    // Combination of TFontStyle flags; default none.
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    // Default clWindowText.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    TNotifyEvent OnChange;

    // Name and height found only when first read or set: finding them may
    // cost more than everything else a gauge does before its first paint,
    // and a gauge that never paints need not pay it. A copy of a font not yet
    // found finds them itself, the same way.
    using TFinder = std::function<void(std::string& Name, std::int32_t& Height)>;
    void FindLater(TFinder Finder) { FFinder = std::move(Finder); }
    bool Found() const { return !FFinder; }

    // Where this font's misuse reports go: Owner's, or the process-wide
    // reporter's (the default).
    void SetReportOwner(const TPersistent* Owner) { FReportOwner.Set(Owner); }
    void Report(const TCollectionReport& Report) const override { FReportOwner.Report(Report); }

    friend bool operator==(const TFont& a, const TFont& b) {
        return a.Name() == b.Name() && a.Height() == b.Height() && a.FStyle == b.FStyle &&
               a.FColor == b.FColor;
    }

protected:
    void AssignTo(TPersistent& Dest) const override;

private:
    void Changed();
    void Resolve() const {
        if (FFinder) Find();
    }
    void Find() const;

    mutable std::string FName = "Liberation Sans";
    mutable std::int32_t FHeight = -11;
    mutable TFinder FFinder;
    TFontStyles FStyle = 0;
    TColor FColor = clWindowText;
    TReportOwner FReportOwner;
};

// How many pixels one unit of the coordinates a canvas is drawn in covers,
// across and down: 1, or the screen's pixel density for a high-density one.
// The gauge's layout is worked out in units, the pixels only gain detail.
struct RONDEX_EXPORT TPixelScale {
    double X = 1, Y = 1;
    bool Unit() const { return X == 1 && Y == 1; }
    // The pixel edge nearest a unit edge, so that boxes sharing an edge in
    // units share it in pixels too: no seams, no overlap.
    std::int32_t MapX(std::int32_t V) const { return X == 1 ? V : Map(V, X); }
    std::int32_t MapY(std::int32_t V) const { return Y == 1 ? V : Map(V, Y); }
    TRect Map(const TRect& Box) const {
        return {MapX(Box.Left), MapY(Box.Top), MapX(Box.Right), MapY(Box.Bottom)};
    }
    // Every pixel the box touches, even in part: what must be redrawn for it.
    TRect Cover(const TRect& Box) const;
    friend bool operator==(const TPixelScale&, const TPixelScale&) = default;

private:
    static std::int32_t Map(std::int32_t V, double Scale);
};

// An allocator that leaves what it makes as it comes, for pixels that are
// filled whole right after: a value-initialised image is written twice.
template <class T>
struct TUninitializedAllocator : std::allocator<T> {
    TUninitializedAllocator() = default;
    template <class U>
    TUninitializedAllocator(const TUninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* P) noexcept {
        ::new (static_cast<void*>(P)) U;
    }
    template <class U, class... A>
    void construct(U* P, A&&... Args) {
        ::new (static_cast<void*>(P)) U(std::forward<A>(Args)...);
    }
};

// 32-bit pixels, 0xAARRGGBB in native byte order (alpha 0xFF for opaque
// pixels), rows Stride bytes apart. The layout is the one QImage's RGB32 and
// cairo's ARGB32 share, so every drawing library can work on it in place.
class RONDEX_EXPORT TBitmap {
public:
    TBitmap() = default;
    TBitmap(std::int32_t Width, std::int32_t Height) { SetSize(Width, Height); }

    std::int32_t Width() const { return FWidth; }
    std::int32_t Height() const { return FHeight; }
    std::int32_t Stride() const { return FWidth * 4; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    // Negative sizes count as 0. The contents are undefined after a resize.
    void SetSize(std::int32_t Width, std::int32_t Height);
    // An image of Width x Height units in PixelWidth x PixelHeight pixels,
    // its scale exactly pixels per unit so that its canvas reaches its last
    // pixel; the pixels are where the units land on the canvas it is made
    // for (TPixelScale::Map of its box there).
    void SetScaledSize(std::int32_t Width, std::int32_t Height, std::int32_t PixelWidth,
                       std::int32_t PixelHeight);
    // The size in units; the pixel size unless SetScaledSize made it.
    std::int32_t UnitWidth() const { return FUnitWidth; }
    std::int32_t UnitHeight() const { return FUnitHeight; }
    TPixelScale Scale() const { return FScale; }
    void SetWidth(std::int32_t Width) { SetSize(Width, FHeight); }
    void SetHeight(std::int32_t Height) { SetSize(FWidth, Height); }

    std::uint32_t* Bits() { return FPixels.data(); }
    const std::uint32_t* Bits() const { return FPixels.data(); }
    std::uint32_t* ScanLine(std::int32_t y) { return FPixels.data() + std::size_t(y) * FWidth; }
    const std::uint32_t* ScanLine(std::int32_t y) const {
        return FPixels.data() + std::size_t(y) * FWidth;
    }
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const { return ScanLine(y)[x]; }
    void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t argb) { ScanLine(y)[x] = argb; }
    void Fill(std::uint32_t argb);
    TPixelBuffer PixelBuffer();

    friend bool operator==(const TBitmap&, const TBitmap&) = default;

private:
    std::int32_t FWidth = 0;
    std::int32_t FHeight = 0;
    std::int32_t FUnitWidth = 0;
    std::int32_t FUnitHeight = 0;
    TPixelScale FScale;
    std::vector<std::uint32_t, TUninitializedAllocator<std::uint32_t>> FPixels;
};

// 0x00BBGGRR (a resolved colour) to the pixel form, opaque.
constexpr std::uint32_t ColorToPixel(TColor c) {
    return 0xFF000000u | std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 |
           std::uint32_t(GetBValue(c));
}
constexpr TColor PixelToColor(std::uint32_t p) {
    return RGB(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
}

enum TGraphicKind { gkBitmap, gkIcon, gkMetafile };

// One graphic of a picture: its pixels, its kind and whether its transparent
// colour lets the background show through. A bitmap's transparent colour is
// that of its bottom-left pixel.
class RONDEX_EXPORT TGraphic : public TObject {
public:
    TGraphic(TBitmap Pixels, TGraphicKind Kind = gkBitmap);
    const char* ClassName() const override { return "TGraphic"; }

    const TBitmap& Pixels() const { return FPixels; }
    TGraphicKind Kind() const { return FKind; }
    std::int32_t Width() const { return FPixels.Width(); }
    std::int32_t Height() const { return FPixels.Height(); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    std::optional<std::uint32_t> TransparentPixel() const;
    // The pixels opaque, with the transparent colour keyed out to 0 (alpha 0),
    // or null when the graphic is not transparent. A canvas that blends by
    // alpha draws these; they are worked out on first use and kept, since a
    // large picture would otherwise be keyed again on every scale rebuild.
    const TBitmap* KeyedPixels() const;

    TNotifyEvent OnChange;

private:
    TBitmap FPixels;
    TGraphicKind FKind;
    bool FTransparent = false;
    mutable std::optional<TBitmap> FKeyed;
};

// A slot for at most one graphic; reports every change of its graphic.
class RONDEX_EXPORT TPicture : public TPersistent {
public:
    static constexpr const char* StaticClassName = "TPicture";
    const char* ClassName() const override { return StaticClassName; }

    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> Value);
    void SetBitmap(TBitmap Pixels, TGraphicKind Kind = gkBitmap);
    void Clear() { SetGraphic(nullptr); }
    std::int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
    std::int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }

    TNotifyEvent OnChange;

    // As TFont's.
    void SetReportOwner(const TPersistent* Owner) { FReportOwner.Set(Owner); }
    void Report(const TCollectionReport& Report) const override { FReportOwner.Report(Report); }

protected:
    void AssignTo(TPersistent& Dest) const override;

private:
    void Changed();
    std::unique_ptr<TGraphic> FGraphic;
    TReportOwner FReportOwner;
};

// The classic families the gauge's settings name ("MS Sans Serif", "Arial",
// ...) with the installed look-alike each canvas draws them in, so that both
// editions show the same glyphs.
struct TFontSubstitute {
    const char* Family;
    const char* LookAlike;
};
RONDEX_EXPORT const std::vector<TFontSubstitute>& FontSubstitutes();
// The look-alike of Family when it is one of those, else Family itself.
RONDEX_EXPORT std::string SubstituteFontFamily(const std::string& Family);

enum TPenStyle { psSolid, psClear };
enum TBrushStyle { bsSolid, bsClear };
enum TCopyMode { cmSrcCopy };

// The plain (aliased) canvas the gauge draws with. Colours reaching it are
// already resolved (0x00BBGGRR). Boxes are left, top, right, bottom with right
// and bottom exclusive; `Arc` runs counter-clockwise on the screen from the
// ray through (X3, Y3) to the ray through (X4, Y4), a full ellipse when the
// two coincide. Like the platform canvas it mimics, assigning a brush colour
// also makes a clear brush solid.
class RONDEX_EXPORT TCanvas {
public:
    virtual ~TCanvas() = default;

    virtual void SetPenColor(TColor Color) = 0;
    virtual void SetPenWidth(std::int32_t Width) = 0;
    virtual void SetPenStyle(TPenStyle Style) = 0;
    // A solid geometric pen with flat end caps, so a stroke ends exactly at its
    // end points. Returns false when the canvas has none; the caller then gets
    // an ordinary pen of that width and colour.
    virtual bool SetFlatPen(std::int32_t Width, TColor Color) = 0;
    virtual void SetBrushColor(TColor Color) = 0;
    virtual void SetBrushStyle(TBrushStyle Style) = 0;
    virtual void SetFont(const TFont& Font) = 0;
    virtual void SetCopyMode(TCopyMode Mode) = 0;

    virtual void MoveTo(std::int32_t X, std::int32_t Y) = 0;
    virtual void LineTo(std::int32_t X, std::int32_t Y) = 0;
    virtual void Polyline(const TPoint* Points, int Count) = 0;
    virtual void Polygon(const TPoint* Points, int Count) = 0;
    virtual void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                     std::int32_t X3, std::int32_t Y3, std::int32_t X4, std::int32_t Y4) = 0;
    virtual void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) = 0;
    virtual void FillRect(const TRect& Box) = 0;
    virtual void TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) = 0;
    virtual std::int32_t TextWidth(const std::string& Text) = 0;
    virtual std::int32_t TextHeight(const std::string& Text) = 0;
    virtual void StretchDraw(const TRect& Box, const TGraphic& Graphic) = 0;
    // Copies Image with its top-left corner at (X, Y) using CopyMode.
    virtual void Draw(std::int32_t X, std::int32_t Y, const TBitmap& Image) = 0;
    // Copies the Source box of Image (clipped to it) to (X, Y), touching no
    // other pixel. Through Pixels() when the canvas has them; a canvas
    // without them must override it.
    virtual void DrawPart(std::int32_t X, std::int32_t Y, const TBitmap& Image, const TRect& Source);
    // Whether DrawKeyed lands on this canvas exactly: each pixel of the image
    // on one pixel of the device, in the places drawing at the same units
    // would reach, and within whatever the canvas's own drawing is kept to.
    // None by default, so that a canvas which is not a raster of its own
    // (a recording, a scaled painter), or cannot draw an image at the
    // coordinates of its shapes (CanvasAt), sees the shapes themselves.
    virtual bool CanDrawKeyed() const { return false; }
    // Draws Image's opaque pixels with its top-left pixel at (X, Y) and leaves
    // those under its transparent ones (alpha 0) alone: what aliased drawing
    // of the shapes it holds would do there. Only called where CanDrawKeyed.
    virtual void DrawKeyed(std::int32_t X, std::int32_t Y, const TBitmap& Image) {
        (void)X, (void)Y, (void)Image;
    }

    // Direct access to the pixels under the canvas, for the anti-aliased
    // surface and block copies; empty when the canvas draws somewhere that has
    // no such pixels. Pending plain drawing has landed when this returns; call
    // PixelsChanged after writing to them behind the canvas's back.
    virtual std::optional<TPixelBuffer> Pixels() = 0;
    virtual void PixelsChanged() {}
    // Pixels per unit of this canvas's coordinates. Images drawn on it and
    // made for it (the cached layers) hold its pixels, not its units.
    virtual TPixelScale Scale() const { return {}; }

    // A canvas of the same kind that draws on Target, for off-screen images.
    virtual std::unique_ptr<TCanvas> CanvasFor(TBitmap& Target) = 0;
    // The same, with Target's top-left pixel at (X, Y) of this canvas's
    // units, for a piece of a drawing kept as an image: the shapes are drawn
    // at the very coordinates they have here, since where a curve's rounding
    // lands depends on them, not only on its size. Null when the canvas has
    // none.
    virtual std::unique_ptr<TCanvas> CanvasAt(TBitmap& Target, std::int32_t X, std::int32_t Y) {
        (void)Target, (void)X, (void)Y;
        return nullptr;
    }

protected:
    // DrawPart in pixels on both sides: the Source pixels of Image to pixel
    // (X, Y) of Target.
    void CopyPixels(std::int32_t X, std::int32_t Y, const TBitmap& Image, const TRect& Source,
                    const TPixelBuffer& Target);
};

// Makes every pixel of Bitmap opaque, and the pixels of the colour Key (alpha
// aside) 0: transparent.
void KeyOut(TBitmap& Bitmap, std::uint32_t Key);

// Copies the W x H block of Source at pixel (SrcX, SrcY) to (0, 0) of Dest,
// clipped to both; does nothing when Source has no pixels.
RONDEX_EXPORT void CopyBlock(TCanvas& Source, std::int32_t SrcX, std::int32_t SrcY, TBitmap& Dest);

} // namespace rondex
