#include "axes/VRXChartScaleBreakSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "axes/ScaleBreakTestSupport.h"

namespace vrx {
namespace {

using test::ExpectSameGaps;
using test::RandomCells;
using test::ReferenceGaps;

TEST(GapScan, MatchesTheReferenceOnRandomCells) {
  std::mt19937_64 rng(20261222);
  std::uniform_int_distribution<size_t> small(0, 12000);
  for (int round = 0; round < 400; ++round) {
    // Small and large tables (grouped rather than sorted), some far larger.
    const size_t n = round % 40 == 39 ? 60000 + small(rng) * 20 : small(rng);
    const std::vector<double> cells = RandomCells(rng, n);
    ExpectSameGaps(VRXScanScaleBreakGaps(cells), ReferenceGaps(cells),
                   "round " + std::to_string(round) + ", " + std::to_string(n) + " cells");
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(GapScan, TheLargestGapInsideOneGroupOfCloseValues) {
  // Values 1.1, 1.15, ... 1.95 (each many times) lie close together, each alone in its group
  // of neighbours; 1.0 and 1.05 share one group, and their ratio is the largest of all. Both
  // signs, and the same beside a few values far off on the other side.
  for (double sign : {1.0, -1.0}) {
    for (bool far : {false, true}) {
      std::vector<double> cells;
      for (int rep = 0; rep < 300; ++rep)
        for (int k = 0; k <= 17; ++k) cells.push_back(sign * (1.1 + 0.05 * k));
      cells.push_back(sign * 1.05);
      cells.push_back(sign * 1.0);
      cells.push_back(sign * 1.0);
      if (far) cells.insert(cells.end(), {-sign * 1e6, -sign * 1e7, -sign * 3e9});
      std::mt19937 rng(3);
      std::shuffle(cells.begin(), cells.end(), rng);
      const TVRXScaleBreakGaps want = ReferenceGaps(cells);
      ExpectSameGaps(VRXScanScaleBreakGaps(cells), want, sign > 0 ? "positive" : "negative");
      EXPECT_DOUBLE_EQ(sign > 0 ? want.posRatio : want.negRatio, 1.05) << sign << far;
    }
  }
}

TEST(GapScan, ZerosOfBothSignsSortNegativeFirst) {
  // Small tables and large ones (which take other ways to the answer) alike.
  for (size_t n : {size_t{7}, size_t{5000}}) {
    std::vector<double> cells(n, 3.0);
    for (size_t i = 0; i < n; i += 2) cells[i] = i % 4 == 0 ? 0.0 : -0.0;
    const size_t zeros = (n + 1) / 2;
    const TVRXScaleBreakGaps g = VRXScanScaleBreakGaps(cells);
    EXPECT_EQ(g.posIdx, zeros + 1) << n;  // pairs with a zero are skipped: the first is (3, 3)
    EXPECT_EQ(g.posBefore, 3.0) << n;
    EXPECT_TRUE(std::signbit(g.negAt)) << n;  // a[0]: the limits take -0.0
  }
}

}  // namespace
}  // namespace vrx
