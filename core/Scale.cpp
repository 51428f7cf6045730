// SPDX-License-Identifier: MIT
#include "core/Scale.h"

#include "core/SetterSupport.h"
#include "core/RondexBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rondex {

using detail::IntMax;
using detail::Store;

namespace {
// The extended value nearest to 0.000001: the narrowest range a scale keeps.
constexpr Extended MinRange = 0.000001L;

// The value nearest to Base + Dir * MinRange that still lies at least MinRange
// from Base. From about 1e6 up the sum rounds to fewer digits than MinRange
// has (at 2e15 it rounds back to Base itself), so it is stepped outwards one
// representable value at a time, at most a few steps.
Extended MinRangeFrom(Extended Base, int Dir) {
    const Extended towards = Dir * std::numeric_limits<Extended>::infinity();
    Extended v = Base + Dir * MinRange;
    while ((v - Base) * Dir < MinRange) v = std::nextafter(v, towards);
    return v;
}
} // namespace

// --- TTicks ---------------------------------------------------------------

TTicks::TTicks(TRondexBase* Gauge) : FGauge(Gauge) {}

void TTicks::Changed() {
    if (FGauge) FGauge->Scale().Changed();
}

void TTicks::SetColor(TColor Value) {
    if (Store(FColor, Value)) Changed();
}
void TTicks::SetCount(std::int32_t Value) {
    if (Store(FCount, std::clamp(Value, 1, IntMax))) Changed();
}
void TTicks::SetLength(std::int32_t Value) {
    if (Store(FLength, std::clamp(Value, 0, IntMax))) Changed();
}
void TTicks::SetWidth(std::int32_t Value) {
    if (Store(FWidth, std::clamp(Value, 1, IntMax))) Changed();
}
void TTicks::SetShape(TTickShape Value) {
    if (Store(FShape, Value)) Changed();
}

void TTicks::Report(const TCollectionReport& Report) const { ReportThrough(FGauge, Report); }

void TTicks::AssignTo(TPersistent& Dest) const {
    auto* dest = dynamic_cast<TTicks*>(&Dest);
    if (!dest) return TPersistent::AssignTo(Dest);
    dest->SetColor(FColor);
    dest->SetCount(FCount);
    dest->SetLength(FLength);
    dest->SetWidth(FWidth);
}

// --- TZone ----------------------------------------------------------------

TRondexBase* TZone::Gauge() const {
    auto* zones = static_cast<TZones*>(Collection());
    return zones ? zones->Gauge() : nullptr;
}

void TZone::Created() {
    // The collection has already reported the addition with the zero state;
    // the defaults follow without a report of their own.
    if (auto* gauge = Gauge()) {
        FColor = gauge->Scale().Color();
        FPosition = gauge->Scale().Min();
    }
    FVisible = true;
}

void TZone::SetColor(TColor Value) {
    if (Store(FColor, Value)) Changed(false);
}

void TZone::SetVisible(bool Value) {
    if (Store(FVisible, Value)) Changed(false);
}

void TZone::SetPosition(Extended Value) {
    // Always re-sorts, so the caller can rely on the order after any write.
    FPosition = Value;
    if (auto* zones = static_cast<TZones*>(Collection())) zones->SortByPosition(*this);
}

void TZone::AssignTo(TPersistent& Dest) const {
    auto* dest = dynamic_cast<TZone*>(&Dest);
    if (!dest) return TPersistent::AssignTo(Dest);
    // Every setter can run zone handlers, which may free either zone: the
    // source is read up front, and the destination is not touched once freed.
    const TColor color = FColor;
    const Extended position = FPosition;
    const bool visible = FVisible;
    const auto alive = dest->Alive();
    dest->SetColor(color);
    if (alive.expired()) return;
    dest->SetPosition(position);
    if (alive.expired()) return;
    dest->SetVisible(visible);
}

// --- TZones ---------------------------------------------------------------

TZones::TZones(TRondexBase* Gauge) : TCollection(ItemClassOf<TZone>()), FGauge(Gauge) {}

TZones::~TZones() {
    // No report may reach the gauge while the zones go.
    FGauge = nullptr;
    Clear();
}

void TZones::Report(const TCollectionReport& Report) const { ReportThrough(FGauge, Report); }

void TZones::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (!FGauge || FGauge->IsLoading()) return;
    FGauge->Scale().Changed();
    FGauge->ZonesChanged();
}

void TZones::SortByPosition(const TZone& Moved) {
    // One report for the whole re-sort, from the unlock; the zones' order is
    // final by then.
    UpdateBatch([this, &Moved] {
        TList& items = ItemList();
        const auto byPosition = [](TPointer a, TPointer b) {
            const Extended pa = static_cast<TZone*>(a)->Position();
            const Extended pb = static_cast<TZone*>(b)->Position();
            return pa > pb ? 1 : (pa < pb ? -1 : 0);
        };
        SortAfterMove(items.List(), items.Count(), items.IndexOf(const_cast<TZone*>(&Moved)),
                      byPosition);
    });
}

// --- TScale ---------------------------------------------------------------

