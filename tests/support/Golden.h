#pragma once
// Golden pictures: a rendering is compared pixel for pixel with tests/golden/<name>.png.
// On a mismatch (or a missing golden) the actual picture and an amplified difference are
// written to the test output folder for a person to look at. With VRX_UPDATE_GOLDEN=1 in the
// environment the golden is (re)written instead (scripts/update-golden.sh does that).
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

}  // namespace vrx::test
