#pragma once
// The picture formats the framework reads and writes (BMP, PNG, JPEG), looked up by a file's
// first bytes or by its extension. The table is built on first use, so a lookup from another
// unit's static initialiser finds it complete; it never changes afterwards, so threads may
// share it without a lock.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/imaging/Codec.h"

namespace vrx::imaging {

// Every codec, in the order BMP, PNG, JPEG.
std::span<const Codec* const> Codecs();

// The codec whose signature `head` (size bytes of a file's beginning) carries; nullptr when
// none does.
const Codec* FindCodecBySignature(const uint8_t* head, size_t size);
// The codec of an extension ("jpg", ".JPEG") or of a file name's extension ("out/chart.png");
// nullptr for an unknown or missing extension.
const Codec* FindCodecByExtension(std::string_view extension);
const Codec* FindCodecForFileName(std::string_view fileName);

// As FindCodecBySignature, but unknown content throws EInvalidGraphic
// "Unknown picture format (not a BMP, PNG or JPEG file)".
const Codec& CodecForContent(const uint8_t* head, size_t size);

}  // namespace vrx::imaging
