// Published-property declarations: kinds, inheritance, the class registry and access by path.
#include "framework/streaming/Published.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TestClasses.h"
#include "framework/graphics/Brush.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/FormStream.h"

namespace vrx::streamtest {
namespace {

// A class nobody declared: it is described by its nearest declared ancestor.
class TUndeclared : public TTestDerived {
 public:
  using TTestDerived::TTestDerived;
  // The call runs while the object is still a TUndeclared; once a base destructor runs, the
  // derived part is gone.
  ~TUndeclared() override { NotifyDestroying(); }
};

// The three kinds that refer to objects are kept apart: Line is an Object whose own properties can
// be reached, Items is a Collection reached by index, and Partner is a Component that is named in
// text. A set's type name includes its element type.
TEST(Published, KindsFollowTheGetterTypes) {
  const TClassInfo* info = FindClassInfo("TTestComponent");
  ASSERT_NE(info, nullptr);
  struct {
    const char* name;
    TPropKind kind;
    const char* typeName;
  } cases[] = {
      {"Tag", TPropKind::Int64, "Int64"},         {"Count", TPropKind::Integer, "Integer"},
      {"Big", TPropKind::Int64, "Int64"},         {"Enabled", TPropKind::Boolean, "Boolean"},
      {"Kind", TPropKind::Enum, "TTestKind"},     {"Flags", TPropKind::Set, "set of TTestFlag"},
      {"Ratio", TPropKind::Float, "Double"},      {"Price", TPropKind::Currency, "Currency"},
      {"When", TPropKind::DateTime, "TDateTime"}, {"Caption", TPropKind::String, "string"},
      {"Color", TPropKind::Color, "TColor"},      {"Line", TPropKind::Object, "TTestLine"},
      {"Font", TPropKind::Object, "TFont"},       {"Items", TPropKind::Collection, "TTestItems"},
      {"Picture", TPropKind::Picture, "TPicture"}, {"Partner", TPropKind::Component, "TTestComponent"},
      {"OnChange", TPropKind::Event, "TNotifyEvent"},
  };
  for (const auto& c : cases) {
    const TPropInfo* p = info->FindProperty(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->kind, c.kind) << c.name;
    EXPECT_EQ(p->typeName, c.typeName) << c.name;
  }
}

TEST(Published, DeclarationsAreInheritedInOrder) {
  const TClassInfo* derived = FindClassInfo("ttestderived");  // names ignore case
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->Name(), "TTestDerived");
  // Pointers are compared, not names: the base link must lead to the very object that the registry
  // returns.
  EXPECT_EQ(derived->Base(), FindClassInfo("TTestComponent"));
  EXPECT_EQ(derived->Base()->Base(), FindClassInfo("TComponent"));
  const auto& props = derived->Properties();
  // Guards the fixed indexes 0 to 2 below.
  ASSERT_GE(props.size(), 3u);
  EXPECT_EQ(props[0]->name, "Name");  // from TComponent
  EXPECT_EQ(props[1]->name, "Tag");
  EXPECT_EQ(props[2]->name, "Count");
  // Counting from the back keeps these checks valid when a base class gains properties.
  EXPECT_EQ(props[props.size() - 2]->name, "Extra");
  EXPECT_EQ(props.back()->name, "Half");
  EXPECT_EQ(derived->FindProperty("extra"), props[props.size() - 2]);
  // Count is redeclared with another default: it keeps its place, the new default counts.
  EXPECT_EQ(std::count_if(props.begin(), props.end(), [](const TPropInfo* p) { return p->name == "Count"; }), 1);
  TTestDerived fresh(nullptr);
  // The new object must match the default given by the derived declaration. Setting Count to 0
  // then leaves that default but matches the one in TTestComponent.
  EXPECT_TRUE(props[2]->HoldsDefault(fresh));
  fresh.SetCount(0);
  EXPECT_FALSE(props[2]->HoldsDefault(fresh));
  // One object can hold the default by one class's declaration and not by another's, so the answer
  // depends on which class info is asked.
  EXPECT_TRUE(FindClassInfo("TTestComponent")->FindProperty("Count")->HoldsDefault(fresh));
  EXPECT_TRUE(derived->IsComponentClass());
  EXPECT_TRUE(derived->CanCreate());

