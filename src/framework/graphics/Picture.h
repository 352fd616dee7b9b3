#pragma once
// A picture: holds one graphic of any kind (bitmap, PNG image, JPEG image), loads files by
// their content, saves in the held graphic's own format and hands the graphic out as a bitmap
// when a caller needs pixels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/classes/Persistent.h"
#include "framework/graphics/Graphic.h"

namespace vrx {

class TBitmap;
class TStream;

class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // The held graphic, or nullptr for an empty picture.
  TGraphic* Graphic() const { return graphic_.get(); }
  // Holds a copy of `value` (a graphic of the same class); nullptr empties the picture.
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

  // The class is chosen by the content ("BM", "\x89PNG", "\xFF\xD8"), whatever the file's
  // extension. Unknown or corrupt content throws EInvalidGraphic and leaves the picture as it
  // was; a missing file throws EFOpenError.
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

// A new, empty graphic of the kind whose files start with these bytes; nullptr when the
// bytes belong to no known format.
std::unique_ptr<TGraphic> NewGraphicForContent(const uint8_t* head, size_t size);
// A copy of `graphic` of the same class (a graphic of an unknown class becomes a bitmap).
std::unique_ptr<TGraphic> CloneGraphic(const TGraphic& graphic);

}  // namespace vrx
