/*
 * Picks a codec by asking each entry of one fixed table in turn; the first match wins, so table
 * order matters if two would accept the same input. File name lookup reduces to extension lookup,
 * and CodecForContent turns a failed signature lookup into an exception.
 */
#include "framework/imaging/CodecRegistry.h"

#include <string>

#include "framework/core/Exceptions.h"
#include "framework/imaging/BmpCodec.h"
#include "framework/imaging/JpegCodec.h"
#include "framework/imaging/PngCodec.h"

namespace vrx::imaging {

std::span<const Codec* const> Codecs() {
  static const Codec* const table[] = {&BmpCodec::Instance(), &PngCodec::Instance(), &JpegCodec::Instance()};
  return table;
}

const Codec* FindCodecBySignature(const uint8_t* head, size_t size) {
  for (const Codec* codec : Codecs())
    if (codec->Recognises(head, size)) return codec;
  return nullptr;
}

const Codec* FindCodecByExtension(std::string_view extension) {
  for (const Codec* codec : Codecs())
    if (codec->HasExtension(extension)) return codec;
  return nullptr;
}

// For "out/chart.v2.PNG" the last dot counts and "PNG" is looked up. The folder goes first, so
// that "a.png/readme" is not taken for a picture.
const Codec* FindCodecForFileName(std::string_view fileName) {
  const size_t folder = fileName.find_last_of("/\\");
  if (folder != std::string_view::npos) fileName.remove_prefix(folder + 1);
  const size_t dot = fileName.rfind('.');
  // A leading dot names a hidden file, not an extension.
  if (dot == std::string_view::npos || dot == 0) return nullptr;
  return FindCodecByExtension(fileName.substr(dot + 1));
}

const Codec& CodecForContent(const uint8_t* head, size_t size) {
  if (const Codec* codec = FindCodecBySignature(head, size)) return *codec;
  // "not a BMP, PNG or JPEG file", from the table so that it names every format there is.
  std::string names;
  const auto codecs = Codecs();
  for (size_t i = 0; i < codecs.size(); ++i) {
    // The last name is joined with " or ", earlier ones with a comma.
    if (i > 0) names += i + 1 == codecs.size() ? " or " : ", ";
    names += codecs[i]->Name();
  }
  throw EInvalidGraphic("Unknown picture format (not a " + names + " file)");
}

}  // namespace vrx::imaging
