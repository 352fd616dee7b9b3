/*
 * Keeps an ordered list of owned items, numbers them as they enter and reports changes through the
 * Update hook. Add and Insert make an item with the class factory and hand it to InsertItem;
 * Delete and RemoveItem take it out through Detach, which cuts its link to the collection. The
 * item's inserted_ and collection_ mirror its place in the list, and its destructor relies on them
 * to decide whether it must still leave. Reports pass through Changed, which stays silent while
 * updateCount_ is not zero.
 */
#include "framework/classes/Collection.h"

#include <algorithm>
#include <iterator>

#include "framework/core/Exceptions.h"

namespace vrx {

// --- TCollectionItem ---

TCollectionItem::TCollectionItem(TCollection* collection) : collection_(collection) {}

TCollectionItem::~TCollectionItem() {
  if (inserted_ && collection_ != nullptr) collection_->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* collection) {
  // An item just made for this collection has the same pointer but is not inserted yet, so it must
  // go on to InsertItem; only an item already in the list stops here.
  if (collection == collection_ && (inserted_ || collection == nullptr)) return;
  if (inserted_ && collection_ != nullptr) collection_->RemoveItem(this);
  collection_ = collection;
  if (collection != nullptr) collection->InsertItem(this, collection->Count());
}

int TCollectionItem::Index() const {
  if (!inserted_ || collection_ == nullptr) return -1;
  const auto& items = collection_->items_;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
  int cur = Index();
  if (cur < 0) return;
  auto& items = collection_->items_;
  index = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
  if (index == cur) return;
  // The index is the final position, counted after the removal: in A B C D, moving A to 2 leaves B
  // C D and then gives B C A D.
  items.erase(items.begin() + cur);
  items.insert(items.begin() + index, this);
  collection_->idsAscending_ = false;
  Changed(true);
}

std::string TCollectionItem::DisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const std::string&) { Changed(false); }

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

void TCollectionItem::Changed(bool allItems) {
  if (!inserted_ || collection_ == nullptr || collection_->updateCount_ != 0) return;
  collection_->Update(allItems ? nullptr : this);
}

// --- TCollection ---

TCollection::TCollection(TCollectionItemClass itemClass, TPersistent* owner)
    : itemClass_(itemClass), owner_(owner) {}

TCollection::~TCollection() {
  // No reports while going away: the derived parts are gone already.
  updateCount_ = 1;
  while (!items_.empty()) {
    TCollectionItem* item = items_.back();
    items_.pop_back();
    item->inserted_ = false;
    item->collection_ = nullptr;
    delete item;
  }
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
  return items_[static_cast<size_t>(index)];
}

void TCollection::SetItems(int index, const TCollectionItem* source) { Items(index)->Assign(source); }

TCollectionItem* TCollection::NewItem() {
  if (itemClass_ == nullptr) throw EInvalidOperation("The collection " + ClassName() + " has no item class");
  return itemClass_(this);
}

TCollectionItem* TCollection::Add() {
  TCollectionItem* item = NewItem();
  InsertItem(item, Count());
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  if (index < 0 || index > Count()) ThrowListIndexError(index);
  TCollectionItem* item = NewItem();
  InsertItem(item, index);
  return item;
}

void TCollection::Delete(int index) {
  TCollectionItem* item = Items(index);
  Notify(item, cnDeleting);
  // Out of the list before its destructor runs, so nobody walking the collection meets a
  // half-destroyed item; the change is reported once it is gone.
  Detach(item);
  delete item;
  Changed();
}

void TCollection::Clear() {
  // Keeps each Delete silent. Within Assign the count goes from 1 to 2 and back to 1, so only the
  // outer EndUpdate reports.
  BeginUpdate();
  try {
    while (!items_.empty()) Delete(Count() - 1);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
  // Items added at the end stand in the order of their IDs, which a form reader looks up for
  // each reference it resolves: searched by halves then, not item by item.
  if (idsAscending_) {
    // Finds the first ID not below the sought one, which may be a different ID: with 0, 2, 5 and a
    // search for 3 it stops at 5, and the result is nullptr.
    const auto it = std::lower_bound(items_.begin(), items_.end(), id,
                                     [](const TCollectionItem* item, int sought) { return item->id_ < sought; });
    return it != items_.end() && (*it)->id_ == id ? *it : nullptr;
  }
  for (TCollectionItem* item : items_)
    if (item->id_ == id) return item;
  return nullptr;
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  if (updateCount_ > 0) --updateCount_;
  Changed();
}

void TCollection::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TCollection*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Assigning from itself would otherwise clear the source before it is copied.
  if (other == this) return;
  BeginUpdate();
  try {
    Clear();
    for (int i = 0; i < other->Count(); ++i) Add()->Assign(other->Items(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item, int index) {
  // An empty list is trivially in order, so halving becomes possible again after earlier moves;
  // nextId_ is not reset, so old IDs do not return.
  if (items_.empty()) idsAscending_ = true;
  if (index != Count()) idsAscending_ = false;  // the new, highest ID before others
  items_.insert(items_.begin() + index, item);
  item->collection_ = this;
  item->inserted_ = true;
  item->id_ = nextId_++;
  Notify(item, cnAdded);
  Changed();
}

void TCollection::Detach(TCollectionItem* item) {
  Notify(item, cnExtracting);
  // From the end: items mostly go last first (Clear, a chart dropping its last entries).
  auto it = std::find(items_.rbegin(), items_.rend(), item);
  // A reverse iterator's base() is one place further on, hence the step: for B in A B C, it.base()
  // is at C and std::next(it).base() at B.
  if (it != items_.rend()) items_.erase(std::next(it).base());
  item->inserted_ = false;
  item->collection_ = nullptr;
}

void TCollection::RemoveItem(TCollectionItem* item) {
  Detach(item);
  Changed();
}

}  // namespace vrx
