#pragma once
// The maker's control library: the base of the maker's visual controls (the chart control).
#include <cstdint>
#include <string>

#include "framework/classes/VRXBase.h"
#include "framework/controls/Controls.h"

namespace vrx {

// The base of the library's visual controls, the chart among them.
class TVRXCustomControl : public TCustomControl {
 public:
  explicit TVRXCustomControl(TComponent* owner);
  ~TVRXCustomControl() override;

  // Design-time text, as on the maker's components: reading gives "VRX Chart <version>",
  // writing is ignored, and it is never stored.
  std::string About() const;
  void SetAbout(const std::string& /*value*/) {}
  // The component-identification answer of the maker's packages: the constant 1.
  virtual uint8_t getVRXPackage() const { return 1; }
  static std::string VRXPackageName() { return kVRXPackageName; }
};

}  // namespace vrx
