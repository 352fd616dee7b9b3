// FreeType + fontconfig behind TFont. Everything here lives for the process: faces, sizes and
// glyphs are few (a chart uses a handful of fonts) and re-resolving them would cost far more.
// Each thread draws with an engine of its own; what the threads share is under locks.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>

#include "framework/core/Exceptions.h"
#include "framework/graphics/FontEngine_p.h"

// fontconfig 2.14 loses a few hundred bytes while parsing its configuration files, once per
// process. That is not ours to fix, and it would fail every leak-checked run that draws text.
#if defined(__SANITIZE_ADDRESS__)
#define VRX_FONT_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces AddressSanitizer through __has_feature, GCC through the macro tested first. The
// nested #if keeps compilers without __has_feature from having to parse the call.
#define VRX_FONT_LSAN 1
#endif
#endif
#ifdef VRX_FONT_LSAN
// The sanitizer runtime finds this hook by its exact name, hence the C linkage. The pattern covers
// any leak with a libfontconfig frame in its stack, so a forgotten FcPatternDestroy in this file
// would go unreported too.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The list of suppressions used would otherwise end every run's error output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace vrx::fontengine {

// One opened face, shared by the instances of every size made from it. FreeType keeps the active
// size, the transform and the glyph slot on the FT_Face itself, so Instance::Load sets them again
// before each glyph.
struct FaceData {
  FT_Face face = nullptr;
  std::string file;
  std::string family;
  int upem = 2048;
  int winAscent = 0, winDescent = 0;  // font units, both positive
  int avgCharWidth = 0;               // font units, 0 = unknown
  int strikePos = 0, strikeSize = 0;  // font units, 0 = unknown
};

// What one thread draws text with. FreeType's objects may be used by one thread at a time, and
// caches read without a lock need a single writer, so each thread that draws text holds an
// engine of its own: a FreeType library, the faces it opened, their sizes and their glyphs.
struct Engine {
  FT_Library library = nullptr;
  std::map<std::pair<std::string, int>, std::unique_ptr<FaceData>> faces;  // (file, index)
  std::map<std::tuple<std::string, bool, bool, bool>, FaceChoice> choices;
  std::vector<std::pair<InstanceKey, std::unique_ptr<Instance>>> instances;
};

__thread Engine* tThreadEngine = nullptr;

namespace {

// What the threads share, each part under its own lock (taken in this order when both are):
// fontconfig's answers (kept for the process, and on disk in the face cache), fontconfig
// itself, and the engines of threads that ended, for the next thread that draws text.
struct Shared {
  std::mutex answersLock;
  bool cacheLoaded = false;
  bool cacheWatching = false;  // the cache records the state of this process's fontconfig
  std::string cachePath;       // empty: no cache
  FaceCache cache;
  std::map<std::string, FaceMatch> answers;  // fontconfig's in this process, by face cache key

  std::mutex fcLock;
  bool fcReady = false;

