// SPDX-License-Identifier: MIT
#include "core/Needles.h"

#include "core/SetterSupport.h"
#include "core/RondexBase.h"

#include <algorithm>
#include <cmath>

namespace rondex {

using detail::IntMax;
using detail::Store;

// --- TNeedleCenter --------------------------------------------------------

TNeedleCenter::TNeedleCenter(TNeedle* Needle) : FNeedle(Needle) {}

void TNeedleCenter::Changed() {
    // A knob is drawn over the cached scale, so a repaint of its needle's
    // area is all it needs, unless the caption has to get out of its way
    // (soAutoLabels), which only a new scale image shows.
    if (!FNeedle) return;
    auto* gauge = FNeedle->Gauge();
    if (!gauge) return;
    if (!gauge->IsLoading() && gauge->Scale().CaptionMoved()) gauge->Scale().Changed();
    gauge->NeedleChanged(*FNeedle);
}

void TNeedleCenter::SetColor(TColor Value) {
    if (Store(FColor, Value)) Changed();
}
void TNeedleCenter::SetRadius(std::int32_t Value) {
    if (Store(FRadius, std::clamp(Value, 0, IntMax))) Changed();
}
void TNeedleCenter::SetVisible(bool Value) {
    if (Store(FVisible, Value)) Changed();
}

void TNeedleCenter::Report(const TCollectionReport& Report) const {
    ReportThrough(FNeedle ? FNeedle->Gauge() : nullptr, Report);
}

void TNeedleCenter::AssignTo(TPersistent& Dest) const {
    auto* dest = dynamic_cast<TNeedleCenter*>(&Dest);
    if (!dest) return TPersistent::AssignTo(Dest);
    dest->SetColor(FColor);
    dest->SetRadius(FRadius);
    dest->SetVisible(FVisible);
}

// --- TNeedle --------------------------------------------------------------

TNeedle::TNeedle() : FCenter(std::make_unique<TNeedleCenter>(this)) {}

TNeedle::~TNeedle() {
    FCenter.reset();
    // Leave the collection while this is still a TNeedle, so the removal
    // report never sees a half-destroyed item.
    LeaveCollection();
}

TRondexBase* TNeedle::Gauge() const {
    auto* needles = static_cast<TNeedles*>(Collection());
    return needles ? needles->Gauge() : nullptr;
}

void TNeedle::Created() {
    if (auto* gauge = Gauge()) FCenter->FColor = gauge->EncodeSystemColor(COLOR_BTNSHADOW);
}

void TNeedle::SetAdjustLength(std::int32_t Value) {
    if (Store(FAdjustLength, Value)) Changed(false);
}
void TNeedle::SetColor(TColor Value) {
    if (Store(FColor, Value)) Changed(false);
}
void TNeedle::SetShape(TNeedleShape Value) {
    if (Store(FShape, Value)) Changed(false);
}
void TNeedle::SetVisible(bool Value) {
    if (Store(FVisible, Value)) Changed(false);
}
void TNeedle::SetWidth(std::int32_t Value) {
    if (Store(FWidth, std::clamp(Value, 1, IntMax))) Changed(false);
}

void TNeedle::SetAnimationTime(std::int32_t Value) {
    if (!Store(FAnimationTime, std::clamp(Value, 0, IntMax)) || !FMotion.Moving()) return;
    if (FAnimationTime == 0) {
        FMotion.Rest(FPosition);
        Changed(false);
        return;
    }
    // The rest of the way at the new pace, from where and as fast as it is.
    FMotion.Retarget(FMotion.Target(), FAnimationTime);
}

void TNeedle::SetPosition(Extended Value) {
    if (Value == FPosition || std::isnan(Value) || std::isnan(FPosition)) return;
    const Extended drawn = DrawnPosition();
    FPosition = Value;
    // Before the zone check, whose handlers may set the needle again and must
    // find it already heading here.
    Follow(drawn);
    const auto alive = Alive();
    CheckZone();
    if (alive.expired()) return;
    Changed(false);
}

void TNeedle::Follow(Extended From) {
    TRondexBase* gauge = Gauge();
    if (FAnimationTime == 0 || !gauge || !FShownKnown || gauge->IsLoading()) {
        FMotion.Rest(FPosition);
        return;
    }
    if (!FMotion.Moving()) FMotion.Rest(From);
    const TScale& scale = gauge->Scale();
    // Min and Max point the same way on a full circle: the needle crosses
    // there rather than sweeping the whole dial back.
    const Extended target = scale.Angle() == 360
                                ? NearestTurn(FMotion.Value(), FPosition, scale.ScaleRange())
                                : FPosition;
    FMotion.Retarget(target, FAnimationTime);
    if (FMotion.Moving()) gauge->NeedleMotionStarted();
}

void TNeedle::StepMotion(Extended Milliseconds, Extended Tolerance) {
    // Once at rest the needle is drawn at Position itself (DrawnPosition),
    // not at the target a turn away whose sines round differently.
    FMotion.Step(Milliseconds, Tolerance);
}

void TNeedle::CheckZone() {
    TRondexBase* gauge = Gauge();
    if (!gauge) return;
    const TScale& scale = gauge->Scale();
    const TZones& zones = scale.Zones();
    const std::int32_t n = zones.Count();

    Extended v = FPosition;
    if (scale.Options().Contains(soZonesAsPercentage))
        v = (FPosition - scale.Min()) * 100 / (scale.Max() - scale.Min());

    // The lowest zone whose position is at or above v; above every zone, the
    // last one. A NaN is never above a position, so it lands in zone 0.
    std::int32_t result = n - 1;
    for (std::int32_t i = n - 1; i >= 0; --i)
        if (!(v > zones.Items(i).Position())) result = i;

    if (result == FZoneIndex) return;
    const std::int32_t old = FZoneIndex;
    FZoneIndex = result;

    // The handlers may move, re-check or free this needle; each event carries
    // the index it has at that moment, and a freed needle raises nothing more.
    const auto alive = Alive();
    if (old != -1) gauge->DoNeedleZoneExit(Index(), old);
    if (alive.expired()) return;
    // A handler that moved the needle or changed the zones has run a check of
    // its own, which has already reported where the needle is now; entering
    // the zone found here would name a stale, perhaps no longer existing one.
    if (FZoneIndex != result) return;
    if (result != -1) gauge->DoNeedleZoneEnter(Index(), result);
}

void TNeedle::AssignTo(TPersistent& Dest) const {
    auto* dest = dynamic_cast<TNeedle*>(&Dest);
    if (!dest) return TPersistent::AssignTo(Dest);
    // Read before any setter runs: the position's zone events may free this
    // needle.
    const TNeedleShape shape = FShape;
    const bool visible = FVisible;
    const std::int32_t width = FWidth;
    dest->FCenter->Assign(*FCenter);
    // First, so the copy reaches the position as this needle would.
    dest->SetAnimationTime(FAnimationTime);
    dest->SetColor(FColor);
    // The zone index first, so the position check that follows raises nothing
    // when the copy lands in the same zone.
    dest->FZoneIndex = FZoneIndex;
    const auto alive = dest->Alive();
    dest->SetPosition(FPosition);
    if (alive.expired()) return;
    dest->SetShape(shape);
    dest->SetVisible(visible);
    dest->SetWidth(width);
}

// --- TNeedles -------------------------------------------------------------

TNeedles::TNeedles(TRondexBase* Gauge) : TCollection(ItemClassOf<TNeedle>()), FGauge(Gauge) {}

TNeedles::~TNeedles() {
    FGauge = nullptr;
    Clear();
}

void TNeedles::Report(const TCollectionReport& Report) const { ReportThrough(FGauge, Report); }

void TNeedles::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (!FGauge || FGauge->IsLoading()) return;
    // The caption gets out of the way of a needle that comes to rest on it
    // (soAutoLabels), which only a new scale image shows.
    if (FGauge->Scale().CaptionMoved()) FGauge->Scale().Changed();
    // One needle's change repaints where it was and where it is; adding,
    // removing or reordering needles repaints everything.
    if (Item)
        FGauge->NeedleChanged(static_cast<TNeedle&>(*Item));
    else
        FGauge->Invalidate();
}

} // namespace rondex
