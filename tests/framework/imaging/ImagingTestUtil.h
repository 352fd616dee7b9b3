#pragma once
// Pictures and checks shared by the codec tests.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/imaging/Raster.h"

namespace vrx::test {

// Deterministic, position-dependent pixels (every byte differs from its neighbours), so a
// flip, a shift or a channel swap changes the picture.
inline imaging::Raster Pattern(int w, int h, int channels) {
  imaging::Raster r;
  r.Allocate(w, h, channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c)
        r.Row(y)[x * channels + c] = static_cast<uint8_t>(x * 37 + y * 91 + c * 53 + ((x * y) & 7));
  return r;
}

// A smooth picture (gentle gradients, the same slope at every size) that lossy coding keeps
// close.
inline imaging::Raster Smooth(int w, int h, int channels) {
  imaging::Raster r;
  r.Allocate(w, h, channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = r.Row(y) + x * channels;
      p[0] = static_cast<uint8_t>(60 + 3 * x);
      p[1] = static_cast<uint8_t>(80 + 2 * y);
      p[2] = static_cast<uint8_t>(180 - 2 * x - y);
      if (channels == 4) p[3] = 255;
    }
  return r;
}

// A red "F" on blue, 16 x 24: the bar at the top, the shorter bar in the middle and the stem
// on the left make every flip and every red/blue swap visible.
inline bool InF(int x, int y) {
  const bool stem = x >= 3 && x < 6 && y >= 3 && y < 21;
  const bool top = x >= 3 && x < 13 && y >= 3 && y < 6;
  const bool mid = x >= 3 && x < 10 && y >= 10 && y < 13;
  return stem || top || mid;
}
inline imaging::Raster LetterF(int channels = 3, int scale = 1) {
  imaging::Raster r;
  r.Allocate(16 * scale, 24 * scale, channels);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      uint8_t* p = r.Row(y) + x * channels;
      const bool f = InF(x / scale, y / scale);
      p[0] = f ? 0 : 255;  // blue
      p[1] = 0;
      p[2] = f ? 255 : 0;  // red
      if (channels == 4) p[3] = 255;
    }
  return r;
}

// Largest difference of any byte, and the mean absolute difference (same sizes assumed).
struct Difference {
  int max = 0;
  double mean = 0;
};
inline Difference Compare(const imaging::Raster& a, const imaging::Raster& b, int channels = 3) {
  Difference d;
  int64_t sum = 0, n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < channels; ++c) {
        int v = std::abs(a.Row(y)[x * a.channels + c] - b.Row(y)[x * b.channels + c]);
        d.max = std::max(d.max, v);
        sum += v;
        ++n;
      }
  d.mean = n ? static_cast<double>(sum) / static_cast<double>(n) : 0;
  return d;
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
  }
  return bytes;
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    // An empty vector's data() may be null, which fwrite must not be given.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// Output of a shell command (empty when it cannot run).
inline std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

inline bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace vrx::test
