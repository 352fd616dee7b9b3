#include "axes/VRXChartScaleBreak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/DataTestUtil.h"
#include "data/VRXChartData.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/FormStream.h"
#include "support/CountingObserver.h"

namespace vrx {
namespace {

// A chart whose data table holds the values in `rows` rows (filled column by column).
std::unique_ptr<test::DataChart> ChartWithValues(const std::vector<double>& values, int rows = 1) {
  auto chart = std::make_unique<test::DataChart>(nullptr);
  TVRXChartData* data = chart->Data();
  const int cols = static_cast<int>((values.size() + rows - 1) / rows);
  data->SetTableSize(cols, rows);
  for (size_t i = 0; i < values.size(); ++i)
    data->SetTableValue(values[i], static_cast<int>(i) % cols, static_cast<int>(i) / cols);
  return chart;
}

// ---- ProcessAutoAppearance ----

struct AppearanceCase {
  const char* name;
  std::vector<double> values;
  int rows;
  TVRXScaleBreakAppearance before;
  TVRXScaleBreakAppearance after;
  // Expected limits: positive low, positive high, negative low, negative high.
  double pl, ph, nl, nh;
};

class AutoAppearanceTest : public ::testing::TestWithParam<AppearanceCase> {};

TEST_P(AutoAppearanceTest, ChoosesTheSideAndPlacesTheLimits) {
  const AppearanceCase& c = GetParam();
  auto chart = ChartWithValues(c.values, c.rows);
  TVRXChartScaleBreak sb(nullptr);
  sb.SetAppearance(c.before);
  EXPECT_EQ(sb.ProcessAutoAppearance(chart->Data()), c.after != sbaNone);
  EXPECT_EQ(sb.Appearance(), c.after);
  EXPECT_DOUBLE_EQ(sb.PositiveLowLimit().ToDouble(), c.pl);
  EXPECT_DOUBLE_EQ(sb.PositiveHighLimit().ToDouble(), c.ph);
  EXPECT_DOUBLE_EQ(sb.NegativeLowLimit().ToDouble(), c.nl);
  EXPECT_DOUBLE_EQ(sb.NegativeHighLimit().ToDouble(), c.nh);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutoAppearanceTest,
    ::testing::Values(
        // Ratios 90 on both sides, at indexes 2 and 7; two rows, so every cell counts.
        AppearanceCase{"both",
                       {1000, -5, 900, -900, 0, 10, 5, -10, -1000, 0},
                       2,
                       sbaNone,
                       sbaBoth,
                       10.1,
                       891,
                       -10.1,
                       -891},
        // posRatio 2 at index 1: nothing is cut, but the limits still move.
        AppearanceCase{"gentle", {1, 2, 3, 4, 5}, 1, sbaNone, sbaNone, 1.01, 1.98, 1.01, -1000},
        // A pair with a zero is skipped.
        AppearanceCase{"zero", {0, 100}, 1, sbaBoth, sbaNone, 100, 0, 0, -1000},
        // A ratio of exactly 5 keeps the former choice.
        AppearanceCase{"five", {10, 50}, 1, sbaNegative, sbaNegative, 10.1, 49.5, 10.1, -1000},
        // All negative: the negative pass stops at the last value, the positive finds nothing.
        AppearanceCase{"negative", {-1000, -500, -2}, 1, sbaNone, sbaNegative, 100, -990, -2.02, -495},
        AppearanceCase{"positive", {1, 2, 1000}, 1, sbaNone, sbaPositive, 2.02, 990, 1.01, -1000}),
    [](const auto& info) { return info.param.name; });

TEST(AutoAppearance, AnEmptyTableChangesNothing) {
  test::DataChart chart(nullptr);
  TVRXChartScaleBreak sb(nullptr);
  sb.SetAppearance(sbaBoth);
  EXPECT_FALSE(sb.ProcessAutoAppearance(chart.Data()));
  EXPECT_FALSE(sb.ProcessAutoAppearance(nullptr));
  EXPECT_EQ(sb.Appearance(), sbaBoth);
  EXPECT_TRUE(sb.PositiveLowLimit().Identical(Variant(100)));
}

TEST(AutoAppearance, SwitchesOffKeepTheStoredChoiceAndLimits) {
  auto chart = ChartWithValues({1, 2, 1000});
  TVRXChartScaleBreak sb(nullptr);
  sb.SetAutoAppearance(false);
  sb.SetAutoLimits(false);
  EXPECT_FALSE(sb.ProcessAutoAppearance(chart->Data()));
  EXPECT_EQ(sb.Appearance(), sbaNone);
  sb.SetAppearance(sbaNegative);
  EXPECT_TRUE(sb.ProcessAutoAppearance(chart->Data()));
  EXPECT_TRUE(sb.PositiveLowLimit().Identical(Variant(100)));
  EXPECT_TRUE(sb.PositiveHighLimit().Identical(Variant(1000)));
}

TEST(AutoAppearance, NaNAndHugeCellsNeitherCrashNorHang) {
  auto chart = ChartWithValues({std::numeric_limits<double>::quiet_NaN(), 1e308, -1e308, 1e-308, 5, 0});
  TVRXChartScaleBreak sb(nullptr);
  EXPECT_TRUE(sb.ProcessAutoAppearance(chart->Data()));
  EXPECT_EQ(sb.Appearance(), sbaPositive);
}

TEST(AutoLimits, ChoosesTheAppearanceOnly) {
  auto chart = ChartWithValues({1, 2, 1000});
  TVRXChartScaleBreak sb(nullptr);
  sb.ProcessAutoLimits(chart->Data());
  EXPECT_EQ(sb.Appearance(), sbaPositive);
  EXPECT_TRUE(sb.PositiveHighLimit().Identical(Variant(1000)));
  test::DataChart empty(nullptr);
  sb.ProcessAutoLimits(empty.Data());
  EXPECT_EQ(sb.Appearance(), sbaNone);
  sb.SetAppearance(sbaBoth);
  sb.SetAutoAppearance(false);
  sb.ProcessAutoLimits(chart->Data());
  EXPECT_EQ(sb.Appearance(), sbaBoth);
}

// ---- the gap scan, against a plain reference ----

// The scan written out plainly: the cells sorted by std::sort (ascending, -0.0 before 0.0,
// NaN last), then both passes with a division at every pair.
TVRXScaleBreakGaps ReferenceGaps(std::vector<double> a) {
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

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool HoldsBits(const Variant& v, double d) { return v.VarType() == varDouble && SameBits(v.ToDouble(), d); }

void ExpectSameGaps(const TVRXScaleBreakGaps& got, const TVRXScaleBreakGaps& want, const std::string& what) {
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
std::vector<double> RandomCells(std::mt19937_64& rng, size_t n) {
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

TEST(AutoAppearance, ReadsTheTableAsTheReferenceDoes) {
  // Whole tables, read through the chart's data table.
  std::mt19937_64 rng(7);
  for (int round = 0; round < 12; ++round) {
    const int rows = 1 + round % 4;
    const size_t n = round < 6 ? 40 + static_cast<size_t>(round) * 37 : 3000 + static_cast<size_t>(round) * 500;
    const std::vector<double> values = RandomCells(rng, n);
    auto chart = ChartWithValues(values, rows);
    TVRXChartData& d = *chart->Data();
    d.SetTableSize(d.GetColCount() + 3, d.GetRowCount());  // three more columns of zeros
    std::vector<double> cells;
    for (int r = 0; r < d.GetRowCount(); ++r)
      for (int c = 0; c < d.GetColCount(); ++c) cells.push_back(d.GetTableValue(c, r));
    const TVRXScaleBreakGaps want = ReferenceGaps(cells);
    TVRXChartScaleBreak sb(nullptr);
    sb.SetAppearance(sbaBoth);
    const TVRXScaleBreakAppearance before = sb.Appearance();
    const bool shown = sb.ProcessAutoAppearance(&d);
    const double t = 5;
    TVRXScaleBreakAppearance expected = before;
    if (want.negRatio < t && want.posRatio < t) expected = sbaNone;
    else if (want.negRatio > t && want.posRatio > t) expected = sbaBoth;
    else if (want.negRatio > t && want.posRatio < t) expected = sbaNegative;
    else if (want.negRatio < t && want.posRatio > t) expected = sbaPositive;
    EXPECT_EQ(sb.Appearance(), expected) << round;
    EXPECT_EQ(shown, expected != sbaNone) << round;
    EXPECT_TRUE(HoldsBits(sb.NegativeLowLimit(), want.negAt + want.negAt / 100)) << round;
    EXPECT_TRUE(HoldsBits(sb.PositiveHighLimit(), want.posAt - want.posAt / 100)) << round;
    if (want.negIdx >= 1) {
      EXPECT_TRUE(HoldsBits(sb.NegativeHighLimit(), want.negBefore - want.negBefore / 100)) << round;
    }
    if (want.posIdx >= 1) {
      EXPECT_TRUE(HoldsBits(sb.PositiveLowLimit(), want.posBefore + want.posBefore / 100)) << round;
    }
  }
}

// ---- Setters and copying ----

TEST(ScaleBreak, InitialState) {
  TVRXChartScaleBreak sb(nullptr);
  EXPECT_TRUE(sb.IsChanged());
  EXPECT_FALSE(sb.Enabled());
  EXPECT_EQ(sb.Color(), clYellow);
  EXPECT_EQ(sb.Spacing(), 3);
  EXPECT_EQ(sb.Style2D(), sbt2DWave);
  EXPECT_EQ(sb.Style3D(), sbt3DEmpty);
  EXPECT_TRUE(sb.AutoAppearance());
  EXPECT_EQ(sb.Appearance(), sbaNone);
  EXPECT_TRUE(sb.AutoLimits());
  EXPECT_TRUE(sb.NegativeHighLimit().Identical(Variant(-1000)));
  EXPECT_TRUE(sb.NegativeLowLimit().Identical(Variant(-100)));
}

TEST(ScaleBreak, LimitSettersAcceptOnlyConsistentValues) {
  test::CountingObserver owner;
  TVRXChartScaleBreak sb(&owner);
  struct Step {
    const char* what;
    void (*apply)(TVRXChartScaleBreak&);
    bool accepted;
  };
  const Step steps[] = {
      {"pos low above high", [](TVRXChartScaleBreak& s) { s.SetPositiveLowLimit(Variant(2000)); }, false},
      {"pos low negative", [](TVRXChartScaleBreak& s) { s.SetPositiveLowLimit(Variant(-1)); }, false},
      {"pos low equal", [](TVRXChartScaleBreak& s) { s.SetPositiveLowLimit(Variant(100)); }, false},
      {"pos low null", [](TVRXChartScaleBreak& s) { s.SetPositiveLowLimit(Variant::Null()); }, false},
      {"pos low 50", [](TVRXChartScaleBreak& s) { s.SetPositiveLowLimit(Variant(50)); }, true},
      {"pos high below low", [](TVRXChartScaleBreak& s) { s.SetPositiveHighLimit(Variant(40)); }, false},
      {"pos high 60.5", [](TVRXChartScaleBreak& s) { s.SetPositiveHighLimit(Variant(60.5)); }, true},
      {"neg low positive", [](TVRXChartScaleBreak& s) { s.SetNegativeLowLimit(Variant(5)); }, false},
      {"neg low below high", [](TVRXChartScaleBreak& s) { s.SetNegativeLowLimit(Variant(-2000)); }, false},
      {"neg low -5", [](TVRXChartScaleBreak& s) { s.SetNegativeLowLimit(Variant(-5)); }, true},
      {"neg high above low", [](TVRXChartScaleBreak& s) { s.SetNegativeHighLimit(Variant(-1)); }, false},
      {"neg high -50", [](TVRXChartScaleBreak& s) { s.SetNegativeHighLimit(Variant(-50)); }, true},
      {"spacing 0 stores 1", [](TVRXChartScaleBreak& s) { s.SetSpacing(0); }, true},
      {"spacing -3 is 1 again", [](TVRXChartScaleBreak& s) { s.SetSpacing(-3); }, false},
      {"colour equal", [](TVRXChartScaleBreak& s) { s.SetColor(clYellow); }, false},
      {"style 3D fill", [](TVRXChartScaleBreak& s) { s.SetStyle3D(sbt3DFill); }, true},
  };
  for (const Step& s : steps) {
    owner.objectChanged = 0;
    sb.NoChanged();
    s.apply(sb);
    EXPECT_EQ(sb.IsChanged(), s.accepted) << s.what;
    EXPECT_EQ(owner.objectChanged, s.accepted ? 1 : 0) << s.what;
  }
  EXPECT_TRUE(sb.PositiveLowLimit().Identical(Variant(50)));
  EXPECT_TRUE(sb.PositiveHighLimit().Identical(Variant(60.5)));
  EXPECT_TRUE(sb.NegativeLowLimit().Identical(Variant(-5)));
  EXPECT_TRUE(sb.NegativeHighLimit().Identical(Variant(-50)));
  EXPECT_EQ(sb.Spacing(), 1);
}

// Zero lies on neither side of a band: each limit setter refuses it, also where the other end
// of its pair (loaded past zero) would let it through. A value just beside zero on the
// setter's own side is taken in the same setup, so zero alone is what is refused.
TEST(ScaleBreak, LimitSettersRefuseZero) {
  using Loader = void (TVRXChartScaleBreak::*)(const Variant&);
  using Getter = const Variant& (TVRXChartScaleBreak::*)() const;
  struct Case {
    const char* what;
    Loader loadOther;  // the pair's other end
    double other;
    Loader set;
    Getter get;
    double beside;  // accepted
  };
  const Case cases[] = {
      {"positive low", &TVRXChartScaleBreak::LoadPositiveHighLimit, 1000, &TVRXChartScaleBreak::SetPositiveLowLimit,
       &TVRXChartScaleBreak::PositiveLowLimit, 0.5},
      {"positive high", &TVRXChartScaleBreak::LoadPositiveLowLimit, -10, &TVRXChartScaleBreak::SetPositiveHighLimit,
       &TVRXChartScaleBreak::PositiveHighLimit, 0.5},
      {"negative low", &TVRXChartScaleBreak::LoadNegativeHighLimit, -1000, &TVRXChartScaleBreak::SetNegativeLowLimit,
       &TVRXChartScaleBreak::NegativeLowLimit, -0.5},
      {"negative high", &TVRXChartScaleBreak::LoadNegativeLowLimit, 10, &TVRXChartScaleBreak::SetNegativeHighLimit,
       &TVRXChartScaleBreak::NegativeHighLimit, -0.5},
  };
  for (const Case& c : cases) {
    for (const Variant& zero : {Variant(0), Variant(0.0)}) {
      test::CountingObserver owner;
      TVRXChartScaleBreak sb(&owner);
      (sb.*c.loadOther)(Variant(c.other));
      const Variant before = (sb.*c.get)();
      sb.NoChanged();
      owner.objectChanged = 0;
      (sb.*c.set)(zero);
      EXPECT_TRUE((sb.*c.get)().Identical(before)) << c.what;
      EXPECT_FALSE(sb.IsChanged()) << c.what;
      EXPECT_EQ(owner.objectChanged, 0) << c.what;
    }
    TVRXChartScaleBreak sb(nullptr);
    (sb.*c.loadOther)(Variant(c.other));
    (sb.*c.set)(Variant(c.beside));
    EXPECT_TRUE((sb.*c.get)().Identical(Variant(c.beside))) << c.what;
  }
}

TEST(ScaleBreak, AssignCopiesTheLookNotTheLimits) {
  TVRXChartScaleBreak src(nullptr), dst(nullptr);
  src.SetColor(clRed);
  src.SetStyle2D(sbt2DRagged);
  src.SetStyle3D(sbt3DNone);
  src.SetEnabled(true);
  src.SetSpacing(9);
  src.SetAppearance(sbaBoth);
  src.SetAutoLimits(false);
  src.SetAutoAppearance(false);
  src.SetPositiveLowLimit(Variant(500));
  dst.Assign(&src);
  EXPECT_EQ(dst.Color(), clRed);
  EXPECT_EQ(dst.Style2D(), sbt2DRagged);
  EXPECT_EQ(dst.Style3D(), sbt3DNone);
  EXPECT_TRUE(dst.Enabled());
  EXPECT_EQ(dst.Spacing(), 9);
  EXPECT_EQ(dst.Appearance(), sbaNone);
  EXPECT_TRUE(dst.AutoLimits());
  EXPECT_TRUE(dst.AutoAppearance());
  EXPECT_TRUE(dst.PositiveLowLimit().Identical(Variant(100)));
  test::DataChart foreign(nullptr);
  EXPECT_THROW(dst.Assign(&foreign), EConvertError);
}

TEST(ScaleBreakForm, SavedLimitsReadBackWhateverTheirOrder) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetPositiveHighLimit(Variant(5000));
  sb.SetPositiveLowLimit(Variant(2000.5));
  sb.SetStyle2D(sbt2DStraight);
  const std::string text = WriteObjectToText(sb);
  TVRXChartScaleBreak back(nullptr);
  ReadObjectFromText(text, back);
  EXPECT_TRUE(back.PositiveLowLimit().Identical(Variant(2000.5))) << text;
  EXPECT_TRUE(back.PositiveHighLimit().Identical(Variant(5000))) << text;
  EXPECT_EQ(back.Style2D(), sbt2DStraight);
  EXPECT_EQ(WriteObjectToText(TVRXChartScaleBreak(nullptr)).find("Limit"), std::string::npos);
}

// ---- RenderBreak ----

using PixelSet = std::set<std::pair<int, int>>;

PixelSet Render(const TVRXChartScaleBreak& sb, TPoint p1, TPoint p2, bool vertical, int w = 40, int h = 90) {
  TBitmap bmp(w, h, pf24bit);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(TRect{0, 0, w, h});
  sb.RenderBreak(*bmp.Canvas(), p1, p2, vertical, true);
  PixelSet s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = bmp.Canvas()->Pixel(x, y);
      if (c == clWhite) continue;
      EXPECT_EQ(c, sb.Color());
      s.insert({x, y});
    }
  return s;
}

std::pair<int, int> XRange(const PixelSet& s, int row) {
  int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
  for (auto [x, y] : s)
    if (y == row) lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}

TEST(RenderBreak, VerticalWaveSwingsFiveEachWay) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetSpacing(1);
  sb.SetColor(clBlue);
  const PixelSet s = Render(sb, {10, 0}, {10, 72}, true);
  int lo = 100, hi = -100, bottom = 0;
  for (auto [x, y] : s) lo = std::min(lo, x), hi = std::max(hi, x), bottom = std::max(bottom, y);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 15);
  EXPECT_EQ(bottom, 72);
  EXPECT_EQ(XRange(s, 72), std::make_pair(10, 10));
  EXPECT_EQ(XRange(s, 0), std::make_pair(10, 10));
  // A quarter period down (18 pixels, 90 degrees) the wave is at its right extreme.
  EXPECT_EQ(XRange(s, 18).second, 15);
  EXPECT_EQ(XRange(s, 54).first, 5);
}

TEST(RenderBreak, HorizontalWaveIsTheTransposedVerticalOne) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetSpacing(1);
  const PixelSet v = Render(sb, {10, 0}, {10, 72}, true, 40, 90);
  const PixelSet h = Render(sb, {0, 10}, {72, 10}, false, 90, 40);
  PixelSet transposed;
  for (auto [x, y] : h) transposed.insert({y, x});
  EXPECT_EQ(transposed, v);
}

