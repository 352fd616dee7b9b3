#pragma once
// TCollection and TCollectionItem: an ordered, owning list of items of one item class, with
// a change hook (Update) that the collection calls after every change.
//
// Change reports: adding, inserting, deleting, clearing and moving items are changes of the
// whole collection, reported as Update(nullptr); an item reports its own change with
// Changed(false), which becomes Update(item). Between BeginUpdate() and the matching
// EndUpdate() nothing is reported; EndUpdate() reports Update(nullptr) once.
//
// Items belong to their collection: Delete/Clear/the collection's destructor free them, out of
// the list before their destructors run. Deleting an item yourself also takes it out, but
// only from ~TCollectionItem, after its derived parts are gone: prefer Delete().
// Item classes are created through their factory (TCollectionItemClass), so a collection can
// make the right subclass when it adds an item or reads one from a stream. An item made
// directly for a collection (`new TMyItem(coll)`) knows it but is not in it until
// SetCollection(coll).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/classes/Persistent.h"

namespace vrx {

class TCollection;
class TCollectionItem;

// The "class" of the items of a collection: makes a new item for `collection` (which it must
// not insert itself: the collection does).
using TCollectionItemClass = TCollectionItem* (*)(TCollection* collection);

// The item class of T, e.g. `TCollection(ItemClassOf<TMyItem>)`.
template <class T>
TCollectionItem* CreateCollectionItem(TCollection* collection) {
  return new T(collection);
}
template <class T>
constexpr TCollectionItemClass ItemClassOf = &CreateCollectionItem<T>;

enum TCollectionNotification : uint8_t { cnAdded, cnExtracting, cnDeleting };

// An item of a TCollection, owned by it.
class TCollectionItem : public TPersistent {
 public:
  // Records the collection it is made for; the collection inserts it (Add/Insert).
  explicit TCollectionItem(TCollection* collection);
  // Leaves the collection, which reports the change.
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return collection_; }
  // Moves the item into `collection` (leaving the previous one); nullptr takes it out, and
  // the caller then owns it.
  void SetCollection(TCollection* collection);
  // Whether the item is in its collection's list (an item made for a collection is not until
  // it is inserted).
  bool Inserted() const { return inserted_ && collection_ != nullptr; }
  // Position in the collection; -1 outside one.
  int Index() const;
  // Moves the item to `index` (clamped into the collection); a whole-collection change.
  virtual void SetIndex(int index);
  // Unique within the collection for its lifetime, in order of insertion.
  int ID() const { return id_; }
  // The text that lists show for the item; the default is the class name.
  virtual std::string DisplayName() const;
  virtual void SetDisplayName(const std::string& value);
  TPersistent* GetOwner() const override;

 protected:
  // Reports a change: Update(this), or Update(nullptr) when `allItems`.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  bool inserted_ = false;
  int id_ = 0;
};

// An ordered, owning list of items of one class, reporting every change (Update).
class TCollection : public TPersistent {
 public:
  explicit TCollection(TCollectionItemClass itemClass, TPersistent* owner = nullptr);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  TCollectionItemClass ItemClass() const { return itemClass_; }
  TPersistent* GetOwner() const override { return owner_; }

  int Count() const { return static_cast<int>(items_.size()); }
  // The item at `index`; EListError "List index out of bounds (N)" on a bad index.
  TCollectionItem* Items(int index) const;
  // Copies `source` into the item at `index` (the item's Assign).
  void SetItems(int index, const TCollectionItem* source);
  // A new item of the item class at the end.
  TCollectionItem* Add();
  // A new item at `index` (0..Count()); EListError otherwise.
  TCollectionItem* Insert(int index);
  // Frees the item at `index`; EListError on a bad index.
  void Delete(int index);
  // Frees every item, last first; one change report (also for an empty collection).
  void Clear();
  // The item whose ID() is `id`, or nullptr.
  TCollectionItem* FindItemID(int id) const;

  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  // From another collection: clear, then one new item per source item, each assigned from
  // its source item, in one change report. Anything else: the framework's assignment error.
  void Assign(const TPersistent* source) override;

 protected:
  // The change hook, after every change: the item that changed, nullptr for the collection.
  virtual void Update(TCollectionItem* item);
  // Told when an item enters, is about to leave, or is about to be freed.
  virtual void Notify(TCollectionItem* item, TCollectionNotification action);
  // Calls Update(nullptr) unless an update batch is open.
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item, int index);
  void RemoveItem(TCollectionItem* item);
  void Detach(TCollectionItem* item);
  TCollectionItem* NewItem();

  TCollectionItemClass itemClass_;
  TPersistent* owner_;
  std::vector<TCollectionItem*> items_;
  int updateCount_ = 0;
  int nextId_ = 0;
  bool idsAscending_ = true;  // items_ in the order of their IDs (FindItemID searches by halves)
};

// Typed access for a collection whose items are all TItem (or derived from it):
// `class TSeriesColl : public TCollectionOf<TSeriesItem> { ... }`.
template <class TItem, class TBase = TCollection>
class TCollectionOf : public TBase {
 public:
  using TBase::TBase;
  TItem* Items(int index) const { return static_cast<TItem*>(TBase::Items(index)); }
  TItem* Add() { return static_cast<TItem*>(TBase::Add()); }
  TItem* Insert(int index) { return static_cast<TItem*>(TBase::Insert(index)); }
};

}  // namespace vrx
