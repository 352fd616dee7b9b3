/*
 * Builds the bad-index message and throws it as EListError.
 */
#include "framework/core/Exceptions.h"

namespace vrx {

void ThrowListIndexError(long long index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace vrx
