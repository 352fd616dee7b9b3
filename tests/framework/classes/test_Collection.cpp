/*
 * Checks a collection and its items through a recorder that overrides the collection's two hooks,
 * Update and Notify, and logs what they are told. Most table cases start from the values 10, 20,
 * 30 with the logs cleared, make one change, then compare the values and the reports with what is
 * expected. Separate tests follow items through copying, lookup by ID, moves between collections
 * and destruction. Throughout, the collection frees the items that are in it, while an item taken
 * out belongs to the test.
 */
#include "framework/classes/Collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"

namespace vrx {
namespace {

struct TPointItem : TCollectionItem {
  explicit TPointItem(TCollection* c) : TCollectionItem(c) {}
  void Assign(const TPersistent* source) override {
    // The cast fails for any other class, and for null, and the base then deals with the source;
    // for a class it cannot copy it raises the assignment error.
    if (auto* p = dynamic_cast<const TPointItem*>(source)) {
      value = p->value;
      // False reports this item alone, so the recorder logs its index rather than -1.
      Changed(false);
      return;
    }
    TCollectionItem::Assign(source);
  }
  // Reports the change, unlike a direct write to the field. Cases that expect just the report of
  // an Add or Insert write the field instead.
  void SetValue(int v) {
    value = v;
    Changed(false);
  }
  int value = 0;
};

// An item class without a copy of its own.
struct TPlainItem : TCollectionItem {
  using TCollectionItem::TCollectionItem;
};

// Records every change report: the index of the reported item, or -1 for the collection.
struct TRecorder : TCollectionOf<TPointItem> {
  explicit TRecorder(TPersistent* owner = nullptr) : TCollectionOf(ItemClassOf<TPointItem>, owner) {}
  void Update(TCollectionItem* item) override { updates.push_back(item ? item->Index() : -1); }
  // Notes have the form "kind:ID". The ID is used because it stays with the item while indexes
  // shift.
  void Notify(TCollectionItem* item, TCollectionNotification n) override {
    // Only the base part: an item leaving from its own destructor has lost its derived part.
    notes.push_back(std::to_string(n) + ":" + std::to_string(item->ID()));
  }
  std::vector<int> updates;
  std::vector<std::string> notes;
};

std::vector<int> Values(const TRecorder& c) {
  std::vector<int> v;
  for (int i = 0; i < c.Count(); ++i) v.push_back(c.Items(i)->value);
  return v;
}

// Fills with values 10, 20, 30 and forgets the reports that made them.
void Fill(TRecorder& c) {
  // Written straight to the field, so no item reports arise. In a new collection the three items
  // get the IDs 0, 1 and 2.
  for (int v : {10, 20, 30}) c.Add()->value = v;
  c.updates.clear();
  c.notes.clear();
}

struct ChangeCase {
  // Also used as the name of the test case, so it must be unique in the table and hold no spaces
  // or punctuation.
  const char* what;
  std::function<void(TRecorder&)> change;
  std::vector<int> values;   // after the change
  std::vector<int> updates;  // reports, in order
};

class CollectionChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CollectionChange, ReportsOncePerChange) {
  TRecorder c;
  Fill(c);
  GetParam().change(c);
  EXPECT_EQ(Values(c), GetParam().values);
  EXPECT_EQ(c.updates, GetParam().updates);
}

// Insert accepts an index equal to the count, which appends. SetIndex takes the item out and puts
// it back at its new place: moving index 0 to 2 gives 20, 30, 10, and -5 is clamped to 0, giving
// 30, 10, 20. A move to the same index reports nothing. An item deleted directly leaves its
// collection by itself, with the same report as Delete.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectionChange,
    ::testing::Values(
        ChangeCase{"Add", [](TRecorder& c) { c.Add(); }, {10, 20, 30, 0}, {-1}},
        ChangeCase{"Insert", [](TRecorder& c) { c.Insert(1)->value = 15; }, {10, 15, 20, 30}, {-1}},
        ChangeCase{"InsertAtEnd", [](TRecorder& c) { c.Insert(3); }, {10, 20, 30, 0}, {-1}},
        ChangeCase{"Delete", [](TRecorder& c) { c.Delete(1); }, {10, 30}, {-1}},
        ChangeCase{"Clear", [](TRecorder& c) { c.Clear(); }, {}, {-1}},
        ChangeCase{"ItemChange", [](TRecorder& c) { c.Items(2)->SetValue(7); }, {10, 20, 7}, {2}},
        ChangeCase{"SetIndex", [](TRecorder& c) { c.Items(0)->SetIndex(2); }, {20, 30, 10}, {-1}},
        ChangeCase{"SetIndexClamped", [](TRecorder& c) { c.Items(2)->SetIndex(-5); }, {30, 10, 20}, {-1}},
        ChangeCase{"SetIndexSame", [](TRecorder& c) { c.Items(1)->SetIndex(1); }, {10, 20, 30}, {}},
        ChangeCase{"Batch",
                   [](TRecorder& c) {
                     // The steps give 10, 20, 30, 40, then 20, 30, 40, then 21, 30, 40. Even the
                     // item changes inside the batch are folded into one report for the whole
                     // collection.
                     c.BeginUpdate();
                     c.Add()->SetValue(40);
                     c.Delete(0);
                     c.Items(0)->SetValue(21);
                     c.EndUpdate();
                   },
                   {21, 30, 40},
                   {-1}},
        ChangeCase{"NestedBatch",
                   [](TRecorder& c) {
                     c.BeginUpdate();
                     c.BeginUpdate();
                     c.Add();
                     // Only lowers the nesting depth; a report here would add a second -1 to the
                     // log.
                     c.EndUpdate();
                     c.Add();
                     c.EndUpdate();
                   },
                   {10, 20, 30, 0, 0},
                   {-1}},
        ChangeCase{"ItemLeavesByDelete", [](TRecorder& c) { delete c.Items(0); }, {20, 30}, {-1}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Collection, NotifiesAddedDeletingAndExtracting) {
  TRecorder c;
  Fill(c);
  // The second item has ID 1. It is announced as deleting first and as extracting after that, both
  // times with the same ID.
  c.Delete(1);
  EXPECT_EQ(c.notes, (std::vector<std::string>{std::to_string(cnDeleting) + ":1",
                                               std::to_string(cnExtracting) + ":1"}));
}

struct BadIndex {
  const char* what;
  std::function<void(TRecorder&)> call;
  const char* message;
};

class CollectionBadIndex : public ::testing::TestWithParam<BadIndex> {};

TEST_P(CollectionBadIndex, ThrowsListErrorAndChangesNothing) {
  TRecorder c;
  Fill(c);
  // Caught by hand rather than with EXPECT_THROW so that the message can be compared as well.
  try {
    GetParam().call(c);
    FAIL() << GetParam().what;
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), GetParam().message);
  }
  EXPECT_EQ(Values(c), (std::vector<int>{10, 20, 30}));
  EXPECT_TRUE(c.updates.empty());
}

