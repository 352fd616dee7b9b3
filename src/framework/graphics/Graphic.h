#pragma once
// The abstract picture kind: anything with a size that can draw itself onto a canvas and
// travel through files and streams (bitmaps, PNG and JPEG images).
#include <memory>
#include <string>

#include "framework/classes/Persistent.h"
#include "framework/graphics/Types.h"

namespace vrx {

class TBitmap;
class TCanvas;
class TStream;

// The base of pictures (bitmap, PNG, JPEG): a size, drawing onto a canvas, loading and saving.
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

  // A copy of the same class, with the same content and settings, sharing nothing with this
  // one (and not its OnChange handler). Each kind implements it, so a holder of any graphic
  // copies it without knowing its class.
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
  // Makes `dest` a bitmap of the graphic's own pixels. The default draws the graphic on white
  // (TBitmap::Assign); kinds that hold pixels hand them over as they are.
  virtual void CopyToBitmap(TBitmap& dest) const;

  // Fired after every change of content or size.
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
};

}  // namespace vrx
