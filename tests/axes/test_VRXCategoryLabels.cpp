#include "axes/VRXCategoryLabels.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace vrx {
namespace {

// Whether the labels 0, k, 2k, ... keep clear, checked pair by pair from scratch.
bool KeepsClear(const std::vector<double>& extents, int64_t k, double pitch) {
  for (size_t a = 0; a + static_cast<size_t>(k) < extents.size(); a += static_cast<size_t>(k)) {
    const size_t b = a + static_cast<size_t>(k);
    if ((extents[a] + extents[b]) / 2 > static_cast<double>(b - a) * pitch) return false;
  }
  return true;
}

int64_t StrideOf(const std::vector<double>& extents, double pitch) {
  return CategoryLabelStride(
      static_cast<int64_t>(extents.size()), [&](int64_t i) { return extents[static_cast<size_t>(i)]; }, pitch);
}

struct StrideCase {
  const char* name;
  std::vector<double> extents;
  double pitch;
  int64_t stride;
};

class CategoryLabelStrideTest : public testing::TestWithParam<StrideCase> {};

TEST_P(CategoryLabelStrideTest, IsTheSmallestThatKeepsTheLabelsClear) {
  const StrideCase& c = GetParam();
  EXPECT_EQ(StrideOf(c.extents, c.pitch), c.stride);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryLabelStrideTest,
    testing::Values(StrideCase{"none", {}, 10, 1}, StrideCase{"one", {50}, 10, 1},
                    StrideCase{"two that fit", {10, 10}, 10, 1}, StrideCase{"two that do not", {30, 10}, 10, 2},
                    StrideCase{"equal, room enough", {8, 8, 8, 8, 8}, 8, 1},
                    StrideCase{"equal, a third of the room", {30, 30, 30, 30, 30, 30, 30}, 10, 3},
                    StrideCase{"just over", {30.5, 30.5, 30.5, 30.5}, 10, 4},
                    // Wide and narrow in turn: every third pairs a wide one with a narrow one,
                    // which fits, where the widest alone would ask for four.
                    StrideCase{"wide and narrow", {20, 2, 20, 2, 20, 2, 20, 2, 20, 2}, 6, 3},
                    // One wide label in the middle: the stride of 3 steps over it.
                    StrideCase{"one wide", {4, 4, 4, 4, 40, 4, 4, 4, 4}, 4, 3},
                    StrideCase{"no room at all", {5, 5, 5}, 0, 3},
                    StrideCase{"a negative pitch", {5, 5, 5}, -2, 3},
                    StrideCase{"beyond the last", {100, 100, 100}, 10, 3}),
    [](const testing::TestParamInfo<StrideCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Random extents, many more labels than fit: the stride keeps them clear and none smaller
// does, and each extent is asked for once.
TEST(CategoryLabelStride, KeepsClearAndNoSmallerDoesOnRandomRows) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const int count = 2 + static_cast<int>(rng() % 400);
    std::uniform_real_distribution<double> width(1, 1 + static_cast<double>(rng() % 80));
    std::vector<double> extents(static_cast<size_t>(count));
    for (double& e : extents) e = width(rng);
    const double pitch = 0.5 + (rng() % 200) / 20.0;
    int asked = 0;
    const int64_t k = CategoryLabelStride(
        count,
        [&](int64_t i) {
          ++asked;
          return extents[static_cast<size_t>(i)];
        },
        pitch);
    EXPECT_EQ(asked, count);
    ASSERT_GE(k, 1);
    ASSERT_LE(k, count);
    EXPECT_TRUE(KeepsClear(extents, k, pitch)) << round;
    for (int64_t smaller = 1; smaller < k; ++smaller)
      EXPECT_FALSE(KeepsClear(extents, smaller, pitch)) << round << " stride " << smaller;
  }
}

// A million categories of dates on a plot 800 pixels wide, every seventh label a little
// wider: the stride keeps them clear, none smaller does, and a dozen labels stay.
TEST(CategoryLabelStride, AMillionCategories) {
  const int count = 1000000;
  const double pitch = 800.0 / (count - 1);
  std::vector<double> extents(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) extents[static_cast<size_t>(i)] = i % 7 == 0 ? 64.0 : 60.0;
  const int64_t k = StrideOf(extents, pitch);
  EXPECT_TRUE(KeepsClear(extents, k, pitch));
  EXPECT_FALSE(KeepsClear(extents, k - 1, pitch));
  const size_t kept = StrideIndices(count, k).size();
  EXPECT_GE(kept, 12u);
  EXPECT_LE(kept, 14u);
}

TEST(StrideIndices, StartAtTheFirstAndStayBelowTheCount) {
  EXPECT_EQ(StrideIndices(10, 3), (std::vector<int>{0, 3, 6, 9}));
  EXPECT_EQ(StrideIndices(9, 3), (std::vector<int>{0, 3, 6}));
  EXPECT_EQ(StrideIndices(5, 10), (std::vector<int>{0}));
  EXPECT_EQ(StrideIndices(3, 0), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(StrideIndices(0, 1).empty());
}

}  // namespace
}  // namespace vrx
