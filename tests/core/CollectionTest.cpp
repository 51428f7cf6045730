// SPDX-License-Identifier: MIT
#include "core/Collection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rondex {
// Readable failure output for report lists.
void PrintTo(const TCollectionReport& r, std::ostream* os) {
    *os << "{kind " << r.Kind << ", text \"" << r.Text << "\", message \"" << r.Message << "\"}";
}
} // namespace rondex

namespace {

using namespace rondex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compares all three fields of a report, so a test pins the kind, the raw text and the formatted
// message together. The empty description lets the framework build one from the matcher's name and
// arguments.
MATCHER_P3(Report, kind, text, message, "") {
    return arg.Kind == kind && arg.Text == text && arg.Message == message;
}

// --- test classes -----------------------------------------------------------

class TTestItem : public TCollectionItem {
public:
    static constexpr const char* StaticClassName = "TTestItem";
    const char* ClassName() const override { return StaticClassName; }

    using TPersistent::Assign;
    // Copies Value only. The using line above keeps the base's other forms of Assign callable on
    // this class, since an override by itself would hide them.
    void Assign(const TPersistent* Source) override {
        if (const auto* item = dynamic_cast<const TTestItem*>(Source)) {
            Value = item->Value;
            return;
        }
        // A null Source fails the cast as well, so null and items of another class both end in the
        // base's handling.
        TPersistent::Assign(Source);
    }

    // Starts at 0 while Created writes 7, so a 7 seen in a test shows that Created ran and not
    // just the constructor.
    int Value = 0;

protected:
    void Created() override { Value = 7; } // a default, set without a report
};

// Shares only the base with TTestItem, which makes it an item that a TTestCollection must refuse.
class TOtherItem : public TCollectionItem {
public:
    static constexpr const char* StaticClassName = "TOtherItem";
    const char* ClassName() const override { return StaticClassName; }
};

// Counts every Update, in the object and (optionally) outside it.
class TTestCollection : public TCollection {
public:
    // ExternalUpdates is not owned and must outlive the collection. It lets a test read the count
    // after the collection, and its Updates list with it, is gone.
    explicit TTestCollection(int* ExternalUpdates = nullptr)
        : TCollection(ItemClassOf<TTestItem>()), FExternal(ExternalUpdates) {}
    const char* ClassName() const override { return "TTestCollection"; }

    TTestItem& AddItem() { return static_cast<TTestItem&>(Add()); }
    TTestItem& Item(int i) { return static_cast<TTestItem&>(Items(i)); }
    std::vector<int> Values() {
        std::vector<int> v;
        for (int i = 0; i < Count(); ++i)
            v.push_back(Item(i).Value);
        return v;
    }

    // One entry per call of Update, in order: null stands for a change of the collection as a
    // whole, a pointer for a change of that one item.
    std::vector<TCollectionItem*> Updates;

protected:
    void Update(TCollectionItem* Item) override {
        Updates.push_back(Item);
        if (FExternal) ++*FExternal;
    }

private:
    int* FExternal;
};

// Logs (ID, collection's LockCount) when it is destroyed inside a collection.
class TTrackedItem : public TCollectionItem {
public:
    static constexpr const char* StaticClassName = "TTrackedItem";
    const char* ClassName() const override { return StaticClassName; }
    // Shared by every tracked item because the items are made by the collection and can't be
    // handed a log. Null means no logging; the fixture resets it after each test.
    static std::vector<std::pair<int, int>>* Log;
    ~TTrackedItem() override {
        // This body runs before the base destructor, so the item still knows its collection here.
        // An item without a collection is not logged.
        if (Log && Collection()) Log->emplace_back(ID(), Collection()->LockCount());
    }
};
std::vector<std::pair<int, int>>* TTrackedItem::Log = nullptr;

// --- fixture ----------------------------------------------------------------

class CollectionTest : public ::testing::Test {
protected:
    // Both settings outlive a test, and a recording reporter captures the fixture itself. Left
    // installed, it would be called by the next test with a dangling pointer.
    void TearDown() override {
        SetCollectionReporter({});
        TTrackedItem::Log = nullptr;
    }
    // Installs a reporter that records and does not throw.
    void Record() {
        // Because this reporter returns, the operation that failed carries on after the report.
        // That is how the tests see the fallback result and check that the list stayed as it was.
        SetCollectionReporter([this](const TCollectionReport& r) { Reports.push_back(r); });
    }
    std::vector<TCollectionReport> Reports;
};

// Stays below Count, so reading the list adds no report of its own to Reports.
std::vector<TPointer> Contents(const TList& l) {
    std::vector<TPointer> v;
    for (int i = 0; i < l.Count(); ++i)
        v.push_back(l.Items(i));
    return v;
}

// The what() of the E thrown by f, or a marker.
template <class E> std::string ThrownMessage(const std::function<void()>& f) {
    // Returns a marker instead of failing here, so the caller's comparison shows what happened in
    // place of the expected text. An exception derived from E counts as an E.
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (...) {
        return "<other exception>";
    }
    return "<no exception>";
}

// The raw report text is the unformatted template, a space and the argument. The space is part of
// this constant, so tests append just the number: index 4 gives "List index out of bounds (%d) 4".
const char* const IndexT = "List index out of bounds (%d) ";

// --- TList: growth ----------------------------------------------------------

TEST_F(CollectionTest, CapacityAfterAdds) {
    // The rows sit on and just past the points where the list must grow. With 12 adds the capacity
    // of 12 is full but enough; the 13th adds 16 slots and gives 28. The 77th finds 76 full and
    // adds a quarter, 19, which gives 95.
    const struct {
        int adds, capacity;
    } table[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 12}, {12, 12}, {13, 28}, {29, 44}, {77, 95}};
    for (const auto& row : table) {
        TList l;
        // Any address serves as an element here. Add returns the index of the new element, which
        // is the old Count.
        for (int i = 0; i < row.adds; ++i)
            EXPECT_EQ(l.Add(&l), i);
        EXPECT_EQ(l.Count(), row.adds);
        EXPECT_EQ(l.Capacity(), row.capacity) << "after " << row.adds << " adds";
    }
}

