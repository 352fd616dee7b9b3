/*
 * Checks class names, the assignment protocol and owner reporting of the persistent base classes
 * through small local subclasses. Assignment involves both sides: the destination's Assign tries
 * the source types it knows, then the base version gives the source a chance through AssignTo, and
 * a pair that neither side handles ends in EConvertError. The parameter tables point at file-level
 * objects, which therefore outlive the tests that use them.
 */
#include "framework/classes/Persistent.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/classes/VRXBase.h"
#include "framework/core/Exceptions.h"

namespace vrx {

// Declared outside the anonymous namespace, as is TBox, so that names with different qualifiers in
// front are covered.
struct TNamedInVrx : TPersistent {};

namespace inner {
template <class T>
struct TBox : TPersistent {};
}  // namespace inner

namespace {

struct TFoo : TPersistent {};

// Copies from its own class and from TFoo; anything else goes to the base.
struct TBar : TPersistent {
  void Assign(const TPersistent* source) override {
    // The cast yields null both for a foreign class and for a null source, so both reach the base
    // call, which words the second case as "a nil".
    if (auto* b = dynamic_cast<const TBar*>(source)) {
      value = b->value;
      return;
    }
    TPersistent::Assign(source);
  }
  int value = 0;
};

// Knows how to put itself into a TBar: the other direction of Assign.
struct TBarSource : TPersistent {
  // Reached from TBar::Assign by way of the base Assign, since a TBarSource is not a TBar. The
  // value 77 shows which path filled the destination.
  void AssignTo(TPersistent* dest) const override {
    if (auto* b = dynamic_cast<TBar*>(dest)) {
      b->value = 77;
      return;
    }
    TPersistent::AssignTo(dest);
  }
};

struct ClassNameCase {
  const TObject* object;
  const char* name;
};

TFoo foo;
TNamedInVrx named;
inner::TBox<TFoo> box;
TVRXObject vrxObject(nullptr);

class ClassNameOf : public ::testing::TestWithParam<ClassNameCase> {};

TEST_P(ClassNameOf, IsTheUnqualifiedMostDerivedName) {
  EXPECT_EQ(GetParam().object->ClassName(), GetParam().name);
  EXPECT_EQ(GetParam().object->ClassName(), GetParam().name);  // the cached answer
}

// Only the qualifier of the class itself is dropped: the TBox case keeps the full qualified name
// inside its template argument.
INSTANTIATE_TEST_SUITE_P(Cases, ClassNameOf,
                         ::testing::Values(ClassNameCase{&foo, "TFoo"}, ClassNameCase{&named, "TNamedInVrx"},
                                           ClassNameCase{&box, "TBox<vrx::(anonymous namespace)::TFoo>"},
                                           ClassNameCase{&vrxObject, "TVRXObject"}));

TEST(Persistent, ClassNameThroughABasePointerIsTheDerivedName) {
  TBar bar;
  const TPersistent& p = bar;
  EXPECT_EQ(p.ClassName(), "TBar");
}

struct AssignCase {
  const TPersistent* source;
  const char* message;  // nullptr: succeeds
};

// A class with virtual functions is not an aggregate and cannot be brace-filled, so a lambda sets
// the value. It must differ from the default 0 for the copy to be noticed.
TBar barSource = [] {
  TBar b;
  b.value = 5;
  return b;
}();
TBarSource handOver;

class AssignToBar : public ::testing::TestWithParam<AssignCase> {};

TEST_P(AssignToBar, CopiesOrFailsWithTheFrameworkMessage) {
  TBar dest;
  if (GetParam().message == nullptr) {
    dest.Assign(GetParam().source);
    // A fresh TBar holds 0; barSource gives 5 and handOver gives 77, so nonzero proves that either
    // route delivered.
    EXPECT_NE(dest.value, 0);
    return;
  }
  try {
    dest.Assign(GetParam().source);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), GetParam().message);
  }
  // A refused assignment must leave the destination at its default.
  EXPECT_EQ(dest.value, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssignToBar,
                         ::testing::Values(AssignCase{&barSource, nullptr}, AssignCase{&handOver, nullptr},
                                           AssignCase{&foo, "Cannot assign a TFoo to a TBar."},
                                           AssignCase{nullptr, "Cannot assign a nil to a TBar."}));

TEST(Persistent, BaseAssignBetweenUnrelatedClassesFails) {
  TFoo a;
  TBar b;
  EXPECT_THROW(a.Assign(&b), EConvertError);
  EXPECT_EQ(a.GetOwner(), nullptr);
}

TEST(VRXBase, ObjectReportsItsOwner) {
  TFoo owner;
  TVRXObject o(&owner);
  EXPECT_EQ(o.GetOwner(), &owner);
  // The class value is called like a constructor with the owner. The caller holds the result here,
  // and it is destroyed before the owner declared above it.
  TVRXObjectClass cls = VRXObjectClassOf<TVRXObject>;
  std::unique_ptr<TVRXObject> made(cls(&owner));
  EXPECT_EQ(made->GetOwner(), &owner);
  EXPECT_EQ(made->ClassName(), "TVRXObject");
}

TEST(VRXBase, CustomComponentAboutIsFixed) {
  TVRXCustomComponent c(nullptr);
  const std::string about = c.About();
  EXPECT_EQ(about, std::string("VRX Chart ") + kVRXPackageVersion);
  // The setter accepts the text, but the getter must go on returning the fixed string.
  c.SetAbout("something else");
  EXPECT_EQ(c.About(), about);
  EXPECT_EQ(c.getVRXPackage(), 1);
  EXPECT_EQ(TVRXCustomComponent::VRXPackageName(), "VRX Chart");
}

// Inherits the base constructors, so it can be built with the same arguments as TCollectionItem.
struct TVItem : TCollectionItem {
  using TCollectionItem::TCollectionItem;
};

TEST(VRXBase, CollectionReportsItsOwner) {
  TVRXCustomComponent owner(nullptr);
  TVRXCollection c(&owner, ItemClassOf<TVItem>);
  EXPECT_EQ(c.Owner(), &owner);
  EXPECT_EQ(c.GetOwner(), &owner);
  // Add builds the item from the class handed to the collection's constructor, so the name is
  // TVItem and not the base's.
  EXPECT_EQ(c.Add()->ClassName(), "TVItem");
}

}  // namespace
}  // namespace vrx
