#include "framework/graphics/Graphic.h"

#include "framework/core/Exceptions.h"

namespace vrx {

void TGraphic::LoadFromFile(const std::string& fileName) {
  throw EInvalidGraphic("Cannot load \"" + fileName + "\": file streams are not available");
}

void TGraphic::SaveToFile(const std::string& fileName) const {
  throw EInvalidGraphic("Cannot save \"" + fileName + "\": file streams are not available");
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace vrx
