// Links against the installed library and uses one of its classes.
#include "framework/core/Exceptions.h"

int main() {
  try {
    throw vrx::EConvertError("consumer check");
  } catch (const vrx::Exception& e) {
    return e.Message() == "consumer check" ? 0 : 1;
  }
}
