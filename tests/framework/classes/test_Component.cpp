#include "framework/classes/Component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"

namespace vrx {
namespace {

// Everything any watcher was told, in order: "<receiver> <op> <dying class>".
std::vector<std::string>* gLog = nullptr;

struct TProbe;

// A component that keeps one reference to another component, cleared by removal notices, and
// logs every notice together with the class the dying object still has.
struct TWatcher : TComponent {
  explicit TWatcher(TComponent* owner, std::string tag = "w") : TComponent(owner), tag(std::move(tag)) {}
  ~TWatcher() override { NotifyDestroying(); }

  void Watch(TComponent* c) {
    ref = c;
    if (c) c->FreeNotification(this);
  }
  void Notification(TComponent* c, TOperation op) override;

  TComponent* ref = nullptr;
  std::string tag;
};

// A most-derived class with state of its own, whose removal notice must show it whole.
struct TProbe : TWatcher {
  explicit TProbe(TComponent* owner, std::string tag = "p") : TWatcher(owner, std::move(tag)) {}
  ~TProbe() override { NotifyDestroying(); }
  std::vector<int> payload{1, 2, 3};
};

void TWatcher::Notification(TComponent* c, TOperation op) {
  TComponent::Notification(c, op);
  if (gLog && op == opRemove)
    gLog->push_back(tag + " remove " + c->ClassName() + (dynamic_cast<TProbe*>(c) ? " probe-whole" : ""));
  if (op == opRemove && c == ref) ref = nullptr;
}

// A class that forgets the destructor rule: heap deletes still see it whole.
struct TForgetful : TComponent {
  using TComponent::TComponent;
  std::string text = "forgetful";
};

struct LogScope {
  LogScope() { gLog = &log; }
  ~LogScope() { gLog = nullptr; }
  std::vector<std::string> log;
};

TEST(Component, OwnerFreesOwnedComponentsAndTheyLeaveTheOwnerWhenFreedFirst) {
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* a = new TProbe(owner.get());
  auto* b = new TProbe(owner.get());
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(0), a);
  EXPECT_EQ(a->Owner(), owner.get());
  EXPECT_EQ(b->ComponentIndex(), 1);
  delete a;  // leaves the owner
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), b);
  EXPECT_THROW(owner->Components(1), EListError);
  owner.reset();  // frees b; ASan reports a leak or double free otherwise
}

TEST(Component, ComponentsIndexErrorUsesTheListMessage) {
  TComponent owner(nullptr);
  try {
    owner.Components(-1);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
  }
}

// Each way a component dies: the watchers holding it see it whole and lose the reference.
enum class Death { kDelete, kUniquePtr, kOwnerDeleted, kForgetfulDelete };

class ComponentDeath : public ::testing::TestWithParam<Death> {};

TEST_P(ComponentDeath, WatchersAreToldWhileTheDyingComponentIsWhole) {
  LogScope scope;
  auto w1 = std::make_unique<TWatcher>(nullptr, "w1");
  auto w2 = std::make_unique<TWatcher>(nullptr, "w2");
  switch (GetParam()) {
    case Death::kDelete: {
      auto* p = new TProbe(nullptr);
      w1->Watch(p);
      w2->Watch(p);
      delete p;
      break;
    }
    case Death::kUniquePtr: {
      auto p = std::make_unique<TProbe>(nullptr);
      w1->Watch(p.get());
      w2->Watch(p.get());
      break;
    }
    case Death::kOwnerDeleted: {
      auto* owner = new TComponent(nullptr);
      auto* p = new TProbe(owner);
      w1->Watch(p);
      w2->Watch(p);
      delete owner;
      break;
    }
    case Death::kForgetfulDelete: {
      auto* f = new TForgetful(nullptr);
      w1->Watch(f);
      w2->Watch(f);
      delete f;
      break;
    }
  }
  EXPECT_EQ(w1->ref, nullptr);
  EXPECT_EQ(w2->ref, nullptr);
  const bool probe = GetParam() != Death::kForgetfulDelete;
  const std::string seen = probe ? " remove TProbe probe-whole" : " remove TForgetful";
  // Partners are told last-registered first.
  EXPECT_EQ(scope.log, (std::vector<std::string>{"w2" + seen, "w1" + seen}));
}

