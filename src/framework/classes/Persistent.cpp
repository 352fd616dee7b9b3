#include "framework/classes/Persistent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "framework/core/Exceptions.h"

namespace vrx {

namespace {

// "vrx::TVRXChart" -> "TVRXChart", "(anonymous namespace)::TFoo" -> "TFoo",
// "vrx::TList<vrx::TFoo>" -> "TList<vrx::TFoo>": the qualifier is cut at the outer level only.
std::string Unqualified(std::string_view name) {
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    char c = name[i];
    if (c == '<' || c == '(')
      ++depth;
    else if (c == '>' || c == ')')
      --depth;
    else if (depth == 0 && c == ':' && name[i + 1] == ':')
      start = i + 2, ++i;
  }
  return std::string(name.substr(start));
}

std::string Demangled(const char* mangled) {
  // g++ marks types of internal linkage with a leading '*'.
  if (*mangled == '*') ++mangled;
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                              std::free);
  return Unqualified(status == 0 && text ? text.get() : mangled);
}

}  // namespace

std::string TObject::ClassName() const {
  // type_info names are unique per type in one program, so the pointer is a good key.
  // Never destroyed, so destructors of static objects may still ask.
  static auto* mutex = new std::mutex;
  static auto* cache = new std::unordered_map<const char*, std::string>;
  const char* mangled = typeid(*this).name();
  std::lock_guard<std::mutex> lock(*mutex);
  auto it = cache->find(mangled);
  if (it == cache->end()) it = cache->emplace(mangled, Demangled(mangled)).first;
  return it->second;
}

void TPersistent::Assign(const TPersistent* source) {
  if (source == nullptr) throw EConvertError("Cannot assign a nil to a " + ClassName() + ".");
  source->AssignTo(this);
}

void TPersistent::DefineProperties(TFiler*) {}

void TPersistent::AssignTo(TPersistent* dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " +
                      (dest ? dest->ClassName() : std::string("nil")) + ".");
}

}  // namespace vrx
