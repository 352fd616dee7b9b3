#include "framework/classes/Component.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>

#include "framework/core/Exceptions.h"

namespace vrx {

namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names, handler names: equal ignoring ASCII case (identifiers are ASCII).
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

// Searched from the end: what goes is mostly what came last (owners free their components
// last first), and taking the last entry out moves nothing.
void Erase(std::vector<TComponent*>& list, TComponent* c) {
  auto it = std::find(list.rbegin(), list.rend(), c);
  if (it != list.rend()) list.erase(std::next(it).base());
}

// Room for one more, growing by half at a time: reserving just one more would copy the list
// at every insertion (a form of 100,000 components copied it 100,000 times).
void Reserve(std::vector<TComponent*>& list) {
  if (list.size() == list.capacity()) list.reserve(list.size() + list.size() / 2 + 8);
}

}  // namespace

size_t TComponent::NameHash::operator()(std::string_view name) const noexcept {
  // FNV-1a over the folded bytes.
  uint64_t h = 14695981039346656037ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(FoldCase(c));
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

bool TComponent::NameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return SameText(a, b);
}

bool IsValidIdent(const std::string& name) {
  if (name.empty()) return false;
  auto alpha = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
  if (!alpha(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin() + 1, name.end(), [&](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return alpha(c) || std::isdigit(c);
  });
}

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Last resort for components not deleted through operator delete (locals, by-value
  // members) whose classes did not call NotifyDestroying(): only this part is left now.
  NotifyDestroying();
}

// The language hands this form of operator delete an object whose destructor has not run, so the
// destructor must be called explicitly here, after the notices.
void TComponent::operator delete(TComponent* p, std::destroying_delete_t) {
  p->NotifyDestroying();
  // Casting to void* yields the start of the most-derived object, which is the address to free. It
  // relies on the live object's type, so it must precede the destructor call.
  void* memory = dynamic_cast<void*>(p);
  p->~TComponent();
  ::operator delete(memory);
}

void TComponent::MarkDestroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->MarkDestroying();
}

// A second call finds both lists empty and owner_ null, so it falls straight through. That is what
// lets operator delete and several destructors of one hierarchy all call it.
void TComponent::NotifyDestroying() {
  MarkDestroying();
  // Partners first: each is told while this object is whole. The link is cut before the
  // notice, so a receiver that does not call the inherited Notification leaves nothing behind.
  while (!freeNotifies_.empty()) {
    TComponent* partner = freeNotifies_.back();
    freeNotifies_.pop_back();
    Erase(partner->freeNotifies_, this);
    partner->Notification(this, opRemove);
  }
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) ThrowListIndexError(index);
  return components_[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (owner_ == nullptr) return -1;
  const auto& list = owner_->components_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// The index is the final position, because the erase happens before the insert: moving A to 2 in
// A, B, C gives B, C and then B, C, A. Out-of-range values are clamped to the ends.
void TComponent::SetComponentIndex(int index) {
  if (owner_ == nullptr) return;
  auto& list = owner_->components_;
  int count = static_cast<int>(list.size());
  index = std::clamp(index, 0, count - 1);
  int cur = ComponentIndex();
  if (cur == index) return;
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, this);
}

void TComponent::SetName(const std::string& newName) {
  if (newName == name_) return;
  if (!newName.empty() && !IsValidIdent(newName))
    throw EComponentError("'" + newName + "' is not a valid component name");
  if (owner_ != nullptr)
    owner_->ValidateRename(this, name_, newName);
  else
    ValidateRename(nullptr, name_, newName);
  std::string name = newName;  // copied first: the swap below cannot fail
  if (owner_ != nullptr && !SameText(name_, name)) {
    // A change of letter case alone keeps its entry: the keys compare ignoring case.
    if (!name.empty()) owner_->named_.emplace(name, this);
    owner_->Forget(this);
  }
  name_.swap(name);
}

// A change of case only, such as Chart1 to chart1, skips the search; otherwise the component would
// clash with itself.
void TComponent::ValidateRename(TComponent* component, const std::string& curName,
                                const std::string& newName) const {
  if (component != nullptr && !SameText(curName, newName) && component->owner_ == this &&
      FindComponent(newName) != nullptr)
    throw EComponentError("A component named " + newName + " already exists");
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = named_.find(name);
  return it == named_.end() ? nullptr : it->second;
}

void TComponent::Forget(const TComponent* component) {
  if (component->name_.empty()) return;
  auto it = named_.find(component->name_);
  if (it != named_.end() && it->second == component) named_.erase(it);
}

