#pragma once
// Golden pictures: a rendering is compared pixel for pixel with tests/golden/<name>.png;
// golden texts (documents the program writes) byte for byte.
// On a mismatch (or a missing golden) the actual picture and an amplified difference are
// written to the test output folder for a person to look at.
//
// scripts/update-golden.sh rewrites the goldens: it runs the golden tests with
// VRX_UPDATE_GOLDEN=1 and the marker VRX_UPDATE_GOLDEN_RUN=1, and each comparison then writes
// its picture and reports the test skipped ("updated"), so an update never counts as a pass.
// A VRX_UPDATE_GOLDEN found without the marker (a normal test run) fails the comparison.
#include <string>

namespace vrx {
class TBitmap;
}

namespace vrx::test {

struct GoldenResult {
  bool ok = false;
  std::string message;  // what differs and where the pictures were written
};

GoldenResult CompareWithGolden(const std::string& name, const TBitmap& actual);
// The same for a text file kept byte for byte (tests/golden/<fileName>, extension included).
GoldenResult CompareTextWithGolden(const std::string& fileName, const std::string& actual);

}  // namespace vrx::test
