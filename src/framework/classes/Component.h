#pragma once
// TComponent: named objects with an owner that destroys them, and removal notices between
// components that refer to each other.
//
// Rules for class writers
// -----------------------
// * Lifetime. A component with an owner is made with `new` and destroyed by that owner (with
//   `delete`, when the owner itself is destroyed): never hold it in a unique_ptr as well. A
//   component without an owner belongs to whoever made it, normally through std::unique_ptr.
//   Deleting an owned component yourself is allowed: it leaves its owner first.
// * Removal notices are delivered while the dying component is still whole, so a receiver may
//   dynamic_cast it in Notification(). Every `delete` of a component (owner, unique_ptr, plain
//   delete) goes through TComponent's destroying operator delete, which sends all notices and
//   frees the owned components before any destructor runs.
//   A component that is not deleted (a local, a by-value member, std::make_shared) is only
//   destroyed by its destructor chain. To keep it whole for its notices, the destructor of
//   every concrete component class begins with `NotifyDestroying();`. The call is idempotent
//   and cheap, so writing it in every class of a hierarchy is fine; ~TComponent calls it as a
//   last resort, when only the TComponent part is left.
//   Once the notices are out the component has no owner, no owned components and no
//   partners, and is marked csDestroying; its members are destroyed after that.
//   Component classes keep the default alignment (no alignas above 16): delete frees them
//   with the plain operator delete.
// * Notification() overrides call the inherited Notification() first; they must not throw.
//   References that a class keeps to other components are plain pointers, registered with
//   FreeNotification() and cleared in Notification(c, opRemove). The link is mutual: whichever
//   side dies first tells the other, and the link is gone on both sides afterwards.
// * Notices of the family. An owner hears every component that joins or leaves it
//   (Notification(c, opInsert / opRemove)). Its owned components hear of their siblings only
//   when they asked for it with ListenToFamily(): a form of many thousands of components
//   would otherwise send each newcomer's notice to all the others. A reference to a sibling
//   is no reason to listen: FreeNotification() tells of its removal, sibling or not.
// * opInsert notices are sent from the inserted component's TComponent constructor, when its
//   derived parts do not exist yet: receivers may only look at its TComponent part.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/classes/Event.h"
#include "framework/classes/Persistent.h"
#include "framework/core/Set.h"

