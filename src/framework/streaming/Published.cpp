#include "framework/streaming/Published.h"

#include <cxxabi.h>

#include <map>
#include <typeindex>
#include <unordered_map>

#include "framework/core/Exceptions.h"

namespace vrx {

std::string_view PropKindName(TPropKind kind) {
  switch (kind) {
    case TPropKind::Integer: return "integer";
    case TPropKind::Int64: return "64-bit integer";
    case TPropKind::Boolean: return "boolean";
    case TPropKind::Enum: return "enumeration";
    case TPropKind::Set: return "set";
    case TPropKind::Float: return "float";
    case TPropKind::Currency: return "currency";
    case TPropKind::DateTime: return "date-time";
    case TPropKind::String: return "string";
    case TPropKind::Color: return "colour";
    case TPropKind::Object: return "object";
    case TPropKind::Collection: return "collection";
    case TPropKind::Component: return "component reference";
    case TPropKind::Picture: return "picture";
    case TPropKind::Event: return "event";
  }
  // Reached only by a value outside the enumeration. With no default case above, a compiler that
  // checks enum switches can point out a kind added without a name.
  return "property";
}

// The position in the list is the ordinal, so the names must cover an enumeration that starts at 0
// and has no gaps.
int TEnumInfo::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (form::SameText(names_[i], name)) return static_cast<int>(i);
  return -1;
}

namespace {

// Registries live in functions so that declarations in any translation unit may register
// during static initialisation, in whatever order.
struct Registry {
  // Guards every other member. Not recursive: a function that takes it must not be called while it
  // is held.
  std::mutex mutex;
  std::unordered_map<std::type_index, std::unique_ptr<TEnumInfo>> enums;
  std::map<std::string, std::unique_ptr<TClassInfo>> classesByName;  // lower-case key
  // Does not own: the objects belong to classesByName or, once replaced, to retired.
  std::unordered_map<std::type_index, const TClassInfo*> classesByType;
  std::unordered_map<std::type_index, const TClassInfo*> instanceCache;  // dynamic type -> info
  std::vector<std::unique_ptr<TClassInfo>> retired;  // replaced registrations, still referenced
  std::unordered_map<std::type_index, std::string> eventTypes{
      {std::type_index(typeid(TNotifyEvent)), "TNotifyEvent"}};
};

Registry& TheRegistry() {
  static Registry* r = new Registry();  // never destroyed: used by static destructors too
  return *r;
}

// Folds ASCII letters only, whatever the locale, so "TFont" and "TFONT" both become the key
// "tfont".
std::string LowerKey(std::string_view s) {
  std::string k(s);
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return k;
}

}  // namespace

// RegisterAll calls the registration functions from inside call_once, so neither they nor a
// publish function may call RegisterFrameworkClasses or a lookup that does: re-entering the same
// once flag would deadlock.
bool RegisterEnumNames(const std::type_info& type, std::string typeName, std::vector<std::string> names) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.enums[std::type_index(type)] =
      std::make_unique<TEnumInfo>(detail::ShortTypeName(typeName.c_str()), std::move(names));
  return true;
}

const TEnumInfo* FindEnumNames(const std::type_info& type) {
  // Has to come before the lock, since the first call registers enumerations and classes, which
  // takes the same mutex. The other lookups keep this order too.
  RegisterFrameworkClasses();
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.enums.find(std::type_index(type));
  return it == r.enums.end() ? nullptr : it->second.get();
}

const TEnumInfo& EnumNamesOf(const std::type_info& type) {
  if (const TEnumInfo* e = FindEnumNames(type)) return *e;
  // A missing name table is an error in the program's declarations, not in a form's text, hence
  // EAbstractError rather than TValueMismatch.
  throw EAbstractError("the enumeration " + detail::TypeNameOf(type) +
                       " has no member names (VRX_ENUM_NAMES is missing)");
}

void RegisterEventTypeName(const std::type_info& type, std::string name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.eventTypes[std::type_index(type)] = std::move(name);
}

std::string EventTypeName(const std::type_info& type) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.eventTypes.find(std::type_index(type));
  return it == r.eventTypes.end() ? "event" : it->second;
}

// ---- Classes ----

TClassInfo::TClassInfo(TSpec spec)
    : name_(std::move(spec.name)),
      baseType_(spec.base),
      isComponent_(spec.isComponent),
      isInstance_(spec.isInstance),
      createComponent_(std::move(spec.createComponent)),
      createObject_(std::move(spec.createObject)),
      own_(std::move(spec.properties)) {}

