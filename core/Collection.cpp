// SPDX-License-Identifier: MIT
// The collection layer: reports, TPersistent, TList, TCollectionItem and
// TCollection, shaped after the classic persistent and collection classes.
#include "core/Collection.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace rondex {

// ---------------------------------------------------------------------------
// Misuse reports

namespace {

std::mutex& ReporterMutex() {
    static std::mutex m;
    return m;
}

// Empty = the default reporter.
TCollectionReporter& InstalledReporter() {
    static TCollectionReporter reporter;
    return reporter;
}

[[noreturn]] void DefaultReporter(const TCollectionReport& Report) {
    switch (Report.Kind) {
    case rkInvalidItem:
        throw EInvalidProperty(Report.Message);
    case rkAssign:
        throw EConvertError(Report.Message);
    case rkListIndex:
    case rkListCapacity:
    case rkListCount:
        break;
    }
    throw EListError(Report.Message);
}

// The template with its first "%d" filled with Number (unchanged without one).
std::string FillNumber(const char* Templ, std::int32_t Number) {
    std::string text(Templ);
    const auto pos = text.find("%d");
    if (pos != std::string::npos) text.replace(pos, 2, std::to_string(Number));
    return text;
}

} // namespace

TCollectionReporter SetCollectionReporter(TCollectionReporter reporter) {
    std::lock_guard<std::mutex> lock(ReporterMutex());
    return std::exchange(InstalledReporter(), std::move(reporter));
}

TCollectionReport MakeCollectionReport(TReportKind kind, const char* templ,
                                       const std::string& appended, const std::string& message) {
    return TCollectionReport{kind, std::string(templ) + " " + appended, message};
}

void DeliverCollectionReport(const TCollectionReport& report) {
    // Called outside the lock, on a copy: a reporter may install another one.
    TCollectionReporter reporter;
    {
        std::lock_guard<std::mutex> lock(ReporterMutex());
        reporter = InstalledReporter();
    }
    if (reporter)
        reporter(report);
    else
        DefaultReporter(report);
}

// ---------------------------------------------------------------------------
// TPersistent

void TPersistent::Assign(const TPersistent* Source) {
    if (Source)
        Source->AssignTo(*this);
    else
        ReportAssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent& Dest) const {
    Dest.ReportAssignError(this);
}

void TPersistent::ReportAssignError(const TPersistent* Source) const {
    const std::string source = Source ? Source->ClassName() : "nil";
    const std::string dest = ClassName();
    Report(MakeCollectionReport(rkAssign, "Cannot assign a %s to a %s", source + " to " + dest,
                                "Cannot assign a " + source + " to a " + dest));
}

void TPersistent::Report(const TCollectionReport& Report) const { DeliverCollectionReport(Report); }

// ---------------------------------------------------------------------------
// TList

TCollectionReport TList::ListError(TReportKind Kind, std::int32_t Number) {
    const char* templ = "List index out of bounds (%d)";
    switch (Kind) {
    case rkListIndex:
        break;
    case rkListCapacity:
        templ = "List capacity out of bounds (%d)";
        break;
    case rkListCount:
        templ = "List count out of bounds (%d)";
        break;
    case rkInvalidItem:
        templ = "Invalid property value";
        break;
    case rkAssign: // assignment errors go through TPersistent::ReportAssignError
        templ = "Cannot assign a %s to a %s";
        break;
    }
    return MakeCollectionReport(Kind, templ, std::to_string(Number), FillNumber(templ, Number));
}

void TList::ReportListError(TReportKind Kind, std::int32_t Number) {
    DeliverCollectionReport(ListError(Kind, Number));
}

void TList::Report(TReportKind Kind, std::int32_t Number) const {
    if (FOwner)
        FOwner->Report(ListError(Kind, Number));
    else
        ReportListError(Kind, Number);
}

TList::~TList() {
    TList::Clear();
}

std::int32_t TList::Add(TPointer Item) {
    if (FCount == FCapacity) Grow();
    // Grow reports (and adds nothing) at ListSizeLimit; with a reporter that
    // does not throw, the item is dropped rather than written past the end.
    if (FCount >= FCapacity) return -1;
    const std::int32_t result = FCount;
    FList[FCount] = Item;
    ++FCount;
    return result;
}

void TList::Insert(std::int32_t Index, TPointer Item) {
    if (Index < 0 || Index > FCount) {
        Report(rkListIndex, Index);
        return;
    }
    if (FCount == FCapacity) Grow();
    if (FCount >= FCapacity) return; // reported by Grow, see Add
    TPointer* list = FList.get();
    std::move_backward(list + Index, list + FCount, list + FCount + 1);
    list[Index] = Item;
    ++FCount;
}

void TList::Delete(std::int32_t Index) {
    if (!ValidIndex(Index)) {
        Report(rkListIndex, Index);
        return;
    }
    TPointer* list = FList.get();
    --FCount;
    std::move(list + Index + 1, list + FCount + 1, list + Index);
    list[FCount] = nullptr;
}

