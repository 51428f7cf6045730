// SPDX-License-Identifier: MIT
// Random gauges and random sequences of changes to them, shared by the
// differential tests of both editions. A case is a pure function of its
// seed: the same seed gives the same gauge and the same changes on every
// machine, so a failure is replayed by its seed alone.
//
// Each test shows the gauge in a real window, applies the changes a group at
// a time, lets the gauge repaint only what it asks for, and compares what
// the window then holds with a whole repaint of the same gauge, and that with
// a gauge newly made with the same settings.
#pragma once

#include "core/RondexBase.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace rondex::testing::differential {

enum class TEdition { Qt, Light };

// splitmix64: small, and the same on every platform.
class TRandom {
public:
    explicit TRandom(std::uint64_t Seed) : FState(Seed ^ 0x6A09E667F3BCC909ull) {}
    std::uint64_t Next() {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Lo .. Hi, both included.
    int Int(int Lo, int Hi) { return Lo + int(Next() % std::uint64_t(std::int64_t(Hi) - Lo + 1)); }
    bool Chance(int Percent) { return Int(0, 99) < Percent; }
    double Real(double Lo, double Hi) { return Lo + (Hi - Lo) * double(Next() >> 11) * 0x1p-53; }
    template <class T, std::size_t N>
    T Pick(const T (&Items)[N]) {
        return Items[std::size_t(Int(0, int(N) - 1))];
    }

private:
    std::uint64_t FState;
};

struct TNeedleConfig {
    TNeedleShape Shape = nsArrow;
    int Width = 5, AdjustLength = 0;
    TColor Color = clBlack;
    bool Visible = true;
    int KnobRadius = 5;
    TColor KnobColor = clBtnShadow;
    bool KnobVisible = true;
    double Position = 0;
};

struct TTicksConfig {
    int Count = 10, Length = 5, Width = 1;
    TTickShape Shape = tsLine;
    TColor Color = clBlack;
};

enum class TOpKind {
    // A move: Needle -1 is the gauge's own Position, clamped to the range.
    Position,
    // The needle's own settings.
    Width, Shape, AdjustLength, NeedleColor, NeedleVisible,
    // The knob's.
    KnobRadius, KnobColor, KnobVisible,
    // The gauge's and the scale's: these rebuild the scale.
    Angle, Align, Options, AddZone, ZonePosition, ZoneColor, TicksCount, TicksLength,
    TicksOffset, ScaleWidth, Margin, ScaleMax, Direction, BevelOuter, BevelInner, BevelWidth,
    BorderWidth, BorderStyle, Caption, CaptionLayout, UseGDIPlus, AddNeedle, DeleteNeedle,
    FontHeight, ScaleVisible, BevelColor, Color,
};

struct TOp {
    TOpKind Kind = TOpKind::Position;
    int Index = 0;
    double Value = 0;
};

// Changes made together, before one paint.
using TGroup = std::vector<TOp>;

struct TCase {
    std::uint64_t Seed = 0;
    TEdition Edition = TEdition::Qt;
    const char* Style = "";
    int W = 200, H = 200;
    bool AntiAliased = false;
    TScaleAlignment Align = saCenter;
    int Angle = 270, AngleOffset = 0;
    TScaleDirection Direction = sdCW;
    double Min = 0, Max = 100;
    int Decimals = 0, Margin = 4, ScaleWidth = 10, TicksOffset = 0, FontHeight = -11;
    std::uint16_t Options = 0;
    TTicksConfig Major, Minor;
    std::vector<std::pair<TColor, double>> Zones;
    TBevelCut Outer = bvRaised, Inner = bvNone;
    int BevelWidth = 1, BorderWidth = 0;
    TBorderStyle BorderStyle = bsNone;
    int Caption = 0;
    TCaptionLayout CaptionLayout = clAboveCenter;
    // The control's colour; 0 keeps the edition's own.
    TColor Color = 0;
    std::vector<TNeedleConfig> Needles;
    std::vector<TGroup> Groups;
};

inline const char* const Captions[] = {"", "km/h", "RPM x100", "Ag"};

// What an edition does its own way: the full edition has a caption of its
// own, the lightweight one shows the scale's, and there a change of the
// scale's font tells nothing, so the program marks the scale stale itself.
struct TEditionCalls {
    void (*SetCaption)(TRondexBase& Gauge, const std::string& Text);
    void (*ScaleFontChanged)(TRondexBase& Gauge);
    // The control's colour, which in the lightweight edition is the paint
    // box's and does not mark the scale stale either.
    void (*SetColor)(TRondexBase& Gauge, TColor Color);
};

// --- Making a case ----------------------------------------------------------

namespace detail {

inline constexpr TColor Colors[] = {clBlack, clRed,  clNavy,      clTeal,   RGB(255, 128, 0),
                                    clWhite, clLime, clBtnShadow, clPurple, RGB(12, 34, 56)};

inline int NeedleWidth(TRandom& R) {
    if (R.Chance(5)) return R.Int(40, 160);
    constexpr int common[] = {1, 2, 2, 3, 4, 5, 6, 8, 12, 16, 24};
    return R.Chance(70) ? R.Pick(common) : R.Int(1, 32);
}

// From far past the pivot to past the band: a negative length puts the tip
// behind the pivot, and a short one puts the head's base there.
inline int AdjustLength(TRandom& R) {
    if (R.Chance(30)) return 0;
    if (R.Chance(20)) return R.Int(-140, -60);
    return R.Int(-60, 50);
}

inline int KnobRadius(TRandom& R) {
    if (R.Chance(5)) return R.Int(50, 130);
    constexpr int common[] = {0, 3, 5, 5, 8, 12, 20};
    return R.Chance(60) ? R.Pick(common) : R.Int(0, 45);
}

inline double Position(TRandom& R, double Min, double Max, double From) {
    const double range = Max - Min;
    if (R.Chance(30)) return From + R.Real(-0.03, 0.03) * range;
    if (R.Chance(20)) return Min + double(R.Int(0, 20)) * range / 20;
    return R.Real(Min - 0.25 * range, Max + 0.25 * range);
}

inline TNeedleConfig Needle(TRandom& R, double Min, double Max) {
    TNeedleConfig n;
    n.Shape = R.Chance(65) ? nsArrow : nsStraight;
    n.Width = NeedleWidth(R);
    n.AdjustLength = AdjustLength(R);
    n.Color = R.Pick(Colors);
    n.Visible = !R.Chance(5);
    n.KnobRadius = R.Chance(15) ? n.Width : KnobRadius(R);
    n.KnobColor = R.Chance(20) ? n.Color : R.Pick(Colors);
    n.KnobVisible = !R.Chance(10);
    n.Position = Position(R, Min, Max, (Min + Max) / 2);
    return n;
}

inline TTicksConfig Ticks(TRandom& R, int MaxCount) {
    TTicksConfig t;
    t.Count = R.Int(1, MaxCount);
    t.Length = R.Chance(10) ? 0 : R.Int(1, 18);
    t.Width = R.Chance(70) ? 1 : R.Int(2, 4);
    t.Shape = R.Chance(80) ? tsLine : tsCircle;
    t.Color = R.Pick(Colors);
    return t;
}

// The options other than the picture's.
inline std::uint16_t Options(TRandom& R) {
    constexpr TScaleOption all[] = {soHideFirstValue,   soHideLastValue,   soShowIndicatorMax,
                                    soShowIndicatorMin, soShowMajorTicks,  soShowMinorTicks,
                                    soShowValues,       soShowZones,       soZonesAsPercentage,
                                    soAutoLabels};
    constexpr int likely[] = {5, 5, 15, 15, 80, 70, 75, 75, 10, 30};
    std::uint16_t bits = 0;
    for (std::size_t i = 0; i < std::size(all); ++i)
        if (R.Chance(likely[i])) bits = std::uint16_t(bits | 1u << unsigned(all[i]));
    return bits;
}

inline int MaxAngle(TScaleAlignment A) {
    return A == saCenter ? 360 : A == saLeft || A == saRight ? 180 : 90;
}

} // namespace detail

inline TCase MakeCase(std::uint64_t Seed, TEdition Edition) {
    using namespace detail;
    TRandom r(Seed);
    TCase c;
    c.Seed = Seed;
    c.Edition = Edition;
    c.W = r.Chance(40) ? 200 : r.Int(60, 320);
    c.H = r.Chance(50) ? c.W : r.Int(60, 320);
    c.AntiAliased = r.Chance(50);
    c.Align = r.Chance(50) ? saCenter : TScaleAlignment(r.Int(0, 4));
    c.Angle = r.Chance(40) ? std::min(270, MaxAngle(c.Align)) : r.Int(3, MaxAngle(c.Align));
    c.AngleOffset = r.Chance(80) ? 0 : r.Int(-360, 360);
    c.Direction = r.Chance(80) ? sdCW : sdCCW;
    if (r.Chance(25)) {
        c.Min = r.Int(-100, 50);
        c.Max = c.Min + r.Int(1, 300);
    }
    c.Decimals = r.Chance(85) ? 0 : r.Int(1, 3);
    c.Margin = r.Chance(60) ? 4 : r.Int(0, 16);
    c.ScaleWidth = r.Chance(60) ? 10 : r.Int(1, 30);
    c.TicksOffset = r.Chance(70) ? 0 : r.Int(-12, 12);
    c.FontHeight = r.Chance(70) ? -11 : -r.Int(6, 24);
    c.Options = Options(r);
    c.Major = Ticks(r, 20);
    c.Minor = Ticks(r, 8);
    for (int i = r.Int(0, 4); i > 0; --i)
        c.Zones.emplace_back(r.Pick(Colors), r.Real(c.Min, c.Max + (c.Max - c.Min) * 0.1));
    constexpr TBevelCut cuts[] = {bvNone, bvLowered, bvRaised, bvSpace};
    c.Outer = r.Chance(50) ? bvRaised : r.Pick(cuts);
    c.Inner = r.Chance(60) ? bvNone : r.Pick(cuts);
    c.BevelWidth = r.Chance(60) ? 1 : r.Int(1, 6);
    c.BorderWidth = r.Chance(60) ? 0 : r.Int(0, 8);
    if (Edition == TEdition::Qt && r.Chance(20)) c.BorderStyle = bsSingle;
    c.Caption = r.Chance(40) ? 0 : r.Int(1, int(std::size(Captions)) - 1);
    c.CaptionLayout = TCaptionLayout(r.Int(0, 4));
    if (r.Chance(30)) c.Color = r.Pick(Colors);
    for (int i = r.Chance(60) ? 1 : r.Int(2, 4); i > 0; --i) c.Needles.push_back(Needle(r, c.Min, c.Max));

    // What the generator knows of the gauge as the changes go on, so that
    // moves land near where the needles are and indexes stay in range.
    std::vector<double> at;
    for (const TNeedleConfig& n : c.Needles) at.push_back(n.Position);
    int zones = int(c.Zones.size());
    TScaleAlignment align = c.Align;
    double max = c.Max;
    bool antiAliased = c.AntiAliased;

    // Mostly mixed; the others keep to one kind of change, so a fault of one
    // kind is not hidden behind the rebuild another kind brings.
    constexpr const char* styles[] = {"moves", "needle", "knob", "settings", "mixed", "mixed"};
    c.Style = r.Pick(styles);
    const std::string style = c.Style;
    const int groups = r.Int(3, 8);
    for (int g = 0; g < groups; ++g) {
        TGroup group;
        for (int k = r.Chance(70) ? 1 : r.Int(2, 3); k > 0; --k) {
            int kind = 0;
            if (style == "moves")
                kind = 0;
            else if (style == "needle")
                kind = r.Chance(40) ? 0 : 1;
            else if (style == "knob")
                kind = r.Chance(30) ? 0 : 2;
            else if (style == "settings")
                kind = r.Chance(30) ? 0 : 3;
            else
                kind = r.Int(0, 3);
            const int needles = int(at.size());
            const int n = needles ? r.Int(0, needles - 1) : 0;
            TOp op;
            op.Index = n;
            if (kind == 0 || needles == 0) {
                op.Kind = TOpKind::Position;
                if (needles == 0) op.Kind = TOpKind::AddNeedle;
                else {
                    op.Value = Position(r, c.Min, max, at[std::size_t(n)]);
                    at[std::size_t(n)] = op.Value;
                    if (n == 0 && r.Chance(30)) {
                        op.Index = -1;
                        at[0] = std::clamp(op.Value, c.Min, max);
                    }
                }
            } else if (kind == 1) {
                switch (r.Int(0, 4)) {
                case 0: op.Kind = TOpKind::Width, op.Value = NeedleWidth(r); break;
                case 1: op.Kind = TOpKind::Shape, op.Value = r.Int(0, 1); break;
                case 2: op.Kind = TOpKind::AdjustLength, op.Value = AdjustLength(r); break;
                case 3: op.Kind = TOpKind::NeedleColor, op.Value = r.Pick(Colors); break;
                default: op.Kind = TOpKind::NeedleVisible, op.Value = r.Chance(70); break;
                }
            } else if (kind == 2) {
                switch (r.Int(0, 3)) {
                case 0:
                case 1: op.Kind = TOpKind::KnobRadius, op.Value = KnobRadius(r); break;
                case 2: op.Kind = TOpKind::KnobColor, op.Value = r.Pick(Colors); break;
                default: op.Kind = TOpKind::KnobVisible, op.Value = r.Chance(70); break;
                }
            } else {
                switch (r.Int(0, 27)) {
                case 0: op.Kind = TOpKind::Angle, op.Value = r.Int(3, MaxAngle(align)); break;
                case 1:
                    op.Kind = TOpKind::Align, op.Value = r.Int(0, 4);
                    align = TScaleAlignment(int(op.Value));
                    break;
                case 2: op.Kind = TOpKind::Options, op.Value = Options(r); break;
                case 3:
                case 4:
                    op.Kind = zones && r.Chance(60) ? TOpKind::ZonePosition : TOpKind::AddZone;
                    op.Index = zones ? r.Int(0, zones - 1) : 0;
                    op.Value = r.Real(c.Min, max);
                    zones += op.Kind == TOpKind::AddZone;
                    break;
                case 5:
                    op.Kind = zones ? TOpKind::ZoneColor : TOpKind::AddZone;
                    op.Index = zones ? r.Int(0, zones - 1) : 0;
                    op.Value = zones ? double(r.Pick(Colors)) : r.Real(c.Min, max);
                    zones += op.Kind == TOpKind::AddZone;
                    break;
                case 6: op.Kind = TOpKind::TicksCount, op.Index = r.Int(0, 1), op.Value = r.Int(1, 20); break;
                case 7: op.Kind = TOpKind::TicksLength, op.Index = r.Int(0, 1), op.Value = r.Int(0, 18); break;
                case 8: op.Kind = TOpKind::TicksOffset, op.Value = r.Int(-12, 12); break;
                case 9: op.Kind = TOpKind::ScaleWidth, op.Value = r.Int(1, 30); break;
                case 10: op.Kind = TOpKind::Margin, op.Value = r.Int(0, 16); break;
                case 11:
                    op.Kind = TOpKind::ScaleMax, op.Value = c.Min + r.Real(0.5, 2) * (c.Max - c.Min);
                    max = op.Value;
                    break;
                case 12: op.Kind = TOpKind::Direction, op.Value = r.Int(0, 1); break;
                case 13: op.Kind = TOpKind::BevelOuter, op.Value = r.Int(0, 3); break;
                case 14: op.Kind = TOpKind::BevelInner, op.Value = r.Int(0, 3); break;
                case 15: op.Kind = TOpKind::BevelWidth, op.Value = r.Int(1, 6); break;
                case 16: op.Kind = TOpKind::BorderWidth, op.Value = r.Int(0, 8); break;
                case 17:
                    op.Kind = Edition == TEdition::Qt ? TOpKind::BorderStyle : TOpKind::BorderWidth;
                    op.Value = r.Int(0, 1);
                    break;
                case 18: op.Kind = TOpKind::Caption, op.Value = r.Int(0, int(std::size(Captions)) - 1); break;
                case 19: op.Kind = TOpKind::CaptionLayout, op.Value = r.Int(0, 4); break;
                case 20:
                    op.Kind = TOpKind::UseGDIPlus, op.Value = !antiAliased;
                    antiAliased = !antiAliased;
                    break;
                case 23: op.Kind = TOpKind::FontHeight, op.Value = -r.Int(6, 24); break;
                case 24: op.Kind = TOpKind::ScaleVisible, op.Value = r.Chance(70); break;
                case 25:
                    op.Kind = TOpKind::BevelColor, op.Index = r.Int(0, 1), op.Value = r.Pick(Colors);
                    break;
                case 26: op.Kind = TOpKind::Color, op.Value = r.Pick(Colors); break;
                case 21:
                    op.Kind = TOpKind::AddNeedle;
                    at.push_back(0);
                    break;
                case 22:
                    if (needles > 1) {
                        op.Kind = TOpKind::DeleteNeedle;
                        at.erase(at.begin() + n);
                        break;
                    }
                    [[fallthrough]];
                default:
                    op.Kind = TOpKind::Options;
                    op.Value = c.Options ^ (1u << soAutoLabels);
                    break;
                }
            }
            group.push_back(op);
        }
        c.Groups.push_back(std::move(group));
    }
    return c;
}

// --- Applying it ------------------------------------------------------------

inline void ConfigureNeedle(TNeedle& N, const TNeedleConfig& C) {
    N.SetShape(C.Shape);
    N.SetWidth(C.Width);
    N.SetAdjustLength(C.AdjustLength);
    N.SetColor(C.Color);
    N.SetVisible(C.Visible);
    N.Center().SetRadius(C.KnobRadius);
    N.Center().SetColor(C.KnobColor);
    N.Center().SetVisible(C.KnobVisible);
    N.SetPosition(C.Position);
}

inline void ConfigureTicks(TTicks& T, const TTicksConfig& C) {
    T.SetCount(C.Count);
    T.SetLength(C.Length);
    T.SetWidth(C.Width);
    T.SetShape(C.Shape);
    T.SetColor(C.Color);
}

// Gives a gauge of either edition, new or standalone-made, the case's
// settings; the size is the caller's.
inline void Configure(TRondexBase& G, const TCase& C, const TEditionCalls& Edition) {
    G.SetUseGDIPlus(C.AntiAliased);
    TScale& s = G.Scale();
    s.SetAlign(C.Align);
    s.SetAngle(C.Angle);
    s.SetAngleOffset(C.AngleOffset);
    s.SetDirection(C.Direction);
    // Each end in the order that never puts Min above Max on the way.
    if (C.Max > s.Min()) {
        s.SetMax(C.Max);
        s.SetMin(C.Min);
    } else {
        s.SetMin(C.Min);
        s.SetMax(C.Max);
    }
    s.SetDecimals(C.Decimals);
    s.SetMargin(C.Margin);
    s.SetWidth(C.ScaleWidth);
    s.SetTicksOffset(C.TicksOffset);
    s.Font().SetHeight(C.FontHeight);
    Edition.ScaleFontChanged(G);
    s.SetOptions(TScaleOptions::FromBits(C.Options));
    ConfigureTicks(s.TicksMajor(), C.Major);
    ConfigureTicks(s.TicksMinor(), C.Minor);
    s.Zones().Clear();
    for (const auto& [color, at] : C.Zones) {
        TZone& z = s.Zones().Add();
        z.SetColor(color);
        z.SetPosition(at);
    }
    G.SetBevelOuter(C.Outer);
    G.SetBevelInner(C.Inner);
    G.SetBevelWidth(C.BevelWidth);
    G.SetBorderWidth(C.BorderWidth);
    G.SetBorderStyle(C.BorderStyle);
    Edition.SetCaption(G, Captions[C.Caption]);
    G.SetCaptionLayout(C.CaptionLayout);
    if (C.Color) Edition.SetColor(G, C.Color);
    while (G.Needles().Count() > 0) G.Needles().Delete(0);
    for (const TNeedleConfig& n : C.Needles) ConfigureNeedle(G.Needles().Add(), n);
}

inline void Apply(TRondexBase& G, const TOp& Op, const TEditionCalls& Edition) {
    TNeedles& needles = G.Needles();
    const bool onNeedle = Op.Kind >= TOpKind::Position && Op.Kind <= TOpKind::KnobVisible;
    if (onNeedle && Op.Index >= needles.Count()) return;
    TNeedle* n = onNeedle && Op.Index >= 0 ? &needles.Items(Op.Index) : nullptr;
    TScale& s = G.Scale();
    const int v = int(Op.Value);
    const auto ticks = [&]() -> TTicks& { return Op.Index ? s.TicksMinor() : s.TicksMajor(); };
    switch (Op.Kind) {
    case TOpKind::Position:
        if (n)
            n->SetPosition(Op.Value);
        else
            G.SetPosition(Op.Value);
        break;
    case TOpKind::Width: n->SetWidth(v); break;
    case TOpKind::Shape: n->SetShape(TNeedleShape(v)); break;
    case TOpKind::AdjustLength: n->SetAdjustLength(v); break;
    case TOpKind::NeedleColor: n->SetColor(TColor(v)); break;
    case TOpKind::NeedleVisible: n->SetVisible(v != 0); break;
    case TOpKind::KnobRadius: n->Center().SetRadius(v); break;
    case TOpKind::KnobColor: n->Center().SetColor(TColor(v)); break;
    case TOpKind::KnobVisible: n->Center().SetVisible(v != 0); break;
    case TOpKind::Angle: s.SetAngle(v); break;
    case TOpKind::Align: s.SetAlign(TScaleAlignment(v)); break;
    case TOpKind::Options: s.SetOptions(TScaleOptions::FromBits(std::uint16_t(v))); break;
    case TOpKind::AddZone: {
        TZone& z = s.Zones().Add();
        z.SetColor(detail::Colors[std::size_t(s.Zones().Count()) % std::size(detail::Colors)]);
        z.SetPosition(Op.Value);
        break;
    }
    case TOpKind::ZonePosition:
        if (Op.Index < s.Zones().Count()) s.Zones().Items(Op.Index).SetPosition(Op.Value);
        break;
    case TOpKind::ZoneColor:
        if (Op.Index < s.Zones().Count()) s.Zones().Items(Op.Index).SetColor(TColor(v));
        break;
    case TOpKind::TicksCount: ticks().SetCount(v); break;
    case TOpKind::TicksLength: ticks().SetLength(v); break;
    case TOpKind::TicksOffset: s.SetTicksOffset(v); break;
    case TOpKind::ScaleWidth: s.SetWidth(v); break;
    case TOpKind::Margin: s.SetMargin(v); break;
    case TOpKind::ScaleMax: s.SetMax(Op.Value); break;
    case TOpKind::Direction: s.SetDirection(TScaleDirection(v)); break;
    case TOpKind::BevelOuter: G.SetBevelOuter(TBevelCut(v)); break;
    case TOpKind::BevelInner: G.SetBevelInner(TBevelCut(v)); break;
    case TOpKind::BevelWidth: G.SetBevelWidth(v); break;
    case TOpKind::BorderWidth: G.SetBorderWidth(v); break;
    case TOpKind::BorderStyle: G.SetBorderStyle(TBorderStyle(v)); break;
    case TOpKind::Caption: Edition.SetCaption(G, Captions[v]); break;
    case TOpKind::CaptionLayout: G.SetCaptionLayout(TCaptionLayout(v)); break;
    case TOpKind::UseGDIPlus: G.SetUseGDIPlus(v != 0); break;
    case TOpKind::AddNeedle: {
        TNeedle& added = needles.Add();
        added.SetColor(clMaroon);
        added.SetWidth(7);
        break;
    }
    case TOpKind::DeleteNeedle:
        if (Op.Index < needles.Count() && needles.Count() > 1) needles.Delete(Op.Index);
        break;
    case TOpKind::Color: Edition.SetColor(G, TColor(v)); break;
    case TOpKind::FontHeight:
        s.Font().SetHeight(v);
        Edition.ScaleFontChanged(G);
        break;
    case TOpKind::ScaleVisible: s.SetVisible(v != 0); break;
    case TOpKind::BevelColor:
        if (Op.Index)
            G.SetBevelShadowColor(TColor(v));
        else
            G.SetBevelHighLightColor(TColor(v));
        break;
    }
}

// A gauge in the state the case reaches after its first Groups groups.
inline void Replay(TRondexBase& G, const TCase& C, std::size_t Groups, const TEditionCalls& Edition) {
    Configure(G, C, Edition);
    for (std::size_t g = 0; g < Groups && g < C.Groups.size(); ++g)
        for (const TOp& op : C.Groups[g]) Apply(G, op, Edition);
}

// --- Describing it ----------------------------------------------------------

inline std::string Describe(const TOp& Op) {
    static const char* const names[] = {
        "position",     "width",         "shape",        "adjust length", "needle colour",
        "needle visible", "knob radius", "knob colour",  "knob visible",  "angle",
        "align",        "options",       "add zone",     "zone position", "zone colour",
        "ticks count",  "ticks length",  "ticks offset", "scale width",   "margin",
        "scale max",    "direction",     "bevel outer",  "bevel inner",   "bevel width",
        "border width", "border style",  "caption",      "caption layout", "anti-aliased",
        "add needle",   "delete needle", "font height",  "scale visible", "bevel colour", "colour"};
    const bool color = Op.Kind == TOpKind::NeedleColor || Op.Kind == TOpKind::KnobColor ||
                       Op.Kind == TOpKind::ZoneColor || Op.Kind == TOpKind::BevelColor ||
                       Op.Kind == TOpKind::Color;
    char text[96];
    if (color)
        std::snprintf(text, sizeof text, "%s[%d] = %06x", names[int(Op.Kind)], Op.Index,
                      unsigned(TColor(Op.Value)));
    else
        std::snprintf(text, sizeof text, "%s[%d] = %.10g", names[int(Op.Kind)], Op.Index, Op.Value);
    return text;
}

inline std::string Describe(const TGroup& Group) {
    std::string out;
    for (const TOp& op : Group) out += (out.empty() ? "" : "; ") + Describe(op);
    return out;
}

inline std::string Describe(const TCase& C) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "%dx%d %s, %s changes; align %d angle %d offset %d dir %d range %g..%g; "
                  "margin %d band %d ticks offset %d font %d options 0x%x; major %d/%d/%d/%d minor "
                  "%d/%d/%d/%d; %zu zones; bevels %d/%d width %d border %d style %d; caption "
                  "\"%s\" layout %d colour %06x",
                  C.W, C.H, C.AntiAliased ? "anti-aliased" : "plain", C.Style, int(C.Align),
                  C.Angle, C.AngleOffset, int(C.Direction), C.Min, C.Max, C.Margin, C.ScaleWidth,
                  C.TicksOffset, C.FontHeight, unsigned(C.Options), C.Major.Count, C.Major.Length, C.Major.Width,
                  int(C.Major.Shape), C.Minor.Count, C.Minor.Length, C.Minor.Width,
                  int(C.Minor.Shape), C.Zones.size(), int(C.Outer), int(C.Inner), C.BevelWidth,
                  C.BorderWidth, int(C.BorderStyle), Captions[C.Caption], int(C.CaptionLayout),
                  unsigned(C.Color));
    std::string out = text;
    for (const TNeedleConfig& n : C.Needles) {
        std::snprintf(text, sizeof text,
                      "\n  needle %s width %d adjust %d colour %06x%s knob %d colour %06x%s at %g",
                      n.Shape == nsArrow ? "arrow" : "straight", n.Width, n.AdjustLength,
                      unsigned(n.Color), n.Visible ? "" : " hidden", n.KnobRadius,
                      unsigned(n.KnobColor), n.KnobVisible ? "" : " hidden", n.Position);
        out += text;
    }
    for (std::size_t g = 0; g < C.Groups.size(); ++g)
        out += "\n  " + std::to_string(g + 1) + ": " + Describe(C.Groups[g]);
    return out;
}

