// SPDX-License-Identifier: MIT
// The collection layer both editions build their zones and needles on:
// assignable objects, a growable list of bare references, and collections
// that own their items, number them and batch their change reports.
#pragma once

#include "base/Export.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace rondex {

// Root of every object that reports by class name.
class RONDEX_EXPORT TObject {
public:
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }
};

// ---------------------------------------------------------------------------
// Misuse reports

enum TReportKind { rkListIndex, rkListCapacity, rkListCount, rkInvalidItem, rkAssign };

struct TCollectionReport {
    TReportKind Kind;
    // The report text as the lightweight edition shows it: the template with
    // its placeholders left alone, a blank, and the number or names appended,
    // e.g. "List index out of bounds (%d) 5".
    std::string Text;
    // The same fault as a finished sentence, e.g. "List index out of bounds (5)";
    // the full edition's exceptions carry this one.
    std::string Message;
};

using TCollectionReporter = std::function<void(const TCollectionReport&)>;

// Raised by the default reporter, the way a platform collection raises its
// index and assignment errors.
class RONDEX_EXPORT EListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
class RONDEX_EXPORT EInvalidProperty : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
class RONDEX_EXPORT EConvertError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The process-wide reporter, for objects that no gauge owns; a gauge routes
// the reports of its own scale, zones and needles through its edition (see
// TPersistent::Report). An empty function restores the default, which throws
// one of the errors above. Returns the reporter that was installed before.
RONDEX_EXPORT TCollectionReporter SetCollectionReporter(TCollectionReporter reporter);
// Hands Report to the process-wide reporter.
RONDEX_EXPORT void DeliverCollectionReport(const TCollectionReport& Report);
RONDEX_EXPORT TCollectionReport MakeCollectionReport(TReportKind kind, const char* templ,
                                                     const std::string& appended,
                                                     const std::string& message);

// ---------------------------------------------------------------------------

class RONDEX_EXPORT TPersistent : public TObject {
public:
    const char* ClassName() const override { return "TPersistent"; }

    // Copies Source into this object through Source.AssignTo; no source, or a
    // source that does not know this class, is reported.
    virtual void Assign(const TPersistent* Source);
    void Assign(const TPersistent& Source) { Assign(&Source); }

    // Reports the failed assignment of Source (nullptr = "nil") to this object.
    void ReportAssignError(const TPersistent* Source) const;
    // Where this object's misuse reports go: the process-wide reporter, unless
    // an owner that has an edition of its own takes them.
    virtual void Report(const TCollectionReport& Report) const;

protected:
    // Classes that know how to copy themselves override this; the default
    // reports that this class cannot be assigned to Dest.
    virtual void AssignTo(TPersistent& Dest) const;
};

using TPointer = void*;
using TListSortCompare = std::function<int(TPointer, TPointer)>;

// The largest count and capacity a list accepts.
inline constexpr std::int32_t ListSizeLimit = 134217727;

// Sorts Array[L..R] with the list's quicksort. Not stable; the order it leaves
// equal elements in is part of the contract (zones with equal positions).
RONDEX_EXPORT void SortRange(TPointer* Array, std::int32_t L, std::int32_t R,
                             const TListSortCompare& Compare);

