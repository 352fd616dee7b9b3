#pragma once
// The maker's base classes that the chart objects derive from: a persistent object made with
// an owner, a component with the design-time About text, and a collection that reports its
// owner.
#include <cstdint>
#include <string>

#include "framework/classes/Collection.h"
#include "framework/classes/Component.h"
#include "framework/classes/Persistent.h"
#include "framework/core/Version.h"

namespace vrx {

// The package the maker's design-time tools show; the version follows the project's.
inline constexpr const char* kVRXPackageName = "VRX Chart";
inline constexpr const char* kVRXPackageVersion = kVRXVersion;

// A persistent object made with an owner. The framework's "virtual constructor" is a
// TVRXObjectClass: a factory that makes an object of a given class with an owner.
class TVRXObject : public TPersistent {
 public:
  explicit TVRXObject(TPersistent* owner) : owner_(owner) {}
  TPersistent* GetOwner() const override { return owner_; }

 private:
  TPersistent* owner_;
};

using TVRXObjectClass = TVRXObject* (*)(TPersistent* owner);
template <class T>
TVRXObject* CreateVRXObject(TPersistent* owner) {
  return new T(owner);
}
// The class of T, e.g. `TVRXObjectClass cls = VRXObjectClassOf<TVRXChartValues>;`.
template <class T>
constexpr TVRXObjectClass VRXObjectClassOf = &CreateVRXObject<T>;

// The component base of the maker's library. `About` is a design-time text: reading gives
// "VRX Chart <version>", writing is ignored, and it is never stored.
class TVRXCustomComponent : public TComponent {
 public:
  explicit TVRXCustomComponent(TComponent* owner) : TComponent(owner) {}
  ~TVRXCustomComponent() override { NotifyDestroying(); }

  std::string About() const;
  void SetAbout(const std::string& /*value*/) {}
  // The component-identification answer of the maker's packages: the constant 1.
  virtual uint8_t getVRXPackage() const { return 1; }
  // The name of the package the component comes from.
  static std::string VRXPackageName() { return kVRXPackageName; }
};

// A collection that remembers the object owning it and reports it through GetOwner().
class TVRXCollection : public TCollection {
 public:
  TVRXCollection(TPersistent* owner, TCollectionItemClass itemClass) : TCollection(itemClass, owner) {}
  TPersistent* Owner() const { return GetOwner(); }
};

}  // namespace vrx
