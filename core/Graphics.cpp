// SPDX-License-Identifier: MIT
#include "core/Graphics.h"

#include "base/Geometry.h"

#include "render/DynamicGDIPlusAPI.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rondex {

void TReportOwner::Report(const TCollectionReport& Report) const {
    if (FOwner)
        FOwner->Report(Report);
    else
        DeliverCollectionReport(Report);
}

void TFont::Find() const {
    // Taken first: the finder may read the font back.
    const TFinder finder = std::move(FFinder);
    FFinder = nullptr;
    finder(FName, FHeight);
}

void TFont::SetName(const std::string& Value) {
    if (Value == Name()) return;
    FName = Value;
    Changed();
}

void TFont::SetHeight(std::int32_t Value) {
    if (Value == Height()) return;
    FHeight = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TFont::Changed() {
    // Through a copy: the handler may clear or replace OnChange.
    if (const TNotifyEvent handler = OnChange) handler(this);
}

void TFont::AssignTo(TPersistent& Dest) const {
    auto* dest = dynamic_cast<TFont*>(&Dest);
    if (!dest) return TPersistent::AssignTo(Dest);
    if (dest == this) return;
    // A font not yet found is copied as it is, to be found by the copy.
    if (FFinder) {
        dest->FFinder = FFinder;
        dest->FStyle = FStyle;
        dest->FColor = FColor;
        dest->Changed();
        return;
    }
    if (*dest == *this) return;
    // One report for the whole copy, as a platform font does.
    dest->FFinder = nullptr;
    dest->FName = FName;
    dest->FHeight = FHeight;
    dest->FStyle = FStyle;
    dest->FColor = FColor;
    dest->Changed();
}

void TBitmap::SetSize(std::int32_t Width, std::int32_t Height) {
    Width = std::max(Width, 0);
    Height = std::max(Height, 0);
    if (Width == 0 || Height == 0) Width = Height = 0;
    FUnitWidth = Width;
    FUnitHeight = Height;
    FScale = {};
    if (Width == FWidth && Height == FHeight) return;
    FWidth = Width;
    FHeight = Height;
    // In wide stores: an image of a gauge's size is made at every rebuild
    // of one the gauge does not keep between them.
    const std::size_t count = std::size_t(Width) * std::size_t(Height);
    FPixels.clear();
    FPixels.resize(count);
    FillPixelRun(FPixels.data(), count, 0xFF000000u);
}

void TBitmap::SetScaledSize(std::int32_t Width, std::int32_t Height, std::int32_t PixelWidth,
                            std::int32_t PixelHeight) {
    if (Width == PixelWidth && Height == PixelHeight) return SetSize(Width, Height);
    const std::int32_t w = PixelWidth, h = PixelHeight;
    if (Width <= 0 || Height <= 0 || w <= 0 || h <= 0) return SetSize(0, 0);
    FUnitWidth = Width;
    FUnitHeight = Height;
    FScale = {double(w) / Width, double(h) / Height};
    if (w == FWidth && h == FHeight) return;
    FWidth = w;
    FHeight = h;
    const std::size_t count = std::size_t(w) * std::size_t(h);
    FPixels.clear();
    FPixels.resize(count);
    FillPixelRun(FPixels.data(), count, 0xFF000000u);
}

void TBitmap::Fill(std::uint32_t argb) { FillPixelRun(FPixels.data(), FPixels.size(), argb); }

TPixelBuffer TBitmap::PixelBuffer() {
    return TPixelBuffer{Bits(), FWidth, FHeight, Stride(), FScale.X, FScale.Y};
}

// Halves round away from zero: at scale 1.5, 3 maps to 5 and -3 to -5.
std::int32_t TPixelScale::Map(std::int32_t V, double Scale) {
    return ClampToInt32(std::int64_t(std::llround(double(V) * Scale)));
}

// Left and top round down, right and bottom up, so partly touched pixels count: at scale 1.5,
// units 1 to 3 cover pixels 1 to 5.
TRect TPixelScale::Cover(const TRect& Box) const {
    if (Unit()) return Box;
    // A hair of slack, so that an edge the product only misses by its
    // rounding error takes no extra pixel.
    const auto down = [](std::int32_t v, double s) {
        // At scale 1.15, 100 units come to 114.99999999999999 in doubles; the slack lifts that to
        // 115 where a bare floor would give 114.
        return ClampToInt32(std::int64_t(std::floor(double(v) * s + 1e-9)));
    };
    const auto up = [](std::int32_t v, double s) {
        return ClampToInt32(std::int64_t(std::ceil(double(v) * s - 1e-9)));
    };
    return {down(Box.Left, X), down(Box.Top, Y), up(Box.Right, X), up(Box.Bottom, Y)};
}

TGraphic::TGraphic(TBitmap Pixels, TGraphicKind Kind) : FPixels(std::move(Pixels)), FKind(Kind) {}

void TGraphic::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    // The cached copy goes before the handler runs, so a redraw from there cannot meet an outdated
    // one.
    FKeyed.reset();
    if (const TNotifyEvent handler = OnChange) handler(this);
}