// Steps are 4 up to a capacity of 12, then 16 up to 76, then a quarter of the capacity rounded
// down: 76 + 19 = 95 and 95 + 23 = 118.
TEST_F(CollectionTest, GrowthSequence) {
    TList l;
    std::vector<int> caps{l.Capacity()};
    while (caps.size() < 10) {
        l.Add(nullptr);
        // Only changes are recorded, so each entry is one growth step however many adds fit in
        // between. The loop ends at ten entries.
        if (l.Capacity() != caps.back()) caps.push_back(l.Capacity());
    }
    EXPECT_THAT(caps, ElementsAre(0, 4, 8, 12, 28, 44, 60, 76, 95, 118));
}

// Grow is protected; this list can be asked to grow at any capacity.
class TGrowingList : public TList {
public:
    using TList::Grow;
};

TEST_F(CollectionTest, GrowthPastTheLimitIsReportedAndChangesNothing) {
    // Slots past Count are never written, so these capacities cost address
    // space, not memory.
    Record();
    // For 107374182 the quarter is 26843545 and the sum 134217727, the limit. Starting one higher
    // leaves the rounded quarter unchanged, so the sum is 134217728 and the capacity must stay as
    // it was.
    const struct {
        std::int32_t From, To;
        bool Reported;
    } cases[] = {
        {107374182, ListSizeLimit, false}, // c + c / 4 lands on the limit itself
        {107374183, 107374183, true},      // one more and the step passes it
        {ListSizeLimit, ListSizeLimit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.From);
        TGrowingList l;
        l.Add(&l);
        l.SetCapacity(c.From);
        // Drops whatever the setup reported, so that what is checked below comes from Grow alone.
        Reports.clear();
        l.Grow();
        EXPECT_EQ(l.Capacity(), c.To);
        EXPECT_EQ(l.Count(), 1);
        EXPECT_EQ(l.Items(0), &l);
        // The report names the capacity that was asked for, not the one kept. From the limit
        // itself that is 134217727 + 33554431 = 167772158, which still fits in 32 bits.
        const std::string asked = std::to_string(c.From + c.From / 4);
        if (c.Reported)
            EXPECT_THAT(Reports, ElementsAre(Report(rkListCapacity,
                                                    "List capacity out of bounds (%d) " + asked,
                                                    "List capacity out of bounds (" + asked + ")")));
        else
            EXPECT_THAT(Reports, IsEmpty());
    }
}

// --- TList: ordinary operations -----------------------------------------------

TEST_F(CollectionTest, ListOperations) {
    int a, b, c, d;
    TList l;
    l.Add(&a);
    l.Add(&c);
    l.Insert(1, &b);
    l.Insert(3, &d); // Count appends
    EXPECT_THAT(Contents(l), ElementsAre(&a, &b, &c, &d));
    // The new index counts in the list as it is after the element has been taken out, so moving 0
    // to 3 in a list of four puts it last.
    l.Move(0, 3);
    EXPECT_THAT(Contents(l), ElementsAre(&b, &c, &d, &a));
    l.Move(2, 0);
    EXPECT_THAT(Contents(l), ElementsAre(&d, &b, &c, &a));
    l.Exchange(0, 3);
    EXPECT_THAT(Contents(l), ElementsAre(&a, &b, &c, &d));
    l.Delete(1);
    l.SetItems(0, &d);
    EXPECT_THAT(Contents(l), ElementsAre(&d, &c, &d));
    // The same pointer now sits at 0 and 2; IndexOf gives the first.
    EXPECT_EQ(l.IndexOf(&d), 0);
    EXPECT_EQ(l.Last(), &d);
    // Clear gives the storage back as well as the elements, unlike SetCount, which keeps the
    // capacity when it shrinks the list.
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Capacity(), 0);
    EXPECT_EQ(l.List(), nullptr);
}

// --- TList: misuse with a reporter that does not throw ------------------------

class ListMisuseTest : public CollectionTest {
protected:
    // Three elements in a capacity of four leave one spare slot. Index 3 is therefore inside the
    // storage but past Count, so a check against the capacity instead of Count would let it
    // through.
    void SetUp() override {
        Record();
        l.Add(&a);
        l.Add(&b);
        l.Add(&c);
    }
    // Checks the capacity too, so a refused operation that had already grown or shrunk the storage
    // would be noticed.
    void ExpectIntact() {
        EXPECT_THAT(Contents(l), ElementsAre(&a, &b, &c));
        EXPECT_EQ(l.Capacity(), 4);
    }
    // Used for their addresses only. x is never put in the list by a correct call, so finding it
    // there means a refused write went through.
    int a = 0, b = 0, c = 0, x = 0;
    TList l;
};

// Insert accepts 0 up to and including Count, here 3, which appends. The first refused values on
// either side are 4 and -1.
TEST_F(ListMisuseTest, InsertPastCount) {
    l.Insert(4, &x);
    l.Insert(-1, &x);
    EXPECT_THAT(Reports, ElementsAre(Report(rkListIndex, std::string(IndexT) + "4",
                                            "List index out of bounds (4)"),
                                     Report(rkListIndex, std::string(IndexT) + "-1",
                                            "List index out of bounds (-1)")));
    ExpectIntact();
}