TScale::TScale(TRondexBase& Gauge)
    : FColor(Gauge.Color()), FGauge(&Gauge), FTicksMajor(&Gauge), FTicksMinor(&Gauge),
      FZones(&Gauge) {
    FFont.Assign(Gauge.Font());
    FFont.SetReportOwner(this);
    FPicture.SetReportOwner(this);
    FFont.OnChange = [this](TObject*) { FontChanged(); };
    FPicture.OnChange = [this](TObject*) { PictureChanged(); };
}

TScale::~TScale() {
    FFont.OnChange = nullptr;
    FPicture.OnChange = nullptr;
    FGauge = nullptr;
}

void TScale::Changed() {
    FDirty = true;
    if (FGauge) FGauge->Invalidate();
}

Extended TScale::ScaleRange() const { return FMax - FMin; }

void TScale::SetAlign(TScaleAlignment Value) {
    if (Value == FAlign) return;
    // The angle shrinks to what the new alignment can show; it never grows back.
    if (Value == saLeft || Value == saRight)
        FAngle = std::min(FAngle, 180);
    else if (Value == saLeftBottom || Value == saRightBottom)
        FAngle = std::min(FAngle, 90);
    FAlign = Value;
    Changed();
}

void TScale::SetAngle(std::int32_t Value) {
    std::int32_t limit = 360;
    if (FAlign == saLeft || FAlign == saRight) limit = 180;
    if (FAlign == saLeftBottom || FAlign == saRightBottom) limit = 90;
    if (Store(FAngle, std::clamp(Value, 3, limit))) Changed();
}

void TScale::SetAngleOffset(std::int32_t Value) {
    if (Store(FAngleOffset, std::clamp(Value, -360, 360))) Changed();
}
void TScale::SetColor(TColor Value) {
    if (Store(FColor, Value)) Changed();
}
void TScale::SetDecimals(std::int32_t Value) {
    if (Store(FDecimals, std::clamp(Value, 0, 9))) Changed();
}
void TScale::SetDirection(TScaleDirection Value) {
    if (Store(FDirection, Value)) Changed();
}
void TScale::SetMargin(std::int32_t Value) {
    if (Store(FMargin, std::clamp(Value, 0, IntMax))) Changed();
}
void TScale::SetTicksOffset(std::int32_t Value) {
    if (Store(FTicksOffset, Value)) Changed();
}
void TScale::SetVisible(bool Value) {
    if (Store(FVisible, Value)) Changed();
}
void TScale::SetWidth(std::int32_t Value) {
    if (Store(FWidth, std::clamp(Value, 1, IntMax))) Changed();
}

void TScale::SetMax(Extended Value) {
    // An infinite end would make every angle NaN: ignored like a NaN.
    if (Value == FMax || !std::isfinite(Value) || std::isnan(FMax)) return;
    FMax = Value - FMin < MinRange ? MinRangeFrom(FMin, 1) : Value;
    if (FGauge) FGauge->CheckNeedleZones();
    Changed();
}

void TScale::SetMin(Extended Value) {
    if (Value == FMin || !std::isfinite(Value) || std::isnan(FMin)) return;
    FMin = FMax - Value < MinRange ? MinRangeFrom(FMax, -1) : Value;
    if (FGauge) FGauge->CheckNeedleZones();
    Changed();
}

void TScale::SetOptions(TScaleOptions Value) {
    if (Value == FOptions) return;
    FOptions = Value;
    PictureChanged();
    // soZonesAsPercentage changes which zone each needle is in.
    if (FGauge) FGauge->CheckNeedleZones();
}

void TScale::PictureChanged() {
    auto* graphic = FPicture.Graphic();
    if (graphic && graphic->Kind() == gkBitmap &&
        (!FGauge || FGauge->Policy().PicturesHonourTransparency))
        graphic->SetTransparent(FOptions.Contains(soPictureTransparent));
    if (!FDrawingPicture) Changed();
}

void TScale::FontChanged() {
    if (FGauge) FGauge->ScaleFontChanged();
}

void TScale::Report(const TCollectionReport& Report) const { ReportThrough(FGauge, Report); }

void TScale::AssignTo(TPersistent& Dest) const {
    auto* dest = dynamic_cast<TScale*>(&Dest);
    if (!dest) return TPersistent::AssignTo(Dest);
    dest->SetAlign(FAlign);
    dest->SetAngle(FAngle);
    dest->SetColor(FColor);
    dest->SetDecimals(FDecimals);
    dest->SetDirection(FDirection);
    dest->SetFont(FFont);
    dest->SetMargin(FMargin);
    // Max before Min: a source range below the destination's collapses to
    // [source Min, destination Min + 1e-6] rather than being copied whole.
    dest->SetMax(FMax);
    dest->SetMin(FMin);
    dest->SetOptions(FOptions);
    dest->SetTicksMajor(FTicksMajor);
    dest->SetTicksMinor(FTicksMinor);
    dest->SetVisible(FVisible);
    dest->SetWidth(FWidth);
    dest->SetZones(FZones);
}

} // namespace rondex