// The first pixel of the last row names the transparent colour, made opaque for comparing. An
// empty bitmap gives nullopt, which also keeps the row from becoming -1.
std::optional<std::uint32_t> TGraphic::TransparentPixel() const {
    if (!FTransparent || FPixels.Empty()) return std::nullopt;
    return FPixels.Pixel(0, FPixels.Height() - 1) | 0xFF000000u;
}

// Null means there is nothing to key out. The copy is made on first use, and the returned pointer
// holds only until the transparency flag changes or the graphic is freed.
const TBitmap* TGraphic::KeyedPixels() const {
    const auto transparent = TransparentPixel();
    if (!transparent) return nullptr;
    if (!FKeyed) {
        TBitmap keyed(FPixels.Width(), FPixels.Height());
        std::copy_n(FPixels.Bits(), std::size_t(keyed.Width()) * std::size_t(keyed.Height()),
                    keyed.Bits());
        KeyOut(keyed, *transparent);
        FKeyed = std::move(keyed);
    }
    return &*FKeyed;
}

// Alpha is ignored in the match: key 0x00FF00FF also hits pixel 0x80FF00FF. Hits become 0, and the
// other pixels become fully opaque.
void KeyOut(TBitmap& Bitmap, std::uint32_t Key) {
    Key |= 0xFF000000u;
    for (std::int32_t y = 0; y < Bitmap.Height(); ++y) {
        std::uint32_t* row = Bitmap.ScanLine(y);
        for (std::int32_t x = 0; x < Bitmap.Width(); ++x) {
            const std::uint32_t p = row[x] | 0xFF000000u;
            row[x] = p == Key ? 0u : p;
        }
    }
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Value) {
    if (!Value && !FGraphic) return;
    FGraphic = std::move(Value);
    // The handler captures this picture, which is sound because the picture owns the graphic.
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetBitmap(TBitmap Pixels, TGraphicKind Kind) {
    SetGraphic(std::make_unique<TGraphic>(std::move(Pixels), Kind));
}

void TPicture::Changed() {
    if (const TNotifyEvent handler = OnChange) handler(this);
}

void TPicture::AssignTo(TPersistent& Dest) const {
    auto* dest = dynamic_cast<TPicture*>(&Dest);
    if (!dest) return TPersistent::AssignTo(Dest);
    if (dest == this) return;
    std::unique_ptr<TGraphic> copy;
    if (FGraphic) {
        copy = std::make_unique<TGraphic>(FGraphic->Pixels(), FGraphic->Kind());
        // Set before SetGraphic attaches a handler, so the destination reports once for the whole
        // copy.
        copy->SetTransparent(FGraphic->Transparent());
    }
    dest->SetGraphic(std::move(copy));
}

const std::vector<TFontSubstitute>& FontSubstitutes() {
    static const std::vector<TFontSubstitute> table = {
        {"MS Sans Serif", "Liberation Sans"}, {"MS Shell Dlg 2", "Liberation Sans"},
        {"Arial", "Liberation Sans"},         {"Tahoma", "Liberation Sans"},
        {"Goudy Old Style", "DejaVu Serif"},
    };
    return table;
}

// The match is exact and case-sensitive; an unlisted family comes back unchanged.
std::string SubstituteFontFamily(const std::string& Family) {
    for (const TFontSubstitute& s : FontSubstitutes())
        if (Family == s.Family) return s.LookAlike;
    return Family;
}

// Pixels of Dest that the source does not cover keep their values.
void CopyBlock(TCanvas& Source, std::int32_t SrcX, std::int32_t SrcY, TBitmap& Dest) {
    const auto src = Source.Pixels();
    if (!src || !src->Bits) return;
    // Clip to both images; a block partly outside the source copies what lies inside.
    const std::int32_t x0 = std::max(SrcX, 0), y0 = std::max(SrcY, 0);
    // Summed in 64 bits so a large SrcX cannot overflow. With SrcX -2, a Dest 10 wide and a source
    // 5 wide, columns 0 to 4 land in Dest from column 2.
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(SrcX) + Dest.Width(), src->Width);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(SrcY) + Dest.Height(), src->Height);
    if (x0 >= x1 || y0 >= y1) return;
    const auto* base = reinterpret_cast<const unsigned char*>(src->Bits);
    for (std::int64_t y = y0; y < y1; ++y) {
        // Stride counts bytes, hence the byte pointer.
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + y * src->Stride);
        std::memcpy(Dest.ScanLine(std::int32_t(y - SrcY)) + (x0 - SrcX), row + x0,
                    std::size_t(x1 - x0) * 4);
    }
}

