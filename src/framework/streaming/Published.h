#pragma once
// Published properties: one declaration per class, read by the form streams and by anything
// that sets properties by name (the command-line tool).
//
// In the class's .cpp, once:
//
//   VRX_ENUM_NAMES(TLineKind, "lkThin", "lkThick");          // once per enumeration
//
//   VRX_PUBLISHED(TMyLine, TPersistent) {                     // the class and its nearest
//     p.ColorProp("Color", &TMyLine::Color, &TMyLine::SetColor, clBlack);  // declared base
//     p.Prop("Width", &TMyLine::Width, &TMyLine::SetWidth, 1);
//     p.Prop("Kind", &TMyLine::Kind, &TMyLine::SetKind, lkThin);
//     p.Prop("Caption", &TMyLine::Caption, &TMyLine::SetCaption, "");
//     p.Prop("Font", &TMyLine::Font);                     // nested object, read in place
//     p.Prop("Series", &TMyLine::Series, &TMyLine::SetSeries);  // component reference
//     p.Prop("About", &TMyLine::About, &TMyLine::SetAbout, "").Stored(false);
//     p.Prop("OnChange", &TMyLine::OnChange);             // event (a TEvent member)
//   }
//
// The kind follows from the getter's type: bool, integers (up to 32 bits), int64_t, enums
// (named by VRX_ENUM_NAMES), TSet<E>, double, Currency, TDateTime, std::string, pointers to a
// TCollection (collection), TPicture (picture data), TComponent (reference by name) or any
// other TPersistent (nested object), and TEvent<F> members (events: the getter hands out the
// member itself). TColor is a plain int32_t, so colours say ColorProp.
// Getters are called on the object (`T&`), setters with the value; both may be member
// functions of a base class or lambdas. A property with a default is left out of a stream
// while it holds that default; one without is always written. Options chain after a
// declaration: Stored(false) or Stored(predicate), NoDefault(), and for nested objects whose
// holder sets initial values of its own, CompareWithNew(). IdentProp names some values of an
// integer (Charset = DEFAULT_CHARSET). A derived class may redeclare an inherited property
// (another default, say); it keeps its place in the order.
//
// A property declared Unpublished() is not streamed for its class: it is there for
// descendants to publish again, each in its own place of its order, with p.Publish("Name")
// (a control declares its events once; each control class shows those it wants).
//
// The declaration also registers the class by name for the form reader: with a factory
// taking the owner when T is constructible from a TComponent*, or a default-constructing one
// when T is default-constructible (abstract classes get none).
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/classes/Collection.h"
#include "framework/classes/Component.h"
#include "framework/classes/Event.h"
#include "framework/classes/Persistent.h"
#include "framework/core/Currency.h"
#include "framework/core/DateTime.h"
#include "framework/core/Set.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Picture.h"
#include "framework/streaming/FormText.h"

namespace vrx {

enum class TPropKind : uint8_t {
  Integer,     // 32-bit (or smaller) integer
  Int64,       // 64-bit integer
  Boolean,     // True / False
  Enum,        // member name
  Set,         // [member, member]
  Float,       // double
  Currency,    // 12.5c
  DateTime,    // 45322.5d
  String,      // 'text'
  Color,       // clRed or a number
  Object,      // nested persistent object, written as Name.Sub = value
  Collection,  // < item ... end >
  Component,   // reference to another component, by name
  Picture,     // picture data, Name.Data = { hex }
  Event,       // the name of a handler: OnClick = Form1ChartClick
};

// "integer", "enumeration", ... as messages and listings name a kind.
std::string_view PropKindName(TPropKind kind);

// ---- Enumeration names ----

// An enumeration's type name and its members' names, as form text writes them.
class TEnumInfo {
 public:
  TEnumInfo(std::string typeName, std::vector<std::string> names)
      : typeName_(std::move(typeName)), names_(std::move(names)) {}
  const std::string& TypeName() const { return typeName_; }
  size_t Count() const { return names_.size(); }
  const std::string& Name(size_t ordinal) const { return names_.at(ordinal); }
  // The ordinal of a member name (compared ignoring ASCII case), or -1.
  int IndexOf(std::string_view name) const;

