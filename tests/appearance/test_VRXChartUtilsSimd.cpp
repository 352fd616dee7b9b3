// The vector kernels of the compositor and the rectangle shadow against the scalar form, on
// random renderings: every kernel set must give the same bytes for every input.
#include "appearance/VRXChartUtilsSimd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "appearance/VRXChartUtils.h"
#include "framework/graphics/Bitmap.h"

namespace vrx {
namespace {

using utils_simd::TKernelSet;

// Forces a kernel set for one scope.
class KernelSetScope {
 public:
  // The set is chosen through a global switch, so it applies to every drawing call made while the
  // object lives, not just to one bitmap.
  explicit KernelSetScope(TKernelSet set) { utils_simd::SetKernelSet(set); }
  // Goes back to the automatic choice, not to the set in force before, so scopes must not be
  // nested: the end of an inner one would also cancel the outer.
  ~KernelSetScope() { utils_simd::SetKernelSet(utils_simd::ksAutomatic); }
  KernelSetScope(const KernelSetScope&) = delete;
  KernelSetScope& operator=(const KernelSetScope&) = delete;
};

// A linear congruential generator that relies on unsigned wrap-around. The tests start it from
// fixed seeds, so a failing case comes back with the same bytes on the next run.
struct Random {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    // Drops the low eight bits, which repeat soonest in such a generator, and leaves 24 bits.
    return state >> 8;
  }
  // Gives 0 to n - 1; n must be positive, since zero would divide by zero.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  uint8_t Byte() { return static_cast<uint8_t>(Next()); }
};

void FillRandom(TBitmap& b, Random& r) {
  for (int y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (int i = 0; i < b.Width() * b.BytesPerPixel(); ++i) p[i] = r.Byte();
  }
}

// Runs of 1 to 80 pixels, each run all picture (both renderings agree), all background (every
// byte differs, as white and black do), pixels that differ in one channel only, or smoothed
// edges (white exceeds black by one amount in every channel, now and then one channel off by
// one). Long runs give whole vector steps of one kind, short ones steps of every mix; runs
// meet every edge.
void RenderRuns(TBitmap& white, TBitmap& black, Random& r) {
  // The runs below cover only the area both bitmaps share, so this noise is what stays in the rows
  // and columns beyond it.
  FillRandom(white, r);
  FillRandom(black, r);
  const int w = std::min(white.Width(), black.Width()), h = std::min(white.Height(), black.Height());
  for (int y = 0; y < h; ++y) {
    uint8_t* wp = white.ScanLine(y);
    uint8_t* bp = black.ScanLine(y);
    // No step here: the inner loop advances x itself, and since a run is at least one pixel long
    // the row always ends.
    for (int x = 0; x < w;) {
      const int len = 1 + r.Below(r.Below(4) == 0 ? 80 : 12), kind = r.Below(4);
      for (const int end = std::min(w, x + len); x < end; ++x) {
        uint8_t* a = wp + 3 * x;
        uint8_t* b = bp + 3 * x;
        if (kind == 3) {
          // Keeping b below 256 - d means the sum cannot wrap: with d = 200, b is at most 55 and a
          // at most 255.
          const int d = r.Below(256);
          for (int c = 0; c < 3; ++c) {
            b[c] = static_cast<uint8_t>(r.Below(256 - d));
            a[c] = static_cast<uint8_t>(b[c] + d);
          }
          // Flipping the lowest bit moves the channel by exactly one and cannot wrap, so the three
          // differences are almost but not quite equal.
          if (r.Below(8) == 0) a[r.Below(3)] ^= 1;
          continue;
        }
        for (int c = 0; c < 3; ++c) {
          a[c] = r.Byte();
          b[c] = kind == 1 ? static_cast<uint8_t>(~a[c]) : a[c];
        }
        // The mask is 1 to 255, never zero, so the chosen channel is sure to differ.
        if (kind == 2) b[r.Below(3)] ^= static_cast<uint8_t>(1 + r.Below(255));
      }
    }
  }
}

// Walks by the size and pixel format of a, so b must match it; here both are copies of one bitmap.
// The position is written only when a difference is found.
bool SameBytes(const TBitmap& a, const TBitmap& b, std::string* where) {
  for (int y = 0; y < a.Height(); ++y) {
    const uint8_t* p = a.ScanLine(y);
    const uint8_t* q = b.ScanLine(y);
    for (int i = 0; i < a.Width() * a.BytesPerPixel(); ++i) {
      if (p[i] != q[i]) {
        *where = "pixel " + std::to_string(i / a.BytesPerPixel()) + "," + std::to_string(y) + " byte " +
                 std::to_string(i % a.BytesPerPixel());
        return false;
      }
    }
  }
  return true;
}

class VectorKernels : public ::testing::TestWithParam<TKernelSet> {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running. Without it an unavailable set would fall
    // back to another one and the comparison would pass without testing the set it names.
    if (!utils_simd::KernelSetAvailable(GetParam())) GTEST_SKIP() << "not run by this processor";
  }
};

// Width and height of the destination, the white rendering and the black one, in that order.
struct Sizes {
  int dw, dh, ww, wh, bw, bh;
};

