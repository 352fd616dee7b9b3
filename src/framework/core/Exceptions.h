#pragma once
// The framework's exception kinds. Every failure of the library surfaces as one of these,
// each carrying a message a person can act on.
#include <stdexcept>
#include <string>

namespace vrx {

// The base of every exception the library throws; Message() says what went wrong.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  // The message, as the framework's exceptions expose it.
  std::string Message() const { return what(); }
};

#define VRX_DECLARE_EXCEPTION(Name, Base)                                   \
  class Name : public Base {                                                \
   public:                                                                  \
    explicit Name(const std::string& message) : Base(message) {}            \
  };

VRX_DECLARE_EXCEPTION(EConvertError, Exception)
VRX_DECLARE_EXCEPTION(EVariantError, Exception)
VRX_DECLARE_EXCEPTION(EListError, Exception)
VRX_DECLARE_EXCEPTION(EStreamError, Exception)
VRX_DECLARE_EXCEPTION(EReadError, EStreamError)
VRX_DECLARE_EXCEPTION(EWriteError, EStreamError)
VRX_DECLARE_EXCEPTION(EFOpenError, EStreamError)
VRX_DECLARE_EXCEPTION(EFCreateError, EStreamError)
VRX_DECLARE_EXCEPTION(EClassNotFound, EReadError)
VRX_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
VRX_DECLARE_EXCEPTION(EOutOfResources, Exception)
VRX_DECLARE_EXCEPTION(EAbstractError, Exception)
VRX_DECLARE_EXCEPTION(EInvalidOperation, Exception)
VRX_DECLARE_EXCEPTION(EComponentError, Exception)
VRX_DECLARE_EXCEPTION(EXmlError, Exception)

#undef VRX_DECLARE_EXCEPTION

// "List index out of bounds (N)", the framework's message for a bad list index.
[[noreturn]] void ThrowListIndexError(long long index);

}  // namespace vrx