// Last reads at Count - 1, which is why an empty list reports the index -1. Once the reporter
// returns, the result is null.
TEST_F(ListMisuseTest, LastOnEmpty) {
    TList empty;
    EXPECT_EQ(empty.Last(), nullptr);
    EXPECT_THAT(Reports, ElementsAre(Report(rkListIndex, "List index out of bounds (%d) -1",
                                            "List index out of bounds (-1)")));
}

TEST_F(ListMisuseTest, CountOutOfBounds) {
    l.SetCount(-1);
    l.SetCount(ListSizeLimit + 1);
    EXPECT_THAT(Reports, ElementsAre(Report(rkListCount, "List count out of bounds (%d) -1",
                                            "List count out of bounds (-1)"),
                                     Report(rkListCount, "List count out of bounds (%d) 134217728",
                                            "List count out of bounds (134217728)")));
    ExpectIntact();
}

// Two different bounds apply: a capacity of 2 is too small for the three elements held, and the
// other is one past the limit.
TEST_F(ListMisuseTest, CapacityOutOfBounds) {
    l.SetCapacity(2);
    l.SetCapacity(ListSizeLimit + 1);
    EXPECT_THAT(Reports,
                ElementsAre(Report(rkListCapacity, "List capacity out of bounds (%d) 2",
                                   "List capacity out of bounds (2)"),
                            Report(rkListCapacity, "List capacity out of bounds (%d) 134217728",
                                   "List capacity out of bounds (134217728)")));
    ExpectIntact();
}

TEST_F(ListMisuseTest, BadIndexReadsAndWritesNothing) {
    EXPECT_EQ(l.Items(3), nullptr);
    EXPECT_EQ(l.Items(-1), nullptr);
    l.SetItems(3, &x);
    l.Delete(5);
    // Exchange names whichever index is bad, be it the second, as here, or the first, as in the
    // next call.
    l.Exchange(0, 3);
    l.Exchange(-2, 0);
    l.Move(0, 3);
    l.Move(7, 0);
    l.Move(99, 100); // both bad: the new index is the one named
    std::vector<std::string> texts;
    // Nine bad calls must give nine reports in call order. With two bad indexes there is still a
    // single report, for the new index.
    for (const auto& r : Reports) {
        EXPECT_EQ(r.Kind, rkListIndex);
        texts.push_back(r.Text);
    }
    EXPECT_THAT(texts, ElementsAre(std::string(IndexT) + "3", std::string(IndexT) + "-1",
                                   std::string(IndexT) + "3", std::string(IndexT) + "5",
                                   std::string(IndexT) + "3", std::string(IndexT) + "-2",
                                   std::string(IndexT) + "3", std::string(IndexT) + "7",
                                   std::string(IndexT) + "100"));
    ExpectIntact();
}

// Equal indexes are settled before any range check, so even 5 to 5 in a list of three is silent.
// Checking the range first would turn these calls into reports.
TEST_F(ListMisuseTest, MoveToSameIndexDoesNothingEvenWhenInvalid) {
    l.Move(5, 5);
    l.Move(-1, -1);
    l.Move(1, 1);
    EXPECT_THAT(Reports, IsEmpty());
    ExpectIntact();
}

// A pointer that isn't in the list is an ordinary answer, -1, and not misuse, so nothing is
// reported.
TEST_F(ListMisuseTest, Remove) {
    EXPECT_EQ(l.Remove(&x), -1);
    EXPECT_THAT(Reports, IsEmpty());
    ExpectIntact();

    l.Add(&a); // a twice
    // Only the first of the two goes: a b c a becomes b c a, and the index returned is where it
    // was.
    EXPECT_EQ(l.Remove(&a), 0);
    EXPECT_THAT(Contents(l), ElementsAre(&b, &c, &a));
    EXPECT_THAT(Reports, IsEmpty());
}

// SetCount takes exactly the capacity it needs, 3, where adding one by one would have given 4. The
// new slots must be null because callers can read them at once.
TEST_F(ListMisuseTest, SetCountOnEmptyFillsWithNull) {
    TList e;
    e.SetCount(3);
    EXPECT_THAT(Contents(e), ElementsAre(nullptr, nullptr, nullptr));
    EXPECT_EQ(e.Capacity(), 3);
    e.SetCount(1);
    EXPECT_EQ(e.Count(), 1);
    EXPECT_EQ(e.Capacity(), 3);
    EXPECT_THAT(Reports, IsEmpty());
}

// --- the default reporter -----------------------------------------------------

TEST_F(CollectionTest, DefaultReporterThrows) {
    // With no reporter installed, the kind of report decides the exception class: list errors,
    // failed assignments and invalid items each have their own. The list and the collection must
    // come out unchanged each time.
    TList l;
    l.Add(&l);
    EXPECT_EQ(ThrownMessage<EListError>([&] { l.Items(5); }), "List index out of bounds (5)");
    EXPECT_EQ(ThrownMessage<EListError>([&] { l.SetCapacity(0); }),
              "List capacity out of bounds (0)");
    EXPECT_EQ(ThrownMessage<EListError>([&] { l.SetCount(-3); }), "List count out of bounds (-3)");
    EXPECT_THAT(Contents(l), ElementsAre(&l));

    TTestCollection c;
    EXPECT_EQ(ThrownMessage<EConvertError>([&] { c.Assign(nullptr); }),
              "Cannot assign a nil to a TTestCollection");
    TOtherItem other;
    EXPECT_EQ(ThrownMessage<EInvalidProperty>([&] { other.SetCollection(&c); }),
              "Invalid property value");
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(other.Collection(), nullptr);
}

