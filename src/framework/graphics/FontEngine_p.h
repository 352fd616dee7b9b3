#pragma once
// The process-wide font engine behind TFont: one FreeType library, faces found through
// fontconfig (once per family and style), and per-size instances that cache metrics and
// rendered glyphs. Not thread-safe: text is drawn on the UI thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vrx::fontengine {

struct FaceData;  // an opened FreeType face (file, index)

// A face chosen for a family and style, with what must be synthesised.
struct FaceChoice {
  FaceData* face = nullptr;
  bool synthBold = false;
  bool synthItalic = false;
};

struct Glyph {
  int advance = 0;  // unrotated advance in whole pixels
  int left = 0;     // bitmap offset from the glyph origin, x to the right
  int top = 0;      // rows above the origin (y up)
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // 0..255 (mono glyphs 0 or 255)
};

struct InstanceKey {
  FaceData* face;
  int height;  // the font's Height (sign says em or cell)
  bool synthBold, synthItalic, antialiased;
  bool operator==(const InstanceKey&) const = default;
};

// A face at one pixel size and render mode.
class Instance {
 public:
  Instance(const InstanceKey& key);
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  int ppem = 0;
  int ascent = 0, descent = 0, internalLeading = 0, aveCharWidth = 0;
  // Rows of the decoration lines, relative to the baseline (positive = below).
  int underlineTop = 0, underlineThickness = 1;
  int strikeTop = 0, strikeThickness = 1;
  bool antialiased = false;
  std::string file, family;

  uint32_t GlyphIndex(char32_t c);
  // The glyph rendered at the rotation (tenths of a degree, normalised to 0..3599).
  const Glyph& GetGlyph(uint32_t index, int escapement);
  // Unrotated advance in pixels.
  int Advance(uint32_t index) { return GetGlyph(index, 0).advance; }

 private:
  Glyph Render(uint32_t index, int escapement);
  InstanceKey key_;
  void* size_ = nullptr;  // FT_Size of this instance
  int boldStrength_ = 0;  // 26.6
  std::array<int32_t, 128> asciiIndex_;
  std::unordered_map<char32_t, uint32_t> charIndex_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

// Resolves a family and style (fontconfig runs once per distinct request).
FaceChoice FindFace(const std::string& family, bool bold, bool italic, bool fixedPitch);
// The cached instance for the key (created on first use, lives for the process).
Instance& GetInstance(const InstanceKey& key);

// Decodes UTF-8; each byte that starts no valid sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace vrx::fontengine