std::int32_t TList::Remove(TPointer Item) {
    const std::int32_t index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

std::int32_t TList::IndexOf(TPointer Item) const {
    for (std::int32_t i = 0; i < FCount; ++i)
        if (FList[i] == Item) return i;
    return -1;
}

TPointer TList::Items(std::int32_t Index) const {
    if (!ValidIndex(Index)) {
        Report(rkListIndex, Index);
        return nullptr;
    }
    return FList[Index];
}

void TList::SetItems(std::int32_t Index, TPointer Item) {
    if (!ValidIndex(Index)) {
        Report(rkListIndex, Index);
        return;
    }
    FList[Index] = Item;
}

TPointer TList::Last() const {
    return Items(FCount - 1);
}

void TList::Move(std::int32_t CurIndex, std::int32_t NewIndex) {
    if (CurIndex == NewIndex) return;
    // The new index is judged first: when both are bad, it is the one named.
    if (!ValidIndex(NewIndex)) {
        Report(rkListIndex, NewIndex);
        return;
    }
    if (!ValidIndex(CurIndex)) {
        Report(rkListIndex, CurIndex);
        return;
    }
    TPointer item = FList[CurIndex];
    Delete(CurIndex);
    Insert(NewIndex, item); // never grows: Delete has just freed a slot
}

void TList::Exchange(std::int32_t Index1, std::int32_t Index2) {
    if (!ValidIndex(Index1)) {
        Report(rkListIndex, Index1);
        return;
    }
    if (!ValidIndex(Index2)) {
        Report(rkListIndex, Index2);
        return;
    }
    std::swap(FList[Index1], FList[Index2]);
}

void TList::Clear() {
    SetCount(0);
    SetCapacity(0);
}

void TList::Sort(const TListSortCompare& Compare) {
    if (FList && FCount > 0) SortRange(FList.get(), 0, FCount - 1, Compare);
}

void TList::SetCount(std::int32_t NewCount) {
    if (NewCount < 0 || NewCount > ListSizeLimit) {
        Report(rkListCount, NewCount);
        return;
    }
    if (NewCount > FCapacity) {
        SetCapacity(NewCount);
        if (NewCount > FCapacity) return; // cannot happen with this SetCapacity
    }
    TPointer* list = FList.get();
    if (NewCount > FCount)
        std::fill(list + FCount, list + NewCount, nullptr);
    else if (NewCount < FCount)
        std::fill(list + NewCount, list + FCount, nullptr); // no stale references
    FCount = NewCount;
}

void TList::SetCapacity(std::int32_t NewCapacity) {
    if (NewCapacity < FCount || NewCapacity > ListSizeLimit) {
        Report(rkListCapacity, NewCapacity);
        return;
    }
    if (NewCapacity == FCapacity) return;
    if (NewCapacity == 0) {
        FList.reset();
    } else {
        // Left uninitialised: no slot at or past Count is ever read (SetCount
        // fills the ones it brings into use), and a large capacity then costs
        // address space rather than memory until it is filled.
        std::unique_ptr<TPointer[]> list(new TPointer[static_cast<std::size_t>(NewCapacity)]);
        if (FCount > 0) std::copy(FList.get(), FList.get() + FCount, list.get());
        FList = std::move(list);
    }
    FCapacity = NewCapacity;
}

void TList::Grow() {
    const std::int32_t c = FCapacity;
    const std::int32_t delta = c > 64 ? c / 4 : (c > 8 ? 16 : 4);
    // A step past ListSizeLimit is reported by SetCapacity and leaves the
    // list as it is; Add and Insert then store nothing. No overflow:
    // c + c / 4 < 2^31 for any c up to the limit.
    SetCapacity(c + delta);
}

void SortRange(TPointer* Array, std::int32_t L, std::int32_t R, const TListSortCompare& Compare) {
    // Not part of the classic algorithm: an empty range would pick its pivot
    // far outside the array. Every range the algorithm itself recurses into
    // has L < R, so this changes nothing for valid calls.
    if (Array == nullptr || R < L) return;
    QuickSortRange(Array, L, R, Compare);
}

// ---------------------------------------------------------------------------
// TCollectionItem

TCollectionItem::~TCollectionItem() {
    FAlive.reset();
    LeaveCollection();
}

void TCollectionItem::LeaveCollection() noexcept {
    // The removal report runs handlers, and an exception cannot leave a
    // destructor without ending the program, so here it is dropped. The
    // collection's Delete and Clear report outside any destructor instead.
    try {
        SetCollection(nullptr);
    } catch (...) {
    }
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (Value == FCollection) return;
    if (FCollection) FCollection->DetachItem(*this);
    if (Value) Value->AttachItem(*this);
}

std::int32_t TCollectionItem::Index() const {
    if (!FCollection) return -1;
    return FCollection->FItems.IndexOf(const_cast<TCollectionItem*>(this));
}

void TCollectionItem::MoveToIndex(std::int32_t Value) {
    const std::int32_t cur = Index();
    if (cur < 0 || Value == cur) return;
    TCollection* collection = FCollection;
    // A bad Value is reported, and a reporter that returns may have freed
    // this item, its collection with it, or moved it elsewhere meanwhile.
    const auto alive = Alive();
    collection->FItems.Move(cur, Value);
    if (alive.expired() || FCollection != collection) return;
    // After a reported bad Value nothing moved, so nothing changed either.
    if (collection->FItems.IndexOf(this) != Value) return;
    Changed(true);
}

void TCollectionItem::Report(const TCollectionReport& Report) const {
    if (FCollection)
        FCollection->Report(Report);
    else
        TPersistent::Report(Report);
}

void TCollectionItem::SetDisplayText(const std::string& /*Text*/) {
    Changed(false);
}

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FLockCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// ---------------------------------------------------------------------------
// TCollection

TCollection::TCollection(const TItemClass& ItemType) : FItemType(ItemType), FItems(this) {}

TCollection::~TCollection() {
    // Set, not incremented: no change report of any kind from here on.
    FLockCount = 1;
    while (FItems.Count() > 0)
        delete static_cast<TCollectionItem*>(FItems.List()[FItems.Count() - 1]);
    // FStandIn (never attached) and then FItems go with the members.
}

TCollectionItem& TCollection::Add() {
    TCollectionItem* item = FItemType.New();
    const std::int32_t id = FIDCounter;
    const auto alive = item->Alive();
    try {
        item->SetCollection(this);
    } catch (...) {
        // The attach report failed: an item that did get in still gets its
        // defaults, so the collection never holds one half made.
        if (!alive.expired() && item->Collection() == this) item->Created();
        throw;
    }
    // Not attached only after a report that did not throw (an item class
    // whose New makes something else, or a list at ListSizeLimit).
    if (FIDCounter == id) {
        delete item;
        return StandIn();
    }
    // The attach report runs user code, which may already have freed the new
    // item or moved it elsewhere.
    if (alive.expired() || item->Collection() != this) return StandIn();
    item->Created();
    return *item;
}

TCollectionItem& TCollection::Items(std::int32_t Index) const {
    if (Index < 0 || Index >= FItems.Count()) {
        Report(TList::ListError(rkListIndex, Index));
        return StandIn();
    }
    return *static_cast<TCollectionItem*>(FItems.Items(Index));
}

TCollectionItem& TCollection::StandIn() const {
    if (!FStandIn) FStandIn.reset(FItemType.New());
    return *FStandIn;
}

void TCollection::Delete(std::int32_t Index) {
    if (Index < 0 || Index >= FItems.Count()) {
        Report(TList::ListError(rkListIndex, Index));
        return;
    }
    auto* item = static_cast<TCollectionItem*>(FItems.Items(Index));
    // The item leaves before it is freed, so the removal is reported here,
    // where a handler's exception can pass, and not from its destructor. A
    // handler may have freed the item itself by the time the report is over.
    const auto alive = item->Alive();
    try {
        DetachItem(*item);
    } catch (...) {
        if (!alive.expired()) delete item;
        throw;
    }
    if (!alive.expired()) delete item;
}

void TCollection::Clear() {
    if (FItems.Count() <= 0) return;
    // Inside the batch the items' destructors report nothing.
    UpdateBatch([this] {
        while (FItems.Count() > 0)
            delete static_cast<TCollectionItem*>(FItems.List()[FItems.Count() - 1]);
    });
}

void TCollection::Assign(const TPersistent* Source) {
    if (const auto* source = dynamic_cast<const TCollection*>(Source)) {
        // Clearing first would lose every item of a collection assigned to itself.
        if (source == this) return;
        UpdateBatch([this, source] {
            Clear();
            for (std::int32_t i = 0; i < source->Count(); ++i) {
                const TCollectionItem& from = source->Items(i);
                Add().Assign(&from);
            }
        });
        return;
    }
    TPersistent::Assign(Source);
}

void TCollection::UnlockUpdates() {
    --FLockCount;
    Changed();
}

void TCollection::Update(TCollectionItem* /*Item*/) {}

void TCollection::ItemAttached(TCollectionItem& /*Item*/) {}

void TCollection::Changed() {
    if (FLockCount == 0) Update(nullptr);
}

void TCollection::AttachItem(TCollectionItem& Item) {
    // With a reporter that does not throw, the item is still not attached:
    // the gauge casts every item of a collection to the collection's item
    // class, so a foreign item would be misread.
    if (!FItemType.IsInstance(&Item)) {
        Report(TList::ListError(rkInvalidItem, 0));
        return;
    }
    if (FItems.Add(&Item) < 0) return; // at ListSizeLimit, reported
    Item.FCollection = this;
    Item.FID = FIDCounter++;
    ItemAttached(Item);
    Changed();
}

void TCollection::DetachItem(TCollectionItem& Item) {
    // The last item is found without a search, so that
    // Clear and the destructor stay linear.
    const std::int32_t count = FItems.Count();
    if (count > 0 && FItems.List()[count - 1] == &Item)
        FItems.Delete(count - 1);
    else
        FItems.Remove(&Item);
    Item.FCollection = nullptr;
    Changed();
}

} // namespace rondex