namespace {

// A redeclared property replaces the inherited one in its place.
void PutInPlace(std::vector<const TPropInfo*>& list, const TPropInfo* p) {
  // The loop variable is a reference to the stored pointer, so the assignment changes the list
  // itself. Redeclaring B in A, B, C gives A, new B, C; a name not found goes to the end. Names
  // therefore stay unique within a list.
  for (const TPropInfo*& q : list) {
    if (form::SameText(q->name, p->name)) {
      q = p;
      return;
    }
  }
  list.push_back(p);
}

}  // namespace

// Must run without the registry mutex, because ClassInfoOfType takes it. If the body throws, the
// once flag stays unset and the next call tries again from the start.
void TClassInfo::Resolve() const {
  std::call_once(resolved_, [this] {
    all_.clear();  // a failed attempt (below) may have left some behind
    declared_.clear();
    base_ = ClassInfoOfType(*baseType_);
    // A class registered with itself as base would otherwise wait on its own once flag in
    // Properties() below.
    if (base_ == this) base_ = nullptr;
    if (base_) {
      // Properties() resolves the base first, and so on up the chain, which is why base_->depth_
      // can be read afterwards. A class without a declared base has depth 0, its child 1, its
      // grandchild 2.
      all_ = base_->Properties();
      declared_ = base_->Declared();
      depth_ = base_->depth_ + 1;
    }
    for (const auto& p : own_) {
      const TPropInfo* info = p.get();
      // The placeholder carries only a name, so it is exchanged for the real declaration. If a
      // base declares OnClick as Unpublished(), it is in declared_ but not in all_;
      // Publish("OnClick") finds it here and appends it to all_ at this point of the order.
      if (p->republish) {
        info = nullptr;
        for (const TPropInfo* q : declared_)
          if (form::SameText(q->name, p->name)) info = q;
        if (!info)
          throw EAbstractError(name_ + " publishes '" + p->name +
                               "', which none of its base classes declares");
      } else {
        // Entered even when unpublished, so that descendants, and later entries of this class, can
        // publish it by name.
        PutInPlace(declared_, info);
        if (!info->published) continue;
      }
      PutInPlace(all_, info);
    }
  });
}

const std::vector<const TPropInfo*>& TClassInfo::Declared() const {
  Resolve();
  return declared_;
}

const TClassInfo* TClassInfo::Base() const {
  Resolve();
  return base_;
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
  Resolve();
  return all_;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (const TPropInfo* p : Properties())
    if (form::SameText(p->name, name)) return p;
  return nullptr;
}

TComponent* TClassInfo::CreateComponent(TComponent* owner) const {
  return createComponent_ ? createComponent_(owner) : nullptr;
}

// MakeSpec sets at most one of the two factories, so a class made through CreateComponent gives
// null here.
std::unique_ptr<TPersistent> TClassInfo::CreateObject() const {
  return createObject_ ? createObject_() : nullptr;
}

const TClassInfo& RegisterClassInfo(TClassInfo::TSpec spec) {
  Registry& r = TheRegistry();
  // TClassInfo does not keep the type, so the pointer is saved before spec is moved away.
  const std::type_info* type = spec.type;
  auto info = std::make_unique<TClassInfo>(std::move(spec));
  std::lock_guard<std::mutex> lock(r.mutex);
  // The map holds a unique_ptr, so the object stays at this address when ownership moves into the
  // map, and later into retired.
  const TClassInfo* raw = info.get();
  std::string key = LowerKey(info->Name());
  auto old = r.classesByName.find(key);
  if (old != r.classesByName.end()) {
    // A replaced class stays alive (others may hold it); only the lookups move on.
    r.retired.push_back(std::move(old->second));
  }
  r.classesByName[key] = std::move(info);
  r.classesByType[std::type_index(*type)] = raw;
  // The new class may be a nearer ancestor of a type cached earlier, or turn a cached null into a
  // match.
  r.instanceCache.clear();
  return *raw;
}

const TClassInfo* FindClassInfo(std::string_view name) {
  RegisterFrameworkClasses();
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.classesByName.find(LowerKey(name));
  return it == r.classesByName.end() ? nullptr : it->second.get();
}

const TClassInfo* ClassInfoOfType(const std::type_info& type) {
  RegisterFrameworkClasses();
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.classesByType.find(std::type_index(type));
  return it == r.classesByType.end() ? nullptr : it->second;
}