TEST_F(CollectionTest, SetCollectionReporterReturnsThePreviousOne) {
    // The previous reporter comes back as an empty function when the default was in place. An
    // empty one passed in restores the default, so a caller can save and put back either with the
    // same two calls.
    EXPECT_FALSE(SetCollectionReporter(
        [this](const TCollectionReport& r) { Reports.push_back(r); })); // the default was installed
    TCollectionReporter recorder = SetCollectionReporter({});
    ASSERT_TRUE(recorder);
    // The recorder has been taken out at this point, so the default is active again and throws.
    EXPECT_THROW(TList().Last(), EListError);
    SetCollectionReporter(recorder);
    TList().Last();
    EXPECT_EQ(Reports.size(), 1u);
}

// --- TCollection: update batching ---------------------------------------------

TEST_F(CollectionTest, EveryUnlockedAddSendsOneUpdate) {
    // Without a lock nothing is gathered: each Add reports at once, with null because the
    // collection as a whole changed.
    TTestCollection c;
    c.AddItem();
    c.AddItem();
    EXPECT_THAT(c.Updates, ElementsAre(nullptr, nullptr));
    EXPECT_EQ(c.Item(0).Value, 7); // Created ran, and reported nothing
}

TEST_F(CollectionTest, AddsInsideALockSendOneUpdate) {
    TTestCollection c;
    c.LockUpdates();
    c.AddItem();
    c.AddItem();
    c.AddItem();
    EXPECT_THAT(c.Updates, IsEmpty());
    c.UnlockUpdates();
    // The unlock sends a single null for all three adds, and the items were in the list before it.
    EXPECT_THAT(c.Updates, ElementsAre(nullptr));
    EXPECT_EQ(c.Count(), 3);
}

TEST_F(CollectionTest, NestedLocksSendOneUpdateAtTheOutermost) {
    TTestCollection c;
    c.LockUpdates();
    // Adds a level to the lock already held, and the explicit lock inside makes three. Each unlock
    // that leaves the count above zero must stay silent.
    c.UpdateBatch([&] {
        c.AddItem();
        c.LockUpdates();
        c.AddItem();
        c.UnlockUpdates();
    });
    EXPECT_THAT(c.Updates, IsEmpty());
    EXPECT_EQ(c.LockCount(), 1);
    c.UnlockUpdates();
    EXPECT_THAT(c.Updates, ElementsAre(nullptr));
}

// Logs every lock and unlock, through overrides of both.
class TLockLoggingCollection : public TTestCollection {
public:
    // Logs before passing the call on, so the log shows the order of the calls themselves. A batch
    // that changed the lock count directly would leave no entry.
    void LockUpdates() override {
        Log.push_back("lock");
        TTestCollection::LockUpdates();
    }
    void UnlockUpdates() override {
        Log.push_back("unlock");
        TTestCollection::UnlockUpdates();
    }
    std::vector<std::string> Log;
};

TEST_F(CollectionTest, BatchesLockThroughTheOverridableOperations) {
    TTestCollection source;
    source.AddItem();
    TLockLoggingCollection c;
    // A plain add outside a batch takes no lock, which is why it leaves nothing in the log checked
    // below. It also gives Clear an item to remove, since the log expects Clear's own lock.
    c.AddItem();
    c.Assign(source); // its own batch around that of Clear
    EXPECT_THAT(c.Log, ElementsAre("lock", "lock", "unlock", "unlock"));
    c.Log.clear();
    c.Clear();
    EXPECT_THAT(c.Log, ElementsAre("lock", "unlock"));
    EXPECT_EQ(c.LockCount(), 0);
}

// A collection whose change report throws, as one whose owner runs a zone
// handler that misuses an index under the default reporter.
class TThrowingCollection : public TTestCollection {
public:
    // Off at first, so a test can fill the collection before its reports start to fail.
    bool Throw = false;

protected:
    void Update(TCollectionItem* Item) override {
        // Records before throwing, so Updates shows that the report was sent even when its
        // exception is dropped.
        TTestCollection::Update(Item);
        if (Throw) throw EListError("from the report");
    }
};

TEST_F(CollectionTest, AFailingReportReachesTheCallerWithTheLockReleased) {
    TTestCollection source;
    source.AddItem();
    // Count is the number of items after the failed report. The change itself stands: only the
    // report fails, so nothing is rolled back.
    struct TCase {
        const char* Name;
        std::function<void(TThrowingCollection&)> Change;
        std::int32_t Count;
    };
    const TCase cases[] = {
        {"Clear", [](TThrowingCollection& c) { c.Clear(); }, 0},
        {"Delete", [](TThrowingCollection& c) { c.Delete(1); }, 2},
        {"Assign", [&](TThrowingCollection& c) { c.Assign(source); }, 1},
        {"SetIndex", [](TThrowingCollection& c) { c.Item(0).SetIndex(2); }, 3},
        {"Add", [](TThrowingCollection& c) { c.AddItem(); }, 4},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        TThrowingCollection c;
        for (int i = 0; i < 3; ++i)
            c.AddItem();
        c.Throw = true;
        EXPECT_EQ(ThrownMessage<EListError>([&] { t.Change(c); }), "from the report");
        EXPECT_EQ(c.LockCount(), 0);
        EXPECT_EQ(c.Count(), t.Count);
        // Every item is whole, even one whose attach report failed.
        EXPECT_THAT(c.Values(), ::testing::Each(7));
        // A lock left behind would hold this add's report back, so one immediate entry shows that
        // the collection works normally again.
        c.Throw = false;
        c.Updates.clear();
        c.AddItem();
        EXPECT_THAT(c.Updates, ElementsAre(nullptr));
    }
}