  TUndeclared odd(nullptr);
  // The lookup climbs from the object's actual class to the nearest registered one, here its
  // direct base.
  EXPECT_EQ(ClassInfoOf(odd), derived);
  TTestItems items(nullptr);
  TTestItem* item = items.Add();
  EXPECT_EQ(ClassInfoOf(*item)->Name(), "TTestItem");
  EXPECT_FALSE(ClassInfoOf(*item)->CanCreate());  // items are made by their collection
  EXPECT_EQ(FindClassInfo("TNoSuchClass"), nullptr);
}

TEST(Published, UnpublishedDeclarationsArePublishedAgainInTheDescendantsOrder) {
  const TClassInfo* base = FindClassInfo("TTestComponent");
  const TClassInfo* derived = FindClassInfo("TTestDerived");
  ASSERT_TRUE(base && derived);
  // Declared, but not a property of the declaring class: not streamed, not reached by path.
  EXPECT_EQ(base->FindProperty("OnValue"), nullptr);
  // Declared() also lists declarations that are not published, while FindProperty on the class
  // info finds only published ones.
  const auto& declared = base->Declared();
  auto it =
      std::find_if(declared.begin(), declared.end(), [](const TPropInfo* p) { return p->name == "OnValue"; });
  ASSERT_NE(it, declared.end());
  TTestComponent plain(nullptr);
  EXPECT_FALSE(FindProperty(plain, "OnValue"));
  // The descendant publishes the same declaration, after the inherited ones and before its own.
  const TPropInfo* value = derived->FindProperty("onvalue");
  // Publishing reuses the base's TPropInfo, so both classes share one pointer, and with it the
  // kind and type name checked below.
  EXPECT_EQ(value, *it);
  EXPECT_EQ(value->kind, TPropKind::Event);
  EXPECT_EQ(value->typeName, "TTestValueEvent");
  const auto& props = derived->Properties();
  // The list ends with OnValue, Extra, Half, which puts the republished property third from the
  // back.
  EXPECT_EQ(props[props.size() - 3], value);
  EXPECT_EQ(props[props.size() - 2]->name, "Extra");
}

// Publishes again what no base declares.
class TBadPublisher : public TTestComponent {
 public:
  using TTestComponent::TTestComponent;
  ~TBadPublisher() override { NotifyDestroying(); }
};

TEST(Published, PublishingAnUndeclaredPropertyIsReportedByName) {
  // Registering and looking up the class must both succeed. The unknown name is reported only when
  // the property list is asked for, which is why the try block starts after the lookup.
  RegisterPublished<TBadPublisher, TTestComponent>(
      "TBadPublisher", [](TPublisher<TBadPublisher>& p) { p.Publish("OnNothing"); });
  const TClassInfo* bad = FindClassInfo("TBadPublisher");
  ASSERT_NE(bad, nullptr);
  try {
    bad->Properties();
    FAIL() << "no error";
  } catch (const EAbstractError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "TBadPublisher publishes 'OnNothing', which none of its base classes declares"),
              std::string::npos)
        << e.what();
  }
}

TEST(Published, FrameworkClassesAreDeclared) {
  for (const char* name : {"TComponent", "TFont", "TPen", "TBrush", "TPicture"}) EXPECT_NE(FindClassInfo(name), nullptr) << name;
  const TClassInfo* font = FindClassInfo("TFont");
  const TPropInfo* size = font->FindProperty("Size");
  ASSERT_NE(size, nullptr);
  TFont f;
  EXPECT_FALSE(size->IsStored(f));  // Height carries the size
  EXPECT_EQ(EnumNamesOf(typeid(TPenStyle)).Name(psDashDotDot), "psDashDotDot");
  // IndexOf ignores case, and the index it returns equals the enumerator's value.
  EXPECT_EQ(EnumNamesOf(typeid(TBrushStyle)).IndexOf("BSCLEAR"), bsClear);
  // Asking for a type that has no enum names raises an error instead of giving an empty table.
  EXPECT_THROW(EnumNamesOf(typeid(TCollectionNotification)), EAbstractError);
}

// Gives each test a new root with a named second component, two items (the first captioned, the
// second left as made) and two handlers of different event types. Names in property texts are
// looked up in this root.
class PropertyPath : public ::testing::Test {
 protected:
  PropertyPath() {
    root.SetName("Root");
    other = new TTestComponent(&root);
    other->SetName("Other");
    root.Items()->Add()->SetCaption("zero");
    root.Items()->Add();
    // The two handlers differ in type so that a test can offer RootValue to an event that takes
    // only a TNotifyEvent.
    root.RegisterMethod<TNotifyEvent>("RootChange", [this](TObject*) { ++changes; });
    root.RegisterMethod<TTestValueEvent>("RootValue", [](TObject*, int) {});
  }
  // Declared before root so that it is destroyed after it: root holds a handler that increments
  // this counter.
  int changes = 0;
  TTestComponent root{nullptr};
  TTestComponent* other;
};

