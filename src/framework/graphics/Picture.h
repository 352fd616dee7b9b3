#pragma once
// A picture: holds one graphic of any kind (bitmap, PNG image, JPEG image), loads files by
// their content, saves in the held graphic's own format and hands the graphic out as a bitmap
// when a caller needs pixels.
#include <memory>
#include <string>

#include "framework/classes/Persistent.h"
#include "framework/graphics/Graphic.h"

namespace vrx {

class TBitmap;
class TStream;

// Holds one graphic of any kind, loads files by their content, hands out a bitmap.
class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // The held graphic, or nullptr for an empty picture.
  TGraphic* Graphic() const { return graphic_.get(); }
  // Holds a copy of `value` (TGraphic::Clone: the same class); nullptr empties the picture.
  void SetGraphic(const TGraphic* value);
  // Takes `value` over.
  void SetGraphic(std::unique_ptr<TGraphic> value);

  // The graphic as a bitmap. A PNG or JPEG image is replaced by a bitmap of its pixels (a PNG
  // with alpha gives a pf32bit bitmap holding that alpha); an empty picture gets an empty
  // bitmap. The picture keeps ownership.
  TBitmap* Bitmap();

  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }
  bool Empty() const { return !graphic_ || graphic_->Empty(); }

  // The class is the one of the codec that recognises the content (imaging/CodecRegistry.h),
  // whatever the file's extension. Unknown or corrupt content throws EInvalidGraphic (from a
  // file, naming it) and leaves the picture as it was; a missing file throws EFOpenError.
  void LoadFromFile(const std::string& fileName);
  void LoadFromStream(TStream& stream);
  // Writes the graphic in its own format; an empty picture writes nothing.
  void SaveToFile(const std::string& fileName) const;
  void SaveToStream(TStream& stream) const;

  // From a TPicture or a TGraphic (copied); nullptr empties the picture.
  void Assign(const TPersistent* source) override;

  // Fired when the graphic is replaced or changes.
  TNotifyEvent OnChange;

 protected:
  // Into a TGraphic: the held graphic assigned to it.
  void AssignTo(TPersistent* dest) const override;
  virtual void Changed();

 private:
  void Replace(std::unique_ptr<TGraphic> value);
  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace vrx
