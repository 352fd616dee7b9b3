/*
 * Compares what a test drew or wrote with a stored golden and returns a GoldenResult. Both entry
 * points first ask CurrentUpdateMode, which reads the environment on each call: a refusal or a
 * rewrite returns early, and only a normal run goes on to compare. Pictures on both sides go
 * through As24, so the pixel loop can count on three bytes per pixel. A failed comparison leaves
 * the actual output in the folder from OutputPath, with a difference picture if the sizes agree.
 */
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/imaging/PngImage.h"
#include "support/TestSupport.h"

namespace vrx::test {
namespace {

// Pixels as 24-bit rows, whatever the bitmap's format, so 24- and 32-bit renderings compare.
TBitmap As24(const TBitmap& source) {
  TBitmap b;
  b.Assign(&source);
  b.SetPixelFormat(pf24bit);
  return b;
}

void SavePng(const TBitmap& bitmap, const std::string& path) {
  TPngImage png;
  png.Assign(&bitmap);
  png.SaveToFile(path);
}

// A file that does not open gives an empty text, so found is what tells a missing golden from an
// empty one. Binary mode keeps line ends as they are for the byte comparison.
std::string ReadFile(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text has been handed to the
  // file before the function returns.
  std::ofstream(path, std::ios::binary) << text;
}

// What an update run asks of a comparison: nothing (a normal run), rewrite the golden, or
// refuse (the variable without the script's marker).
enum class UpdateMode { compare, rewrite, refused };

UpdateMode CurrentUpdateMode() {
  const char* update = std::getenv("VRX_UPDATE_GOLDEN");
  if (update == nullptr) return UpdateMode::compare;
  const char* run = std::getenv("VRX_UPDATE_GOLDEN_RUN");
  // A set variable never falls back to comparing: "0" or an empty value is refused too, and both
  // variables must be exactly "1" to rewrite.
  if (std::string(update) != "1" || run == nullptr || std::string(run) != "1") return UpdateMode::refused;
  return UpdateMode::rewrite;
}

const GoldenResult kRefusedUpdate{false,
                                  "VRX_UPDATE_GOLDEN is set in a test run, which compares with the goldens; "
                                  "unset it, and rewrite goldens with scripts/update-golden.sh"};

// Reported as skipped: the golden was written, nothing was compared.
GoldenResult Updated(const std::string& goldenPath) {
  // GTEST_SKIP returns from the function it stands in without a value, which this function could
  // not do; the lambda takes that return, and the result below still reaches the caller.
  [&] { GTEST_SKIP() << "updated " << goldenPath; }();
  return {true, "updated " + goldenPath};
}

}  // namespace

GoldenResult CompareWithGolden(const std::string& name, const TBitmap& actual) {
  const std::string goldenPath = std::string(VRX_GOLDEN_DIR) + "/" + name + ".png";
  const TBitmap got = As24(actual);
  switch (CurrentUpdateMode()) {
    case UpdateMode::refused:
      return kRefusedUpdate;
    case UpdateMode::rewrite:
      std::filesystem::create_directories(VRX_GOLDEN_DIR);
      SavePng(got, goldenPath);
      return Updated(goldenPath);
    case UpdateMode::compare:
      break;
  }

  const std::string actualPath = OutputPath(name + ".actual.png");
  TPngImage goldenPng;
  try {
    // A golden that exists but cannot be decoded ends up in the same handler as a missing one,
    // with the reason in the message.
    goldenPng.LoadFromFile(goldenPath);
  } catch (const Exception& e) {
    SavePng(got, actualPath);
    return {false, "no golden picture " + goldenPath + " (" + e.Message() + "); actual written to " +
                       actualPath + "; run scripts/update-golden.sh to create it"};
  }
  const TBitmap want = As24(goldenPng.Bitmap());
  // Must come before the pixel loop, which walks both pictures by the size of the actual one and
  // would read past a smaller golden.
  if (want.Width() != got.Width() || want.Height() != got.Height()) {
    SavePng(got, actualPath);
    return {false, "size " + std::to_string(got.Width()) + "x" + std::to_string(got.Height()) +
                       " differs from the golden " + std::to_string(want.Width()) + "x" +
                       std::to_string(want.Height()) + "; actual written to " + actualPath};
  }

  // The difference picture: unchanged pixels dimmed to a quarter, changed ones in full red.
  TBitmap diff(got.Width(), got.Height(), pf24bit);
  long long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < got.Height(); ++y) {
    const uint8_t* a = got.ScanLine(y);
    const uint8_t* w = want.ScanLine(y);
    uint8_t* d = diff.ScanLine(y);
    for (int x = 0; x < got.Width(); ++x, a += 3, w += 3, d += 3) {
      if (a[0] != w[0] || a[1] != w[1] || a[2] != w[2]) {
        if (differing++ == 0) firstX = x, firstY = y;
        // Bytes are in blue, green, red order, so the third one makes the pixel red. Dimmed pixels
        // reach at most 255 / 4 = 63 and cannot be mistaken for it.
        d[0] = 0, d[1] = 0, d[2] = 255;
      } else {
        d[0] = a[0] / 4, d[1] = a[1] / 4, d[2] = a[2] / 4;
      }
    }
  }
  if (differing == 0) return {true, {}};
  const std::string diffPath = OutputPath(name + ".diff.png");
  SavePng(got, actualPath);
  SavePng(diff, diffPath);
  return {false, std::to_string(differing) + " pixels differ from " + goldenPath + ", the first at (" +
                     std::to_string(firstX) + ", " + std::to_string(firstY) + "); actual: " + actualPath +
                     ", difference: " + diffPath};
}

GoldenResult CompareTextWithGolden(const std::string& fileName, const std::string& actual) {
  const std::string goldenPath = std::string(VRX_GOLDEN_DIR) + "/" + fileName;
  switch (CurrentUpdateMode()) {
    case UpdateMode::refused:
      return kRefusedUpdate;
    case UpdateMode::rewrite:
      std::filesystem::create_directories(VRX_GOLDEN_DIR);
      WriteFile(goldenPath, actual);
      return Updated(goldenPath);
    case UpdateMode::compare:
      break;
  }
  bool found = false;
  const std::string want = ReadFile(goldenPath, found);
  // Without the found test, an empty actual text would pass against a missing golden.
  if (found && want == actual) return {true, {}};
  const std::string actualPath = OutputPath(fileName + ".actual");
  WriteFile(actualPath, actual);
  if (!found)
    return {false, "no golden file " + goldenPath + "; actual written to " + actualPath +
                       "; run scripts/update-golden.sh to create it"};
  // The first line that differs, so that a person sees the change without a diff tool.
  size_t at = 0, line = 1;
  while (at < want.size() && at < actual.size() && want[at] == actual[at]) {
    if (want[at] == '\n') ++line;
    ++at;
  }
  return {false, goldenPath + " differs from line " + std::to_string(line) + "; actual: " + actualPath +
                     " (diff -u the two)"};
}

}  // namespace vrx::test
