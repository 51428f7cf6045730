#include "core/Graphics.h"

#include "render/DynamicGDIPlusAPI.h"

#include <algorithm>
#include <cstring>

namespace rondex {

void TFont::SetName(const std::string& Value) {
    if (Value == FName) return;
    FName = Value;
    Changed();
}

void TFont::SetHeight(std::int32_t Value) {
    if (Value == FHeight) return;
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
    if (OnChange) OnChange(this);
}

void TFont::AssignTo(TPersistent& Dest) const {
    auto* dest = dynamic_cast<TFont*>(&Dest);
    if (!dest) return TPersistent::AssignTo(Dest);
    if (*dest == *this) return;
    // One report for the whole copy, as a platform font does.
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
    if (Width == FWidth && Height == FHeight) return;
    FWidth = Width;
    FHeight = Height;
    FPixels.assign(std::size_t(Width) * std::size_t(Height), 0xFF000000u);
}

void TBitmap::Fill(std::uint32_t argb) { std::fill(FPixels.begin(), FPixels.end(), argb); }

TPixelBuffer TBitmap::PixelBuffer() { return TPixelBuffer{Bits(), FWidth, FHeight, Stride()}; }

TGraphic::TGraphic(TBitmap Pixels, TGraphicKind Kind) : FPixels(std::move(Pixels)), FKind(Kind) {}

void TGraphic::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    if (OnChange) OnChange(this);
}

std::optional<std::uint32_t> TGraphic::TransparentPixel() const {
    if (!FTransparent || FPixels.Empty()) return std::nullopt;
    return FPixels.Pixel(0, FPixels.Height() - 1) | 0xFF000000u;
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Value) {
    if (!Value && !FGraphic) return;
    FGraphic = std::move(Value);
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetBitmap(TBitmap Pixels, TGraphicKind Kind) {
    SetGraphic(std::make_unique<TGraphic>(std::move(Pixels), Kind));
}

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

void TPicture::AssignTo(TPersistent& Dest) const {
    auto* dest = dynamic_cast<TPicture*>(&Dest);
    if (!dest) return TPersistent::AssignTo(Dest);
    if (dest == this) return;
    std::unique_ptr<TGraphic> copy;
    if (FGraphic) {
        copy = std::make_unique<TGraphic>(FGraphic->Pixels(), FGraphic->Kind());
        copy->SetTransparent(FGraphic->Transparent());
    }
    dest->SetGraphic(std::move(copy));
}

void CopyBlock(TCanvas& Source, std::int32_t SrcX, std::int32_t SrcY, TBitmap& Dest) {
    const auto src = Source.Pixels();
    if (!src || !src->Bits) return;
    // Clip to both images; a block partly outside the source copies what lies inside.
    const std::int32_t x0 = std::max(SrcX, 0), y0 = std::max(SrcY, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(SrcX) + Dest.Width(), src->Width);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(SrcY) + Dest.Height(), src->Height);
    if (x0 >= x1 || y0 >= y1) return;
    const auto* base = reinterpret_cast<const unsigned char*>(src->Bits);
    for (std::int64_t y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + y * src->Stride);
        std::memcpy(Dest.ScanLine(std::int32_t(y - SrcY)) + (x0 - SrcX), row + x0,
                    std::size_t(x1 - x0) * 4);
    }
}

} // namespace rondex