// Two exceptions meet here: the batch's own, and the one thrown by the report sent while it
// unwinds. The caller must get the first, and the second must be dropped, or the program would
// end.
TEST_F(CollectionTest, ABatchThatThrowsIsStillReportedAndItsOwnErrorGoesOn) {
    TThrowingCollection c;
    c.AddItem();
    c.Updates.clear();
    c.Throw = true;
    EXPECT_EQ(ThrownMessage<std::runtime_error>([&] {
                  c.UpdateBatch([&] {
                      c.AddItem();
                      throw std::runtime_error("from the batch");
                  });
              }),
              "from the batch");
    // The add made before the throw is kept and reported, so a watcher isn't left with an outdated
    // view of the collection.
    EXPECT_THAT(c.Updates, ElementsAre(nullptr));
    EXPECT_EQ(c.LockCount(), 0);
    EXPECT_EQ(c.Count(), 2);
}

TEST_F(CollectionTest, AnItemFreedDirectlyDropsAFailingReport) {
    // The report runs in the item's destructor, where an exception would
    // end the program.
    TThrowingCollection c;
    c.AddItem();
    TTestItem* doomed = &c.AddItem();
    c.Updates.clear();
    c.Throw = true;
    // Deleting the item takes it out of its collection, and the null entry shows the failing
    // report was really sent.
    delete doomed;
    EXPECT_EQ(c.Count(), 1);
    EXPECT_THAT(c.Updates, ElementsAre(nullptr));
}

// The reporter may run any code, including code that destroys the object whose method is
// reporting. Once it returns, SetIndex must touch neither the item nor its collection.
TEST_F(CollectionTest, AReporterThatFreesTheItemBeingMoved) {
    for (bool wholeCollection : {false, true}) {
        // With three items the valid indexes are 0 to 2, so these are the nearest bad values on
        // either side and both reach the reporter.
        for (std::int32_t to : {-1, 3}) {
            SCOPED_TRACE(std::string(wholeCollection ? "collection" : "item") + " freed, to " +
                         std::to_string(to));
            auto c = std::make_unique<TTestCollection>();
            c->AddItem();
            TTestItem* victim = &c->AddItem();
            c->AddItem();
            c->Updates.clear();
            // Captures this round's locals by reference. It is replaced in the next round before
            // anything can report, and removed by TearDown after the last.
            SetCollectionReporter([&](const TCollectionReport&) {
                if (wholeCollection)
                    c.reset();
                else
                    delete victim;
            });
            victim->SetIndex(to);
            // With the collection gone there is nothing left to inspect; getting here without
            // touching freed memory is the result.
            if (wholeCollection) {
                EXPECT_EQ(c, nullptr);
                continue;
            }
            EXPECT_EQ(c->Count(), 2);
            // The removal only: the freed item reports no move.
            EXPECT_THAT(c->Updates, ElementsAre(nullptr));
        }
    }
}

TEST_F(CollectionTest, SetIndex) {
    TTestCollection c;
    TTestItem& first = c.AddItem();
    TTestItem& second = c.AddItem();
    TTestItem& third = c.AddItem();
    c.Updates.clear();

    // Setting the index an item already has is no change and sends nothing.
    second.SetIndex(1);
    EXPECT_THAT(c.Updates, IsEmpty());

    // Moving the second item to the front shifts the first to 1 and leaves the third at 2, all in
    // one report for the whole collection.
    second.SetIndex(0);
    EXPECT_THAT(c.Updates, ElementsAre(nullptr));
    EXPECT_EQ(&c.Items(0), &second);
    EXPECT_EQ(first.Index(), 1);
    EXPECT_EQ(third.Index(), 2);

    c.Updates.clear();
    Record();
    second.SetIndex(3); // reported, nothing moved, nothing changed
    EXPECT_THAT(Reports, ElementsAre(Report(rkListIndex, std::string(IndexT) + "3",
                                            "List index out of bounds (3)")));
    EXPECT_THAT(c.Updates, IsEmpty());
    EXPECT_EQ(second.Index(), 0);
}

// An unlocked change of one item is reported with that item, so the receiver can limit its work to
// it. A lock loses that detail: the delayed report is null and means that anything may have
// changed.
TEST_F(CollectionTest, ItemChangeNamesTheItem) {
    TTestCollection c;
    TTestItem& item = c.AddItem();
    c.Updates.clear();
    item.SetDisplayText("x");
    EXPECT_THAT(c.Updates, ElementsAre(&item));
    c.LockUpdates();
    item.SetDisplayText("y");
    EXPECT_THAT(c.Updates, ElementsAre(&item));
    c.UnlockUpdates();
    EXPECT_THAT(c.Updates, ElementsAre(&item, nullptr));
}

TEST_F(CollectionTest, DeleteAndClearSendOneUpdateEach) {
    TTestCollection c;
    // Writing the field directly sends nothing, so just the adds are in Updates, and they are
    // cleared before the part under test.
    c.AddItem().Value = 1;
    c.AddItem().Value = 2;
    c.AddItem().Value = 3;
    c.Updates.clear();
    c.Delete(1);
    EXPECT_THAT(c.Values(), ElementsAre(1, 3));
    EXPECT_THAT(c.Updates, ElementsAre(nullptr));
    c.Updates.clear();
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.LockCount(), 0);
    EXPECT_THAT(c.Updates, ElementsAre(nullptr));
    c.Updates.clear();
    c.Clear(); // empty: nothing to report
    EXPECT_THAT(c.Updates, IsEmpty());
}