const TClassInfo* ClassInfoOf(const TPersistent& obj) {
  RegisterFrameworkClasses();
  Registry& r = TheRegistry();
  std::type_index key(typeid(obj));
  // Collected under the lock but resolved after it is released, since Resolve takes the mutex
  // again. The pointers stay valid meanwhile because replaced classes are retired, not deleted.
  std::vector<const TClassInfo*> candidates;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    if (auto it = r.instanceCache.find(key); it != r.instanceCache.end()) return it->second;
    if (auto it = r.classesByType.find(key); it != r.classesByType.end()) {
      r.instanceCache[key] = it->second;
      return it->second;
    }
    for (const auto& [name, info] : r.classesByName)
      if (info->IsInstance(obj)) candidates.push_back(info.get());
  }
  // An undeclared class is described by its most derived declared ancestor.
  const TClassInfo* best = nullptr;
  for (const TClassInfo* c : candidates) {
    c->Resolve();
    // The strict comparison keeps the first of equal depth, which is the first in order of
    // lower-case name.
    if (!best || c->depth_ > best->depth_) best = c;
  }
  std::lock_guard<std::mutex> lock(r.mutex);
  // Null is cached as well, so an object with no declared class is not searched for again until
  // the next registration.
  r.instanceCache[key] = best;
  return best;
}

// ---- Conversions ----