INSTANTIATE_TEST_SUITE_P(Ways, ComponentDeath,
                         ::testing::Values(Death::kDelete, Death::kUniquePtr, Death::kOwnerDeleted,
                                           Death::kForgetfulDelete));

TEST(Component, LocalComponentFollowingTheDestructorRuleIsWholeToo) {
  LogScope scope;
  TWatcher w(nullptr, "w");
  {
    TProbe p(nullptr);
    w.Watch(&p);
  }
  EXPECT_EQ(w.ref, nullptr);
  EXPECT_EQ(scope.log, (std::vector<std::string>{"w remove TProbe probe-whole"}));
}

TEST(Component, FreeNotificationIsMutual) {
  // The watcher dies first: the watched one forgets it, so its later death touches nothing.
  auto watched = std::make_unique<TProbe>(nullptr, "watched");
  {
    auto w = std::make_unique<TWatcher>(nullptr, "w");
    w->Watch(watched.get());
    watched->Watch(w.get());  // and the other way round
  }
  EXPECT_EQ(watched->ref, nullptr);
  watched.reset();  // ASan: no use of the freed watcher
}

TEST(Component, ReceiverSkippingTheInheritedNotificationKeepsNoLink) {
  struct TRude : TComponent {
    using TComponent::TComponent;
    void Notification(TComponent*, TOperation) override { ++told; }
    int told = 0;
  };
  auto rude = std::make_unique<TRude>(nullptr);
  auto* a = new TComponent(nullptr);
  a->FreeNotification(rude.get());
  delete a;
  EXPECT_EQ(rude->told, 1);
  rude.reset();  // ASan: would touch the freed `a` if the link had survived
}

TEST(Component, RemoveFreeNotificationWithdrawsBothDirections) {
  LogScope scope;
  auto w = std::make_unique<TWatcher>(nullptr, "w");
  auto p = std::make_unique<TProbe>(nullptr, "p");
  w->Watch(p.get());
  w->RemoveFreeNotification(p.get());
  p.reset();
  EXPECT_TRUE(scope.log.empty());
  EXPECT_NE(w->ref, nullptr);  // nobody cleared it: the link was withdrawn
}

TEST(Component, OwnerThatIsAlsoReferencedClearsEveryReference) {
  LogScope scope;
  auto outside = std::make_unique<TWatcher>(nullptr, "outside");
  auto* form = new TProbe(nullptr, "form");
  auto* chart = new TProbe(form, "chart");
  auto* series = new TProbe(form, "series");
  auto second = std::make_unique<TWatcher>(nullptr, "second");
  outside->Watch(form);   // references the owner
  second->Watch(series);  // references an owned component
  chart->Watch(series);   // sibling reference inside the form
  series->Watch(chart);   // and back
  form->Watch(chart);     // the owner references what it owns
  delete form;
  EXPECT_EQ(outside->ref, nullptr);
  EXPECT_EQ(second->ref, nullptr);
  // Partners of the form, last first; then the owned components die (last first), each
  // telling its remaining partners. Every notice saw a whole TProbe.
  const std::string seen = " remove TProbe probe-whole";
  EXPECT_EQ(scope.log,
            (std::vector<std::string>{"chart" + seen, "outside" + seen, "chart" + seen, "second" + seen}));
}

TEST(Component, OwnerAndSiblingsHearOfAnOwnedComponentsRemoval) {
  LogScope scope;
  TWatcher form(nullptr, "form");
  auto* a = new TWatcher(&form, "a");
  auto* p = new TProbe(&form, "p");
  new TWatcher(&form, "deaf");  // does not listen: hears nothing of its siblings
  a->ListenToFamily();
  p->ListenToFamily();
  a->ref = p;  // a sibling reference without FreeNotification: the owner's cascade clears it
  delete p;
  EXPECT_EQ(a->ref, nullptr);
  // The owner passes the notice to its listening components (last first, the dying one
  // included) before its own override handles it.
  EXPECT_EQ(scope.log, (std::vector<std::string>{"p remove TProbe probe-whole", "a remove TProbe probe-whole",
                                                 "form remove TProbe probe-whole"}));
}

