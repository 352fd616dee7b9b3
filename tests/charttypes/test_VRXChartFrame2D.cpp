#include "charttypes/VRXChartFrame2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vrx {
namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// The plot's width and height of both frames (W, H) are TVRXChartFrameBox::Span of its edges.
struct SpanCase {
  int a, b, span;
};

class FrameBoxSpan : public testing::TestWithParam<SpanCase> {};

TEST_P(FrameBoxSpan, IsTheDifferenceSaturatedAtTheIntLimits) {
  const SpanCase& c = GetParam();
  EXPECT_EQ(TVRXChartFrameBox::Span(c.a, c.b), c.span);
}

INSTANTIATE_TEST_SUITE_P(Extremes, FrameBoxSpan,
                         testing::Values(SpanCase{0, 0, 0}, SpanCase{10, 250, 240}, SpanCase{250, 10, -240},
                                         SpanCase{kMin, kMax, kMax}, SpanCase{kMax, kMin, kMin},
                                         SpanCase{-1, kMax, kMax}, SpanCase{0, kMax, kMax},
                                         SpanCase{kMin, -1, kMax}, SpanCase{kMin, 0, kMax},
                                         SpanCase{0, kMin, kMin}, SpanCase{1, kMin, kMin},
                                         SpanCase{kMax, 0, -kMax}, SpanCase{kMax, -1, kMin},
                                         SpanCase{kMin, kMin, 0}, SpanCase{kMax, kMax, 0}));

// Wherever the difference fits an int, Span is the plain difference the flat frame used to
// compute: every pair of edges from values around 0 and both int limits.
TEST(FrameBoxSpanTest, EqualsThePlainDifferenceWhereItFits) {
  const int values[] = {kMin, kMin + 1, kMin / 2, -65536, -2, -1, 0, 1, 2, 65536, kMax / 2, kMax - 1, kMax};
  for (const int a : values)
    for (const int b : values) {
      const int64_t d = int64_t{b} - a;
      if (d < kMin || d > kMax) continue;
      EXPECT_EQ(TVRXChartFrameBox::Span(a, b), static_cast<int>(d)) << a << " .. " << b;
    }
}

}  // namespace
}  // namespace vrx
