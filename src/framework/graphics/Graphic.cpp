/*
 * Each file call opens a local file stream and passes it to the derived class's stream method, and
 * a save creates its file before the graphic writes anything.
 */
#include "framework/graphics/Graphic.h"

#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"

namespace vrx {

void TGraphic::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) const {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(stream);
}

void TGraphic::CopyToBitmap(TBitmap& dest) const { dest.Assign(this); }

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace vrx