void TCanvas::DrawPart(std::int32_t X, std::int32_t Y, const TBitmap& Image, const TRect& Source) {
    const auto dst = Pixels();
    if (!dst || !dst->Bits) return;
    const TPixelScale from = Image.Scale(), to = Scale();
    if (!from.Unit() || !to.Unit()) {
        // Every pixel the box touches, placed where its first unit lands.
        const TRect pixels = from.Cover(Source);
        // With both scales 1.5, X 10 and Source.Left 1, this is 15 + 1 - 2 = 14: the partly
        // covered pixel falls left of the mapped position.
        const std::int64_t x = std::int64_t(to.MapX(X)) + pixels.Left - from.MapX(Source.Left);
        const std::int64_t y = std::int64_t(to.MapY(Y)) + pixels.Top - from.MapY(Source.Top);
        return CopyPixels(ClampToInt32(x), ClampToInt32(y), Image, pixels, *dst);
    }
    CopyPixels(X, Y, Image, Source, *dst);
}

void TCanvas::CopyPixels(std::int32_t X, std::int32_t Y, const TBitmap& Image, const TRect& Source,
                         const TPixelBuffer& Target) {
    // A copy the row copies cannot alias, so the loop keeps it in registers.
    const TPixelBuffer target = Target;
    const TPixelBuffer* dst = &target;
    // Clipped to the image, then to the pixels at the place it lands, all in
    // 64 bits: a box may lie anywhere in the int range.
    std::int64_t sx0 = std::max(Source.Left, 0), sy0 = std::max(Source.Top, 0);
    std::int64_t sx1 = std::min(Source.Right, Image.Width());
    std::int64_t sy1 = std::min(Source.Bottom, Image.Height());
    // The shift from image to target coordinates. X -3 with Source.Left 2 gives -5, so copying
    // starts at image column 5, which lands in target column 0.
    const std::int64_t dx = std::int64_t(X) - Source.Left, dy = std::int64_t(Y) - Source.Top;
    sx0 = std::max(sx0, -dx), sy0 = std::max(sy0, -dy);
    sx1 = std::min<std::int64_t>(sx1, dst->Width - dx), sy1 = std::min<std::int64_t>(sy1, dst->Height - dy);
    if (sx0 >= sx1 || sy0 >= sy1) return;
    // Row pointers stepped rather than worked out again: a full copy is a
    // call for every row, and its bookkeeping adds up.
    auto* to = reinterpret_cast<unsigned char*>(dst->Bits) + (sy0 + dy) * dst->Stride + (sx0 + dx) * 4;
    const std::uint32_t* from = Image.ScanLine(std::int32_t(sy0)) + sx0;
    // The image steps in pixels, the target in bytes.
    const std::size_t bytes = std::size_t(sx1 - sx0) * 4, fromStride = std::size_t(Image.Width());
    for (std::int64_t rows = sy1 - sy0; rows > 0; --rows, to += dst->Stride, from += fromStride)
        std::memcpy(to, from, bytes);
    // Reached only when pixels were written; a box clipped away entirely returns earlier.
    PixelsChanged();
}

} // namespace rondex
