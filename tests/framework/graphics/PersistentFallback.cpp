// Weak stand-ins for the object model's out-of-line members, so this binary links while
// the classes layer has no sources; the real definitions replace them when present.
#include <typeinfo>

#include "framework/classes/Persistent.h"
#include "framework/core/Exceptions.h"

namespace vrx {

__attribute__((weak)) std::string TObject::ClassName() const { return typeid(*this).name(); }
__attribute__((weak)) void TPersistent::Assign(const TPersistent* source) {
  if (source == nullptr) throw EConvertError("Cannot assign a nil to a " + ClassName() + ".");
  source->AssignTo(this);
}
__attribute__((weak)) void TPersistent::DefineProperties(TFiler*) {}
__attribute__((weak)) void TPersistent::AssignTo(TPersistent* dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest->ClassName() + ".");
}

}  // namespace vrx