TEST(RenderBreak, NoneSetsOnlyTheEndPixelAndStraightDrawsTheLine) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetStyle2D(sbt2DNone);
  EXPECT_EQ(Render(sb, {3, 4}, {30, 4}, false), (PixelSet{{30, 4}}));
  sb.SetStyle2D(sbt2DStraight);
  sb.SetSpacing(1);
  PixelSet line;
  for (int x = 3; x <= 30; ++x) line.insert({x, 4});
  EXPECT_EQ(Render(sb, {3, 4}, {30, 4}, false), line);
  // The pen is Spacing wide; the end pixel alone is a single one.
  sb.SetSpacing(3);
  EXPECT_EQ(Render(sb, {3, 10}, {30, 10}, false).size(), 27u * 3u + 1u);
}

TEST(RenderBreak, RaggedSegmentsStayWithinThreePixels) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetStyle2D(sbt2DRagged);
  sb.SetSpacing(1);
  TScaleBreakSeedScope seed(1234);
  const PixelSet s = Render(sb, {20, 10}, {20, 80}, true);
  ASSERT_FALSE(s.empty());
  for (auto [x, y] : s) {
    EXPECT_GE(x, 17);
    EXPECT_LE(x, 23);
    // Segments end at 3, 10, ... 73 (while below 80) and start 7 above.
    EXPECT_GE(y, -4);
    EXPECT_LE(y, 73);
  }
  EXPECT_LE(XRange(s, 73).first, 23);  // the last segment ends on row 73
}

