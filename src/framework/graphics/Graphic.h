#pragma once
// The abstract picture kind: anything with a size that can draw itself onto a canvas and
// travel through files and streams (bitmaps, PNG and JPEG images).
#include <string>

#include "framework/classes/Persistent.h"
#include "framework/graphics/Types.h"

namespace vrx {

class TCanvas;
class TStream;

class TGraphic : public TPersistent {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // True when there is nothing to draw (a side of zero).
  virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }
  // Draws the graphic onto `canvas`, stretched to fill `rect` (right and bottom excluded).
  virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;

  // Files go through the stream methods; a missing or unreadable file throws.
  virtual void LoadFromFile(const std::string& fileName);
  virtual void SaveToFile(const std::string& fileName) const;
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) const = 0;

  // Fired after every change of content or size.
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
};

}  // namespace vrx