namespace detail {

std::string ShortTypeName(const char* spelled) {
  std::string s(spelled);
  // Drop namespaces but keep template arguments intact.
  size_t angle = s.find('<');
  // Searches backwards from the first '<', so qualifiers inside template arguments are left alone:
  // "vrx::TFont" gives "TFont", and "vrx::TSet<vrx::TFontStyle>" gives "TSet<vrx::TFontStyle>".
  size_t colon = s.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  if (colon != std::string::npos) s = s.substr(colon + 2);
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

std::string TypeNameOf(const std::type_info& type) {
  const char* mangled = type.name();
  if (*mangled == '*') ++mangled;  // g++ marks types of internal linkage
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = ShortTypeName(status == 0 && demangled ? demangled : mangled);
  // __cxa_demangle allocates its result with malloc, so it is released with free, after the text
  // has been copied. On failure the pointer is null, which free accepts.
  std::free(demangled);
  return out;
}

std::string TypeNameOf(TPropKind kind) {
  switch (kind) {
    case TPropKind::Integer: return "Integer";
    case TPropKind::Int64: return "Int64";
    case TPropKind::Boolean: return "Boolean";
    case TPropKind::Float: return "Double";
    case TPropKind::Currency: return "Currency";
    case TPropKind::DateTime: return "TDateTime";
    case TPropKind::String: return "string";
    case TPropKind::Color: return "TColor";
    // Enumerations and sets pass through here, but AddScalar then replaces the result with a name
    // taken from the C++ type.
    default: return std::string(PropKindName(kind));
  }
}

// Never returns, and callers rely on that by having no return after it. TValueMismatch does not
// derive from std::exception, so it must be caught by its own type.
void Mismatch(const form::TValue& v, std::string_view expected) {
  throw TValueMismatch{v.pos, "expected " + std::string(expected) + ", found " + std::string(form::KindName(v.kind))};
}

bool IdentIsBoolean(const form::TValue& v, bool& out) {
  if (v.kind != form::TValueKind::Ident) return false;
  if (form::SameText(v.text, "True")) {
    out = true;
    return true;
  }
  if (form::SameText(v.text, "False")) {
    out = false;
    return true;
  }
  return false;
}

form::TValue EnumValue(int64_t ordinal, const std::type_info& type) {
  const TEnumInfo& e = EnumNamesOf(type);
  // The sign is tested before the cast, which would turn a negative ordinal into a huge one.
  // TFontPitch has three names, so 2 gives fpFixed and 3 throws.
  if (ordinal < 0 || static_cast<uint64_t>(ordinal) >= e.Count())
    throw EWriteError("value " + std::to_string(ordinal) + " of " + e.TypeName() + " has no name");
  return form::TValue::MakeIdent(e.Name(static_cast<size_t>(ordinal)));
}

int64_t EnumOrdinal(const form::TValue& v, const std::type_info& type) {
  const TEnumInfo& e = EnumNamesOf(type);
  if (v.kind != form::TValueKind::Ident) Mismatch(v, "a member of " + e.TypeName());
  int i = e.IndexOf(v.text);
  if (i < 0) throw TValueMismatch{v.pos, "'" + v.text + "' is not a member of " + e.TypeName()};
  return i;
}

form::TValue SetValue(uint64_t bits, const std::type_info& type) {
  const TEnumInfo& e = EnumNamesOf(type);
  form::TValue v = form::TValue::MakeSet();
  // Bit i stands for the member with ordinal i: bits 5 of TFontStyle gives [fsBold, fsUnderline].
  // The limit of 64 keeps the shift within the width of the word.
  for (size_t i = 0; i < e.Count() && i < 64; ++i)
    if (bits & (uint64_t{1} << i)) v.items.push_back(form::TValue::MakeIdent(e.Name(i)));
  return v;
}

uint64_t SetBits(const form::TValue& v, const std::type_info& type) {
  const TEnumInfo& e = EnumNamesOf(type);
  if (v.kind != form::TValueKind::Set) Mismatch(v, "a set of " + e.TypeName());
  uint64_t bits = 0;
  for (const form::TValue& m : v.items) {
    int i = e.IndexOf(m.text);
    if (i < 0 || i >= 64) throw TValueMismatch{m.pos, "'" + m.text + "' is not a member of " + e.TypeName()};
    // Combining with OR makes order and repeated members irrelevant; an empty set gives 0.
    bits |= uint64_t{1} << i;
  }
  return bits;
}

Currency CurrencyOf(const form::TValue& v) {
  switch (v.kind) {
    case form::TValueKind::Currency: return Currency::FromRaw(v.integer);
    case form::TValueKind::Integer:
      // The limits are divided instead of multiplying the value first, because signed overflow is
      // undefined behaviour.
      if (v.integer > INT64_MAX / Currency::kScale || v.integer < INT64_MIN / Currency::kScale)
        throw TValueMismatch{v.pos, "currency out of range"};
      return Currency::FromRaw(v.integer * Currency::kScale);
    case form::TValueKind::Float: {
      Currency c;
      if (!Currency::TryFromDouble(v.number, c)) throw TValueMismatch{v.pos, "currency out of range"};
      return c;
    }
    default: Mismatch(v, "a currency");
  }
}

form::TValue ColorValue(TColor c) {
  if (auto name = ColorToIdent(c)) return form::TValue::MakeIdent(*name);
  return form::TValue::MakeInteger(c);
}

form::TValue MappedValue(int64_t v, const TIdentMap& map) {
  // The first entry with the value wins, so its place in the map decides which name is written.
  for (const TIdentMapEntry& e : map)
    if (e.value == v) return form::TValue::MakeIdent(e.name);
  return form::TValue::MakeInteger(v);
}

int64_t MappedOf(const form::TValue& v, const TIdentMap& map) {
  // Numbers bypass the map, so values that MappedValue wrote without a name can be read back.
  // IdentProp checks the range afterwards.
  if (v.kind == form::TValueKind::Integer) return v.integer;
  if (v.kind != form::TValueKind::Ident) Mismatch(v, "an integer or a name");
  for (const TIdentMapEntry& e : map)
    if (form::SameText(e.name, v.text)) return e.value;
  throw TValueMismatch{v.pos, "'" + v.text + "' is not a known name"};
}

std::string HandlerNameOf(const form::TValue& v) {
  if (v.kind != form::TValueKind::Ident) Mismatch(v, "a handler name");
  // Tested before the identifier check so that nil clears the handler instead of naming one.
  if (form::SameText(v.text, "nil")) return {};
  if (!IsValidIdent(v.text))
    throw TValueMismatch{v.pos, "'" + v.text + "' is not a handler name (an identifier)"};
  return v.text;
}

TColor ColorOf(const form::TValue& v) {
  if (v.kind == form::TValueKind::Ident) {
    if (auto c = IdentToColor(v.text)) return *c;
    throw TValueMismatch{v.pos, "'" + v.text + "' is not a colour name"};
  }
  if (v.kind != form::TValueKind::Integer) Mismatch(v, "a colour");
  // A colour is 32 bits of pattern: the unsigned range in any spelling (4294967295 is
  // $FFFFFFFF), kept as its bits.
  if (v.integer >= std::numeric_limits<int32_t>::min() &&
      v.integer <= static_cast<int64_t>(std::numeric_limits<uint32_t>::max()))
    return static_cast<TColor>(static_cast<uint32_t>(v.integer));
  throw TValueMismatch{v.pos, "integer " + v.text + " out of range"};
}

}  // namespace detail
}  // namespace vrx
