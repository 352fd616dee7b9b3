/*
 * Keeps one graphic behind a picture and converts, copies or loads it on request. Each new
 * graphic, whether cloned, handed over, converted or loaded, goes in through Replace, which ties
 * its change event to the picture's own. Loading picks the class from the leading bytes and lets
 * that class parse the stream; saving passes straight to the held graphic.
 */
#include "framework/graphics/Picture.h"

#include <cstring>

#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/imaging/JpegImage.h"
#include "framework/imaging/PngImage.h"

namespace vrx {

std::unique_ptr<TGraphic> NewGraphicForContent(const uint8_t* head, size_t size) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Each test checks the size first, so a short read is never compared past its end: five bytes of
  // a PNG signature match nothing and give nullptr.
  if (size >= 2 && head[0] == 'B' && head[1] == 'M') return std::make_unique<TBitmap>();
  if (size >= 8 && std::memcmp(head, kPng, 8) == 0) return std::make_unique<TPngImage>();
  if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return std::make_unique<TJPEGImage>();
  return nullptr;
}

std::unique_ptr<TGraphic> CloneGraphic(const TGraphic& graphic) {
  if (auto* b = dynamic_cast<const TBitmap*>(&graphic)) return std::make_unique<TBitmap>(*b);
  if (auto* p = dynamic_cast<const TPngImage*>(&graphic)) return std::make_unique<TPngImage>(*p);
  if (auto* j = dynamic_cast<const TJPEGImage*>(&graphic)) return std::make_unique<TJPEGImage>(*j);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(&graphic);
  return bitmap;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Replace(std::unique_ptr<TGraphic> value) {
  graphic_ = std::move(value);
  // The handler captures this picture, which owns the graphic, and overwrites whatever handler the
  // graphic arrived with.
  if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(const TGraphic* value) {
  // Passing the held graphic itself, or nullptr to an empty picture, makes no copy and fires no
  // event.
  if (value == graphic_.get()) return;
  Replace(value ? CloneGraphic(*value) : nullptr);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> value) {
  if (value.get() == graphic_.get()) return;
  Replace(std::move(value));
}

TBitmap* TPicture::Bitmap() {
  if (auto* b = dynamic_cast<TBitmap*>(graphic_.get())) return b;
  auto bitmap = std::make_unique<TBitmap>();
  if (auto* p = dynamic_cast<const TPngImage*>(graphic_.get())) {
    *bitmap = p->Bitmap();
  } else if (auto* j = dynamic_cast<const TJPEGImage*>(graphic_.get())) {
    *bitmap = j->Bitmap();
  } else if (graphic_) {
    bitmap->Assign(graphic_.get());
  }
  TBitmap* result = bitmap.get();
  // The pixels must be copied before this step, because Replace destroys the old graphic that p or
  // j points into. It also fires OnChange, and earlier pointers from Graphic() become invalid.
  Replace(std::move(bitmap));
  return result;
}

void TPicture::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  try {
    LoadFromStream(stream);
  } catch (const EInvalidGraphic& e) {
    // Only format errors gain the file name; other exceptions pass through unchanged.
    throw EInvalidGraphic(e.Message() + " (" + fileName + ")");
  }
}

void TPicture::LoadFromStream(TStream& stream) {
  const int64_t start = stream.Position();
  uint8_t head[8] = {};
  const size_t got = stream.Read(head, sizeof head);
  // Rewinds after the peek, since the chosen graphic has to read its own signature again.
  stream.SetPosition(start);
  std::unique_ptr<TGraphic> graphic = NewGraphicForContent(head, got);
  if (!graphic) throw EInvalidGraphic("Unknown picture format (not a BMP, PNG or JPEG file)");
  // Parses into the new graphic first, so a throw here leaves the held one in place and OnChange
  // unfired.
  graphic->LoadFromStream(stream);
  Replace(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& fileName) const {
  if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::SaveToStream(TStream& stream) const {
  if (graphic_) graphic_->SaveToStream(stream);
}

void TPicture::Assign(const TPersistent* source) {
  if (source == nullptr) {
    SetGraphic(static_cast<const TGraphic*>(nullptr));
  } else if (auto* picture = dynamic_cast<const TPicture*>(source)) {
    if (picture != this) SetGraphic(picture->Graphic());
  } else if (auto* graphic = dynamic_cast<const TGraphic*>(source)) {
    SetGraphic(graphic);
  } else {
    TPersistent::Assign(source);
  }
}

void TPicture::AssignTo(TPersistent* dest) const {
  if (auto* graphic = dynamic_cast<TGraphic*>(dest)) {
    if (graphic_) {
      graphic->Assign(graphic_.get());
      return;
    }
    // With no graphic held, a bitmap target is cleared to 0 by 0; other targets fall to the base
    // class.
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
      bitmap->SetSize(0, 0);
      return;
    }
  }
  TPersistent::AssignTo(dest);
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace vrx