// g++ 12 takes a `delete` through the destroying operator delete below for a mismatch with
// the plain operator new once both are inlined (a false report: the pair is the class's
// own). It is reported at the destructor of each derived class, so it is silenced for the
// rest of every unit that uses components; ASan still checks real allocation mismatches.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 11
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace vrx {

enum TOperation : uint8_t { opInsert, opRemove };

enum TComponentStateItem : uint8_t {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance,
};
using TComponentState = TSet<TComponentStateItem>;

// A named object that owns its components and hears when those it refers to go away.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Allocation pairs with the class's own deallocation below.
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  // Sends the removal notices while the object is whole, then destroys it.
  static void operator delete(TComponent* p, std::destroying_delete_t);
  // Frees the memory when a constructor throws (no notices: the object never existed).
  static void operator delete(void* p) { ::operator delete(p); }

  TComponent* Owner() const { return owner_; }
  TPersistent* GetOwner() const override { return owner_; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // The owned component at `index`; EListError on a bad index.
  TComponent* Components(int index) const;
  // Position among the owner's components; -1 without an owner.
  int ComponentIndex() const;
  void SetComponentIndex(int index);

  const std::string& Name() const { return name_; }
  // Renames: the name must be empty or an identifier (letter or '_', then letters, digits, '_')
  // and unique, ignoring ASCII case, among the owner's components; EComponentError otherwise.
  virtual void SetName(const std::string& newName);
  // The owned component of that name (ignoring ASCII case); nullptr when there is none or for
  // "". A hashed lookup: forms and charts made from wide tables name many thousands.
  TComponent* FindComponent(std::string_view name) const;

  // Takes `component` over as an owned component (from its previous owner, if any). A name
  // taken among this component's own refuses it (EComponentError) before anything changes.
  void InsertComponent(TComponent* component);
  // Gives up an owned component; the caller owns it afterwards.
  void RemoveComponent(TComponent* component);
  // Destroys every owned component, last first.
  void DestroyComponents();

  // Asks for Notification(component, opRemove) when `component` is destroyed. The request is
  // mutual: `component` is told as well if this one goes first.
  void FreeNotification(TComponent* component);
  // Withdraws the request in both directions.
  void RemoveFreeNotification(TComponent* component);

  // Whether the component hears of the components that join and leave its owner (see the
  // rules above); off for a new component.
  bool ListensToFamily() const { return listensToFamily_; }
  // Asks for (or withdraws) the notices of the owner's family: Notification(c, opInsert) for
  // every component that joins the owner after this one, Notification(c, opRemove) for every
  // one that leaves it. Kept across a change of owner.
  void ListenToFamily(bool listen = true);

  TComponentState ComponentState() const { return state_; }
  // Set by the stream reader around reading a component; Loaded() clears csLoading.
  void SetLoading(bool value);
  void SetReading(bool value);
  // Design-time flag, passed on to every owned component.
  void SetDesigning(bool value, bool setChildren = true);
  void Updating() { state_.Include(csUpdating); }
  void Updated() { state_.Exclude(csUpdating); }

  // Called after the component and its siblings were read from a stream.
  virtual void Loaded();

  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t value) { tag_ = value; }

  // Named event handlers, for the form reader: a form class registers its handlers under the
  // names its form file uses, and `OnClick = Form1ChartClick` in the file finds them while the
  // form is read with this component as root. F is the event type:
  //   RegisterMethod<TNotifyEvent>("Form1ChartClick", [this](TObject* s) { ChartClick(s); });
  // A name registered again (ignoring case) replaces the handler; a name that is not an
  // identifier throws EComponentError.
  template <class F, class C>
  void RegisterMethod(std::string name, C&& handler) {
    AddMethod(std::move(name), TMethod(F(std::forward<C>(handler))));
  }
  void AddMethod(std::string name, TMethod method);
  void RemoveMethod(const std::string& name);
  // The handler of that name (ignoring case); empty when there is none. A class may override
  // it to find handlers its own way.
  virtual TMethod FindMethod(std::string_view name) const;

 protected:
  // Told about insertions into and removals from this component's own components (and, when
  // it listens to its family, its owner's), and about the death of every component this one
  // asked FreeNotification() of. The base clears the mutual free-notification link on
  // opRemove and passes the notice on to the owned components that listen to their family.
  virtual void Notification(TComponent* aComponent, TOperation operation);

  // Throws EComponentError when `newName` is taken among this component's own components.
  virtual void ValidateRename(TComponent* component, const std::string& curName,
                              const std::string& newName) const;
  // The destruction protocol: marks this and its owned components csDestroying, tells every
  // free-notification partner, destroys the owned components and leaves the owner. Call it
  // first in the destructor of each concrete component class; repeated calls do nothing new.
  void NotifyDestroying();

 private:
  void MarkDestroying();
  void RemoveLink(TComponent* other);
  void Forget(const TComponent* component);

  // Names compared and hashed ignoring ASCII case; looked up by string_view without a copy.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;    // owned, in insertion order
  // The named ones among components_, by name (each name once: names are unique there).
  std::unordered_map<std::string, TComponent*, NameHash, NameEqual> named_;
  std::vector<TComponent*> listeners_;     // owned ones listening to their family (joined or asked)
  std::vector<TComponent*> freeNotifies_;  // mutual removal-notice partners
  bool listensToFamily_ = false;
  std::string name_;
  TComponentState state_;
  intptr_t tag_ = 0;
  std::vector<std::pair<std::string, TMethod>> methods_;  // registered handlers, by name
};

// Whether `name` is an identifier as component names must be.
bool IsValidIdent(const std::string& name);

}  // namespace vrx