  std::mutex idleLock;
  std::vector<Engine*> idle;
};

Shared& S() {
  // Deliberately never destroyed, nor are the engines: fonts may be used by static objects
  // during exit, and faces are few (a chart uses a handful of fonts).
  static Shared* shared = new Shared;
  return *shared;
}

// Set once this thread has given its engine back: text drawn after that (by destructors that
// run later at the thread's end) takes an engine for good.
thread_local bool tEngineReturned = false;

// Gives the thread's engine back when the thread ends.
struct EngineLease {
  EngineLease() = default;
  EngineLease(const EngineLease&) = delete;
  EngineLease& operator=(const EngineLease&) = delete;
  ~EngineLease() {
    Engine* e = tThreadEngine;
    tThreadEngine = nullptr;
    tEngineReturned = true;
    if (e == nullptr) return;
    Shared& s = S();
    const std::lock_guard<std::mutex> lock(s.idleLock);
    s.idle.push_back(e);
  }
};

Engine& TakeEngine() {
  Shared& s = S();
  Engine* e = nullptr;
  {
    const std::lock_guard<std::mutex> lock(s.idleLock);
    if (!s.idle.empty()) {
      e = s.idle.back();
      s.idle.pop_back();
    }
  }
  if (e == nullptr) {
    auto made = std::make_unique<Engine>();
    if (FT_Init_FreeType(&made->library) != 0) throw EOutOfResources("The font renderer cannot start.");
    e = made.release();
  }
  tThreadEngine = e;
  if (!tEngineReturned) {
    thread_local EngineLease lease;
  }
  return *e;
}

Engine& E() { return tThreadEngine != nullptr ? *tThreadEngine : TakeEngine(); }

// Folds one byte at a time, so a multi-byte UTF-8 letter is not folded as a letter. The cast
// matters because tolower is undefined for negative char values.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

FaceData* OpenFace(const std::string& file, int index, const std::string& family) {
  Engine& e = E();
  // When the file cannot be opened the slot stays behind as a null pointer, which the next line
  // treats as absent, so a later call tries again.
  auto& slot = e.faces[{file, index}];
  if (slot) return slot.get();
  FT_Face face = nullptr;
  if (FT_New_Face(e.library, file.c_str(), index, &face) != 0) return nullptr;
  auto fd = std::make_unique<FaceData>();
  fd->face = face;
  fd->file = file;
  fd->family = family;
  // FreeType reports 0 units per em for a face that is not scalable. The substitute keeps the
  // later divisions by upem valid.
  fd->upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  // Start from the face's general ascender and descender; the descender is normally negative, so
  // it is negated. The OS/2 window metrics below replace the pair only when their sum is positive.
  fd->winAscent = face->ascender;
  fd->winDescent = -face->descender;
  // FreeType marks an absent OS/2 table with version 0xFFFF, so the pointer alone does not prove
  // that the values are there.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      fd->winAscent = os2->usWinAscent;
      fd->winDescent = os2->usWinDescent;
    }
    fd->avgCharWidth = os2->xAvgCharWidth;
    fd->strikePos = os2->yStrikeoutPosition;
    fd->strikeSize = os2->yStrikeoutSize;
  }
  if (fd->winAscent + fd->winDescent <= 0) {
    fd->winAscent = fd->upem * 4 / 5;
    fd->winDescent = fd->upem / 5;
  }
  slot = std::move(fd);
  return slot.get();
}

// One match: the face opened, with its weight and slant.
struct Match {
  FaceData* face = nullptr;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  bool familyMatches = false;
};

// Under fcLock.
void StartFontconfig(Shared& s) {
  if (s.fcReady) return;
  if (!FcInit()) throw EOutOfResources("The font configuration cannot be loaded.");
  s.fcReady = true;
}

// Under answersLock.
FaceCache& Cache(Shared& s) {
  if (!s.cacheLoaded) {
    s.cacheLoaded = true;
    s.cachePath = FaceCachePath();
    if (!s.cachePath.empty()) s.cache = FaceCache::Load(s.cachePath);
  }
  return s.cache;
}

// What is known of the request without asking fontconfig: an answer it gave in this process,
// else the face cache's.
std::optional<FaceMatch> KnownAnswer(const std::string& key) {
  Shared& s = S();
  const std::lock_guard<std::mutex> lock(s.answersLock);
  if (const auto it = s.answers.find(key); it != s.answers.end()) return it->second;
  if (const FaceMatch* c = Cache(s).Find(key)) return *c;
  return std::nullopt;
}

// Keeps fontconfig's answer for the process and, when its face opened, in the face cache.
void RememberAnswer(const std::string& key, const FaceMatch& m, bool opened) {
  Shared& s = S();
  const std::lock_guard<std::mutex> lock(s.answersLock);
  s.answers[key] = m;
  FaceCache& cache = Cache(s);
  if (!opened || s.cachePath.empty()) return;
  // fontconfig keeps the configuration it loaded for the rest of the process, so every answer
  // it gives here belongs to the state recorded right after it started.
  if (!s.cacheWatching) {
    cache.Watch(FontconfigInputs());
    s.cacheWatching = true;
  }
  cache.Add(key, m);
  cache.Save(s.cachePath);
}