TEST_F(CollectionTest, DeletingAnItemLeavesItsCollection) {
    TTestCollection c;
    c.AddItem().Value = 1;
    // The collection owns its items, yet deleting one directly is allowed: it detaches itself, the
    // later items move up and one report goes out.
    TTestItem* doomed = &c.AddItem();
    c.AddItem().Value = 3;
    c.Updates.clear();
    delete doomed;
    EXPECT_THAT(c.Values(), ElementsAre(1, 3));
    EXPECT_THAT(c.Updates, ElementsAre(nullptr));

    Record();
    // Two items remain, so 2 was a valid index before the deletion and no longer is.
    c.Delete(2);
    EXPECT_THAT(Reports, ElementsAre(Report(rkListIndex, std::string(IndexT) + "2",
                                            "List index out of bounds (2)")));
    EXPECT_EQ(c.Count(), 2);
}

TEST_F(CollectionTest, DestroyingACollectionSendsNoUpdate) {
    int updates = 0;
    {
        TTestCollection c(&updates);
        c.AddItem();
        c.AddItem();
        // Forgets the two adds, so what is left to count is what the end of this block sends.
        updates = 0;
    }
    EXPECT_EQ(updates, 0);

    // Items go last first, with the collection still locked.
    std::vector<std::pair<int, int>> log;
    {
        TCollection c(ItemClassOf<TTrackedItem>());
        c.Add();
        c.Add();
        c.Add();
        // Switched on after the adds, so that the log holds what the end of the block destroys.
        // The log itself is declared outside and outlives the collection.
        TTrackedItem::Log = &log;
    }
    // Each pair is the item's ID and the lock count at its destruction.
    EXPECT_THAT(log, ElementsAre(std::pair(2, 1), std::pair(1, 1), std::pair(0, 1)));
}

TEST_F(CollectionTest, MovingAnItemBetweenCollections) {
    TTestCollection from, to;
    from.AddItem();
    TTestItem& item = from.AddItem();
    to.AddItem();
    from.Updates.clear();
    to.Updates.clear();
    // Attaching to the new collection also detaches from the old one, so both change and each gets
    // one report. The item joins at the end, at index 1.
    item.SetCollection(&to);
    EXPECT_EQ(from.Count(), 1);
    EXPECT_EQ(to.Count(), 2);
    EXPECT_EQ(item.Collection(), &to);
    EXPECT_EQ(item.Index(), 1);
    EXPECT_EQ(item.ID(), 1); // numbered by its new collection
    EXPECT_THAT(from.Updates, ElementsAre(nullptr));
    EXPECT_THAT(to.Updates, ElementsAre(nullptr));
}

TEST_F(CollectionTest, ForeignItemIsReportedAndNotAttached) {
    Record();
    TTestCollection c;
    // A local object must not end up owned by the collection, which would delete it. It stays
    // detached because its class is refused.
    TOtherItem other;
    other.SetCollection(&c);
    EXPECT_THAT(Reports, ElementsAre(Report(rkInvalidItem, "Invalid property value 0",
                                            "Invalid property value")));
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(other.Collection(), nullptr);
    EXPECT_EQ(other.Index(), -1);
    EXPECT_THAT(c.Updates, IsEmpty());
}

// --- TCollection: IDs, Items, Assign ------------------------------------------

TEST_F(CollectionTest, IdsAreNeverReused) {
    TTestCollection c;
    EXPECT_EQ(c.AddItem().ID(), 0);
    EXPECT_EQ(c.AddItem().ID(), 1);
    EXPECT_EQ(c.AddItem().ID(), 2);
    c.Clear();
    EXPECT_EQ(c.AddItem().ID(), 3);
    // Holds the next ID to be given out, not the number of items.
    EXPECT_EQ(c.IDCounter(), 4);
}

TEST_F(CollectionTest, BadItemsIndexGivesADetachedStandIn) {
    Record();
    TTestCollection c;
    c.AddItem().Value = 1;
    c.Updates.clear();

    // Items returns a reference and can't answer null, so a bad index yields a spare item of the
    // right class that belongs to no collection.
    TCollectionItem& standIn = c.Items(5);
    EXPECT_THAT(Reports, ElementsAre(Report(rkListIndex, std::string(IndexT) + "5",
                                            "List index out of bounds (5)")));
    ASSERT_NE(dynamic_cast<TTestItem*>(&standIn), nullptr);
    EXPECT_EQ(standIn.Collection(), nullptr);
    EXPECT_EQ(standIn.Index(), -1);
    static_cast<TTestItem&>(standIn).Value = 42; // usable
    // Without a collection, neither this change nor the next call has anyone to inform, and
    // neither is reported as misuse.
    standIn.SetDisplayText("ignored");
    standIn.SetIndex(0);
    // The same object serves every bad index, so a value written to it is still there at the next
    // bad access.
    EXPECT_EQ(&c.Items(-1), &standIn);
    EXPECT_EQ(Reports.size(), 2u);
    EXPECT_THAT(c.Values(), ElementsAre(1));
    EXPECT_THAT(c.Updates, IsEmpty());
}