// Insert's first bad index is 4, not 3, because 3 is the count and means the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectionBadIndex,
    ::testing::Values(
        BadIndex{"ItemsPastEnd", [](TRecorder& c) { c.Items(3); }, "List index out of bounds (3)"},
        BadIndex{"ItemsNegative", [](TRecorder& c) { c.Items(-1); }, "List index out of bounds (-1)"},
        BadIndex{"Delete", [](TRecorder& c) { c.Delete(3); }, "List index out of bounds (3)"},
        BadIndex{"Insert", [](TRecorder& c) { c.Insert(4); }, "List index out of bounds (4)"},
        BadIndex{"InsertNegative", [](TRecorder& c) { c.Insert(-1); }, "List index out of bounds (-1)"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Collection, AssignCopiesItemsInOneReport) {
  TRecorder src, dst;
  Fill(src);
  dst.Add()->value = 99;
  dst.updates.clear();
  // The old item 99 is replaced, not kept in front. Each copied item calls Changed, yet one report
  // comes out because Assign runs as a batch.
  dst.Assign(&src);
  EXPECT_EQ(Values(dst), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(dst.updates, (std::vector<int>{-1}));
  // Copying an empty collection empties the target.
  TRecorder empty;
  dst.Assign(&empty);
  EXPECT_EQ(dst.Count(), 0);
}

TEST(Collection, AssignOfItemsWithoutCopyFailsWithTheAssignmentError) {
  TCollection src(ItemClassOf<TPlainItem>), dst(ItemClassOf<TPlainItem>);
  // One item is needed: with an empty source no item would be copied and nothing would fail.
  src.Add();
  try {
    dst.Assign(&src);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPlainItem to a TPlainItem.");
  }
  EXPECT_EQ(dst.UpdateCount(), 0);  // the batch is closed even on failure
}

TEST(Collection, AssignFromAForeignClassFails) {
  TRecorder dst;
  TPlainItem loose(nullptr);
  try {
    dst.Assign(&loose);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPlainItem to a TRecorder.");
  }
}

TEST(Collection, OwnerItemsAndIds) {
  TRecorder owner;  // any persistent object can own a collection
  TRecorder c(&owner);
  EXPECT_EQ(c.GetOwner(), &owner);
  EXPECT_EQ(c.ItemClass(), ItemClassOf<TPointItem>);
  TPointItem* a = c.Add();
  TPointItem* b = c.Add();
  EXPECT_EQ(a->Collection(), &c);
  EXPECT_EQ(a->GetOwner(), &c);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(a->DisplayName(), "TPointItem");
  // After the delete, index and ID part ways: b moves to index 0 but keeps its ID, and the new
  // item gets index 1 with the next ID.
  int idB = b->ID();
  c.Delete(0);
  EXPECT_EQ(c.Add()->ID(), idB + 1);  // ids are never reused
  EXPECT_EQ(c.FindItemID(idB), b);
  EXPECT_EQ(c.FindItemID(-7), nullptr);
}

// Every item is found by its ID however the items were put in, moved and taken out.
TEST(Collection, ItemsAreFoundByIdInAnyOrder) {
  TRecorder c;
  std::vector<TCollectionItem*> items;
  const auto check = [&](const char* step) {
    for (TCollectionItem* item : items) EXPECT_EQ(c.FindItemID(item->ID()), item) << step;
    // The newly added item has the highest ID so far, so one above it must be unknown. The item
    // stays in the collection, so it has to join the expected list too.
    EXPECT_EQ(c.FindItemID(c.Add()->ID() + 1), nullptr) << step;
    items.push_back(c.Items(c.Count() - 1));
  };
  for (int i = 0; i < 5; ++i) items.push_back(c.Add());
  check("added");
  c.Delete(2);
  // Drops the pointer to the item just freed; check would otherwise read through it.
  items.erase(items.begin() + 2);
  check("deleted");
  // Puts the newest ID in front of older ones, so IDs no longer rise with the index and a lookup
  // may not rely on that order.
  items.push_back(c.Insert(1));
  check("inserted in front");
  c.Clear();
  items.clear();
  for (int i = 0; i < 3; ++i) items.push_back(c.Add());
  items[2]->SetIndex(0);
  check("moved");
}

TEST(Collection, ItemMovesBetweenCollections) {
  TRecorder a, b;
  Fill(a);
  TPointItem* item = a.Items(0);
  // The object itself moves, with its value, and each collection reports once.
  item->SetCollection(&b);
  EXPECT_EQ(Values(a), (std::vector<int>{20, 30}));
  EXPECT_EQ(Values(b), (std::vector<int>{10}));
  EXPECT_EQ(a.updates, (std::vector<int>{-1}));
  EXPECT_EQ(b.updates, (std::vector<int>{-1}));
  item->SetCollection(nullptr);  // ours now
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(item->Index(), -1);
  delete item;
}

TEST(Collection, ItemMadeDirectlyKnowsItsCollectionButIsNotInIt) {
  TRecorder c;
  auto* item = new TPointItem(&c);
  EXPECT_EQ(item->Collection(), &c);
  EXPECT_EQ(c.Count(), 0);
  // The item already names c as its collection, so SetCollection may not skip the call as
  // unchanged; the item would stay outside and leak.
  item->SetCollection(&c);
  EXPECT_EQ(c.Count(), 1);  // and c frees it
}

TEST(Collection, NoReportsWhileTheCollectionIsDestroyed) {
  // Update of a destroyed derived collection must not run: ASan/UBSan would flag it.
  auto* c = new TRecorder;
  // Gives the destruction three items to free, at a time when the recorder's own vectors are
  // already gone.
  Fill(*c);
  delete c;
}

}  // namespace
}  // namespace vrx