// SortRange's algorithm with the comparison inlined, for callers that sort
// often. Needs L <= R and a non-null Array.
template <class TCompare>
void QuickSortRange(TPointer* Array, std::int32_t L, std::int32_t R, const TCompare& Compare) {
    std::int32_t I;
    do {
        I = L;
        std::int32_t J = R;
        const TPointer P =
            Array[(static_cast<std::uint32_t>(L) + static_cast<std::uint32_t>(R)) >> 1];
        do {
            while (Compare(Array[I], P) < 0)
                ++I;
            while (Compare(Array[J], P) > 0)
                --J;
            if (I <= J) {
                std::swap(Array[I], Array[J]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J) QuickSortRange(Array, L, J, Compare);
        L = I;
    } while (I < R);
}

// Leaves Array[0..Count-1] exactly as QuickSortRange over all of it would,
// for a list that was sorted before the element at Moved changed its key
// (any other list, or Moved = -1, is simply sorted). When the other elements
// are strictly ascending and the moved one equals none of them, every key
// differs, so the sorted order is the only one any sort can leave: the
// element is then moved to a place found by binary search, for one pass over
// the list instead of a sort. Ties, or keys that do not compare (NaN), make
// the result depend on the quicksort's own swaps, so it runs in full then.
// Compare must be transitive over the elements it does not call equal.
template <class TCompare>
void SortAfterMove(TPointer* Array, std::int32_t Count, std::int32_t Moved,
                   const TCompare& Compare) {
    if (Array == nullptr || Count <= 0) return;
    if (Moved >= 0 && Moved < Count) {
        // The others, without the moved element.
        const auto other = [&](std::int32_t i) { return Array[i < Moved ? i : i + 1]; };
        const std::int32_t others = Count - 1;
        bool strict = true;
        for (std::int32_t i = 0; strict && i + 1 < others; ++i)
            strict = Compare(other(i), other(i + 1)) < 0;
        if (strict) {
            const TPointer item = Array[Moved];
            // The first of the others above the moved element.
            std::int32_t lo = 0, hi = others;
            bool tie = false;
            while (lo < hi && !tie) {
                const std::int32_t mid = lo + (hi - lo) / 2;
                const int c = Compare(item, other(mid));
                tie = c == 0;
                if (c > 0)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (!tie) {
                if (lo < Moved)
                    std::rotate(Array + lo, Array + Moved, Array + Moved + 1);
                else if (lo > Moved)
                    std::rotate(Array + Moved, Array + Moved + 1, Array + lo + 1);
                return;
            }
        }
    }
    QuickSortRange(Array, 0, Count - 1, Compare);
}

// A growable list of references it does not own. Every index, count or
// capacity out of range is reported and leaves the list unchanged.
class RONDEX_EXPORT TList : public TObject {
public:
    // Owner, when given, receives the list's reports (see TPersistent::Report).
    explicit TList(const TPersistent* Owner = nullptr) : FOwner(Owner) {}
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    ~TList() override;

    const char* ClassName() const override { return "TList"; }

    std::int32_t Add(TPointer Item);
    void Insert(std::int32_t Index, TPointer Item);
    void Delete(std::int32_t Index);
    std::int32_t Remove(TPointer Item);
    std::int32_t IndexOf(TPointer Item) const;
    // nullptr after a reported bad index.
    TPointer Items(std::int32_t Index) const;
    void SetItems(std::int32_t Index, TPointer Item);
    TPointer Last() const;
    void Move(std::int32_t CurIndex, std::int32_t NewIndex);
    void Exchange(std::int32_t Index1, std::int32_t Index2);
    virtual void Clear();
    void Sort(const TListSortCompare& Compare);

    std::int32_t Count() const { return FCount; }
    void SetCount(std::int32_t NewCount);
    std::int32_t Capacity() const { return FCapacity; }
    void SetCapacity(std::int32_t NewCapacity);
    TPointer* List() { return FList.get(); }

    // The report of a list fault, its number filled in.
    static TCollectionReport ListError(TReportKind Kind, std::int32_t Number);
    // Reports through the process-wide reporter, for lists no one owns.
    static void ReportListError(TReportKind Kind, std::int32_t Number);

protected:
    virtual void Grow();

private:
    bool ValidIndex(std::int32_t Index) const { return Index >= 0 && Index < FCount; }
    void Report(TReportKind Kind, std::int32_t Number) const;

    const TPersistent* FOwner;

    std::unique_ptr<TPointer[]> FList;
    std::int32_t FCount = 0;
    std::int32_t FCapacity = 0;
};

class TCollection;

// An item of one collection. Items are made by their collection's Add and
// freed with delete (or the collection's Delete); either way they leave the
// collection first.
class RONDEX_EXPORT TCollectionItem : public TPersistent {
public:
    TCollectionItem() = default;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;
    ~TCollectionItem() override;

    const char* ClassName() const override { return "TCollectionItem"; }

    TCollection* Collection() const { return FCollection; }
    // Moves the item out of its collection and into another (or none), each
    // side reporting its own change.
    void SetCollection(TCollection* Value);
    std::int32_t ID() const { return FID; }
    // -1 without a collection.
    std::int32_t Index() const;
    void SetIndex(std::int32_t Value) { MoveToIndex(Value); }

    // Handlers that run inside a change report may free the item; a caller
    // holding this weak reference learns of it and stops touching the object.
    std::weak_ptr<const bool> Alive() const { return FAlive; }

    virtual std::string GetDisplayText() const { return ClassName(); }
    virtual void SetDisplayText(const std::string& Text);

    // An attached item reports through its collection.
    void Report(const TCollectionReport& Report) const override;

protected:
    // The rest of construction, run by the collection's Add once the item is
    // attached (its first change report has gone out with the item's zero
    // state); item classes set their defaults here without reporting.
    virtual void Created() {}
    virtual void MoveToIndex(std::int32_t Value);
    // Leaves the collection from a destructor; see the definition for what
    // becomes of a handler's exception there.
    void LeaveCollection() noexcept;
    // Reports a change of this item (or of every item) to the collection,
    // unless the collection's updates are locked.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    std::int32_t FID = 0;
    std::shared_ptr<const bool> FAlive = std::make_shared<const bool>(true);
};

// What a collection makes and accepts: the stand-in for a class reference.
struct TItemClass {
    const char* Name;
    // A fully constructed item that belongs to no collection yet.
    TCollectionItem* (*New)();
    bool (*IsInstance)(const TCollectionItem*);
};

template <class T> const TItemClass& ItemClassOf() {
    static const TItemClass cls{
        T::StaticClassName,
        []() -> TCollectionItem* { return new T(); },
        [](const TCollectionItem* item) { return dynamic_cast<const T*>(item) != nullptr; },
    };
    return cls;
}

class RONDEX_EXPORT TCollection : public TPersistent {
public:
    explicit TCollection(const TItemClass& ItemType);
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;
    // Frees every item without a single change report.
    ~TCollection() override;

    const char* ClassName() const override { return "TCollection"; }

    const TItemClass& ItemType() const { return FItemType; }
    // Appends a new item of the item class and returns it.
    TCollectionItem& Add();
    std::int32_t Count() const { return FItems.Count(); }
    // After a reported bad index (with a reporter that does not throw) this is
    // a detached stand-in item, so a caller never touches foreign memory.
    TCollectionItem& Items(std::int32_t Index) const;
    void Delete(std::int32_t Index);
    void Clear();

    // Clears this collection and adds one item per item of Source, copying
    // each, all inside one update lock. Any other source is reported.
    void Assign(const TPersistent* Source) override;
    using TPersistent::Assign;

    virtual void LockUpdates() { ++FLockCount; }
    // Releases one lock and reports the change, which runs zone handlers and
    // may therefore throw.
    virtual void UnlockUpdates();
    std::int32_t LockCount() const { return FLockCount; }
    std::int32_t IDCounter() const { return FIDCounter; }

    // Runs Batch with updates locked; the outermost batch then reports one
    // change for all of it. The report is made here and never from a
    // destructor, where a handler that throws would end the program: when
    // Batch throws, the lock is released, the change is still reported, and
    // Batch's exception goes on. A second exception from that report is
    // dropped, since the first one is the cause the caller needs to see.
    template <class TBatch> void UpdateBatch(TBatch&& Batch) {
        LockUpdates();
        try {
            Batch();
        } catch (...) {
            try {
                UnlockUpdates();
            } catch (...) {
            }
            throw;
        }
        UnlockUpdates();
    }

protected:
    // A change of Item, or of the whole collection when Item is nullptr.
    // Empty here; collections that tell an owner override it.
    virtual void Update(TCollectionItem* Item);
    virtual void ItemAttached(TCollectionItem& Item);
    void Changed();
    // The list in collection order, for collections that re-order their items.
    TList& ItemList() { return FItems; }

private:
    friend class TCollectionItem;
    void AttachItem(TCollectionItem& Item);
    void DetachItem(TCollectionItem& Item);
    // FStandIn, made on first use.
    TCollectionItem& StandIn() const;

    const TItemClass& FItemType;
    TList FItems;
    std::int32_t FLockCount = 0;
    std::int32_t FIDCounter = 0;
    mutable std::unique_ptr<TCollectionItem> FStandIn;
};

} // namespace rondex
