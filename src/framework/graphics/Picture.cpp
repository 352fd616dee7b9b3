/*
 * Every change of the held graphic ends in Replace, which takes ownership, hooks the graphic's
 * change event and notifies the picture's own listener. Loading, assigning and converting to a
 * bitmap all build the new graphic first, so an exception on the way leaves the old one held.
 */
#include "framework/graphics/Picture.h"

#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/imaging/CodecRegistry.h"

namespace vrx {

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Replace(std::unique_ptr<TGraphic> value) {
  graphic_ = std::move(value);
  // Overwrites any handler the graphic arrived with; capturing this is sound because a picture can
  // be neither copied nor moved.
  if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(const TGraphic* value) {
  // Assigning the held graphic to itself, or null to an empty picture, neither clones nor
  // notifies.
  if (value == graphic_.get()) return;
  Replace(value ? value->Clone() : nullptr);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> value) {
  if (value.get() == graphic_.get()) return;
  Replace(std::move(value));
}

TBitmap* TPicture::Bitmap() {
  if (auto* b = dynamic_cast<TBitmap*>(graphic_.get())) return b;
  auto bitmap = std::make_unique<TBitmap>();
  if (graphic_) graphic_->CopyToBitmap(*bitmap);
  TBitmap* result = bitmap.get();
  Replace(std::move(bitmap));
  return result;
}

void TPicture::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  try {
    LoadFromStream(stream);
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(e.Message() + " (" + fileName + ")");
  }
}

void TPicture::LoadFromStream(TStream& stream) {
  const int64_t start = stream.Position();
  uint8_t head[imaging::Codec::kMaxSignatureSize] = {};
  const size_t got = stream.Read(head, sizeof head);
  // Rewinds to the starting position, not to zero, so the codec sees its signature again and a
  // picture embedded mid-stream still loads.
  stream.SetPosition(start);
  std::unique_ptr<TGraphic> graphic = imaging::CodecForContent(head, got).NewGraphic();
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
    // An empty picture can only empty a bitmap; other graphic kinds fall through to the base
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
