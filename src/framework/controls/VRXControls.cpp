/*
 * Builds the control, sends its destroy notice, and forms the About text as package name, space,
 * version.
 */
#include "framework/controls/VRXControls.h"

namespace vrx {

TVRXCustomControl::TVRXCustomControl(TComponent* owner) : TCustomControl(owner) {}

TVRXCustomControl::~TVRXCustomControl() { NotifyDestroying(); }

std::string TVRXCustomControl::About() const {
  return std::string(kVRXPackageName) + " " + kVRXPackageVersion;
}

}  // namespace vrx