TEST_P(VectorKernels, CompositeLikeTheScalarForm) {
  // Odd widths and widths about the 16- and 32-pixel steps; the last ones give the three
  // bitmaps different sizes.
  std::vector<Sizes> sizes;
  for (int w : {1, 2, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 95, 96, 97, 130, 257})
    sizes.push_back({w, 7, w, 7, w, 7});
  sizes.push_back({70, 9, 90, 6, 66, 12});
  sizes.push_back({40, 40, 35, 41, 70, 38});
  sizes.push_back({33, 5, 100, 5, 100, 5});
  const int weights[] = {0, 1, 127, 180, 254, 255};
  Random r{12345};
  for (const Sizes& s : sizes) {
    for (int depth : {0, 1, 2, 5, 16, 31, 32, 33, s.dw - 1, s.dw, s.dw + 3, 255}) {
      // Depth is passed as a byte, so larger values must be left out: for width 257, s.dw + 3 is
      // 260 and would wrap to 4.
      if (depth < 0 || depth > 255) continue;
      for (int t : weights) {
        for (auto [shadowOn, matte] : {std::pair{true, false}, std::pair{false, false}, std::pair{true, true},
                                       std::pair{false, true}}) {
          const int st = shadowOn ? weights[r.Below(6)] : 255;
          TBitmap white(s.ww, s.wh), black(s.bw, s.bh), dest(s.dw, s.dh);
          RenderRuns(white, black, r);
          // Noise in the destination exposes a kernel that writes pixels the scalar form leaves
          // alone, which a plain background could hide.
          FillRandom(dest, r);
          const TColor sc = static_cast<TColor>(r.Next() & 0xFFFFFF);
          // Both forms draw over what is already there, so each needs its own copy of the same
          // starting pixels.
          TBitmap want(dest), got(dest);
          {
            KernelSetScope scalar(utils_simd::ksScalar);
            DrawTransparency(want, white, black, shadowOn, sc, static_cast<uint8_t>(depth),
                             static_cast<uint8_t>(st), static_cast<uint8_t>(t), matte);
          }
          {
            KernelSetScope vector(GetParam());
            DrawTransparency(got, white, black, shadowOn, sc, static_cast<uint8_t>(depth),
                             static_cast<uint8_t>(st), static_cast<uint8_t>(t), matte);
          }
          std::string where;
          // Stops at the first mismatch. The condition is evaluated before the message is built,
          // so the position is already filled in when it is printed.
          ASSERT_TRUE(SameBytes(got, want, &where))
              << where << " of dest " << s.dw << "x" << s.dh << ", white " << s.ww << "x" << s.wh
              << ", black " << s.bw << "x" << s.bh << ", depth " << depth << ", t " << t << ", shadow "
              << shadowOn << " st " << st << ", matte " << matte;
        }
      }
    }
  }
}

TEST_P(VectorKernels, RectangleShadowLikeTheScalarForm) {
  Random r{777};
  for (int n = 1; n <= 40; ++n) {
    for (int t : {1, 127, 180, 254, 255}) {
      // Rectangles inside, touching and beyond every edge.
      const int x = r.Below(60) - 20, y = r.Below(30) - 10, w = 1 + r.Below(60), h = 1 + r.Below(30);
      // Widths run from 18 to 57, so the vector loops end with remainders of many lengths.
      TBitmap bmp(n + 17, 29, pf32bit);
      FillRandom(bmp, r);
      const TColor sc = static_cast<TColor>(r.Next() & 0xFFFFFF);
      // At most 50, reached when n is 40, so the cast loses nothing, and the depth stays below the
      // bitmap's width.
      const auto depth = static_cast<uint8_t>(1 + r.Below(n + 10));
      TBitmap want(bmp), got(bmp);
      {
        KernelSetScope scalar(utils_simd::ksScalar);
        DrawRectangleShadow(x, y, w, h, want, sc, depth, static_cast<uint8_t>(t), true);
      }
      {
        KernelSetScope vector(GetParam());
        DrawRectangleShadow(x, y, w, h, got, sc, depth, static_cast<uint8_t>(t), true);
      }
      std::string where;
      ASSERT_TRUE(SameBytes(got, want, &where))
          << where << " of " << n + 17 << "x29, rect " << x << "," << y << " " << w << "x" << h << ", depth "
          << int{depth} << ", t " << t;
    }
  }
}

// The last argument names each instance by its set. Another set added here needs its own name,
// since everything but ksSse2 becomes "Avx2" and test names must be unique.
INSTANTIATE_TEST_SUITE_P(Sets, VectorKernels, ::testing::Values(utils_simd::ksSse2, utils_simd::ksAvx2),
                         [](const auto& info) { return info.param == utils_simd::ksSse2 ? "Sse2" : "Avx2"; });

TEST(KernelSets, ForcedSetIsUsedAndAnUnavailableOneFallsBack) {
  {
    KernelSetScope scalar(utils_simd::ksScalar);
    EXPECT_EQ(utils_simd::ActiveKernelSet(), utils_simd::ksScalar);
  }
  // With the scope ended the choice is automatic again, yet the active set must be reported as a
  // concrete one that this processor can run.
  EXPECT_NE(utils_simd::ActiveKernelSet(), utils_simd::ksAutomatic);
  EXPECT_TRUE(utils_simd::KernelSetAvailable(utils_simd::ActiveKernelSet()));
  KernelSetScope avx2(utils_simd::ksAvx2);
  // Holds on either kind of processor: both sides are true where AVX2 is available, and both are
  // false where the request fell back to another set.
  EXPECT_EQ(utils_simd::ActiveKernelSet() == utils_simd::ksAvx2,
            utils_simd::KernelSetAvailable(utils_simd::ksAvx2));
}

}  // namespace
}  // namespace vrx