Match FcMatchFamily(const std::string& family, bool bold, bool italic, bool fixedPitch) {
  // fontconfig's rules may test the program's name, which it takes from the same place.
  const std::string key = FaceCache::Key(program_invocation_short_name, family, bold, italic, fixedPitch);
  // A known face whose file no longer opens is asked again.
  if (const std::optional<FaceMatch> c = KnownAnswer(key)) {
    if (FaceData* face = OpenFace(c->file, c->index, c->family))
      return Match{face, c->weight, c->slant, c->familyMatches};
  }
  const std::optional<FaceMatch> m = AskFontconfig(family, bold, italic, fixedPitch);
  if (!m) return {};
  Match result{OpenFace(m->file, m->index, m->family), m->weight, m->slant, m->familyMatches};
  RememberAnswer(key, *m, result.face != nullptr);
  return result;
}

// Percent-escapes what would break a line of the cache file.
std::string Escape(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Tabs separate fields and newlines end lines, and both lie below 0x20; '%' is escaped so that
    // Unescape can reverse the result. A tab becomes %09, while bytes from 0x80 up pass through
    // and keep UTF-8 intact.
    if (c < 0x20 || c == '%' || c == 0x7F) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// Reverses Escape and accepts only its upper-case hex digits. A truncated or malformed sequence
// gives nullopt, which makes Load reject the whole file.
std::optional<std::string> Unescape(std::string_view s) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must exist: in "a%4" the percent sign is at 1 and 1 + 2 reaches the size 3, so
    // the string is refused.
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = digit(s[i + 1]), lo = digit(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

// N tabs give N + 1 fields and empty fields are kept. Even an empty line yields one field, which
// is why Load may read fields[0] unchecked. The views point into the caller's text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// The whole field must be a number: an empty field, "12x" or a value outside int gives nullopt. A
// minus sign is accepted, so callers check the range themselves.
std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Load discards a file whose first line differs, so changing this text whenever the line layout
// changes retires the files written before.
constexpr std::string_view kCacheHeader = "vrxchart face cache 2";

}  // namespace

std::optional<FaceMatch> AskFontconfig(const std::string& family, bool bold, bool italic, bool fixedPitch) {
  Shared& s = S();
  const std::lock_guard<std::mutex> lock(s.fcLock);
  StartFontconfig(s);
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (fixedPitch) FcPatternAddInteger(pat, FC_SPACING, FC_MONO);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (m == nullptr) return std::nullopt;
  FaceMatch result;
  result.weight = FC_WEIGHT_REGULAR;
  result.slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(m, FC_INDEX, 0, &result.index);
  FcPatternGetInteger(m, FC_WEIGHT, 0, &result.weight);
  FcPatternGetInteger(m, FC_SLANT, 0, &result.slant);
  const std::string want = Lower(family);
  FcChar8* fam = nullptr;
  for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
    const std::string f = reinterpret_cast<const char*>(fam);
    if (i == 0) result.family = f;
    if (Lower(f) == want) result.familyMatches = true;
  }
  FcChar8* file = nullptr;
  const bool hasFile = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch;
  if (hasFile) result.file = reinterpret_cast<const char*>(file);
  FcPatternDestroy(m);
  if (!hasFile) return std::nullopt;
  return result;
}

// --- Face cache ------------------------------------------------------------------------------

std::string FaceCache::Key(const std::string& program, const std::string& family, bool bold, bool italic,
                           bool fixedPitch) {
  // Bold "Tahoma" asked for by a program named "chart" gives "b--5:chartTahoma". The length before
  // the program name marks where it ends, so two different pairs of program and family cannot run
  // together into the same key.
  std::string k;
  k += bold ? 'b' : '-';
  k += italic ? 'i' : '-';
  k += fixedPitch ? 'f' : '-';
  k += std::to_string(program.size()) + ':' + program;
  k += family;
  return k;
}

std::string FaceCache::PathState(const std::string& path) {
  struct stat st {};
  // Absence is a state of its own: a watched path that appears later no longer compares equal to
  // "-".
  if (::stat(path.c_str(), &st) != 0) return "-";
  // Identity, size, and both times: an edit, a replacement or an entry added to a folder
  // changes at least one of them.
  return std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' + std::to_string(st.st_size) +
         ':' + std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + ':' +
         std::to_string(st.st_ctim.tv_sec) + '.' + std::to_string(st.st_ctim.tv_nsec);
}