TEST(Component, ComponentsFreedByTheirOwnerDoNotNotifyIt) {
  LogScope scope;
  auto* form = new TWatcher(nullptr, "form");
  new TWatcher(form, "a");
  new TWatcher(form, "b");
  delete form;
  EXPECT_TRUE(scope.log.empty());
}

TEST(Component, DestroyingStateReachesOwnedComponentsBeforeTheyDie) {
  struct TChecker : TComponent {
    using TComponent::TComponent;
    ~TChecker() override {
      NotifyDestroying();
      if (seen) *seen = ComponentState().Contains(csDestroying);
    }
    bool* seen = nullptr;
  };
  bool seen = false;
  auto* form = new TComponent(nullptr);
  (new TChecker(form))->seen = &seen;
  delete form;
  EXPECT_TRUE(seen);
}

TEST(Component, InsertAndRemoveComponentMoveOwnership) {
  auto a = std::make_unique<TComponent>(nullptr);
  auto b = std::make_unique<TComponent>(nullptr);
  auto* c = new TComponent(a.get());
  b->InsertComponent(c);  // moves from a to b
  EXPECT_EQ(a->ComponentCount(), 0);
  EXPECT_EQ(c->Owner(), b.get());
  auto* d = new TComponent(b.get());
  c->SetComponentIndex(5);  // clamped to the last place
  EXPECT_EQ(b->Components(1), c);
  EXPECT_EQ(d->ComponentIndex(), 0);
  b->DestroyComponents();
  EXPECT_EQ(b->ComponentCount(), 0);
  c = new TComponent(b.get());
  b->RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  std::unique_ptr<TComponent> mine(c);  // unowned now: ours to free
  EXPECT_EQ(b->ComponentCount(), 0);
}

struct NameCase {
  const char* name;
  bool valid;
};

