#pragma once
// TList: an ordered list of non-owning references. Nothing is freed by the list. A bad index
// is an EListError "List index out of bounds (N)".
#include <algorithm>
#include <vector>

#include "framework/core/Exceptions.h"

namespace vrx {

// An ordered list of references to T, owning nothing.
template <class T>
class TListOf {
 public:
  using pointer = T*;

  int Count() const { return static_cast<int>(items_.size()); }
  // Grows with nullptr or cuts the tail.
  void SetCount(int count) {
    if (count < 0) ThrowListIndexError(count);
    items_.resize(static_cast<size_t>(count), nullptr);
  }
  bool Empty() const { return items_.empty(); }

  T* Items(int index) const { return items_[Checked(index)]; }
  void SetItems(int index, T* item) { items_[Checked(index)] = item; }
  T* operator[](int index) const { return Items(index); }
  T* First() const { return Items(0); }
  T* Last() const { return Items(Count() - 1); }

  // Appends; returns the new item's index.
  int Add(T* item) {
    items_.push_back(item);
    return Count() - 1;
  }
  // Inserts before `index`; index == Count() appends.
  void Insert(int index, T* item) {
    if (index < 0 || index > Count()) ThrowListIndexError(index);
    items_.insert(items_.begin() + index, item);
  }
  void Delete(int index) { items_.erase(items_.begin() + Checked(index)); }
  // Removes the first occurrence; returns its former index, or -1 when absent.
  int Remove(T* item) {
    int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
  }
  // Removes the first occurrence and returns it; nullptr when absent.
  T* Extract(T* item) { return Remove(item) >= 0 ? item : nullptr; }
  int IndexOf(const T* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }
  void Clear() { items_.clear(); }
  void Exchange(int index1, int index2) { std::swap(items_[Checked(index1)], items_[Checked(index2)]); }
  // Takes the item at `curIndex` out and puts it back at `newIndex`.
  void Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    T* item = items_[Checked(curIndex)];
    Checked(newIndex);
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, item);
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  size_t Checked(int index) const {
    if (index < 0 || index >= Count()) ThrowListIndexError(index);
    return static_cast<size_t>(index);
  }
  std::vector<T*> items_;
};

// The framework's untyped list of references.
using TList = TListOf<void>;

}  // namespace vrx
