/*
 * Joins the package name and the version with a single space.
 */
#include "framework/classes/VRXBase.h"

namespace vrx {

std::string TVRXCustomComponent::About() const {
  return std::string(kVRXPackageName) + " " + kVRXPackageVersion;
}

}  // namespace vrx