TEST(RenderBreak, AFixedSeedRepeatsTheRaggedLine) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetStyle2D(sbt2DRagged);
  ASSERT_FALSE(ScaleBreakSeed().has_value());
  PixelSet first, again, other;
  {
    TScaleBreakSeedScope seed(7);
    EXPECT_EQ(ScaleBreakSeed(), std::optional<uint32_t>(7));
    first = Render(sb, {0, 40}, {90, 40}, false, 90, 80);
    again = Render(sb, {0, 40}, {90, 40}, false, 90, 80);
  }
  EXPECT_FALSE(ScaleBreakSeed().has_value());
  {
    TScaleBreakSeedScope seed(8);
    other = Render(sb, {0, 40}, {90, 40}, false, 90, 80);
  }
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST(RenderBreak, HugeSpansDrawOnlyTheVisiblePart) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetSpacing(1);
  const int big = std::numeric_limits<int>::max();
  // The wave's offset at a row does not depend on where the line starts.
  const PixelSet near = Render(sb, {10, 0}, {10, 89}, true);
  const PixelSet far = Render(sb, {10, -2147483640}, {10, big}, true);
  EXPECT_EQ(far, near);
  sb.SetStyle2D(sbt2DRagged);
  TScaleBreakSeedScope seed(3);
  EXPECT_FALSE(Render(sb, {10, -big}, {10, big}, true).empty());
  EXPECT_TRUE(Render(sb, {10, -big}, {10, -big + 100}, true).empty());
}

}  // namespace
}  // namespace vrx