std::string FaceCache::Context() {
  // The variables fontconfig reads to find its configuration, the user's folders and the
  // default language (which takes part in matching).
  static const char* const kVariables[] = {"FONTCONFIG_FILE",
                                           "FONTCONFIG_PATH",
                                           "FONTCONFIG_SYSROOT",
                                           "FC_LANG",
                                           "LC_ALL",
                                           "LC_CTYPE",
                                           "LANG",
                                           "HOME",
                                           "XDG_CONFIG_HOME",
                                           "XDG_DATA_HOME",
                                           "XDG_CACHE_HOME"};
  std::string c = "fontconfig " + std::to_string(FcGetVersion());
  for (const char* name : kVariables) {
    c += ' ';
    c += name;
    // An unset variable is recorded by name only and an empty one as "NAME=", so the two give
    // different contexts.
    if (const char* v = std::getenv(name)) {
      c += '=';
      c += v;
    }
  }
  return c;
}

void FaceCache::Watch(const std::vector<std::string>& paths) {
  std::vector<std::pair<std::string, std::string>> now;
  now.reserve(paths.size());
  for (const std::string& p : paths) now.emplace_back(p, PathState(p));
  // The comparison depends on order. FontconfigInputs returns a sorted list, and Save and Load
  // keep that order, so an unchanged system compares equal and keeps its answers.
  if (now != watched_) matches_.clear();
  watched_ = std::move(now);
}

const FaceMatch* FaceCache::Find(const std::string& key) const {
  const auto it = matches_.find(key);
  return it == matches_.end() ? nullptr : &it->second;
}

// Reads the file strictly: any deviation gives an empty cache rather than a partial one, and the
// caller then simply misses and asks fontconfig. Stored answers are used only if the context and
// the state of every watched path are still the same.
FaceCache FaceCache::Load(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return {};
  std::string text;
  char buf[16384];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
    text.append(buf, n);
    if (text.size() > (size_t{4} << 20)) break;  // no cache of ours is this large
  }
  // Tests the size again because the loop above also ends by break, with the text already over the
  // limit.
  const bool ok = std::ferror(f) == 0 && text.size() <= (size_t{4} << 20);
  std::fclose(f);
  if (!ok) return {};

  FaceCache cache;
  std::string_view rest = text;
  // The lines are views into text, so everything kept in the cache is copied out through Unescape
  // or ParseInt.
  auto nextLine = [&](std::string_view& line) {
    const size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) return false;  // a line without its end: a torn file
    line = rest.substr(0, nl);
    rest.remove_prefix(nl + 1);
    return true;
  };
  std::string_view line;
  if (!nextLine(line) || line != kCacheHeader) return {};
  if (!nextLine(line)) return {};
  {
    const auto fields = SplitTabs(line);
    const auto context = fields.size() == 2 ? Unescape(fields[1]) : std::nullopt;
    // The answers hold only for the same fontconfig version and environment; a different LANG, for
    // example, discards them all.
    if (fields[0] != "context" || !context || *context != Context()) return {};
  }
  bool ended = false;
  while (!ended && nextLine(line)) {
    const auto fields = SplitTabs(line);
    if (fields[0] == "end" && fields.size() == 1) {
      ended = true;
    } else if (fields[0] == "watch" && fields.size() == 3) {
      const auto p = Unescape(fields[1]);
      const auto state = Unescape(fields[2]);
      if (!p || !state) return {};
      // Anything changed since the answers were given: they may no longer be fontconfig's.
      if (PathState(*p) != *state) return {};
      cache.watched_.emplace_back(*p, *state);
    } else if (fields[0] == "face" && fields.size() == 8) {
      const auto key = Unescape(fields[1]);
      FaceMatch m;
      const auto file = Unescape(fields[2]);
      const auto index = ParseInt(fields[3]), weight = ParseInt(fields[4]), slant = ParseInt(fields[5]);
      const auto family = Unescape(fields[7]);
      if (!key || !file || !index || !weight || !slant || !family || file->empty() || *index < 0 ||
          (fields[6] != "0" && fields[6] != "1"))
        return {};
      m.file = *file;
      m.index = *index;
      m.weight = *weight;
      m.slant = *slant;
      m.familyMatches = fields[6] == "1";
      m.family = *family;
      // If a key occurs twice, the later line wins.
      cache.matches_[*key] = m;
    } else {
      return {};
    }
  }
  // Only a complete file counts, and one whose state was recorded at all.
  if (!ended || !rest.empty() || cache.watched_.empty()) return {};
  return cache;
}