TEST_F(PropertyPath, GetsAndSetsScalarsAsText) {
  // The text read back is normalised. Flags come out in the order of the enum, $FFFFFFFFFF prints
  // as 1099511627775 (2 to the 40th, less 1), and $0000FF is clRed because red is the lowest byte.
  // String properties take the text as it is, so it's raw needs no quoting and nil is just a
  // caption.
  struct {
    const char* path;
    const char* initial;
    const char* set;
    const char* after;  // GetText after SetText
  } cases[] = {
      {"Count", "0", "12", "12"},
      {"Big", "0", "$FFFFFFFFFF", "1099511627775"},
      {"Enabled", "True", "false", "False"},
      {"Kind", "tkNone", "TKFIRST", "tkFirst"},
      {"Flags", "[]", "[tfBlue,tfRed]", "[tfRed, tfBlue]"},
      {"Ratio", "0.0", "2.5", "2.5"},
      {"Price", "0c", "3", "3c"},
      {"When", "0.0d", "45000.25d", "45000.25d"},
      {"Caption", "", "it's raw", "it's raw"},
      {"Color", "clBtnFace", "$0000FF", "clRed"},
      {"Line.Pen.Width", "1", "4", "4"},
      {"Font.Name", "Tahoma", "DejaVu Sans", "DejaVu Sans"},
      {"Font.Style", "[]", "[fsBold]", "[fsBold]"},
      {"Items[0].Caption", "zero", "nil", "nil"},
      {"items[1].line.color", "clBlack", "clGreen", "clGreen"},
      {"Partner", "", "Other", "Other"},
      {"Name", "Root", "Renamed", "Renamed"},
      {"Font.Charset", "DEFAULT_CHARSET", "204", "RUSSIAN_CHARSET"},
      {"OnChange", "", "rootchange", "rootchange"},  // found in the root, ignoring case
      {"Line.OnChange", "", "Unknown", "Unknown"},    // kept by name
      {"Line.OnChange", "Unknown", "", ""},           // cleared
      {"Line", "(TTestLine)", nullptr, nullptr},
      {"Items", "<2 items>", nullptr, nullptr},
      {"Picture", "(empty)", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    TPropertyRef ref = FindProperty(root, c.path);
    ASSERT_TRUE(ref) << c.path;
    EXPECT_EQ(ref.GetText(), c.initial) << c.path;
    // A null set marks properties that show only a summary, such as <2 items>, and refuse to be
    // written as text.
    if (!c.set) {
      EXPECT_THROW(ref.SetText("x", &root), EConvertError) << c.path;
      continue;
    }
    // The second argument is the component in which Partner and handler names are resolved.
    ref.SetText(c.set, &root);
    EXPECT_EQ(ref.GetText(), c.after) << c.path;
  }
  EXPECT_EQ(root.Partner(), other);
  // Firing the event shows that the name was bound to the real handler and not merely stored as
  // text.
  root.Change();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(root.Line()->OnChange);
}

TEST_F(PropertyPath, RefusesWhatItCannotFindOrTake) {
  // A path that leads nowhere gives an empty reference, not an exception. With two items, index 2
  // is one too far; Items[0] alone names an item and not a property; Font takes no index.
  for (const char* path : {"", "Nope", "Line.Nope", "Count.X", "Items[2].Caption", "Items[x].Caption", "Items[0]",
                           "Font[0].Name", "Line..Color"})
    EXPECT_FALSE(FindProperty(root, path)) << path;
  // Refusals come from the parser (1 2 is two values), from the kind or range of the value, from
  // the setter, or from name lookup. An unknown component name is an error, while an unknown
  // handler name is kept as text; a handler that exists must still have the event's type.
  struct {
    const char* path;
    const char* text;
    const char* message;
  } bad[] = {
      {"Count", "'ten'", "property 'Count': expected an integer, found a string"},
      {"Count", "1 2", "unexpected text after the value"},
      {"Kind", "tkLast", "'tkLast' is not a member of TTestKind"},
      {"Line.Width", "-5", "a width is never negative"},
      {"Partner", "Nobody", "no component named 'Nobody'"},
      {"Color", "clPlaid", "not a colour name"},
      {"Font.Charset", "256", "out of range"},
      {"Name", "not a name", "not a valid component name"},
      {"OnChange", "'RootChange'", "property 'OnChange': expected a handler name, found a string"},
      {"OnChange", "Form1.RootChange", "'Form1.RootChange' is not a handler name"},
      {"OnChange", "Root Change", "unexpected text after the value"},
      {"OnChange", "RootValue", "handler 'RootValue' is a TTestValueEvent, not a TNotifyEvent"},
  };
  for (const auto& c : bad) {
    try {
      FindProperty(root, c.path).SetText(c.text, &root);
      // ADD_FAILURE records the failure and lets the remaining rows run.
      ADD_FAILURE() << c.path << " took " << c.text;
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    } catch (const Exception& e) {
      // A setter's own exception passes through unchanged.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The unsigned 32-bit range is a colour's (a bit pattern) and a hexadecimal spelling's: a
// signed integer property refuses it in decimal instead of wrapping it to a negative value.
TEST_F(PropertyPath, ThirtyTwoBitRanges) {
  // 4294967295 does not fit a signed 32-bit Count, yet $FFFFFFFF names the same bits and gives -1.
  // Color takes both spellings. At 4294967296 the value needs a 33rd bit, so Color refuses it too.
  struct {
    const char* path;
    const char* text;
    const char* after;  // GetText afterwards; nullptr where refused
  } cases[] = {
      {"Count", "2147483647", "2147483647"},
      {"Count", "-2147483648", "-2147483648"},
      {"Count", "2147483648", nullptr},
      {"Count", "4294967295", nullptr},
      {"Count", "4294967296", nullptr},
      {"Count", "$FFFFFFFF", "-1"},
      {"Count", "$80000000", "-2147483648"},
      {"Color", "4294967295", "-1"},
      {"Color", "2147483648", "-2147483648"},
      {"Color", "$FFFFFFFF", "-1"},
      {"Color", "-5", "-5"},
      {"Color", "4294967296", nullptr},
      {"Font.Charset", "250", "250"},
      {"Font.Charset", "256", nullptr},
  };
  for (const auto& c : cases) {
    TPropertyRef ref = FindProperty(root, c.path);
    ASSERT_TRUE(ref) << c.path;
    if (c.after) {
      ref.SetText(c.text, &root);
      EXPECT_EQ(ref.GetText(), c.after) << c.path << " = " << c.text;
      continue;
    }
    // A refused text must leave the property untouched, so the old value is kept for the
    // comparison after the catch.
    const std::string before = ref.GetText();
    try {
      ref.SetText(c.text, &root);
      ADD_FAILURE() << c.path << " took " << c.text;
    } catch (const EConvertError& e) {
      // The whole message is compared: it must give the path and repeat the number exactly as it
      // was typed.
      EXPECT_EQ(std::string(e.what()), std::string("property '") + c.path + "': integer " + c.text + " out of range");
    }
    EXPECT_EQ(ref.GetText(), before) << c.path;
  }
}

TEST(Published, LambdasAndStoredPredicates) {
  // "Half" is declared with lambdas and is written only while Extra is even.
  TTestDerived d(nullptr);
  d.SetExtra(8);
  // Half is derived from Extra: 8 is even, so it is written as 4. With 9 the name must not appear
  // in the text at all.
  EXPECT_NE(WriteComponentToText(d).find("  Half = 4\n"), std::string::npos);
  d.SetExtra(9);
  EXPECT_EQ(WriteComponentToText(d).find("Half"), std::string::npos);
  // Extra is still 9 here: a property that is not written at the moment can still be found and set
  // by path.
  TPropertyRef half = FindProperty(d, "Half");
  ASSERT_TRUE(half);
  // An integer involves no name lookup, so no root is passed. The setter doubles the value, which
  // makes Extra 42.
  half.SetText("21");
  EXPECT_EQ(d.Extra(), 42);
}

TEST_F(PropertyPath, ListsEveryPath) {
  std::vector<std::string> paths = PropertyPaths(root);
  // Only a sample is checked, so new properties do not break the test. Nested objects appear
  // through their members, at more than one level as in Line.Pen.Mode, while Items, Picture and
  // Partner are listed as single entries.
  for (const char* p : {"Tag", "Count", "Line.Color", "Line.Pen.Mode", "Line.OnChange", "Font.Name", "Items",
                        "Picture", "Partner", "OnChange"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), p), paths.end()) << p;
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "Line"), paths.end());  // expanded instead
}

}  // namespace
}  // namespace vrx::streamtest
