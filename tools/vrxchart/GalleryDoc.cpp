/*
 * Turns the scene list into a Markdown page and one CSV file per scene, and keeps a documentation
 * folder in step with them. GalleryDocFiles collects the texts in memory, with Page composing the
 * Markdown, and WriteGalleryDoc puts them on disk and then clears out stale tables. The commands
 * on the page come from SceneRenderArguments, which gives plain argument values, and SceneCommand,
 * which quotes and wraps them for a shell. Nothing is rendered here: the page links to pictures
 * that must already exist under tests/golden.
 */
#include "GalleryDoc.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>

#include "AtomicFile.h"
#include "framework/core/Exceptions.h"

namespace vrx::cli {

namespace {

namespace fs = std::filesystem;

// Relative to the project folder. kGalleryDocCommand in the header spells out the same path, so
// change both together.
constexpr const char* kProgram = "build/tools/vrxchart/vrxchart";
// A table longer than this many lines shows only its first kShownLines on the page.
constexpr size_t kWholeTableLines = 16;
// Counts the header line, so a long table shows ten rows of data. Keep it no larger than
// kWholeTableLines, or the page could announce more lines than the table has.
constexpr size_t kShownLines = 11;

// Relative to the documentation folder, with forward slashes. The page's links, the files written
// and, behind "docs/", the shown commands all take the path from here, which keeps them in
// agreement.
std::string CsvPath(const GalleryScene& scene) { return "gallery/" + scene.name + ".csv"; }

// The word as a POSIX shell reads it back: bare when it holds only characters no shell treats
// specially, else in single quotes (a quote inside closes them, is escaped and opens them again).
std::string ShellWord(std::string_view word) {
  // An empty word is not bare: it must become '' or the shell would drop the argument. A setting
  // such as ChartType.ShowPercent=True stays as it is, while one holding ${s} is quoted, which
  // stops the shell from expanding it.
  const bool bare = !word.empty() && word.find_first_not_of(
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789_@%+=:,./-") == std::string_view::npos;
  if (bare) return std::string(word);
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// GitHub's anchor of a heading: lower case, spaces as '-', nothing but letters, digits, '-' and
// '_' kept.
std::string Anchor(std::string_view heading) {
  std::string anchor;
  for (const char c : heading) {
    // isalnum and tolower need a value in the range of unsigned char, and a plain char may be
    // negative. Bytes from 0x80 up are kept so that UTF-8 letters stay whole. "My Scene (2)" gives
    // "my-scene-2".
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || u >= 0x80)
      anchor += static_cast<char>(std::tolower(u));
    else if (c == ' ')
      anchor += '-';
  }
  return anchor;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t at = 0;
  // A line end at the very end adds no empty last line, while a blank line in the middle is kept
  // as an empty string. Without a final line end, at finishes one past the size, which also ends
  // the loop.
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

std::string Page() {
  std::ostringstream md;
  md << "# Gallery\n\n"
     << "<!-- Written by `" << kGalleryDocCommand << "` from the scenes in\n"
     << "tools/vrxchart/Gallery.cpp: change the scenes and write the page again, not the page (a test\n"
     << "checks that it is current). -->\n\n"
     << "The charts `vrxchart demo` draws, each beside the commands that draw it from the project\n"
     << "folder after `make build`: its table, written as a CSV file under [gallery/](gallery/), and\n"
     << "the `render` run with the scene's chart type, size, title and settings. Every picture is a\n"
     << "golden picture the tests compare pixel for pixel, and a test runs each command shown here\n"
     << "and checks that it draws the picture beside it.\n\n"
     << "`--plain` keeps the library's defaults; without it vrxchart turns on what makes a chart\n"
     << "made from a table read well (see [the program's options](../tools/vrxchart/README.md)).\n\n";
  for (const GalleryScene& scene : GalleryScenes())
    md << "- [" << scene.name << "](#" << Anchor(scene.name) << "): " << scene.title << "\n";
  for (const GalleryScene& scene : GalleryScenes()) {
    // The picture's path is built from the scene's name, so renaming a scene means renaming its
    // golden picture too.
    md << "\n## " << scene.name << "\n\n"
       << "![" << scene.title << "](../tests/golden/gallery-" << scene.name << ".png)\n\n";
    const std::vector<std::string> lines = Lines(scene.csv);
    const std::string link = "[" + CsvPath(scene) + "](" + CsvPath(scene) + ")";
    // The monthly table has 742 lines with its header, so the page says "The first 11 of the 742
    // lines"; a table of exactly 16 lines is shown whole.
    const bool whole = lines.size() <= kWholeTableLines;
    if (whole)
      md << link << ":\n\n";
    else
      md << "The first " << kShownLines << " of the " << lines.size() << " lines of " << link << ":\n\n";
    md << "```csv\n";
    for (size_t i = 0; i < lines.size() && (whole || i < kShownLines); ++i) md << lines[i] << "\n";
    // SceneCommand ends its text with a line end, which puts the closing fence on a line of its
    // own.
    md << "```\n\n"
       << "```sh\n"
       << SceneCommand(scene) << "```\n";
  }
  return md.str();
}

}  // namespace

std::vector<std::string> SceneRenderArguments(const GalleryScene& scene, const std::string& csvFile,
                                              const std::string& pictureFile) {
  // SceneCommand relies on this order: the first four entries are the command, the input and the
  // output, and options start at index 4. Values are left unquoted.
  std::vector<std::string> args = {
      "render",  csvFile,    "-o",     pictureFile,
      "--type",  scene.type, "--size", std::to_string(scene.width) + "x" + std::to_string(scene.height),
      "--title", scene.title};
  if (!scene.readable) args.push_back("--plain");
  for (const std::string& setting : scene.settings) {
    args.push_back("--set");
    args.push_back(setting);
  }
  return args;
}

std::string SceneCommand(const GalleryScene& scene) {
  const std::vector<std::string> args =
      SceneRenderArguments(scene, "docs/" + CsvPath(scene), scene.name + ".png");
  std::string text = kProgram;
  // "render CSV -o PNG" first; the options follow, a --set with its value per line.
  for (size_t i = 0; i < args.size(); ++i) {
    const bool optionsStart = i == 4;
    const bool setting = args[i] == "--set";
    // The three spaces here and the one before each word indent a continued line by four.
    if (optionsStart || setting) text += " \\\n   ";
    text += " " + ShellWord(args[i]);
    // Takes the value along with its --set by advancing i, so the pair stays on one line.
    if (setting && i + 1 < args.size()) text += " " + ShellWord(args[++i]);
  }
  return text + "\n";
}

std::vector<std::pair<std::string, std::string>> GalleryDocFiles() {
  std::vector<std::pair<std::string, std::string>> files = {{"gallery.md", Page()}};
  for (const GalleryScene& scene : GalleryScenes()) files.emplace_back(CsvPath(scene), scene.csv);
  return files;
}

int WriteGalleryDoc(const std::string& docsDir, std::ostream& out) {
  const fs::path root(docsDir);
  const fs::path tables = root / "gallery";
  std::error_code ec;
  // Creates docsDir as well when it is missing, as the parent of the tables folder.
  fs::create_directories(tables, ec);
  if (ec) throw EFCreateError(tables.string() + ": cannot create the folder: " + ec.message());
  int written = 0;
  std::set<fs::path> kept;
  for (const auto& [name, text] : GalleryDocFiles()) {
    const fs::path path = root / name;
    WriteTextAtomically(path.string(), text);
    out << path.string() << "\n";
    // Paths are normalized here and in the clean-up below, so that the same file compares equal
    // however docsDir was written.
    kept.insert(path.lexically_normal());
    ++written;
  }
  // A scene renamed or taken out leaves no table behind.
  for (const auto& entry : fs::directory_iterator(tables)) {
    const fs::path path = entry.path().lexically_normal();
    // Runs after the writes, so a failed write removes nothing. Any regular .csv file directly in
    // this folder that belongs to no scene goes, one placed by hand included; other files and
    // subfolders stay. Removals are not counted in the result.
    if (entry.is_regular_file() && path.extension() == ".csv" && !kept.count(path)) fs::remove(path);
  }
  return written;
}

}  // namespace vrx::cli