// Writes a temporary file beside the target and renames it over the old one, so a reader sees
// either the old file or the new one, not a half-written mix. Returns false on failure and leaves
// the old file in place.
bool FaceCache::Save(const std::string& path) const {
  std::string text(kCacheHeader);
  text += "\ncontext\t" + Escape(Context()) + '\n';
  for (const auto& [p, state] : watched_) text += "watch\t" + Escape(p) + '\t' + Escape(state) + '\n';
  for (const auto& [key, m] : matches_) {
    text += "face\t" + Escape(key) + '\t' + Escape(m.file) + '\t' + std::to_string(m.index) + '\t' +
            std::to_string(m.weight) + '\t' + std::to_string(m.slant) + '\t' + (m.familyMatches ? '1' : '0') +
            '\t' + Escape(m.family) + '\n';
  }
  text += "end\n";

  std::error_code ec;
  const std::filesystem::path target(path);
  // The error code is not examined: without the folder, mkstemp fails and Save returns false.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // The temporary file must share the target's folder, because rename cannot cross file systems.
  // mkstemp replaces the six X characters in place, so temp then holds the real name.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the text, and the loop goes on from there. A result of zero
    // counts as failure, otherwise the loop might never end.
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // close stands first so that the descriptor is released even after a failed write; its own
  // failure also counts, since write errors can surface there.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

std::string FaceCachePath() {
  // The override is used as it stands. Set but empty, it yields an empty path, which turns the
  // cache off.
  if (const char* v = std::getenv("VRX_FONT_CACHE")) return v;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // Only an absolute XDG_CACHE_HOME counts; a relative one is passed over in favour of HOME, so
  // the cache does not depend on the working directory.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/vrxchart/faces";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/vrxchart/faces";
  return {};
}

std::vector<std::string> FontconfigInputs() {
  std::vector<std::string> paths, fontDirs;
  auto addAll = [](std::vector<std::string>& to, FcStrList* list) {
    if (list == nullptr) return;
    while (FcChar8* s = FcStrListNext(list)) to.emplace_back(reinterpret_cast<const char*>(s));
    FcStrListDone(list);
  };
  {
    Shared& s = S();
    const std::lock_guard<std::mutex> lock(s.fcLock);
    StartFontconfig(s);
    FcConfig* config = FcConfigGetCurrent();
    addAll(paths, FcConfigGetConfigFiles(config));
    addAll(fontDirs, FcConfigGetFontDirs(config));
  }
  // The folders holding the configuration files: a file added beside them (a local.conf)
  // would be read by the next start.
  const size_t configFiles = paths.size();
  for (size_t i = 0; i < configFiles; ++i) {
    const std::string parent = std::filesystem::path(paths[i]).parent_path().string();
    if (!parent.empty()) paths.push_back(parent);
  }
  paths.insert(paths.end(), fontDirs.begin(), fontDirs.end());
  // A user's configuration is read only where it exists; its absence is part of the state.
  const char* home = std::getenv("HOME");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string configHome;
  if (xdg != nullptr && xdg[0] == '/') {
    configHome = xdg;
  } else if (home != nullptr && home[0] == '/') {
    configHome = std::string(home) + "/.config";
  }
  if (!configHome.empty()) {
    paths.push_back(configHome + "/fontconfig");
    paths.push_back(configHome + "/fontconfig/fonts.conf");
    paths.push_back(configHome + "/fontconfig/conf.d");
  }
  if (home != nullptr && home[0] == '/') {
    paths.push_back(std::string(home) + "/.fonts.conf");
    paths.push_back(std::string(home) + "/.fonts.conf.d");
  }
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

// Resolves a family to a face and says which styles must be imitated. Results are remembered by
// lower-case name and flags, so "Tahoma" and "TAHOMA" share one entry.
FaceChoice FindFace(const std::string& family, bool bold, bool italic, bool fixedPitch) {
  Engine& e = E();
  const auto key = std::make_tuple(Lower(family), bold, italic, fixedPitch);
  if (auto it = e.choices.find(key); it != e.choices.end()) return it->second;
  // Only the named family itself counts: fontconfig's look-alike substitutes differ from
  // machine to machine, the bundled fallback does not, so text lays out the same everywhere.
  Match m;
  if (!family.empty()) m = FcMatchFamily(family, bold, italic, fixedPitch);
  if (m.face == nullptr || !m.familyMatches) {
    const std::string fallback = fixedPitch ? "DejaVu Sans Mono" : "DejaVu Sans";
    Match f = FcMatchFamily(fallback, bold, italic, fixedPitch);
    // The fallback wins if it is really installed, or if the first request gave no face at all.
    // Otherwise the look-alike already found is kept, so some text can still be drawn.
    if (f.face != nullptr && (f.familyMatches || m.face == nullptr)) m = f;
  }
  if (m.face == nullptr) throw EOutOfResources("No font face is installed for \"" + family + "\".");
  FaceChoice c;
  c.face = m.face;
  // Bold is imitated only when the matched face is lighter than demibold, which avoids thickening
  // a face that is already heavy.
  c.synthBold = bold && m.weight < FC_WEIGHT_DEMIBOLD;
  // Only an upright face is slanted; one that is already italic or oblique is left as it is.
  c.synthItalic = italic && m.slant == FC_SLANT_ROMAN;
  e.choices.emplace(key, c);
  return c;
}

Instance& GetInstance(const InstanceKey& key) {
  Engine& e = E();
  // A linear search suits the handful of instances. The constructor runs before the list is
  // extended, so one that throws leaves no entry behind.
  for (auto& [k, inst] : e.instances)
    if (k == key) return *inst;
  e.instances.emplace_back(key, std::make_unique<Instance>(key));
  return *e.instances.back().second;
}

namespace {
// Integer division truncates toward zero, so negative values are negated first: 5 / 2 gives 3 and
// -5 / 2 gives -3. The 64-bit operands leave room for font units times pixels.
int RoundDiv(int64_t a, int64_t b) {  // halves away from zero, b > 0
  return static_cast<int>(a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b));
}
}  // namespace

// Turns font units into pixels for one size. The order matters: size_, boldStrength_ and
// antialiased must be set before the average width, which may call Advance and through it Load.
Instance::Instance(const InstanceKey& key) : key_(key) {
  // -1 means not looked up yet. Zero cannot serve for that, as it is the valid index of the glyph
  // for missing characters.
  asciiIndex_.fill(-1);
  asciiAdvance_.fill(-1);
  FaceData& fd = *key.face;
  file = fd.file;
  family = fd.family;
  antialiased = key.antialiased;
  const int cellUnits = fd.winAscent + fd.winDescent;
  int h = key.height == 0 ? -11 : key.height;
  h = std::clamp(h, -4096, 4096);
  // With 1901 and 483 units of ascent and descent on a 2048 em, height -11 gives ppem 11, ascent
  // 10 and descent 3: a 13-pixel cell with 2 pixels of internal leading. Height 13 leads back to
  // ppem 11 with the same split.
  if (h < 0) {
    ppem = -h;
    ascent = RoundDiv(int64_t{fd.winAscent} * ppem, fd.upem);
    descent = RoundDiv(int64_t{fd.winDescent} * ppem, fd.upem);
  } else {
    // A cell height: the em that gives this cell, the cell kept exact.
    ppem = std::max(1, RoundDiv(int64_t{h} * fd.upem, cellUnits));
    ascent = RoundDiv(int64_t{h} * fd.winAscent, cellUnits);
    // Taken as the remainder rather than rounded on its own, so that ascent and descent add up to
    // exactly the requested height.
    descent = h - ascent;
  }
  internalLeading = ascent + descent - ppem;
  FT_Size size = nullptr;
  if (FT_New_Size(fd.face, &size) != 0) throw EOutOfResources("The font size cannot be created.");
  size_ = size;
  // FT_New_Size does not activate the size it creates. Without this call the pixel size would be
  // set on whichever size of the shared face was active.
  FT_Activate_Size(size);
  FT_Set_Pixel_Sizes(fd.face, 0, static_cast<FT_UInt>(ppem));
  // The platform thickens synthetic bold by about a pixel at text sizes.
  boldStrength_ = key.synthBold ? std::max(64, (ppem * 64 / 24 + 32) & ~63) : 0;
  if (fd.avgCharWidth > 0) {
    aveCharWidth = RoundDiv(int64_t{fd.avgCharWidth} * ppem, fd.upem);
  } else {
    // Advance already includes the synthetic bold, which is why the correction below applies only
    // to the width taken from the table.
    aveCharWidth = Advance(GlyphIndex(U'x'));
  }
  if (key.synthBold && fd.avgCharWidth > 0) aveCharWidth += boldStrength_ / 64;

  const FT_Face face = fd.face;
  const int ulThick = std::max(1, RoundDiv(int64_t{face->underline_thickness} * ppem, fd.upem));
  // FreeType gives a negative position for a line below the baseline, while y here grows
  // downwards, hence the minus sign.
  int ulCentre = face->underline_position != 0 ? RoundDiv(-int64_t{face->underline_position} * ppem, fd.upem)
                                               : std::max(1, descent / 2);
  underlineThickness = ulThick;
  underlineTop = std::max(0, ulCentre - ulThick / 2);
  // The line is moved up, if possible, to stay inside the cell: with descent 3, thickness 2 and a
  // top of 2 it would end at 4, so the top becomes 1.
  if (underlineTop + ulThick > descent) underlineTop = std::max(0, descent - ulThick);
  const int stSize = fd.strikeSize > 0 ? fd.strikeSize : face->underline_thickness;
  strikeThickness = std::max(1, RoundDiv(int64_t{stSize} * ppem, fd.upem));
  const int stPos = fd.strikePos > 0 ? fd.strikePos : fd.winAscent * 3 / 10;
  // Negative means above the baseline: 530 units on a 2048 em at 11 pixels give -3.
  strikeTop = -RoundDiv(int64_t{stPos} * ppem, fd.upem);
}

Instance::~Instance() {
  if (size_) FT_Done_Size(static_cast<FT_Size>(size_));
}

// A character the face lacks gives index 0, and that answer is cached like any other.
uint32_t Instance::GlyphIndex(char32_t c) {
  if (c < 128 && asciiIndex_[c] >= 0) return static_cast<uint32_t>(asciiIndex_[c]);
  if (c >= 128) {
    if (auto it = charIndex_.find(c); it != charIndex_.end()) return it->second;
  }
  const uint32_t gi = FT_Get_Char_Index(key_.face->face, c);
  if (c < 128) {
    asciiIndex_[c] = static_cast<int32_t>(gi);
  } else {
    charIndex_.emplace(c, gi);
  }
  return gi;
}

const Glyph& Instance::GetGlyph(uint32_t index, int escapement) {
  // The angle fills the upper half of the key and the glyph index the lower. The inner cast to 32
  // bits stops a negative angle from being sign-extended.
  const uint64_t k = (uint64_t(uint32_t(escapement)) << 32) | index;
  if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
  return glyphs_.emplace(k, Render(index, escapement)).first->second;
}

// Leaves the glyph in the slot of the shared face, where the next load overwrites it. The size is
// activated and the transform cleared each time, because another instance may have used the face.
// If the glyph fails, glyph 0 is tried in its place.
bool Instance::Load(uint32_t index) {
  const FT_Face face = key_.face->face;
  FT_Activate_Size(static_cast<FT_Size>(size_));
  FT_Set_Transform(face, nullptr, nullptr);
  // Mono text uses the font's full hinting for crisp stems; antialiased text FreeType's default.
  const FT_Int32 flags = FT_LOAD_NO_BITMAP | (antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  return FT_Load_Glyph(face, index, flags) == 0 || FT_Load_Glyph(face, 0, flags) == 0;
}

int Instance::Advance(uint32_t index) {
  if (auto it = advances_.find(index); it != advances_.end()) return it->second;
  int adv = 0;
  // Advances come in 64ths of a pixel, so adding 32 rounds to the nearest: 416 is 6.5 pixels and
  // gives 7. boldStrength_ is a whole number of pixels in the same unit.
  if (Load(index)) adv = static_cast<int>((key_.face->face->glyph->advance.x + 32) >> 6) + boldStrength_ / 64;
  // A glyph that could not be loaded is remembered with advance 0 and not tried again.
  advances_.emplace(index, adv);
  return adv;
}

Glyph Instance::Render(uint32_t index, int escapement) {
  Glyph g;
  // Must precede Load: Advance may load into the same slot and would discard an outline already
  // thickened or turned. The advance remains the unrotated one.
  g.advance = Advance(index);
  // From here on, each early return gives a glyph with its advance but no coverage, so the text
  // after it keeps its place.
  if (!Load(index)) return g;
  FT_GlyphSlot slot = key_.face->face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;
  // Thickens horizontally only, so the ascent and descent computed for the face still fit.
  if (boldStrength_ > 0) FT_Outline_EmboldenXY(&slot->outline, boldStrength_, 0);
  // Slant, then rotation, both about the glyph origin (FreeType's y axis points up).
  double m[4] = {1, 0, 0, 1};  // xx, xy, yx, yy
  // Shifts a point right by a fifth of its height above the baseline: at height 10 it moves by 2.
  if (key_.synthItalic) m[1] = 0.2;
  if (escapement != 0) {
    double c, s;
    switch (escapement) {
      case 900:
        c = 0, s = 1;
        break;
      case 1800:
        c = -1, s = 0;
        break;
      case 2700:
        c = 0, s = -1;
        break;
      default: {
        const double a = escapement * std::numbers::pi / 1800.0;
        c = std::cos(a);
        s = std::sin(a);
      }
    }
    const double r[4] = {c, -s, s, c};
    // The product applies the slant first and then the rotation. At escapement 900 a point 10
    // above the origin is slanted to (2, 10) and then turned to (-10, 2).
    const double p[4] = {r[0] * m[0] + r[1] * m[2], r[0] * m[1] + r[1] * m[3], r[2] * m[0] + r[3] * m[2],
                         r[2] * m[1] + r[3] * m[3]};
    std::copy(p, p + 4, m);
  }
  if (key_.synthItalic || escapement != 0) {
    FT_Matrix fm;
    // FreeType's matrix entries are 16.16 fixed point, so 1.0 becomes 65536.
    fm.xx = static_cast<FT_Fixed>(std::lround(m[0] * 65536));
    fm.xy = static_cast<FT_Fixed>(std::lround(m[1] * 65536));
    fm.yx = static_cast<FT_Fixed>(std::lround(m[2] * 65536));
    fm.yy = static_cast<FT_Fixed>(std::lround(m[3] * 65536));
    FT_Outline_Transform(&slot->outline, &fm);
  }
  if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  // Measured upwards from the baseline to the top row, opposite to the downward y of the coverage
  // rows.
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    uint8_t* out = g.coverage.data() + static_cast<size_t>(y) * g.width;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      // Mono rows hold eight pixels a byte, leftmost in the highest bit: x = 10 reads byte 1 with
      // mask 0x20.
      for (int x = 0; x < g.width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // Scales the bitmap's own range to 0..255; with 256 grey levels the divisor is 255 and the
      // values pass through unchanged.
      const int grays = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
      for (int x = 0; x < g.width; ++x) out[x] = static_cast<uint8_t>(row[x] * 255 / grays);
    }
  }
  return g;
}

}  // namespace vrx::fontengine
