/*
 * Turns the text of command-line arguments into checked values and tells kinds of input file apart
 * by name or content. The parsers either return a usable value or throw a UsageError whose message
 * begins with the option at fault, so callers need no second check. Names and extensions are
 * lowered before they are compared, which makes them case-insensitive. List files take a second
 * path: ReadInputList loads the text and ParseInputList splits it into file names.
 */
#include "Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <thread>

#include "ChartTable.h"

namespace vrx::cli {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because tolower is undefined for a negative char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::optional<int> ParseSide(std::string_view s) {
  // At most six characters, so the number always fits an int. A minus sign is accepted here and
  // "-5" is left to the caller's range check.
  if (s.empty() || s.size() > 6) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be used up, so "800px" and "800 " are refused although they start with a
  // number.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

PictureSize ParsePictureSize(std::string_view text) {
  const size_t x = text.find_first_of("xX");
  // Never returns; the PictureSize return type only lets the checks below write return fail(...).
  const auto fail = [&](const std::string& why) -> PictureSize {
    throw UsageError("--size: '" + std::string(text) + "' " + why);
  };
  if (x == std::string_view::npos) return fail("is not WIDTHxHEIGHT (e.g. 800x600)");
  const auto w = ParseSide(text.substr(0, x));
  // Splitting at the first x leaves any second one in the height, so "800x600x2" fails here.
  const auto h = ParseSide(text.substr(x + 1));
  if (!w || !h) return fail("is not WIDTHxHEIGHT (e.g. 800x600)");
  if (*w < 1 || *h < 1 || *w > kMaxPictureSide || *h > kMaxPictureSide) {
    return fail("is out of range: each side must be 1 to " + std::to_string(kMaxPictureSide) + " pixels");
  }
  return {*w, *h};
}

namespace {

std::optional<PictureFormat> FormatOfExtension(const std::string& fileName) {
  // Only the last extension counts: "a.png.bmp" is a BMP. A file named just ".png" has no
  // extension for std::filesystem and matches nothing.
  const std::string ext = Lower(std::filesystem::path(fileName).extension().string());
  if (ext == ".png") return PictureFormat::png;
  if (ext == ".bmp") return PictureFormat::bmp;
  if (ext == ".jpg" || ext == ".jpeg") return PictureFormat::jpeg;
  return std::nullopt;
}

}  // namespace

PictureFormat PictureFormatOf(const std::string& fileName) {
  if (const auto format = FormatOfExtension(fileName)) return *format;
  throw UsageError("-o: '" + fileName +
                   "': the extension picks the picture format: .png, .bmp, .jpg or .jpeg");
}

bool HasPictureExtension(const std::string& fileName) { return FormatOfExtension(fileName).has_value(); }

PictureFormat ParsePictureFormat(std::string_view text) {
  const std::string t = Lower(text);
  if (t == "png") return PictureFormat::png;
  if (t == "bmp") return PictureFormat::bmp;
  if (t == "jpg" || t == "jpeg") return PictureFormat::jpeg;
  throw UsageError("--format: '" + std::string(text) + "' is not one of png, bmp, jpg, jpeg");
}

std::string PictureExtension(PictureFormat format) {
  switch (format) {
    case PictureFormat::png:
      return ".png";
    case PictureFormat::bmp:
      return ".bmp";
    case PictureFormat::jpeg:
      return ".jpg";
  }
  // Reached only by a value that is none of the enumerators. A new format needs its own case
  // above, or its files would be named .png.
  return ".png";
}

int CheckJobs(int jobs) {
  if (jobs < 1 || jobs > kMaxJobs) {
    throw UsageError("--jobs: " + std::to_string(jobs) + " is out of range: 1 to " + std::to_string(kMaxJobs));
  }
  return jobs;
}

int DefaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown, and the clamp makes that one job;
  // 300 cores give 256.
  return static_cast<int>(std::clamp(cores, 1u, static_cast<unsigned>(kMaxJobs)));
}

ChartPart ParseChartPart(std::string_view text) {
  const std::string t = Lower(text);
  if (t == "chart") return ChartPart::chart;
  if (t == "plot") return ChartPart::plot;
  if (t == "legend") return ChartPart::legend;
  throw UsageError("--part: '" + std::string(text) + "' is not one of chart, plot, legend");
}

const std::vector<std::string>& ChartTypeNames() {
  // Keep new names in lower case: ParseChartTypeName lowers the user's text but compares it with
  // these as they stand.
  static const std::vector<std::string> names = {"line",  "column", "bar",      "area", "spline",  "column3d",
                                                 "bar3d", "area3d", "spline3d", "pie",  "doughnut"};
  return names;
}

std::string ParseChartTypeName(std::string_view text) {
  const std::string t = Lower(text);
  for (const std::string& name : ChartTypeNames()) {
    if (name == t) return name;
  }
  std::string list;
  for (const std::string& name : ChartTypeNames()) list += (list.empty() ? "" : ", ") + name;
  throw UsageError("--type: unknown chart type '" + std::string(text) + "'; known types: " + list);
}

std::vector<std::string> ParseInputList(std::string_view text, const std::string& listFile) {
  namespace fs = std::filesystem;
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const fs::path folder = fs::path(listFile).parent_path();
  std::vector<std::string> inputs;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // Removes the line and its line end before any continue below, so a skipped line cannot stall
    // the loop. The inner min covers a last line without a line end.
    text.remove_prefix(std::min(end + 1, text.size()));
    const size_t first = line.find_first_not_of(" \t\r");
    // A '#' counts only at the start of a line; later in the line it belongs to the file name.
    if (first == std::string_view::npos || line[first] == '#') continue;
    // For "  a.csv" followed by a carriage return, first is 2 and the last kept character is at 6,
    // so the length is 7 - 2 = 5.
    line = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
    const fs::path input{std::string(line)};
    // With the list at data/list.txt, "a.csv" becomes "data/a.csv". A list named without a folder
    // leaves its names as written.
    inputs.push_back(input.is_absolute() || folder.empty() ? input.string() : (folder / input).string());
  }
  return inputs;
}

std::vector<std::string> ReadInputList(const std::string& listFile) {
  return ParseInputList(ReadWholeFile(listFile), listFile);
}

bool HasCsvExtension(const std::string& fileName) {
  return Lower(std::filesystem::path(fileName).extension().string()) == ".csv";
}

bool LooksLikeFormText(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  for (std::string_view word : {std::string_view("object"), std::string_view("inherited")}) {
    // The word must be followed by a blank, so "objects" and a text that ends right after "object"
    // do not match. The comparison is case-sensitive.
    if (text.size() > word.size() && text.substr(0, word.size()) == word &&
        std::isspace(static_cast<unsigned char>(text[word.size()]))) {
      return true;
    }
  }
  return false;
}

}  // namespace vrx::cli
