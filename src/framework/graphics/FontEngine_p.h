#pragma once
// The font engine behind TFont: faces found through fontconfig (once per family and style for
// the process, remembered across processes by the face cache), opened with FreeType, and
// per-size instances that cache metrics and rendered glyphs. Each thread that draws text holds
// an engine of its own (its FreeType library, faces, instances and glyphs), so the caches are
// read and filled without locks; only fontconfig and its answers are shared, under locks. An
// engine a thread leaves behind when it ends goes to the next thread that needs one, caches
// warm (docs/threads.md).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
  // Unrotated advance in pixels (loads the glyph's metrics only, no rendering).
  int Advance(uint32_t index);
  // The same by character, with a direct table for ASCII.
  int CharAdvance(char32_t c) {
    if (c < 128 && asciiAdvance_[c] >= 0) return asciiAdvance_[c];
    const int a = Advance(GlyphIndex(c));
    if (c < 128) asciiAdvance_[c] = a;
    return a;
  }
  // The unrotated glyph of a character, with a direct table for ASCII.
  const Glyph& CharGlyph(char32_t c) {
    if (c < 128 && asciiGlyph_[c]) return *asciiGlyph_[c];
    const Glyph& g = GetGlyph(GlyphIndex(c), 0);
    if (c < 128) asciiGlyph_[c] = &g;
    return g;
  }

 private:
  Glyph Render(uint32_t index, int escapement);
  // Loads the hinted outline into the face's slot; false when neither it nor .notdef loads.
  bool Load(uint32_t index);
  InstanceKey key_;
  void* size_ = nullptr;  // FT_Size of this instance
  int boldStrength_ = 0;  // 26.6
  std::array<int32_t, 128> asciiIndex_;
  std::array<int, 128> asciiAdvance_;
  std::array<const Glyph*, 128> asciiGlyph_{};
  std::unordered_map<char32_t, uint32_t> charIndex_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<uint32_t, int> advances_;
};

// The engine of this thread; nullptr before the thread's first text. Read at every text call
// (a font's resolved instance belongs to one engine), so it is a plain load: initial-exec TLS.
struct Engine;
extern __thread Engine* tThreadEngine __attribute__((tls_model("initial-exec")));
inline const Engine* ThreadEngine() { return tThreadEngine; }

// Resolves a family and style for this thread's engine (fontconfig runs once per distinct
// request in the process, and not at all when the face cache already holds its answer).
FaceChoice FindFace(const std::string& family, bool bold, bool italic, bool fixedPitch);

// fontconfig's answer to one request: the face's file and index, its weight and slant, whether
// one of its family names is the one asked for, and its first family name.
struct FaceMatch {
  std::string file;
  int index = 0;
  int weight = 0;
  int slant = 0;
  bool familyMatches = false;
  std::string family;
  bool operator==(const FaceMatch&) const = default;
};

// Asks fontconfig itself (loading its configuration on first use; one caller at a time);
// nothing when it has no face.
std::optional<FaceMatch> AskFontconfig(const std::string& family, bool bold, bool italic, bool fixedPitch);

// fontconfig's answers kept on disk between processes. Loading fontconfig's configuration costs
// several milliseconds, more than drawing a small chart, and a program that draws one chart per
// start would pay it every time. An answer is trusted only while nothing it may depend on has
// changed: fontconfig's version, the environment it reads, and every configuration file and
// folder and every font folder it used (identity, size and times, or absence). Whatever the
// cache does not hold is asked of fontconfig.
class FaceCache {
 public:
  // The request an answer belongs to: the program asking (fontconfig's rules may test its
  // name), the family exactly as given, and the style.
  static std::string Key(const std::string& program, const std::string& family, bool bold, bool italic,
                         bool fixedPitch);
  // The cache at `path`; empty when it is missing, unreadable, malformed or out of date.
  static FaceCache Load(const std::string& path);
  // Writes the cache under a temporary name beside `path` and renames it over `path`, so that
  // a reader never sees half a file; false when it cannot be written.
  bool Save(const std::string& path) const;

  const FaceMatch* Find(const std::string& key) const;
  void Add(const std::string& key, const FaceMatch& match) { matches_[key] = match; }
  bool Empty() const { return matches_.empty(); }
  // The files and folders the answers depend on, recorded as they are now. Answers held from
  // before are dropped unless the recorded state is the same: they were given under another.
  void Watch(const std::vector<std::string>& paths);

  // What a path's recorded state is made of ("-" when it does not exist).
  static std::string PathState(const std::string& path);
  // fontconfig's version and the environment variables it reads.
  static std::string Context();

 private:
  std::vector<std::pair<std::string, std::string>> watched_;  // path, state
  std::map<std::string, FaceMatch> matches_;
};

// Where the face cache lives: $VRX_FONT_CACHE when set (set and empty: no cache), else
// $XDG_CACHE_HOME/vrxchart/faces, else ~/.cache/vrxchart/faces; empty when there is no place.
std::string FaceCachePath();

// The files and folders fontconfig's current configuration was read from and looks for fonts
// in, plus the places a user configuration would be read from (loads fontconfig).
std::vector<std::string> FontconfigInputs();
// The instance for the key in this thread's engine (created on first use, lives for the
// process). The key's face must come from FindFace on the same thread.
Instance& GetInstance(const InstanceKey& key);

// Calls f(code point) for each character of the UTF-8 text; each byte that starts no valid
// sequence (stray continuation, truncated, overlong, surrogate, above U+10FFFF) gives U+FFFD.
template <typename F>
void ForEachCodePoint(std::string_view s, F&& f) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      f(char32_t{b});
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t cp = 0, min = 0;
    if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07, min = 0x10000;
    }
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      f(cp);
      i += len;
    } else {
      f(char32_t{0xFFFD});
      ++i;
    }
  }
}

inline std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  ForEachCodePoint(text, [&](char32_t c) { out.push_back(c); });
  return out;
}

}  // namespace vrx::fontengine