TEST_F(CollectionTest, AssignCopiesItemByItem) {
    TTestCollection source, dest;
    source.AddItem().Value = 1;
    source.AddItem().Value = 2;
    source.AddItem().Value = 3;
    // The old item used ID 0 in dest. It is removed, and the copies are numbered 1, 2 and 3.
    dest.AddItem().Value = 9;
    dest.Updates.clear();

    dest.Assign(source);
    EXPECT_THAT(dest.Values(), ElementsAre(1, 2, 3));
    EXPECT_THAT(source.Values(), ElementsAre(1, 2, 3));
    EXPECT_NE(&dest.Items(0), &source.Items(0));
    EXPECT_EQ(dest.Items(0).Collection(), &dest);
    EXPECT_THAT(dest.Updates, ElementsAre(nullptr)); // one lock for all of it
    EXPECT_EQ(dest.Items(0).ID(), 1);                // IDs go on

    dest.Assign(dest); // clearing first would lose every item
    EXPECT_THAT(dest.Values(), ElementsAre(1, 2, 3));
}

// An item is no valid source for a collection, even one of the class it holds. The source must be
// checked before the old items are cleared, or the 5 would be lost.
TEST_F(CollectionTest, AssignFromForeignOrNothingIsReported) {
    Record();
    TTestCollection dest;
    dest.AddItem().Value = 5;
    TTestItem foreign;
    dest.Assign(foreign);
    dest.Assign(nullptr);
    EXPECT_THAT(
        Reports,
        ElementsAre(Report(rkAssign, "Cannot assign a %s to a %s TTestItem to TTestCollection",
                           "Cannot assign a TTestItem to a TTestCollection"),
                    Report(rkAssign, "Cannot assign a %s to a %s nil to TTestCollection",
                           "Cannot assign a nil to a TTestCollection")));
    EXPECT_THAT(dest.Values(), ElementsAre(5));
}

// --- the sort -------------------------------------------------------------------

struct TTagged {
    // The only part that is compared; Tag tells elements with equal keys apart, which makes the
    // order of ties visible.
    int Key;
    std::string Tag;
};

