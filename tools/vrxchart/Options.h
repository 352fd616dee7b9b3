#pragma once
// The program's argument values that need more than CLI11's own checks: picture size, chart
// type names, picture format by file extension, and which part of the chart to draw.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vrx::cli {

// A wrong argument (exit status 2), as opposed to bad input (exit status 1).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PictureSize {
  int width = 800;
  int height = 600;
};
constexpr int kMaxPictureSide = 16384;
// "800x600" (also "800X600"): two positive whole numbers up to kMaxPictureSide. UsageError
// otherwise.
PictureSize ParsePictureSize(std::string_view text);

enum class PictureFormat { png, bmp, jpeg };
// From the file name's extension, case-insensitive: .png, .bmp, .jpg/.jpeg. UsageError otherwise.
PictureFormat PictureFormatOf(const std::string& fileName);
// True for a name PictureFormatOf accepts.
bool HasPictureExtension(const std::string& fileName);
// --format: png, bmp, jpg or jpeg, case-insensitive. UsageError otherwise.
PictureFormat ParsePictureFormat(std::string_view text);
// The extension a picture of the format is named with in an output folder: .png, .bmp, .jpg.
std::string PictureExtension(PictureFormat format);

// --jobs: how many charts are rendered at once, 1 to kMaxJobs. UsageError otherwise.
constexpr int kMaxJobs = 256;
int CheckJobs(int jobs);
// The default: one job per core (at most kMaxJobs).
int DefaultJobs();

enum class ChartPart { chart, plot, legend };
ChartPart ParseChartPart(std::string_view text);

// The chart types the program knows by name, in the order the help lists them.
const std::vector<std::string>& ChartTypeNames();
// The name as listed (case-insensitive match); UsageError naming every known type otherwise.
std::string ParseChartTypeName(std::string_view text);

// The inputs a list file names (`render --list FILE`): one a line, blanks around it removed,
// CRLF or LF line ends; blank lines and lines whose first character other than a blank is '#'
// are skipped. A relative name is taken relative to the list file's folder, so that a list
// can be kept beside its data and used from anywhere. EFOpenError/EReadError naming the file
// when it cannot be read (the input limit holds for it too).
std::vector<std::string> ReadInputList(const std::string& listFile);
// The same for the list's text, read from `listFile`.
std::vector<std::string> ParseInputList(std::string_view text, const std::string& listFile);

// True for a name ending in ".csv" (case-insensitive).
bool HasCsvExtension(const std::string& fileName);
// True when the text looks like a form file: its first word, after an optional byte order
// mark and blanks, is "object" or "inherited".
bool LooksLikeFormText(std::string_view text);

}  // namespace vrx::cli