// --- Faults known and being fixed -------------------------------------------

// The client area a gauge of either edition paints in, and where the frames
// leave its dial: what the known faults below depend on.
struct TShownState {
    int ClientW = 0, ClientH = 0;
    double Ratio = 1;
    TRect Area;
    TDialGeometry Geometry;
};

inline TShownState ShownState(const TRondexBase& G, int ClientW, int ClientH, double Ratio = 1) {
    TShownState s;
    s.ClientW = ClientW, s.ClientH = ClientH, s.Ratio = Ratio;
    TRect r{0, 0, ClientW, ClientH};
    const auto shrink = [&r](int w) { r = {r.Left + w, r.Top + w, r.Right - w, r.Bottom - w}; };
    if (G.BevelOuter() != bvNone) shrink(G.BevelWidth());
    shrink(G.BorderWidth());
    if (G.BevelInner() != bvNone) shrink(G.BevelWidth());
    s.Area = r;
    s.Geometry = ComputeDialGeometry(G.Scale(), r.Right - r.Left, r.Bottom - r.Top);
    return s;
}

// The one place that steers around faults known today: delete an entry once
// its fix is in, and the function once it is empty
// (RONDEX_DIFF_KNOWN_FAULTS=show runs the cases on, to see which still
// fail). Called with the gauge's state after each group of changes is made
// and before it is painted, and once before the first, so that the first
// state a fault could show in ends the case there, counted under the fault's
// name. Group is the group just made, or null.
inline const char* SkipKnownFault(const TCase& C, const TRondexBase& G, const TShownState& S,
                                  const TGroup* Group) {
    (void)Group;
    if (C.Edition != TEdition::Qt || G.BorderStyle() != bsSingle || S.Ratio != 1) return nullptr;
    const TDialGeometry& g = S.Geometry;
    for (std::int32_t i = 0; i < G.Needles().Count(); ++i) {
        const TNeedle& n = G.Needles().Items(i);
        if (!n.Visible()) continue;
        // A needle or knob reaching past the client into the sunken edge: in
        // about one case in a hundred at ratio 1 (none was seen at 1.25 or
        // 2, where the window's paint goes through a back buffer of the
        // client's size) a few of its pixels inside
        // the client (1 to 60) differ between the window and RenderToImage,
        // whose client has a buffer of its own.
        const TRect b = n.Bounds(S.Area, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
        if (!b.IsEmpty() && (b.Left < 0 || b.Top < 0 || b.Right > S.ClientW || b.Bottom > S.ClientH))
            return "needle over the sunken edge";
    }
    return nullptr;
}

// --- Running a range of seeds -------------------------------------------------

inline std::uint64_t EnvironmentNumber(const char* Name, std::uint64_t Default) {
    const char* text = std::getenv(Name);
    return text && *text ? std::strtoull(text, nullptr, 10) : Default;
}

// The seeds a run covers: RONDEX_DIFF_SEED alone (a replay, which also
// prints the case), or RONDEX_DIFF_CASES seeds from RONDEX_DIFF_FIRST. A run
// reports at most RONDEX_DIFF_REPORTS failures in full (default 5), and
// counts the rest.
struct TSeeds {
    std::uint64_t First = 0, Count = 0, Reports = 5;
    bool Replay = false;
};

inline TSeeds SeedsFromEnvironment() {
    TSeeds s;
    s.Reports = EnvironmentNumber("RONDEX_DIFF_REPORTS", 5);
    if (std::getenv("RONDEX_DIFF_SEED") && *std::getenv("RONDEX_DIFF_SEED")) {
        s.First = EnvironmentNumber("RONDEX_DIFF_SEED", 0);
        s.Count = 1;
        s.Replay = true;
        return s;
    }
    s.First = EnvironmentNumber("RONDEX_DIFF_FIRST", 0);
    s.Count = EnvironmentNumber("RONDEX_DIFF_CASES", 40);
    return s;
}

// The tally of a run: what it compared, how much of it the gauge repainted
// only in part, and the cases it stopped short of a known fault, with the
// smallest seed of each.
struct TTally {
    std::uint64_t Cases = 0, Checks = 0, Partial = 0, Moves = 0, PartialMoves = 0;
    // By fault: how many cases, and the smallest seed.
    using TCount = std::map<std::string, std::pair<std::uint64_t, std::uint64_t>>;
    TCount Steered, Failed;
    static void Count(TCount& Counts, const std::string& Fault, std::uint64_t Seed) {
        auto [it, added] = Counts.try_emplace(Fault, 0, Seed);
        ++it->second.first;
        it->second.second = std::min(it->second.second, Seed);
    }
    std::string Summary() const {
        std::string out = std::to_string(Cases) + " cases, " + std::to_string(Checks) +
                          " checks, " + std::to_string(Partial) + " repainted in part (" +
                          std::to_string(PartialMoves) + " of " + std::to_string(Moves) +
                          " groups of moves alone)";
        for (const auto& [fault, n] : Steered)
            out += "\n  steered around \"" + fault + "\": " + std::to_string(n.first) +
                   " cases, smallest seed " + std::to_string(n.second);
        for (const auto& [fault, n] : Failed)
            out += "\n  FAILED, " + fault + ": " + std::to_string(n.first) +
                   " cases, smallest seed " + std::to_string(n.second);
        return out;
    }
};

// Steers one case around the known faults: it stops at the first state
// SkipKnownFault names. With RONDEX_DIFF_KNOWN_FAULTS=show it goes on
// instead, to see them fail, and a failure tells whether a known fault came
// before it.
class TSteering {
public:
    TSteering(const TCase& C, TTally& Tally) : FCase(C), FTally(Tally) {}
    static bool ShowKnownFaults() {
        static const bool show = [] {
            const char* v = std::getenv("RONDEX_DIFF_KNOWN_FAULTS");
            return v && std::string(v) == "show";
        }();
        return show;
    }
    // Whether the case stops here, before this state is painted.
    bool Stop(const TRondexBase& G, const TShownState& S, const TGroup* Group) {
        const char* fault = SkipKnownFault(FCase, G, S, Group);
        if (!fault) return false;
        if (!ShowKnownFaults()) {
            TTally::Count(FTally.Steered, fault, FCase.Seed);
            return true;
        }
        if (!FMet) FMet = fault;
        return false;
    }
    // Counts a mismatch; what to add to its report.
    std::string Failed() {
        const std::string what = FMet ? std::string("after the known fault \"") + FMet + "\""
                                      : std::string("with no known fault");
        TTally::Count(FTally.Failed, what, FCase.Seed);
        return what;
    }

private:
    const TCase& FCase;
    TTally& FTally;
    const char* FMet = nullptr;
};

inline bool MovesOnly(const TGroup& Group) {
    return std::all_of(Group.begin(), Group.end(),
                       [](const TOp& op) { return op.Kind == TOpKind::Position; });
}

// Where two pictures differ: how many pixels and the box around them.
struct TDifference {
    std::int64_t Count = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    std::string Text() const {
        return std::to_string(Count) + " pixels differ in (" + std::to_string(Left) + "," +
               std::to_string(Top) + ")-(" + std::to_string(Right) + "," +
               std::to_string(Bottom) + ")";
    }
};

// Pixel(X, Y, Which) reads picture 0 or 1; both W x H.
template <class TPixel>
TDifference Differences(int W, int H, const TPixel& Pixel) {
    TDifference d;
    d.Left = W, d.Top = H, d.Right = -1, d.Bottom = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (Pixel(x, y, 0) != Pixel(x, y, 1)) {
                ++d.Count;
                d.Left = std::min(d.Left, x), d.Top = std::min(d.Top, y);
                d.Right = std::max(d.Right, x), d.Bottom = std::max(d.Bottom, y);
            }
    return d;
}

// The command that runs this one case again, in this process's settings.
inline std::string ReplayCommand(std::uint64_t Seed, const std::string& Prefix) {
    std::string out = "RONDEX_DIFF_SEED=" + std::to_string(Seed);
    for (const char* name : {"QT_SCALE_FACTOR", "RONDEX_FAST_PATHS", "RONDEX_DIFF_KNOWN_FAULTS"})
        if (const char* v = std::getenv(name); v && *v) out += std::string(" ") + name + "=" + v;
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return out + " " + Prefix + (n > 0 ? std::string(self, std::size_t(n)) : "<test binary>");
}

} // namespace rondex::testing::differential