int ByKey(TPointer a, TPointer b) {
    const int x = static_cast<TTagged*>(a)->Key, y = static_cast<TTagged*>(b)->Key;
    // Compares instead of subtracting, so the sign is right even for keys whose difference would
    // overflow.
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::string Tags(const TList& l) {
    std::string s;
    for (int i = 0; i < l.Count(); ++i)
        s += (s.empty() ? "" : " ") + static_cast<TTagged*>(l.Items(i))->Tag;
    return s;
}

TEST_F(CollectionTest, SortEmpty) {
    TList l;
    int calls = 0;
    l.Sort([&](TPointer, TPointer) { return ++calls, 0; });
    // There is storage now but still no element, so the sort must go by Count and not by capacity.
    l.SetCapacity(4);
    l.Sort([&](TPointer, TPointer) { return ++calls, 0; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(l.Count(), 0);
}

// With all keys equal any order is sorted, so only the set of pointers is checked: none lost and
// none doubled by the swaps.
TEST_F(CollectionTest, SortAllEqualKeepsEveryElement) {
    std::vector<TTagged> data(100, TTagged{5, ""});
    TList l;
    for (auto& d : data)
        l.Add(&d);
    l.Sort(ByKey);
    ASSERT_EQ(l.Count(), 100);
    std::vector<TPointer> got = Contents(l), want;
    for (auto& d : data)
        want.push_back(&d);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

// The sort is not stable, but its order of ties is fixed, and these expectations pin it. Another
// correct sorting method would fail here.
TEST_F(CollectionTest, SortLeavesTiesInTheAlgorithmsOrder) {
    // By hand: pivot 2b swaps 2a/1b and 2b/2c, giving 1b 1a 2c 2b 2a; [0..2]
    // then swaps 1b/1a, and [3..4] swaps 2b/2a.
    TTagged data[] = {{2, "2a"}, {1, "1a"}, {2, "2b"}, {2, "2c"}, {1, "1b"}};
    TList l;
    for (auto& d : data)
        l.Add(&d);
    l.Sort(ByKey);
    EXPECT_EQ(Tags(l), "1a 1b 2c 2a 2b");

    // Even length, so the pivot is the lower middle: 1a for [0..3] swaps
    // 2a/1b and leaves 1b 1a 2b 2a; [2..3] (pivot 2b) swaps 2b/2a.
    TTagged even[] = {{2, "2a"}, {1, "1a"}, {2, "2b"}, {1, "1b"}};
    TList m;
    for (auto& d : even)
        m.Add(&d);
    m.Sort(ByKey);
    EXPECT_EQ(Tags(m), "1b 1a 2a 2b");
}

TEST_F(CollectionTest, SortOrdersRandomKeys) {
    // The fixed seed makes every run sort the same data. A thousand elements share 50 keys, so
    // there are many ties.
    std::mt19937 rng(12345);
    std::vector<TTagged> data(1000);
    for (auto& d : data)
        d.Key = static_cast<int>(rng() % 50);
    TList l;
    for (auto& d : data)
        l.Add(&d);
    l.Sort(ByKey);
    ASSERT_EQ(l.Count(), 1000);
    std::vector<int> keys;
    for (TPointer p : Contents(l))
        keys.push_back(static_cast<TTagged*>(p)->Key);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    std::vector<TPointer> got = Contents(l), want;
    for (auto& d : data)
        want.push_back(&d);
    std::sort(got.begin(), got.end());
    // Addresses taken in order from one vector already ascend, so want needs no sorting of its
    // own.
    EXPECT_EQ(got, want);
}

// --- re-sorting after one key changed ---------------------------------------

struct TKeyed {
    double Key;
};

// The zones' comparison: NaN compares equal to everything.
int ByDouble(TPointer a, TPointer b) {
    const double x = static_cast<TKeyed*>(a)->Key, y = static_cast<TKeyed*>(b)->Key;
    // With a NaN on either side both comparisons are false and the result is 0. Equality is then
    // no longer transitive: 1 and 3 both equal NaN but not each other, so the final order depends
    // on the steps of the algorithm.
    return x > y ? 1 : (x < y ? -1 : 0);
}

// The pointers lead into Data, so it must not grow or move while they are in use.
std::vector<TPointer> Pointers(std::vector<TKeyed>& Data) {
    std::vector<TPointer> p;
    for (auto& d : Data)
        p.push_back(&d);
    return p;
}

TEST_F(CollectionTest, SortAfterMoveLeavesTheQuicksortsOrder) {
    // A sorted list whose element Moved then takes NewKey: the result must be
    // the quicksort's to the element, ties and NaN included.
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* Name;
        std::vector<double> Keys;
        int Moved;
        double NewKey;
    };
    // In "appended, into the middle" the last element changes from 0 to 25 and belongs between 20
    // and 30. Moved is an index into the list before sorting; -1 says that no single element is
    // known to have moved, and the list, here 3 1 2, may be in any order.
    const TCase cases[] = {
        {"to the front", {1, 2, 3, 4, 5}, 3, 0},
        {"to the end", {1, 2, 3, 4, 5}, 0, 9},
        {"appended, into the middle", {10, 20, 30, 40, 0}, 4, 25},
        {"unchanged", {1, 2, 3}, 1, 2},
        {"onto a neighbour's key", {1, 2, 3, 4, 5}, 0, 4},
        {"zero onto minus zero", {-1, -0.0, 1, 2}, 3, 0.0},
        {"ties elsewhere", {1, 1, 1, 2, 3}, 4, 0},
        {"NaN", {1, 2, 3, 4}, 2, NaN},
        {"NaN among the others", {1, NaN, 3, 4}, 0, 5},
        {"single", {5}, 0, 1},
        {"no moved element", {3, 1, 2}, -1, 0},
    };
    for (const auto& c : cases) {
        std::vector<TKeyed> data;
        for (double k : c.Keys)
            data.push_back({k});
        if (c.Moved >= 0) data[std::size_t(c.Moved)].Key = c.NewKey;
        // Both lists are copied from the same unsorted order before either sort runs. The order of
        // ties depends on the starting order, so sorting one first would spoil the comparison.
        std::vector<TPointer> want = Pointers(data), got = want;
        SortRange(want.data(), 0, int(want.size()) - 1, ByDouble);
        SortAfterMove(got.data(), int(got.size()), c.Moved, ByDouble);
        EXPECT_EQ(got, want) << c.Name;
    }
}

TEST_F(CollectionTest, SortAfterMoveMatchesTheQuicksortOverManyAdditions) {
    // Items appended one at a time and given a key, as zones are: from a
    // wide range (mostly distinct) and from a narrow one (mostly ties).
    for (const int range : {1 << 30, 7}) {
        // The range is also the seed, so each of the two runs repeats exactly.
        std::mt19937 rng(static_cast<unsigned>(range));
        // Created at full size, so the addresses taken below stay valid while the two lists grow.
        std::vector<TKeyed> data(300);
        for (auto& d : data)
            d.Key = double(rng() % unsigned(range));
        std::vector<TPointer> got, want;
        for (auto& d : data) {
            got.push_back(&d);
            want.push_back(&d);
            // Each list goes on from its own previous result, so a difference in one step would
            // carry into the next. The assertion stops at the first.
            SortRange(want.data(), 0, int(want.size()) - 1, ByDouble);
            SortAfterMove(got.data(), int(got.size()), int(got.size()) - 1, ByDouble);
            ASSERT_EQ(got, want) << "range " << range << ", " << got.size() << " items";
        }
    }
}

TEST_F(CollectionTest, SortAfterMoveWithDistinctKeysComparesOncePerItem) {
    // n additions with distinct keys: one pass over the others and a binary
    // search each, where a quicksort would compare about n log n times.
    constexpr int N = 2000;
    std::vector<TKeyed> data(N);
    // 7919 and 2000 have no common factor, so no key repeats. The largest product, 1999 * 7919 =
    // 15830081, fits in an int.
    for (int i = 0; i < N; ++i)
        data[std::size_t(i)].Key = double((i * 7919) % N); // a permutation of 0..N-1
    long compares = 0;
    const auto counting = [&compares](TPointer a, TPointer b) {
        // Counts through a reference, so the total is right even if the comparison is copied on
        // its way into the sort.
        return ++compares, ByDouble(a, b);
    };
    std::vector<TPointer> list;
    long bound = 0;
    for (auto& d : data) {
        list.push_back(&d);
        const int n = int(list.size());
        SortAfterMove(list.data(), n, n - 1, counting);
        // Checking that the other n - 1 items are in order takes n - 2 comparisons, and finding
        // the place takes about log2 n more. For n = 5 that allows 3 + 3 + 1 = 7, for n = 2000 it
        // is 1998 + 11 + 1 = 2010. A single item has no pairs, hence the floor at zero.
        bound += (n - 2 > 0 ? n - 2 : 0) + int(std::ceil(std::log2(double(n)))) + 1;
    }
    // The limit is on the sum over all additions, so one call may exceed its share if others stay
    // below theirs.
    EXPECT_LE(compares, bound);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](TPointer a, TPointer b) { return ByDouble(a, b) < 0; }));
}

} // namespace