class ComponentName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ComponentName, OnlyIdentifiersOrEmpty) {
  TComponent c(nullptr);
  if (GetParam().valid) {
    c.SetName(GetParam().name);
    EXPECT_EQ(c.Name(), GetParam().name);
  } else {
    try {
      c.SetName(GetParam().name);
      FAIL() << GetParam().name;
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + GetParam().name + "' is not a valid component name");
      EXPECT_EQ(c.Name(), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComponentName,
                         ::testing::Values(NameCase{"Chart1", true}, NameCase{"_x9", true},
                                           NameCase{"", true}, NameCase{"1Chart", false},
                                           NameCase{"Chart 1", false}, NameCase{"Chart-1", false},
                                           NameCase{"Ch\xC3\xA4rt", false}));

TEST(Component, NamesAreUniqueAmongTheOwnersComponentsIgnoringCase) {
  TComponent form(nullptr);
  auto* a = new TComponent(&form);
  auto* b = new TComponent(&form);
  a->SetName("Series1");
  try {
    b->SetName("SERIES1");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named SERIES1 already exists");
  }
  EXPECT_EQ(b->Name(), "");
  a->SetName("SERIES1");  // a case change of its own name is fine
  b->SetName("Series2");
  EXPECT_EQ(form.FindComponent("series1"), a);
  EXPECT_EQ(form.FindComponent("Series2"), b);
  EXPECT_EQ(form.FindComponent("Series3"), nullptr);
  EXPECT_EQ(form.FindComponent(""), nullptr);
  // Unowned components may share names; inserting one whose name is taken is refused.
  auto loose = std::make_unique<TComponent>(nullptr);
  loose->SetName("series2");
  EXPECT_THROW(form.InsertComponent(loose.get()), EComponentError);
  EXPECT_EQ(loose->Owner(), nullptr);
  EXPECT_EQ(form.ComponentCount(), 2);
}

// Every way a component gives its name up within an owner: afterwards the owner no longer
// finds it under that name, and another component may take the name (in any letter case).
struct NameRelease {
  const char* way;
  void (*release)(TComponent& form, TComponent*& named, TComponent& elsewhere);
};

class ComponentNameRelease : public ::testing::TestWithParam<NameRelease> {};

TEST_P(ComponentNameRelease, TheNameIsFreeAgain) {
  TComponent form(nullptr);
  TComponent elsewhere(nullptr);
  new TComponent(&form);  // an unnamed sibling
  TComponent* named = new TComponent(&form);
  named->SetName("Series1");
  new TComponent(&form);
  GetParam().release(form, named, elsewhere);
  EXPECT_EQ(form.FindComponent("SERIES1"), nullptr);
  auto* next = new TComponent(&form);
  next->SetName("series1");
  EXPECT_EQ(form.FindComponent("Series1"), next);
  if (named != nullptr && named->Owner() == nullptr) delete named;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ComponentNameRelease,
    ::testing::Values(
        NameRelease{"Renamed", [](TComponent& form, TComponent*& named, TComponent&) {
                      named->SetName("Other");
                      EXPECT_EQ(form.FindComponent("other"), named);
                    }},
        NameRelease{"NameCleared", [](TComponent&, TComponent*& named, TComponent&) { named->SetName(""); }},
        NameRelease{"Deleted",
                    [](TComponent&, TComponent*& named, TComponent&) {
                      delete named;
                      named = nullptr;
                    }},
        NameRelease{"Removed", [](TComponent& form, TComponent*& named,
                                  TComponent&) { form.RemoveComponent(named); }},
        NameRelease{"MovedToAnotherOwner",
                    [](TComponent&, TComponent*& named, TComponent& elsewhere) {
                      elsewhere.InsertComponent(named);
                      EXPECT_EQ(elsewhere.FindComponent("series1"), named);
                    }},
        NameRelease{"AllDestroyed",
                    [](TComponent& form, TComponent*& named, TComponent&) {
                      form.DestroyComponents();
                      named = nullptr;
                    }}),
    [](const auto& info) { return std::string(info.param.way); });

TEST(Component, ANameTakenInTheNewOwnerKeepsTheComponentWithItsOwner) {
  TComponent from(nullptr), to(nullptr);
  auto* moving = new TComponent(&from);
  moving->SetName("Chart1");
  (new TComponent(&to))->SetName("CHART1");
  EXPECT_THROW(to.InsertComponent(moving), EComponentError);
  EXPECT_EQ(moving->Owner(), &from);
  EXPECT_EQ(from.FindComponent("Chart1"), moving);
  EXPECT_EQ(to.ComponentCount(), 1);
}

TEST(Component, ARenamedComponentIsFoundUnderItsNewNameOnly) {
  TComponent form(nullptr);
  auto* a = new TComponent(&form);
  a->SetName("Series1");
  a->SetName("Series2");
  EXPECT_EQ(form.FindComponent("series2"), a);
  EXPECT_EQ(form.FindComponent("series1"), nullptr);
  // A component without an owner keeps its name on joining one, and is found by it.
  auto* loose = new TComponent(nullptr);
  loose->SetName("Series3");
  form.InsertComponent(loose);
  EXPECT_EQ(form.FindComponent("SERIES3"), loose);
}

TEST(Component, StateFlagsAndLoaded) {
  TComponent form(nullptr);
  form.SetDesigning(true);
  auto* c = new TComponent(&form);  // joins a designing owner
  EXPECT_TRUE(c->ComponentState().Contains(csDesigning));
  c->SetLoading(true);
  c->SetReading(true);
  EXPECT_TRUE(c->ComponentState().Contains(csLoading));
  c->Loaded();
  EXPECT_FALSE(c->ComponentState().Contains(csLoading));
  EXPECT_TRUE(c->ComponentState().Contains(csReading));
  c->SetTag(-42);
  EXPECT_EQ(c->Tag(), -42);
}

TEST(Component, FamilyNoticesReachTheOwnerAndTheComponentsThatListen) {
  struct TCounter : TComponent {
    TCounter(TComponent* owner, bool listen) : TComponent(owner) { ListenToFamily(listen); }
    void Notification(TComponent* c, TOperation op) override {
      TComponent::Notification(c, op);
      ++(op == opInsert ? inserts : removals);
    }
    int inserts = 0;
    int removals = 0;
  };
  TCounter form(nullptr, false);
  auto* listening = new TCounter(&form, true);
  auto* deaf = new TCounter(&form, false);
  delete new TComponent(&form);
  EXPECT_EQ(form.inserts, 3);
  EXPECT_EQ(form.removals, 1);
  // Only the later siblings' insertions: its own ran inside TComponent's constructor, before
  // the TCounter part existed.
  EXPECT_EQ(listening->inserts, 2);
  EXPECT_EQ(listening->removals, 1);
  // A component that did not ask hears nothing of its siblings.
  EXPECT_EQ(deaf->inserts, 0);
  EXPECT_EQ(deaf->removals, 0);
  // Withdrawn, and asked for again in another owner: it goes with the component.
  listening->ListenToFamily(false);
  new TComponent(&form);
  EXPECT_EQ(listening->inserts, 2);
  TCounter other(nullptr, false);
  deaf->ListenToFamily();
  other.InsertComponent(deaf);
  new TComponent(&other);
  EXPECT_EQ(deaf->inserts, 2);  // its own arrival there, and the newcomer's
  new TComponent(&form);
  EXPECT_EQ(deaf->inserts, 2);
}

// A reference to a sibling is cleared by the removal notice FreeNotification asks for, although
// the holder does not listen to its family.
TEST(Component, FreeingAReferencedSiblingClearsTheReference) {
  struct THolder : TComponent {
    using TComponent::TComponent;
    void Refer(TComponent* c) {
      target = c;
      FreeNotification(c);
    }
    void Notification(TComponent* c, TOperation op) override {
      TComponent::Notification(c, op);
      if (op == opRemove && c == target) target = nullptr;
    }
    TComponent* target = nullptr;
  };
  TComponent form(nullptr);
  auto* holder = new THolder(&form);
  auto* sibling = new TComponent(&form);
  TComponent elsewhere(nullptr);
  auto* stranger = new TComponent(&elsewhere);
  holder->Refer(sibling);
  delete sibling;
  EXPECT_EQ(holder->target, nullptr);
  holder->Refer(stranger);
  delete stranger;
  EXPECT_EQ(holder->target, nullptr);
}

TEST(Component, ThrowingConstructorLeavesOwnerClean) {
  struct TBad : TComponent {
    explicit TBad(TComponent* owner) : TComponent(owner) { throw EInvalidOperation("no"); }
  };
  TComponent form(nullptr);
  EXPECT_THROW(new TBad(&form), EInvalidOperation);
  EXPECT_EQ(form.ComponentCount(), 0);  // and ASan sees no leak
}

TEST(Component, ReceiverThatFreesOtherComponentsDuringANotice) {
  // A notice handler that frees a sibling while the owner's cascade is running.
  struct TKiller : TComponent {
    using TComponent::TComponent;
    void Notification(TComponent* c, TOperation op) override {
      TComponent::Notification(c, op);
      if (op == opRemove && victim && c != victim) {
        TComponent* v = victim;
        victim = nullptr;
        delete v;
      }
    }
    TComponent* victim = nullptr;
  };
  TComponent form(nullptr);
  auto* k = new TKiller(&form);
  k->victim = new TComponent(&form);
  auto* doomed = new TComponent(&form);
  for (TComponent* c : {static_cast<TComponent*>(k), k->victim, doomed}) c->ListenToFamily();
  delete doomed;
  EXPECT_EQ(form.ComponentCount(), 1);
  EXPECT_EQ(form.Components(0), k);
}

}  // namespace
}  // namespace vrx