 private:
  std::string typeName_;
  std::vector<std::string> names_;
};

// Registers the names of an enumeration's members in ordinal order; returns true.
bool RegisterEnumNames(const std::type_info& type, std::string typeName, std::vector<std::string> names);
const TEnumInfo* FindEnumNames(const std::type_info& type);
// The names of E; throws EAbstractError when E has none (a declaration is missing).
const TEnumInfo& EnumNamesOf(const std::type_info& type);

#define VRX_PP_CAT2(a, b) a##b
#define VRX_PP_CAT(a, b) VRX_PP_CAT2(a, b)
#define VRX_ENUM_NAMES(Type, ...)                                                \
  [[maybe_unused]] static const bool VRX_PP_CAT(vrx_enum_names_, __LINE__) = \
      ::vrx::RegisterEnumNames(typeid(Type), #Type, {__VA_ARGS__})

// Names for some values of an integer property (the framework's charset names,
// DEFAULT_CHARSET = 1); other values are written as numbers.
struct TIdentMapEntry {
  int64_t value;
  const char* name;
};
using TIdentMap = std::vector<TIdentMapEntry>;

// ---- Event types ----

// Names event types (std::function types) as listings and messages show them:
// RegisterEventTypeName(typeid(TMouseEvent), "TMouseEvent"). TNotifyEvent is named already.
void RegisterEventTypeName(const std::type_info& type, std::string name);
// The registered name, or "event".
std::string EventTypeName(const std::type_info& type);

// ---- Property and class descriptions ----

// A value of the wrong kind for a property, found while converting (the reader adds which
// property and object).
struct TValueMismatch {
  form::TTextPos pos;
  std::string message;
};

// A published property: name, kind, type and how it is read, written and defaulted.
struct TPropInfo {
  std::string name;
  TPropKind kind = TPropKind::Integer;
  std::string typeName;                      // "Integer", "TPenStyle", "TFont", ...
  const std::type_info* enumType = nullptr;  // Enum and Set: the enumeration
  // Scalars: the value as form text, and back (throws TValueMismatch).
  std::function<form::TValue(const TPersistent&)> get;
  std::function<void(TPersistent&, const form::TValue&)> set;
  // Empty when the property has no default (always written).
  std::function<bool(const TPersistent&)> isDefault;
  // Empty when always stored.
  std::function<bool(const TPersistent&)> stored;
  // Object, Collection, Picture, Component: the held or referenced object (may be null).
  std::function<TPersistent*(const TPersistent&)> getObject;
  // Component: stores a reference (null clears); accepts tells whether a component fits.
  std::function<void(TPersistent&, TComponent*)> setComponent;
  std::function<bool(const TComponent*)> accepts;
  // Object: its properties are left out while they equal those of the object a new holder
  // has (not the nested class's declared defaults).
  bool compareWithNew = false;
  // Event: the event type (a std::function type), and storing a handler by name: the
  // callable of `method` when it is of that type, else the name alone. `get` gives the name
  // as an identifier, `set` takes one (or nil) and keeps it without a callable.
  const std::type_info* eventType = nullptr;
  std::function<void(TPersistent&, const std::string& name, const TMethod& method)> setEvent;
  // False for a declaration that only descendants publish (Unpublished()).
  bool published = true;
  // A placeholder for an inherited declaration published again (TPublisher::Publish).
  bool republish = false;

  bool IsScalar() const {
    return kind != TPropKind::Object && kind != TPropKind::Collection && kind != TPropKind::Component &&
           kind != TPropKind::Picture;
  }
  bool IsStored(const TPersistent& obj) const { return !stored || stored(obj); }
  bool HoldsDefault(const TPersistent& obj) const { return isDefault && isDefault(obj); }
};

// A class's published properties, its base and its factory, as the class registry holds them.
class TClassInfo {
 public:
  const std::string& Name() const { return name_; }
  // The nearest declared base class, or null.
  const TClassInfo* Base() const;
  // The published properties: inherited ones first, then the class's own, each in
  // declaration order. Throws EAbstractError when the class publishes again a property that
  // no base declares.
  const std::vector<const TPropInfo*>& Properties() const;
  // By name, ignoring ASCII case; null when the class has no such published property.
  const TPropInfo* FindProperty(std::string_view name) const;
  // Every declaration the class has, published or not (what descendants may publish again).
  const std::vector<const TPropInfo*>& Declared() const;
  bool IsInstance(const TPersistent& obj) const { return isInstance_(obj); }
  bool IsComponentClass() const { return isComponent_; }
  bool CanCreate() const { return createComponent_ || createObject_; }
  // A new component of this class (owned by `owner` when given, else by the caller);
  // null when the class has no component factory.
  TComponent* CreateComponent(TComponent* owner) const;
  // A new object of this class; null when it has no factory.
  std::unique_ptr<TPersistent> CreateObject() const;

  // Registration (used by VRX_PUBLISHED and RegisterClass).
  struct TSpec {
    std::string name;
    const std::type_info* type = nullptr;
    const std::type_info* base = nullptr;
    bool isComponent = false;
    bool (*isInstance)(const TPersistent&) = nullptr;
    std::function<TComponent*(TComponent*)> createComponent;
    std::function<std::unique_ptr<TPersistent>()> createObject;
    std::vector<std::unique_ptr<TPropInfo>> properties;
  };
  explicit TClassInfo(TSpec spec);

 private:
  void Resolve() const;
  std::string name_;
  const std::type_info* baseType_;
  bool isComponent_;
  bool (*isInstance_)(const TPersistent&);
  std::function<TComponent*(TComponent*)> createComponent_;
  std::function<std::unique_ptr<TPersistent>()> createObject_;
  std::vector<std::unique_ptr<TPropInfo>> own_;
  mutable std::once_flag resolved_;
  mutable const TClassInfo* base_ = nullptr;
  mutable std::vector<const TPropInfo*> all_;
  mutable std::vector<const TPropInfo*> declared_;
  mutable int depth_ = 0;
  friend const TClassInfo* ClassInfoOf(const TPersistent& obj);
};

// Adds a class to the registry (a later registration of the same name replaces it).
const TClassInfo& RegisterClassInfo(TClassInfo::TSpec spec);
// The registered class of that name (ignoring ASCII case), or null.
const TClassInfo* FindClassInfo(std::string_view name);
// The most derived declared class of an object, or null when none of its classes is declared.
const TClassInfo* ClassInfoOf(const TPersistent& obj);
// The class info of a C++ type, or null when the type is not declared.
const TClassInfo* ClassInfoOfType(const std::type_info& type);

// Registers the published properties of the framework's own classes (TComponent, TFont,
// TPen, TBrush, TPicture) and their enumerations. Idempotent; the lookups above call it, so
// that the declarations are there even when a static library's unused objects are dropped.
void RegisterFrameworkClasses();

// ---- Declaring ----

namespace detail {

template <class T>
struct IsTEvent : std::false_type {};
template <class F>
struct IsTEvent<TEvent<F>> : std::true_type {};

template <class T>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {
  using Enum = E;
};

template <class V>
constexpr TPropKind DeduceKind() {
  if constexpr (std::is_same_v<V, bool>) {
    return TPropKind::Boolean;
  } else if constexpr (std::is_enum_v<V>) {
    return TPropKind::Enum;
  } else if constexpr (std::is_integral_v<V> && sizeof(V) <= 4) {
    return TPropKind::Integer;
  } else if constexpr (std::is_integral_v<V>) {
    return TPropKind::Int64;
  } else if constexpr (std::is_floating_point_v<V>) {
    return TPropKind::Float;
  } else if constexpr (std::is_same_v<V, Currency>) {
    return TPropKind::Currency;
  } else if constexpr (std::is_same_v<V, TDateTime>) {
    return TPropKind::DateTime;
  } else if constexpr (std::is_same_v<V, std::string>) {
    return TPropKind::String;
  } else if constexpr (IsTSet<V>::value) {
    return TPropKind::Set;
  } else if constexpr (IsTEvent<V>::value) {
    return TPropKind::Event;
  } else if constexpr (std::is_pointer_v<V>) {
    using U = std::remove_cv_t<std::remove_pointer_t<V>>;
    if constexpr (std::is_base_of_v<TCollection, U>) {
      return TPropKind::Collection;
    } else if constexpr (std::is_base_of_v<TPicture, U>) {
      return TPropKind::Picture;
    } else if constexpr (std::is_base_of_v<TComponent, U>) {
      return TPropKind::Component;
    } else {
      static_assert(std::is_base_of_v<TPersistent, U>, "an object property must hold a TPersistent");
      return TPropKind::Object;
    }
  } else {
    static_assert(sizeof(V) == 0, "this getter's type has no property kind");
    return TPropKind::Integer;
  }
}

[[noreturn]] void Mismatch(const form::TValue& v, std::string_view expected);
bool IdentIsBoolean(const form::TValue& v, bool& out);
std::string TypeNameOf(TPropKind kind);
form::TValue EnumValue(int64_t ordinal, const std::type_info& type);
int64_t EnumOrdinal(const form::TValue& v, const std::type_info& type);
form::TValue SetValue(uint64_t bits, const std::type_info& type);
uint64_t SetBits(const form::TValue& v, const std::type_info& type);
Currency CurrencyOf(const form::TValue& v);
form::TValue ColorValue(TColor c);
form::TValue MappedValue(int64_t v, const TIdentMap& map);
int64_t MappedOf(const form::TValue& v, const TIdentMap& map);
TColor ColorOf(const form::TValue& v);
// Whether an integer was written in hexadecimal ($FF, -$1).
inline bool IsHexSpelled(const form::TValue& v) { return v.text.find('$') != std::string::npos; }
// The handler name an event's value gives: an identifier, or "" for nil (throws
// TValueMismatch for anything else).
std::string HandlerNameOf(const form::TValue& v);

// Conversions between a C++ value and a form value, per kind.
template <class V>
struct Scalar {
  static form::TValue ToValue(const V& v) {
    if constexpr (std::is_same_v<V, bool>) {
      return form::TValue::MakeIdent(v ? "True" : "False");
    } else if constexpr (std::is_enum_v<V>) {
      return EnumValue(static_cast<int64_t>(v), typeid(V));
    } else if constexpr (std::is_integral_v<V>) {
      return form::TValue::MakeInteger(static_cast<int64_t>(v));
    } else if constexpr (std::is_floating_point_v<V>) {
      return form::TValue::MakeFloat(static_cast<double>(v));
    } else if constexpr (std::is_same_v<V, Currency>) {
      return form::TValue::MakeCurrency(v.Raw());
    } else if constexpr (std::is_same_v<V, TDateTime>) {
      return form::TValue::MakeDate(v.Value());
    } else if constexpr (std::is_same_v<V, std::string>) {
      return form::TValue::MakeString(v);
    } else {
      return SetValue(v.Bits(), typeid(typename IsTSet<V>::Enum));
    }
  }

  static V FromValue(const form::TValue& v) {
    using form::TValueKind;
    if constexpr (std::is_same_v<V, bool>) {
      bool b = false;
      if (!IdentIsBoolean(v, b)) Mismatch(v, "True or False");
      return b;
    } else if constexpr (std::is_enum_v<V>) {
      return static_cast<V>(EnumOrdinal(v, typeid(V)));
    } else if constexpr (std::is_integral_v<V>) {
      if (v.kind != TValueKind::Integer) Mismatch(v, "an integer");
      return IntegerInRange(v);
    } else if constexpr (std::is_floating_point_v<V>) {
      if (v.kind == TValueKind::Float) return static_cast<V>(v.number);
      if (v.kind == TValueKind::Integer) return static_cast<V>(v.integer);
      Mismatch(v, "a float");
    } else if constexpr (std::is_same_v<V, Currency>) {
      return CurrencyOf(v);
    } else if constexpr (std::is_same_v<V, TDateTime>) {
      if (v.kind == TValueKind::Date || v.kind == TValueKind::Float) return TDateTime(v.number);
      if (v.kind == TValueKind::Integer) return TDateTime(static_cast<double>(v.integer));
      Mismatch(v, "a date");
    } else if constexpr (std::is_same_v<V, std::string>) {
      if (v.kind != TValueKind::String) Mismatch(v, "a string");
      return v.text;
    } else {
      return V::FromBits(SetBits(v, typeid(typename IsTSet<V>::Enum)));
    }
  }

  static bool Equal(const V& a, const V& b) {
    if constexpr (std::is_floating_point_v<V>) {
      return std::bit_cast<uint64_t>(static_cast<double>(a)) == std::bit_cast<uint64_t>(static_cast<double>(b));
    } else if constexpr (std::is_same_v<V, TDateTime>) {
      return std::bit_cast<uint64_t>(a.Value()) == std::bit_cast<uint64_t>(b.Value());
    } else {
      return a == b;
    }
  }

  static V IntegerInRange(const form::TValue& v) {
    int64_t n = v.integer;
    if constexpr (std::is_same_v<V, int32_t>) {
      // Signed 32-bit properties also take unsigned 32-bit hexadecimal spellings ($FF000000),
      // kept as their bits; a decimal beyond the signed range (4294967295) is refused rather
      // than wrapped to a negative value. Colours take both (ColorOf).
      const int64_t top = IsHexSpelled(v) ? static_cast<int64_t>(std::numeric_limits<uint32_t>::max())
                                          : static_cast<int64_t>(std::numeric_limits<int32_t>::max());
      if (n >= std::numeric_limits<int32_t>::min() && n <= top) return static_cast<int32_t>(static_cast<uint32_t>(n));
    } else if constexpr (std::is_signed_v<V>) {
      if (n >= static_cast<int64_t>(std::numeric_limits<V>::min()) &&
          n <= static_cast<int64_t>(std::numeric_limits<V>::max()))
        return static_cast<V>(n);
    } else {
      if (n >= 0 && static_cast<uint64_t>(n) <= static_cast<uint64_t>(std::numeric_limits<V>::max()))
        return static_cast<V>(n);
      if constexpr (sizeof(V) == 8) return static_cast<V>(n);
    }
    throw TValueMismatch{v.pos, "integer " + v.text + " out of range"};
  }
};

template <class T>
T& Self(const TPersistent& obj) {
  // The registry only hands objects of T (or derived) to T's accessors.
  return static_cast<T&>(const_cast<TPersistent&>(obj));
}

template <class T, class G>
using GetterType = std::remove_cv_t<std::remove_reference_t<std::invoke_result_t<G&, T&>>>;

// "TFont" from "vrx::TFont"; TypeNameOf(typeid) demangles first.
std::string ShortTypeName(const char* spelled);
std::string TypeNameOf(const std::type_info& type);

}  // namespace detail

// Chained options of a declared property.
template <class T>
class TPropBuilder {
 public:
  explicit TPropBuilder(TPropInfo& info) : info_(info) {}
  // Never written (design-time properties).
  TPropBuilder& Stored(bool stored) {
    if (stored) {
      info_.stored = nullptr;
    } else {
      info_.stored = [](const TPersistent&) { return false; };
    }
    return *this;
  }
  // Written only while the predicate holds (a member function or a callable on T).
  template <class F>
  TPropBuilder& Stored(F predicate) {
    info_.stored = [predicate](const TPersistent& o) { return static_cast<bool>(std::invoke(predicate, detail::Self<T>(o))); };
    return *this;
  }
  // Not published by this class: declared for descendants to publish again (Publish).
  TPropBuilder& Unpublished() {
    info_.published = false;
    return *this;
  }
  // Always written, whatever it holds.
  TPropBuilder& NoDefault() {
    info_.isDefault = nullptr;
    return *this;
  }
  // For a nested object whose holder sets initial values of its own: its properties are
  // written where they differ from what a newly made holder's object holds (the holder's
  // class needs a factory; without one the declared defaults are used).
  TPropBuilder& CompareWithNew() {
    info_.compareWithNew = true;
    return *this;
  }
  TPropInfo& Info() { return info_; }

 private:
  TPropInfo& info_;
};

// Declares the published properties of class T, in order.
template <class T>
class TPublisher {
 public:
  explicit TPublisher(std::vector<std::unique_ptr<TPropInfo>>& out) : out_(out) {}

  // A scalar property with its default.
  template <class G, class S, class D>
  TPropBuilder<T> Prop(std::string name, G get, S set, const D& def) {
    using V = detail::GetterType<T, G>;
    static_assert(!std::is_pointer_v<V>, "object properties take no default");
    static_assert(!detail::IsTEvent<V>::value,
                  "an event is declared with its member alone: p.Prop(name, &T::OnClick)");
    TPropInfo& info = AddScalar<V>(std::move(name), get, set);
    V d = static_cast<V>(def);
    info.isDefault = [get, d](const TPersistent& o) {
      return detail::Scalar<V>::Equal(std::invoke(get, detail::Self<T>(o)), d);
    };
    return TPropBuilder<T>(info);
  }

  // A scalar without a default (always written), or a component reference.
  template <class G, class S>
  TPropBuilder<T> Prop(std::string name, G get, S set) {
    using V = detail::GetterType<T, G>;
    constexpr TPropKind kind = detail::DeduceKind<V>();
    static_assert(kind != TPropKind::Event,
                  "an event is declared with its member alone: p.Prop(name, &T::OnClick)");
    if constexpr (kind == TPropKind::Component) {
      using U = std::remove_cv_t<std::remove_pointer_t<V>>;
      TPropInfo& info = Add(std::move(name), kind, detail::TypeNameOf(typeid(U)));
      info.getObject = [get](const TPersistent& o) -> TPersistent* {
        return const_cast<U*>(std::invoke(get, detail::Self<T>(o)));
      };
      info.setComponent = [set](TPersistent& o, TComponent* c) {
        std::invoke(set, detail::Self<T>(o), dynamic_cast<U*>(c));
      };
      info.accepts = [](const TComponent* c) { return c == nullptr || dynamic_cast<const U*>(c) != nullptr; };
      // A reference is written only while it points somewhere.
      info.isDefault = [get](const TPersistent& o) { return std::invoke(get, detail::Self<T>(o)) == nullptr; };
      return TPropBuilder<T>(info);
    } else if constexpr (std::is_pointer_v<V>) {
      // Objects are read in place; the setter (an Assign) is not needed by streaming.
      (void)set;
      return Prop(std::move(name), get);
    } else {
      return TPropBuilder<T>(AddScalar<V>(std::move(name), get, set));
    }
  }

  // A nested object, collection or picture held by the object and read in place; or an
  // event, whose getter hands out the TEvent member itself (&T::OnClick).
  template <class G>
  TPropBuilder<T> Prop(std::string name, G get) {
    using V = detail::GetterType<T, G>;
    if constexpr (detail::IsTEvent<V>::value) {
      return EventProp(std::move(name), get);
    } else {
      return HeldProp(std::move(name), get);
    }
  }

  // Publishes again, in this place of the order, a property that a base class declares
  // (published or not). Resolved when the class's properties are first asked for.
  void Publish(std::string name) {
    TPropInfo& info = Add(std::move(name), TPropKind::Integer, std::string());
    info.republish = true;
  }

  // A colour: written by name where it has one (clRed), else as a number.
  template <class G, class S>
  TPropBuilder<T> ColorProp(std::string name, G get, S set, TColor def) {
    TPropBuilder<T> b = ColorProp(std::move(name), get, set);
    b.Info().isDefault = [get, def](const TPersistent& o) {
      return static_cast<TColor>(std::invoke(get, detail::Self<T>(o))) == def;
    };
    return b;
  }
  // An integer written by name where the map has one (Charset = DEFAULT_CHARSET). The map
  // must outlive the declaration (a static).
  template <class G, class S>
  TPropBuilder<T> IdentProp(std::string name, G get, S set, const TIdentMap& map) {
    using V = detail::GetterType<T, G>;
    static_assert(std::is_integral_v<V> && !std::is_same_v<V, bool>, "an identifier property reads an integer");
    const TIdentMap* m = &map;
    TPropInfo& info = Add(std::move(name), TPropKind::Integer, detail::TypeNameOf(TPropKind::Integer));
    info.get = [get, m](const TPersistent& o) {
      return detail::MappedValue(static_cast<int64_t>(std::invoke(get, detail::Self<T>(o))), *m);
    };
    info.set = [set, m](TPersistent& o, const form::TValue& v) {
      form::TValue n = form::TValue::MakeInteger(detail::MappedOf(v, *m));
      n.pos = v.pos;
      n.text = v.text;
      std::invoke(set, detail::Self<T>(o), detail::Scalar<V>::IntegerInRange(n));
    };
    return TPropBuilder<T>(info);
  }

  template <class G, class S>
  TPropBuilder<T> ColorProp(std::string name, G get, S set) {
    static_assert(std::is_same_v<detail::GetterType<T, G>, TColor>, "a colour property reads a TColor");
    TPropInfo& info = Add(std::move(name), TPropKind::Color, "TColor");
    info.get = [get](const TPersistent& o) { return detail::ColorValue(std::invoke(get, detail::Self<T>(o))); };
    info.set = [set](TPersistent& o, const form::TValue& v) { std::invoke(set, detail::Self<T>(o), detail::ColorOf(v)); };
    return TPropBuilder<T>(info);
  }

 private:
  // A nested object, collection or picture held by the object and read in place.
  template <class G>
  TPropBuilder<T> HeldProp(std::string name, G get) {
    using V = detail::GetterType<T, G>;
    static_assert(std::is_pointer_v<V>, "a scalar property needs a setter");
    constexpr TPropKind kind = detail::DeduceKind<V>();
    static_assert(kind != TPropKind::Component, "a component reference needs a setter");
    using U = std::remove_cv_t<std::remove_pointer_t<V>>;
    TPropInfo& info = Add(std::move(name), kind, detail::TypeNameOf(typeid(U)));
    info.getObject = [get](const TPersistent& o) -> TPersistent* {
      return const_cast<U*>(std::invoke(get, detail::Self<T>(o)));
    };
    return TPropBuilder<T>(info);
  }

  template <class G>
  TPropBuilder<T> EventProp(std::string name, G get) {
    static_assert(std::is_lvalue_reference_v<std::invoke_result_t<G&, T&>>,
                  "an event's getter hands out the TEvent member itself");
    using F = typename detail::GetterType<T, G>::Function;
    TPropInfo& info = Add(std::move(name), TPropKind::Event, EventTypeName(typeid(F)));
    info.eventType = &typeid(F);
    info.get = [get](const TPersistent& o) {
      return form::TValue::MakeIdent(std::invoke(get, detail::Self<T>(o)).HandlerName());
    };
    info.set = [get](TPersistent& o, const form::TValue& v) {
      std::invoke(get, detail::Self<T>(o)).SetHandler(detail::HandlerNameOf(v), nullptr);
    };
    info.setEvent = [get](TPersistent& o, const std::string& handlerName, const TMethod& method) {
      const F* fn = method.As<F>();
      std::invoke(get, detail::Self<T>(o)).SetHandler(handlerName, fn ? *fn : F());
    };
    // Only a named handler is written: one assigned in code has no name to write.
    info.isDefault = [get](const TPersistent& o) {
      return std::invoke(get, detail::Self<T>(o)).HandlerName().empty();
    };
    return TPropBuilder<T>(info);
  }

  TPropInfo& Add(std::string name, TPropKind kind, std::string typeName) {
    auto info = std::make_unique<TPropInfo>();
    info->name = std::move(name);
    info->kind = kind;
    info->typeName = std::move(typeName);
    out_.push_back(std::move(info));
    return *out_.back();
  }

  template <class V, class G, class S>
  TPropInfo& AddScalar(std::string name, G get, S set) {
    constexpr TPropKind kind = detail::DeduceKind<V>();
    std::string typeName = detail::TypeNameOf(kind);
    const std::type_info* enumType = nullptr;
    if constexpr (std::is_enum_v<V>) {
      enumType = &typeid(V);
      typeName = detail::TypeNameOf(typeid(V));
    } else if constexpr (detail::IsTSet<V>::value) {
      enumType = &typeid(typename detail::IsTSet<V>::Enum);
      typeName = "set of " + detail::TypeNameOf(*enumType);
    }
    TPropInfo& info = Add(std::move(name), kind, std::move(typeName));
    info.enumType = enumType;
    info.get = [get](const TPersistent& o) {
      return detail::Scalar<V>::ToValue(std::invoke(get, detail::Self<T>(o)));
    };
    info.set = [set](TPersistent& o, const form::TValue& v) {
      std::invoke(set, detail::Self<T>(o), detail::Scalar<V>::FromValue(v));
    };
    return info;
  }

  std::vector<std::unique_ptr<TPropInfo>>& out_;
};

namespace detail {

template <class T>
bool IsInstanceOf(const TPersistent& obj) {
  return dynamic_cast<const T*>(&obj) != nullptr;
}

template <class T>
TClassInfo::TSpec MakeSpec(const char* name, const std::type_info& base) {
  TClassInfo::TSpec spec;
  spec.name = ShortTypeName(name);
  spec.type = &typeid(T);
  spec.base = &base;
  spec.isComponent = std::is_base_of_v<TComponent, T>;
  spec.isInstance = &IsInstanceOf<T>;
  if constexpr (!std::is_abstract_v<T>) {
    if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*>) {
      spec.createComponent = [](TComponent* owner) -> TComponent* { return new T(owner); };
    } else if constexpr (std::is_default_constructible_v<T>) {
      spec.createObject = [] { return std::unique_ptr<TPersistent>(new T()); };
    } else if constexpr (std::is_constructible_v<T, TPersistent*>) {
      spec.createObject = [] { return std::unique_ptr<TPersistent>(new T(static_cast<TPersistent*>(nullptr))); };
    }
  }
  return spec;
}

}  // namespace detail

template <class T, class Base>
bool RegisterPublished(const char* name, void (*publish)(TPublisher<T>&)) {
  static_assert(std::is_base_of_v<TPersistent, T>, "published classes derive from TPersistent");
  static_assert(std::is_base_of_v<Base, T>, "the base must be a base class");
  TClassInfo::TSpec spec = detail::MakeSpec<T>(name, typeid(Base));
  TPublisher<T> p(spec.properties);
  if (publish) publish(p);
  RegisterClassInfo(std::move(spec));
  return true;
}

// Registers a class without published properties of its own (inherits Base's).
template <class T, class Base>
bool RegisterClass(const char* name) {
  return RegisterPublished<T, Base>(name, nullptr);
}

#define VRX_PUBLISHED(Class, Base)                                                                \
  static void VRX_PP_CAT(vrx_publish_, __LINE__)(::vrx::TPublisher<Class> & p);                  \
  [[maybe_unused]] static const bool VRX_PP_CAT(vrx_published_, __LINE__) =                     \
      ::vrx::RegisterPublished<Class, Base>(#Class, &VRX_PP_CAT(vrx_publish_, __LINE__));       \
  static void VRX_PP_CAT(vrx_publish_, __LINE__)([[maybe_unused]] ::vrx::TPublisher<Class> & p)

}  // namespace vrx
