#pragma once
// What the scale break's tests share: a chart whose data table holds given values, and the
// gap scan written out plainly (sort, then walk the pairs) with random tables to compare it on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "axes/VRXChartScaleBreakSearch.h"
#include "data/DataTestUtil.h"
#include "data/VRXChartData.h"

namespace vrx::test {

// A chart whose data table holds the values in `rows` rows (filled column by column).
inline std::unique_ptr<DataChart> ChartWithValues(const std::vector<double>& values, int rows = 1) {
  auto chart = std::make_unique<DataChart>(nullptr);
  TVRXChartData* data = chart->Data();
  const int cols = static_cast<int>((values.size() + rows - 1) / rows);
  data->SetTableSize(cols, rows);
  for (size_t i = 0; i < values.size(); ++i)
    data->SetTableValue(values[i], static_cast<int>(i) % cols, static_cast<int>(i) / cols);
  return chart;
}

// The scan written out plainly: the cells sorted by std::sort (ascending, -0.0 before 0.0,
// NaN last), then both passes with a division at every pair.
inline TVRXScaleBreakGaps ReferenceGaps(std::vector<double> a) {
  TVRXScaleBreakGaps g;
  g.cells = a.size();
  if (a.empty()) return g;
  std::sort(a.begin(), a.end(), [](double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
    return x < y || (x == y && std::signbit(x) && !std::signbit(y));
  });
  const size_t n = a.size();
  size_t i = 0;
  double prev = a[0];
  while (prev < 0 && i < n - 1) {
    const double x = a[++i];
    if (x < 0) {
      const double r = std::max(std::fabs(x), std::fabs(prev)) / std::min(std::fabs(x), std::fabs(prev));
      if (r > g.negRatio) {
        g.negRatio = r;
        g.negIdx = i;
      }
    }
    prev = x;
  }
  while (i < n - 1) {
    const double x = a[++i];
    if (x >= 0 && std::min(x, prev) != 0) {
      const double r = std::max(x, prev) / std::min(x, prev);
      if (r > g.posRatio) {
        g.posRatio = r;
        g.posIdx = i;
      }
    }
    prev = x;
  }
  g.negAt = a[g.negIdx];
  g.negBefore = g.negIdx >= 1 ? a[g.negIdx - 1] : 0.0;
  g.posAt = a[g.posIdx];
  g.posBefore = g.posIdx >= 1 ? a[g.posIdx - 1] : 0.0;
  return g;
}

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool HoldsBits(const Variant& v, double d) { return v.VarType() == varDouble && SameBits(v.ToDouble(), d); }

inline void ExpectSameGaps(const TVRXScaleBreakGaps& got, const TVRXScaleBreakGaps& want, const std::string& what) {
  EXPECT_EQ(got.cells, want.cells) << what;
  EXPECT_TRUE(SameBits(got.negRatio, want.negRatio)) << what << ": " << got.negRatio << " vs " << want.negRatio;
  EXPECT_EQ(got.negIdx, want.negIdx) << what;
  EXPECT_TRUE(SameBits(got.posRatio, want.posRatio)) << what << ": " << got.posRatio << " vs " << want.posRatio;
  EXPECT_EQ(got.posIdx, want.posIdx) << what;
  EXPECT_TRUE(SameBits(got.negAt, want.negAt)) << what;
  EXPECT_TRUE(SameBits(got.negBefore, want.negBefore)) << what;
  EXPECT_TRUE(SameBits(got.posAt, want.posAt)) << what;
  EXPECT_TRUE(SameBits(got.posBefore, want.posBefore)) << what;
}

// Random cells of one of several flavours: wide magnitudes of both signs, few distinct values
// (duplicates), chart-like data around a level or through zero, repeated powers of two with a
// few subnormal numbers, or specials mixed in (zeros of both signs, infinities, NaN of both
// signs, the smallest and largest doubles).
inline std::vector<double> RandomCells(std::mt19937_64& rng, size_t n) {
  std::uniform_int_distribution<int> flavourOf(0, 5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int flavour = flavourOf(rng);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double specials[] = {0.0,  -0.0, inf, -inf, nan, -nan, std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(), 1e-310, 5.0, -5.0};
  std::vector<double> v(n);
  for (double& x : v) {
    const double sign = unit(rng) < 0.5 ? -1.0 : 1.0;
    switch (flavour) {
      case 0:
        x = sign * std::exp((unit(rng) - 0.5) * 60.0);
        break;
      case 1:
        x = static_cast<double>(static_cast<int>(unit(rng) * 13.0) - 6);  // -6 .. 6, zeros too
        break;
      case 2:
        x = std::round((40.0 + 30.0 * std::sin(unit(rng) * 6.3) + (unit(rng) < 0.01 ? 900.0 : 0.0)) * 1e4) / 1e4;
        break;
      case 3:  // waves through zero, 4 decimals: sparse near zero, dense elsewhere
        x = std::round((12.0 * std::sin(unit(rng) * 6.3) + 3.0 + 4.0 * (unit(rng) - 0.5)) * 1e4) / 1e4;
        break;
      case 4:  // powers of two, repeated, and a few distinct subnormal numbers close together
        x = unit(rng) < 0.02 ? sign * std::ldexp(1.0 + unit(rng), -1060 + static_cast<int>(unit(rng) * 6))
                             : sign * std::ldexp(1.0, static_cast<int>(unit(rng) * 40) - 20);
        break;
      default:
        x = unit(rng) < 0.2 ? specials[static_cast<size_t>(unit(rng) * std::size(specials))]
                            : sign * std::exp((unit(rng) - 0.5) * 20.0);
        break;
    }
  }
  return v;
}

}  // namespace vrx::test
