// The font engine's face cache: fontconfig's answers kept on disk, trusted only while nothing
// they depend on has changed, and never a different face than fontconfig's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "framework/graphics/Font.h"
#include "framework/graphics/FontEngine_p.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

namespace fs = std::filesystem;
using fontengine::FaceCache;
using fontengine::FaceMatch;

// A fresh folder of the test's own.
fs::path Scratch(const std::string& name) {
  // The folder is wiped on each call, so every test needs a name of its own; two tests sharing one
  // would delete each other's files.
  const fs::path dir = fs::path(test::OutputPath("face-cache")) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call looks at the file's size or time. Binary mode keeps the bytes as given.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A file that can't be opened reads as an empty string.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Sets (or, with nullopt, removes) an environment variable for the length of a scope.
class EnvGuard {
 public:
  // Keeps the pointer to the name and not a copy, so it has to outlive the guard; the tests pass
  // literals. The value nullopt removes the variable, while an empty string sets it to empty, a
  // difference the cache path depends on.
  EnvGuard(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // survive setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Puts back the earlier value, or removes the variable if there was none, so guards on the same
  // name can nest as long as they end in reverse order.
  ~EnvGuard() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after someone else had set it.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The damage cases look for the index 2 and the true flag as whole fields of the saved line, so
// changing these values means changing those cases too.
FaceMatch SampleMatch() {
  FaceMatch m;
  m.file = "/fonts/Sample Sans.ttf";
  m.index = 2;
  m.weight = 200;
  m.slant = 100;
  m.familyMatches = true;
  m.family = "Sample Sans";
  return m;
}

// A cache of one answer, watching a file and a folder in `dir` and a path that does not exist.
FaceCache SampleCache(const fs::path& dir) {
  WriteText(dir / "fonts.conf", "<fontconfig/>");
  fs::create_directories(dir / "fonts");
  FaceCache c;
  // Watching comes after the file and folder are made and before the answer is added: the cache
  // notes the state of the paths at this moment, and the answer counts for that state. The absent
  // path is noted as missing, so its later creation is a change as well.
  c.Watch({(dir / "fonts.conf").string(), (dir / "fonts").string(), (dir / "absent.conf").string()});
  c.Add(FaceCache::Key("prog", "Sample Sans", true, false, false), SampleMatch());
  return c;
}

TEST(FaceCache, AnswersLoadBackExactlyWhateverTheirText) {
  const fs::path dir = Scratch("round-trip");
  FaceCache c = SampleCache(dir);
  // Bytes that would break a line or a field, and text that is not ASCII.
  FaceMatch odd;
  // A tab or newline written as it is would end a field or a line, so Save has to escape them, and
  // the percent sign with them: otherwise the %41 in the family could load back as the letter A.
  odd.file = "/fonts/tab\there/new\nline/100%/\x7f/Schrift\xc3\xa4.otf";
  // 196609, an index that doesn't fit in 16 bits and must still come back whole.
  odd.index = 65536 * 3 + 1;
  odd.weight = 0;
  odd.slant = 110;
  odd.familyMatches = false;
  odd.family = "Fam\tily\r%41";
  const std::string oddKey = FaceCache::Key("prog", "Fam\tily\r%41", false, true, true);
  c.Add(oddKey, odd);
  const std::string path = (dir / "faces").string();
  ASSERT_TRUE(c.Save(path));

  // Loaded into a new object, so the answers can only have come from the file.
  const FaceCache back = FaceCache::Load(path);
  ASSERT_NE(back.Find(FaceCache::Key("prog", "Sample Sans", true, false, false)), nullptr);
  EXPECT_EQ(*back.Find(FaceCache::Key("prog", "Sample Sans", true, false, false)), SampleMatch());
  ASSERT_NE(back.Find(oddKey), nullptr);
  EXPECT_EQ(*back.Find(oddKey), odd);
  // Each style is its own request.
  EXPECT_EQ(back.Find(FaceCache::Key("prog", "Sample Sans", false, false, false)), nullptr);
  // Keys compare the family as written, so a name in other letter case is a miss and has to be
  // asked for anew.
  EXPECT_EQ(back.Find(FaceCache::Key("prog", "sample sans", true, false, false)), nullptr);
}

TEST(FaceCache, KeysTellEveryProgramFamilyAndStyleApart) {
  std::vector<std::string> keys;
  // The three low bits of s are the three style flags, so the loop covers all eight combinations;
  // s = 5 sets the first and the third.
  for (int s = 0; s < 8; ++s) keys.push_back(FaceCache::Key("prog", "A", s & 1, s & 2, s & 4));
  keys.push_back(FaceCache::Key("prog", "A/b", false, false, false));
  keys.push_back(FaceCache::Key("prog", "", false, false, false));
  // Each program is asked for on its own, however its name and the family's run together.
  keys.push_back(FaceCache::Key("progA", "", false, false, false));
  keys.push_back(FaceCache::Key("prog", "AA", false, false, false));
  keys.push_back(FaceCache::Key("other", "A", false, false, false));
  std::sort(keys.begin(), keys.end());
  // Sorting brings equal keys together, so unique reaches the end only if no two of them are the
  // same.
  EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end());
}

struct ChangeCase {
  const char* name;
  std::function<void(const fs::path& dir)> change;
};

class FaceCacheChange : public ::testing::TestWithParam<ChangeCase> {};

// The file has to load well before the change, so that an empty cache afterwards can only be due
// to the change itself. Load compares the watched paths with the state that Save wrote down.
TEST_P(FaceCacheChange, AnyChangeToAWatchedPathDiscardsTheAnswers) {
  const fs::path dir = Scratch(std::string("change-") + GetParam().name);
  const std::string path = (dir / "faces").string();
  ASSERT_TRUE(SampleCache(dir).Save(path));
  ASSERT_FALSE(FaceCache::Load(path).Empty());
  GetParam().change(dir);
  EXPECT_TRUE(FaceCache::Load(path).Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaceCacheChange,
    ::testing::Values(
        ChangeCase{"edited",
                   [](const fs::path& d) { WriteText(d / "fonts.conf", "<fontconfig> </fontconfig>"); }},
        // Same size, only the time moves: an editor that keeps the length.
        ChangeCase{"touched",
                   [](const fs::path& d) {
                     // The first entry is the access time and the second the modification time.
                     // The content stays as it was, so a check of sizes alone would miss this
                     // case.
                     struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
                     ASSERT_EQ(utimes((d / "fonts.conf").c_str(), times), 0);
                   }},
        ChangeCase{"removed", [](const fs::path& d) { fs::remove(d / "fonts.conf"); }},
        ChangeCase{"replaced",
                   [](const fs::path& d) {
                     // The new file has the same bytes and length as the old one and takes its
                     // place by renaming, the way many editors save.
                     WriteText(d / "new.conf", "<fontconfig/>");
                     fs::rename(d / "new.conf", d / "fonts.conf");
                   }},
        ChangeCase{"created", [](const fs::path& d) { WriteText(d / "absent.conf", "<fontconfig/>"); }},
        ChangeCase{"font-added", [](const fs::path& d) { WriteText(d / "fonts" / "New.ttf", "x"); }}),
    [](const auto& info) {
      // Test names allow only letters, digits and underscores, so the hyphen is replaced here; the
      // folder keeps the original name.
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), '-', '_');
      return n;
    });

TEST(FaceCache, AnswersOfAnotherStateAreDroppedWhenWatchingAgain) {
  const fs::path dir = Scratch("rewatch");
  FaceCache c = SampleCache(dir);
  const std::vector<std::string> paths = {(dir / "fonts.conf").string(), (dir / "fonts").string(),
                                          (dir / "absent.conf").string()};
  // Nothing has moved since the first Watch, so the answers have to stay. Dropping them on every
  // call would make the cache useless.
  c.Watch(paths);
  EXPECT_FALSE(c.Empty());
  // A font installed after the answers were given: they may not be what fontconfig says now.
  WriteText(dir / "fonts" / "New.ttf", "x");
  // The same paths again, but the folder now holds another font, so this call has to drop the old
  // answers and not pass them off as belonging to the new state.
  c.Watch(paths);
  EXPECT_TRUE(c.Empty());
}

TEST(FaceCache, AnotherEnvironmentDiscardsTheAnswers) {
  const fs::path dir = Scratch("environment");
  const std::string path = (dir / "faces").string();
  {
    // The cache file records the environment it was written in. Saved under "en", it loads there
    // and must hold nothing under "ja", where fontconfig may prefer other faces.
    EnvGuard lang("FC_LANG", "en");
    ASSERT_TRUE(SampleCache(dir).Save(path));
    EXPECT_FALSE(FaceCache::Load(path).Empty());
  }
  {
    EnvGuard lang("FC_LANG", "ja");
    EXPECT_TRUE(FaceCache::Load(path).Empty());
  }
  {
    // FC_LANG is back to its saved value here, so the configuration file variable is the only one
    // that differs.
    EnvGuard file("FONTCONFIG_FILE", (dir / "fonts.conf").string());
    EnvGuard lang("FC_LANG", "en");
    EXPECT_TRUE(FaceCache::Load(path).Empty());
  }
}

struct DamageCase {
  const char* name;
  std::function<std::string(const std::string& good)> damage;
};

class FaceCacheDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FaceCacheDamage, DamagedFilesHoldNothing) {
  const fs::path dir = Scratch(std::string("damage-") + GetParam().name);
  const std::string path = (dir / "faces").string();
  // Starts from a file that Save wrote itself, so each case differs from a good file by its own
  // damage only.
  ASSERT_TRUE(SampleCache(dir).Save(path));
  const std::string good = ReadText(path);
  const std::string damaged = GetParam().damage(good);
  // ReplaceFirst returns its input unchanged when the text isn't found. Should the format change,
  // this check fails instead of letting a case test an undamaged file.
  ASSERT_NE(damaged, good);
  WriteText(path, damaged);
  EXPECT_TRUE(FaceCache::Load(path).Empty());
}

