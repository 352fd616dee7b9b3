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

// Round strides: the smallest of 1 .. 5, 10, 20, 25, 50, 100, ... that keeps the labels clear.
TEST(RoundCategoryLabelStride, IsTheSmallestRoundStrideThatKeepsClear) {
  struct Case {
    int64_t count;
    double extent, pitch;
    int64_t stride;
  };
  for (const Case& c : {Case{1, 50, 1, 1}, Case{10, 8, 10, 1}, Case{10, 30, 10, 3}, Case{100, 55, 10, 10},
                        Case{1000, 44, 0.78, 100}, Case{1000, 15.1, 1, 20}, Case{1000, 21, 1, 25},
                        Case{1000000, 30, 0.0008, 50000}, Case{5, 100, 1, 5}, Case{3, 5, 0, 3},
                        Case{1000, 300, 0.5, 1000}}) {
    SCOPED_TRACE(testing::Message() << c.count << " labels of " << c.extent << " at " << c.pitch);
    const int64_t k = RoundCategoryLabelStride(c.count, [&](int64_t) { return c.extent; }, c.pitch);
    EXPECT_EQ(k, c.stride);
  }
  // Of labels wide and narrow in turn the first round stride that fits: 3 pairs a wide one with
  // a narrow one, where 4 would pair wide with wide.
  const std::vector<double> mixed = {20, 2, 20, 2, 20, 2, 20, 2, 20, 2};
  EXPECT_EQ(RoundCategoryLabelStride(10, [&](int64_t i) { return mixed[static_cast<size_t>(i)]; }, 6), 3);
}

// The automatic turn from the strides that keep the labels clear level, at 45 and at 90
// degrees (0: the turn would hang too deep to be taken).
TEST(CategoryAutoTurn, LevelWhileEnoughLabelsStayThenTheTurnThatKeepsClearlyMore) {
  struct Case {
    const char* what;
    int64_t count, level, at45, at90;
    bool longNames;
    int turn;
  };
  for (const Case& c : {
           Case{"every label fits level", 12, 1, 1, 1, true, 0},
           Case{"one category", 1, 1, 1, 1, true, 0},
           Case{"1000 short names, 19 level labels", 1000, 55, 38, 26, false, 0},
           Case{"30 short names, every second level", 30, 2, 2, 1, false, 0},
           Case{"12 short names, every second level", 12, 2, 1, 1, false, 0},
           Case{"12 long names all at 45, half level", 12, 2, 1, 1, true, 450},
           Case{"30 long names: 5 level, 15 at 45", 30, 6, 2, 1, true, 450},
           Case{"120 long names: 6 level, 20 at 45", 120, 21, 6, 4, true, 0},
           Case{"45 keeps barely more", 30, 7, 6, 5, true, 0},
           Case{"100000 long names: 5 level, 20 at 45, not few", 100000, 20000, 5000, 4000, true, 0},
           Case{"45 too deep, 4 level labels: 90", 12, 3, 0, 1, false, 900},
           Case{"a short axis: only 90 keeps a few", 40, 20, 10, 5, false, 900},
           Case{"nothing fits level: 45", 20, 20, 3, 2, true, 450},
           Case{"too deep either way", 20, 20, 0, 0, true, 0},
       }) {
    EXPECT_EQ(CategoryAutoTurn(c.count, c.level, c.at45, c.at90, c.longNames), c.turn) << c.what;
  }
}

TEST(CategoryLabelsKept, CountsTheStridesLabels) {
  EXPECT_EQ(CategoryLabelsKept(10, 3), 4);
  EXPECT_EQ(CategoryLabelsKept(9, 3), 3);
  EXPECT_EQ(CategoryLabelsKept(1, 5), 1);
  EXPECT_EQ(CategoryLabelsKept(0, 5), 0);
  EXPECT_EQ(CategoryLabelsKept(7, 0), 7);
}

// Cutting to a room counted in bytes here (the frames measure the turned text instead).
TEST(CutWithEllipsis, LongestStartThatFitsWithAnEllipsis) {
  const std::string e = "\xE2\x80\xA6";
  struct Case {
    std::string name;
    size_t room;
    std::string cut;
  };
  for (const Case& c : {
           Case{"Lowlands", 8, "Lowlands"},        // fits: kept as it is
           Case{"Lowlands", 7, "Lowl" + e},        // 4 bytes and the ellipsis's 3
           Case{"North district", 9, "North" + e}, // the space before the ellipsis dropped
           Case{"Ma\xC3\xA7onne", 6, "Ma" + e},    // never inside a character's bytes
           Case{"Ma\xC3\xA7onne", 7, "Ma\xC3\xA7" + e},
           Case{"Lowlands", 2, e},                 // nothing fits: the ellipsis alone
           Case{"", 0, ""},
       }) {
    int asked = 0;
    const std::string cut = CutWithEllipsis(c.name, [&](const std::string& t) {
      ++asked;
      return t.size() <= c.room;
    });
    EXPECT_EQ(cut, c.cut) << c.name << " in " << c.room;
    EXPECT_LE(asked, 6) << c.name;
  }
}

}  // namespace
}  // namespace vrx
