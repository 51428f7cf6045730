// SPDX-License-Identifier: MIT
// Value types shared by the whole gauge: colours, rectangles, the enumerations
// of its properties and the scale's option set.
#pragma once

#include "base/Geometry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace rondex {

// 0x00BBGGRR for a plain colour. A negative value names a system colour whose
// index is the low byte: the full edition writes 0xFF000000 + index, the
// lightweight edition 0x80000000 + index. Resolve before drawing.
using TColor = std::int32_t;
using Extended = long double;

constexpr TColor FullSystemColor(int index) { return TColor(0xFF000000u | unsigned(index & 0xFF)); }
constexpr TColor LightSystemColor(int index) { return TColor(0x80000000u | unsigned(index & 0xFF)); }
constexpr bool IsSystemColor(TColor c) { return c < 0; }
constexpr int SystemColorIndex(TColor c) { return int(unsigned(c) & 0xFF); }
constexpr TColor RGB(int r, int g, int b) { return TColor((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF)); }
constexpr int GetRValue(TColor c) { return int(unsigned(c) & 0xFF); }
constexpr int GetGValue(TColor c) { return int(unsigned(c) >> 8 & 0xFF); }
constexpr int GetBValue(TColor c) { return int(unsigned(c) >> 16 & 0xFF); }

// System colour indexes the gauge itself uses.
enum : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_BTNFACE = 0x0F,
    COLOR_BTNSHADOW = 0x10,
    COLOR_BTNHIGHLIGHT = 0x14,
};

// The RGB values of those five, in that order, as an edition resolves them
// at one moment: what a cached image drawn in system colours depends on.
using TSystemColorSet = std::array<TColor, 5>;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clWindow = FullSystemColor(COLOR_WINDOW);
inline constexpr TColor clWindowText = FullSystemColor(COLOR_WINDOWTEXT);
inline constexpr TColor clBtnFace = FullSystemColor(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = FullSystemColor(COLOR_BTNSHADOW);
inline constexpr TColor clBtnHighlight = FullSystemColor(COLOR_BTNHIGHLIGHT);
inline constexpr TColor clAppWorkSpace = FullSystemColor(12);

// Left, top, right, bottom; right and bottom are exclusive.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// The pixels both boxes hold; empty when they share none.
inline TRect Intersect(const TRect& A, const TRect& B) {
    return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
}

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle { bsNone, bsSingle };
enum TCaptionLayout { clAboveCenter, clBelowCenter, clBottom, clCenter, clTop };
enum TScaleAlignment { saCenter, saLeft, saLeftBottom, saRight, saRightBottom };
enum TScaleDirection { sdCW, sdCCW };
enum TTickShape { tsLine, tsCircle };
enum TNeedleShape { nsArrow, nsStraight };

enum TScaleOption {
    soHideFirstValue,
    soHideLastValue,
    soShowIndicatorMax,
    soShowIndicatorMin,
    soShowMajorTicks,
    soShowMinorTicks,
    soShowValues,
    soShowZones,
    soPictureCenter,
    soPictureStretch,
    soPictureTransparent,
    soZonesAsPercentage,
    // Thins the values out until none overlaps another, keeping both ends,
    // and moves the caption off the needles that rest on it.
    soAutoLabels,
};

// A set of TScaleOption; bit n stands for the option with ordinal n.
class TScaleOptions {
public:
    constexpr TScaleOptions() = default;
    constexpr TScaleOptions(std::initializer_list<TScaleOption> options) {
        for (auto o : options) FBits = std::uint16_t(FBits | Bit(o));
    }
    static constexpr TScaleOptions FromBits(std::uint16_t bits) {
        TScaleOptions s;
        s.FBits = bits;
        return s;
    }
    constexpr std::uint16_t Bits() const { return FBits; }
    constexpr bool Contains(TScaleOption o) const { return (FBits & Bit(o)) != 0; }
    constexpr TScaleOptions& Include(TScaleOption o) {
        FBits = std::uint16_t(FBits | Bit(o));
        return *this;
    }
    constexpr TScaleOptions& Exclude(TScaleOption o) {
        FBits = std::uint16_t(FBits & ~Bit(o));
        return *this;
    }
    friend constexpr TScaleOptions operator|(TScaleOptions a, TScaleOptions b) {
        return FromBits(std::uint16_t(a.FBits | b.FBits));
    }
    friend constexpr TScaleOptions operator|(TScaleOptions a, TScaleOption b) { return a.Include(b); }
    friend constexpr TScaleOptions operator-(TScaleOptions a, TScaleOption b) { return a.Exclude(b); }
    friend constexpr bool operator==(TScaleOptions, TScaleOptions) = default;

private:
    static constexpr std::uint16_t Bit(TScaleOption o) { return std::uint16_t(1u << unsigned(o)); }
    std::uint16_t FBits = 0;
};

} // namespace rondex