std::string ReplaceFirst(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// The face line of the sample, with its fields in order.
std::string FaceLine(const std::string& good) {
  // The tab matters: the header also contains the word face, but followed by a space. A text
  // without a face line would make substr throw.
  const size_t at = good.find("face\t");
  return good.substr(at, good.find('\n', at) - at);
}

// One bad spot has to empty the whole cache and not just lose its line, since a file damaged in
// one place can't be relied on elsewhere. Several cases, such as the extra record and the text
// after the end, leave the sample answer itself intact and must be refused all the same.
INSTANTIATE_TEST_SUITE_P(
    Table, FaceCacheDamage,
    ::testing::Values(
        DamageCase{"empty", [](const std::string&) { return std::string(); }},
        DamageCase{"other_version",
                   [](const std::string& g) { return ReplaceFirst(g, "face cache", "face cache 0"); }},
        DamageCase{"torn", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
        DamageCase{"no_end", [](const std::string& g) { return ReplaceFirst(g, "end\n", ""); }},
        DamageCase{"no_final_newline", [](const std::string& g) { return g.substr(0, g.size() - 1); }},
        DamageCase{"after_end", [](const std::string& g) { return g + "face\tx\n"; }},
        DamageCase{"bad_escape",
                   [](const std::string& g) { return ReplaceFirst(g, "Sample Sans.ttf", "Sample%4"); }},
        DamageCase{"bad_number",
                   [](const std::string& g) {
                     // The replacement is made within the face line first and then put back into
                     // the file, so a field of the same value in an earlier line isn't hit by
                     // mistake.
                     const std::string line = FaceLine(g);
                     return ReplaceFirst(g, line, ReplaceFirst(line, "\t2\t", "\t2x\t"));
                   }},
        DamageCase{"negative_index",
                   [](const std::string& g) {
                     const std::string line = FaceLine(g);
                     return ReplaceFirst(g, line, ReplaceFirst(line, "\t2\t", "\t-1\t"));
                   }},
        DamageCase{"bad_flag",
                   [](const std::string& g) {
                     // The flag is stored as 1, and no other spelling of true may be accepted.
                     const std::string line = FaceLine(g);
                     return ReplaceFirst(g, line, ReplaceFirst(line, "\t1\t", "\ttrue\t"));
                   }},
        DamageCase{"short_line",
                   [](const std::string& g) {
                     const std::string line = FaceLine(g);
                     // Cuts at the last tab, so the line loses its final field and nothing else.
                     return ReplaceFirst(g, line, line.substr(0, line.rfind('\t')));
                   }},
        DamageCase{"empty_file_name",
                   [](const std::string& g) { return ReplaceFirst(g, "/fonts/Sample Sans.ttf", ""); }},
        DamageCase{"unknown_record",
                   [](const std::string& g) { return ReplaceFirst(g, "end\n", "later\tx\nend\n"); }},
        DamageCase{"nothing_watched",
                   [](const std::string& g) {
                     // Copies every line except the watched paths. Answers without a watched path
                     // could never go stale, so such a file has to be refused.
                     std::string out;
                     std::istringstream in(g);
                     for (std::string line; std::getline(in, line);)
                       if (line.rfind("watch\t", 0) != 0) out += line + '\n';
                     return out;
                   }},
        DamageCase{"binary", [](const std::string&) { return std::string("\0\xff\n\n\t\t", 6); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaceCache, MissingFileHoldsNothing) {
  EXPECT_TRUE(FaceCache::Load((Scratch("missing") / "faces").string()).Empty());
}

TEST(FaceCache, SaveMakesItsFolderAndLeavesOnlyTheFile) {
  const fs::path dir = Scratch("save");
  // Neither a nor b exists yet, so the first Save has to make both folders.
  const fs::path path = dir / "a" / "b" / "faces";
  FaceCache c = SampleCache(dir);
  ASSERT_TRUE(c.Save(path.string()));
  // The second save goes over an existing file, and the answer added here shows that the new
  // content replaced the old.
  c.Add(FaceCache::Key("prog", "Other", false, false, false), SampleMatch());
  ASSERT_TRUE(c.Save(path.string()));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir / "a" / "b")) names.push_back(entry.path().filename());
  // Any helper file that Save uses on the way must be gone by now, or it would appear in this
  // list.
  EXPECT_EQ(names, std::vector<std::string>{"faces"});
  EXPECT_NE(FaceCache::Load(path.string()).Find(FaceCache::Key("prog", "Other", false, false, false)),
            nullptr);
}

TEST(FaceCache, SaveWhereNoFileCanBeIsRefusedQuietly) {
  const fs::path dir = Scratch("unwritable");
  WriteText(dir / "file", "x");
  // A folder cannot be made inside a file.
  EXPECT_FALSE(SampleCache(dir).Save((dir / "file" / "faces").string()));
  EXPECT_EQ(ReadText(dir / "file"), "x");
}

struct PathCase {
  const char* name;
  std::optional<std::string> vrx, xdg, home;
  std::string expected;
};

class FaceCacheWhere : public ::testing::TestWithParam<PathCase> {};

TEST_P(FaceCacheWhere, FollowsTheEnvironment) {
  const PathCase& c = GetParam();
  // All three variables are set or removed in every case, so the settings of whoever runs the
  // tests can't slip into the result.
  EnvGuard vrx("VRX_FONT_CACHE", c.vrx);
  EnvGuard xdg("XDG_CACHE_HOME", c.xdg);
  EnvGuard home("HOME", c.home);
  EXPECT_EQ(fontengine::FaceCachePath(), c.expected);
}

// The first usable setting wins: VRX_FONT_CACHE, then XDG_CACHE_HOME, then HOME. An empty
// VRX_FONT_CACHE is a setting too: it yields an empty path, which means no cache file, and doesn't
// fall through to the others.
INSTANTIATE_TEST_SUITE_P(
    Table, FaceCacheWhere,
    ::testing::Values(PathCase{"named", "/tmp/f", "/x", "/h", "/tmp/f"},
                      PathCase{"switched_off", "", "/x", "/h", ""},
                      PathCase{"xdg", std::nullopt, "/x", "/h", "/x/vrxchart/faces"},
                      // A relative XDG folder is not one (the XDG rules say to ignore it).
                      PathCase{"relative_xdg", std::nullopt, "x", "/h", "/h/.cache/vrxchart/faces"},
                      PathCase{"home", std::nullopt, std::nullopt, "/h", "/h/.cache/vrxchart/faces"},
                      PathCase{"nowhere", std::nullopt, std::nullopt, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The default faces, as the charts ask for them.
struct Request {
  const char* family;
  bool bold, italic, fixed;
};

class FaceCacheAgainstFontconfig : public ::testing::TestWithParam<Request> {};

// What the engine draws with is fontconfig's own face, cached or not.
TEST_P(FaceCacheAgainstFontconfig, EngineFaceIsFontconfigsFace) {
  const Request r = GetParam();
  TFont font;
  font.SetName(r.family);
  TFontStyles style;
  if (r.bold) style.Include(fsBold);
  if (r.italic) style.Include(fsItalic);
  font.SetStyle(style);
  if (r.fixed) font.SetPitch(fpFixed);
  // Asks fontconfig directly, past the cache, with the same family and style as the font, so the
  // answer can serve as the reference.
  std::optional<FaceMatch> m = fontengine::AskFontconfig(r.family, r.bold, r.italic, r.fixed);
  ASSERT_TRUE(m.has_value());
  // fontconfig always offers some face, even for an unknown family, so familyMatches is what tells
  // a hit from a substitute.
  if (!m->familyMatches) {
    // Not installed: the engine falls back to the bundled family, asked the same way.
    m = fontengine::AskFontconfig(r.fixed ? "DejaVu Sans Mono" : "DejaVu Sans", r.bold, r.italic, r.fixed);
    ASSERT_TRUE(m.has_value());
  }
  // The file is compared as well as the family, because the bold and regular faces of a family
  // share its name.
  EXPECT_EQ(font.FaceFile(), m->file);
  EXPECT_EQ(font.FaceFamily(), m->family);
}

INSTANTIATE_TEST_SUITE_P(Table, FaceCacheAgainstFontconfig,
                         ::testing::Values(Request{"Tahoma", false, false, false},
                                           Request{"Tahoma", true, false, false},
                                           Request{"DejaVu Sans", false, true, false},
                                           Request{"DejaVu Sans", true, true, false},
                                           Request{"DejaVu Sans Mono", false, false, true},
                                           Request{"DejaVu Serif", true, false, false}));

TEST(FaceCache, FontconfigInputsHoldTheFoldersOfTheDefaultFace) {
  const std::vector<std::string> inputs = fontengine::FontconfigInputs();
  // Sorted and without duplicates, so the same setup gives the same list each time.
  EXPECT_TRUE(std::is_sorted(inputs.begin(), inputs.end()));
  EXPECT_EQ(std::adjacent_find(inputs.begin(), inputs.end()), inputs.end());
  const std::optional<FaceMatch> m = fontengine::AskFontconfig("DejaVu Sans", false, false, false);
  ASSERT_TRUE(m.has_value());
  // Installing or removing a font beside the default face must be seen.
  const std::string folder = fs::path(m->file).parent_path().string();
  EXPECT_NE(std::find(inputs.begin(), inputs.end(), folder), inputs.end()) << folder;
  // And so must a user configuration appearing where there is none yet.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    // The path is expected even if the file doesn't exist, since the cache can notice its creation
    // only by watching it beforehand.
    EXPECT_NE(std::find(inputs.begin(), inputs.end(), std::string(home) + "/.fonts.conf"), inputs.end());
  }
}

// Each thread draws text with an engine of its own; the engine of a thread that ended goes to
// the next thread, glyphs warm. A font handed to another thread resolves again there and
// draws the same.
TEST(FontEngine, EachThreadDrawsWithItsOwnEngineAndEndedThreadsHandThemOn) {
  TFont font;
  font.SetSize(11);
  // Gives this thread an engine and resolves the font in it, so the font arrives in the next
  // thread already tied to another engine.
  const TTextRaster here = font.Rasterize("Engine 42");
  const fontengine::Engine* mine = fontengine::ThreadEngine();
  ASSERT_NE(mine, nullptr);
  const fontengine::Engine* first = nullptr;
  const fontengine::Engine* second = nullptr;
  TTextRaster there;
  std::thread([&] {
    // The results are written in the thread and read only after join, which makes them visible
    // here without a lock.
    there = font.Rasterize("Engine 42");
    first = fontengine::ThreadEngine();
  }).join();
  std::thread([&] {
    TFont other;
    // Measuring makes the thread take an engine before it is asked which one it has.
    other.TextWidth("x");
    second = fontengine::ThreadEngine();
  }).join();
  // This thread is still running and holds its engine, so the new thread has to get a different
  // one. Two threads on one engine would share its glyphs without protection.
  EXPECT_NE(first, mine);
  // Holds because the first thread was joined before the second began, which left its engine free.
  // Only the addresses are compared.
  EXPECT_EQ(second, first) << "the ended thread's engine is taken again";
  EXPECT_EQ(there.Coverage, here.Coverage);
  EXPECT_EQ(there.Width, here.Width);
  EXPECT_EQ(there.Left, here.Left);
  EXPECT_EQ(fontengine::ThreadEngine(), mine);
  // The font was last used with the other thread's engine, so it has to notice the change and
  // resolve here again.
  EXPECT_EQ(font.Rasterize("Engine 42").Coverage, here.Coverage) << "back on this thread";
}

}  // namespace
}  // namespace vrx