void TComponent::InsertComponent(TComponent* component) {
  if (component == nullptr || component->owner_ == this) return;
  // A name clash refuses the newcomer before anything changes (it stays with its owner).
  if (!component->name_.empty() && FindComponent(component->name_) != nullptr)
    throw EComponentError("A component named " + component->name_ + " already exists");
  // What can fail comes first, so that a failure leaves the component where it was.
  Reserve(components_);
  if (component->listensToFamily_) Reserve(listeners_);
  if (!component->name_.empty()) named_.emplace(component->name_, component);
  if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  if (component->listensToFamily_) listeners_.push_back(component);
  component->owner_ = this;
  if (state_.Contains(csDesigning)) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component == nullptr || component->owner_ != this) return;
  Notification(component, opRemove);
  Erase(components_, component);
  if (component->listensToFamily_) Erase(listeners_, component);
  Forget(component);
  component->owner_ = nullptr;
}

void TComponent::ListenToFamily(bool listen) {
  if (listen == listensToFamily_) return;
  if (owner_ != nullptr) {
    auto& list = owner_->listeners_;
    if (listen) {
      list.push_back(this);
    } else {
      Erase(list, this);
    }
  }
  listensToFamily_ = listen;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    if (c->listensToFamily_) Erase(listeners_, c);
    Forget(c);
    c->owner_ = nullptr;  // freed by its owner: the owner is not told
    delete c;
  }
}

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this) return;
  // Checking one side is enough, since links are added and erased on both sides together. Keeping
  // them free of duplicates lets a single Erase remove a link fully.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
    freeNotifies_.push_back(component);
    component->freeNotifies_.push_back(this);
  }
  state_.Include(csFreeNotification);
  component->state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (component == nullptr) return;
  RemoveLink(component);
}

void TComponent::RemoveLink(TComponent* other) {
  // The link is mutual, so the shorter list tells whether there is one: a chart that many
  // series link with is not searched through for each series' notice after the link is gone.
  const bool mineShorter = freeNotifies_.size() <= other->freeNotifies_.size();
  const auto& shorter = mineShorter ? freeNotifies_ : other->freeNotifies_;
  const TComponent* sought = mineShorter ? other : this;
  if (std::find(shorter.begin(), shorter.end(), sought) == shorter.end()) return;
  Erase(freeNotifies_, other);
  Erase(other->freeNotifies_, this);
}

void TComponent::Notification(TComponent* aComponent, TOperation operation) {
  if (operation == opRemove && aComponent != nullptr) RemoveFreeNotification(aComponent);
  // Owned components that listen to their family hear about it too; a receiver may free some
  // of them, so walk from the end and pull the index back inside the list after every call.
  int i = static_cast<int>(listeners_.size()) - 1;
  while (i >= 0) {
    listeners_[static_cast<size_t>(i)]->Notification(aComponent, operation);
    --i;
    if (i >= static_cast<int>(listeners_.size())) i = static_cast<int>(listeners_.size()) - 1;
  }
}

void TComponent::SetLoading(bool value) {
  if (value)
    state_.Include(csLoading);
  else
    state_.Exclude(csLoading);
}

void TComponent::SetReading(bool value) {
  if (value)
    state_.Include(csReading);
  else
    state_.Exclude(csReading);
}

void TComponent::SetDesigning(bool value, bool setChildren) {
  if (value)
    state_.Include(csDesigning);
  else
    state_.Exclude(csDesigning);
  if (setChildren)
    for (TComponent* c : components_) c->SetDesigning(value, true);
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::AddMethod(std::string name, TMethod method) {
  if (!IsValidIdent(name)) throw EComponentError("'" + name + "' is not a valid handler name");
  // A match is replaced in place and takes the new spelling of the name, so the table holds at
  // most one entry per name, ignoring case.
  for (auto& [n, m] : methods_) {
    if (SameText(n, name)) {
      n = std::move(name);
      m = std::move(method);
      return;
    }
  }
  methods_.emplace_back(std::move(name), std::move(method));
}

void TComponent::RemoveMethod(const std::string& name) {
  std::erase_if(methods_, [&](const auto& entry) { return SameText(entry.first, name); });
}

TMethod TComponent::FindMethod(std::string_view name) const {
  const std::string key(name);
  for (const auto& [n, m] : methods_)
    if (SameText(n, key)) return m;
  return {};
}

}  // namespace vrx
