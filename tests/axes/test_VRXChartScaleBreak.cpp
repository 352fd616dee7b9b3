/*
 * Tests how a chart scale break picks the band of values to cut out, guards its limits, copies
 * itself and survives a round trip through form text. The first half feeds tables of cells to the
 * automatic choice, which looks for large ratios between neighbouring values of the same sign and
 * sets the appearance and up to four limits from them. Hand-worked rows fix the arithmetic, and
 * random tables are compared with an independent reference result. The second half starts from the
 * default limits of 100 to 1000 and -100 to -1000, on which many expected values depend, and
 * checks setters, change notices, assignment and streaming.
 */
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

#include "axes/ScaleBreakTestSupport.h"
#include "data/VRXChartData.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/FormStream.h"
#include "support/CountingObserver.h"

namespace vrx {
namespace {

using test::ChartWithValues;
using test::RandomCells;
using test::ReferenceGaps;
using test::ExpectSameGaps;
using test::HoldsBits;

// ---- ProcessAutoAppearance ----

struct AppearanceCase {
  // Also becomes the suffix of the generated test name, so it must be unique in the table and use
  // characters that are valid in a test name.
  const char* name;
  std::vector<double> values;
  int rows;
  // The choice stored before the call. It shows through in the result when a ratio is neither
  // above nor below the threshold.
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
  // The starting choice is set by hand so that a row can tell an overwritten choice from a kept
  // one: "zero" goes from both to none, while "five" stays negative.
  sb.SetAppearance(c.before);
  EXPECT_EQ(sb.ProcessAutoAppearance(chart->Data()), c.after != sbaNone);
  EXPECT_EQ(sb.Appearance(), c.after);
  // Each limit sits one percent inside the gap. In the row "both" the positive gap runs from 10 to
  // 900, giving 10 + 0.1 = 10.1 and 900 - 9 = 891.
  EXPECT_DOUBLE_EQ(sb.PositiveLowLimit().ToDouble(), c.pl);
  EXPECT_DOUBLE_EQ(sb.PositiveHighLimit().ToDouble(), c.ph);
  EXPECT_DOUBLE_EQ(sb.NegativeLowLimit().ToDouble(), c.nl);
  EXPECT_DOUBLE_EQ(sb.NegativeHighLimit().ToDouble(), c.nh);
}

// In ascending order the row "negative" has the pairs -1000/-500 = 2 and -500/-2 = 250. The second
// wins, so the limits are -2 - 0.02 = -2.02 and -500 + 5 = -495. A side without a gap still moves
// one limit, worked out from the smallest value: the positive high becomes -1000 + 10 = -990 here,
// and the negative low becomes 1.01 in "gentle". Its other limit has no preceding value to come
// from and keeps the default, 100 or -1000.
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
  // A stored choice other than none shows that false here means there was nothing to examine, not
  // that the choice was reset.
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
  // With both switches off the table has no say: the result merely tells whether the stored
  // appearance differs from none, hence false here and true after the negative side is set.
  EXPECT_FALSE(sb.ProcessAutoAppearance(chart->Data()));
  EXPECT_EQ(sb.Appearance(), sbaNone);
  sb.SetAppearance(sbaNegative);
  EXPECT_TRUE(sb.ProcessAutoAppearance(chart->Data()));
  // These are the defaults. Automatic limits for 1, 2, 1000 would have been 2.02 and 990.
  EXPECT_TRUE(sb.PositiveLowLimit().Identical(Variant(100)));
  EXPECT_TRUE(sb.PositiveHighLimit().Identical(Variant(1000)));
}

TEST(AutoAppearance, NaNAndHugeCellsNeitherCrashNorHang) {
  // Dividing 5 by 1e-308 overflows to infinity, which still counts as a ratio above 5, so the
  // positive side is chosen. The single negative cell has no negative neighbour to form a pair
  // with.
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
  // The high limit stays at 1000 although the gap before 1000 would give 990, so this call leaves
  // the limits alone even while automatic limits are on.
  EXPECT_TRUE(sb.PositiveHighLimit().Identical(Variant(1000)));
  test::DataChart empty(nullptr);
  sb.ProcessAutoLimits(empty.Data());
  // Unlike ProcessAutoAppearance, which leaves the choice untouched for an empty table, this call
  // resets it to none.
  EXPECT_EQ(sb.Appearance(), sbaNone);
  sb.SetAppearance(sbaBoth);
  sb.SetAutoAppearance(false);
  sb.ProcessAutoLimits(chart->Data());
  // With automatic appearance off, the same data that gave the positive side earlier no longer
  // replaces the stored choice.
  EXPECT_EQ(sb.Appearance(), sbaBoth);
}

TEST(AutoAppearance, ReadsTheTableAsTheReferenceDoes) {
  // Whole tables, read through the chart's data table.
  std::mt19937_64 rng(7);
  // The rounds cycle through one to four rows. The first six use 40 to 225 values, the last six
  // 6000 to 8500, so both small and large tables are covered.
  for (int round = 0; round < 12; ++round) {
    const int rows = 1 + round % 4;
    const size_t n = round < 6 ? 40 + static_cast<size_t>(round) * 37 : 3000 + static_cast<size_t>(round) * 500;
    const std::vector<double> values = RandomCells(rng, n);
    auto chart = ChartWithValues(values, rows);
    TVRXChartData& d = *chart->Data();
    d.SetTableSize(d.GetColCount() + 3, d.GetRowCount());  // three more columns of zeros
    // The cells are read back after the resize, so the reference works on the same contents as the
    // code under test, added zeros included.
    std::vector<double> cells;
    for (int r = 0; r < d.GetRowCount(); ++r)
      for (int c = 0; c < d.GetColCount(); ++c) cells.push_back(d.GetTableValue(c, r));
    const TVRXScaleBreakGaps want = ReferenceGaps(cells);
    TVRXChartScaleBreak sb(nullptr);
    // Starting from both makes a kept choice distinguishable from a reset to none.
    sb.SetAppearance(sbaBoth);
    const TVRXScaleBreakAppearance before = sb.Appearance();
    const bool shown = sb.ProcessAutoAppearance(&d);
    // Both comparisons with the threshold are strict. If either ratio equals 5 exactly, no branch
    // below applies and the expected choice remains the one set before the call.
    const double t = 5;
    TVRXScaleBreakAppearance expected = before;
    if (want.negRatio < t && want.posRatio < t) expected = sbaNone;
    else if (want.negRatio > t && want.posRatio > t) expected = sbaBoth;
    else if (want.negRatio > t && want.posRatio < t) expected = sbaNegative;
    else if (want.negRatio < t && want.posRatio > t) expected = sbaPositive;
    EXPECT_EQ(sb.Appearance(), expected) << round;
    EXPECT_EQ(shown, expected != sbaNone) << round;
    // Keep the form x + x / 100 in these expectations: x * 1.01 is equal on paper but can round
    // differently in the last bit.
    EXPECT_TRUE(HoldsBits(sb.NegativeLowLimit(), want.negAt + want.negAt / 100)) << round;
    EXPECT_TRUE(HoldsBits(sb.PositiveHighLimit(), want.posAt - want.posAt / 100)) << round;
    // At index 0 there is no preceding value to derive this limit from, so it is compared only
    // from index 1 on.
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
  // A new object already counts as changed, which is why the setter tests call NoChanged before
  // they look at the flag.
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
  // One setter call and whether it should take effect. A call that leaves the stored value as it
  // was counts as not accepted.
  struct Step {
    const char* what;
    void (*apply)(TVRXChartScaleBreak&);
    bool accepted;
  };
  // The steps share one object, so their order matters. The positive high of 60.5 passes only
  // because the low was first brought down from 100 to 50, and -1 is refused as negative high
  // because the low is -5 by then. Spacing goes from 3 to 1 on the first call, and -3 is raised to
  // the same 1, so nothing changes.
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
    // Counter and flag are cleared before each step, so a notice from an earlier step cannot be
    // mistaken for this one's.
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
  // The other end goes in through a Load method because a setter would refuse values such as -10
  // for the positive low. With that low, 0 passes the ordering test as a high limit, leaving the
  // rule about zero as the sole reason to refuse it.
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
    // Zero is tried both as an integer and as a floating-point variant.
    for (const Variant& zero : {Variant(0), Variant(0.0)}) {
      test::CountingObserver owner;
      TVRXChartScaleBreak sb(&owner);
      (sb.*c.loadOther)(Variant(c.other));
      // A copy is needed: the getter returns a reference, which would be compared with itself
      // after the call.
      const Variant before = (sb.*c.get)();
      sb.NoChanged();
      owner.objectChanged = 0;
      (sb.*c.set)(zero);
      EXPECT_TRUE((sb.*c.get)().Identical(before)) << c.what;
      EXPECT_FALSE(sb.IsChanged()) << c.what;
      EXPECT_EQ(owner.objectChanged, 0) << c.what;
    }
    // A new object gives the accepted value the same starting point that zero had.
    TVRXChartScaleBreak sb(nullptr);
    (sb.*c.loadOther)(Variant(c.other));
    (sb.*c.set)(Variant(c.beside));
    EXPECT_TRUE((sb.*c.get)().Identical(Variant(c.beside))) << c.what;
  }
}

TEST(ScaleBreak, AssignCopiesTheLookNotTheLimits) {
  TVRXChartScaleBreak src(nullptr), dst(nullptr);
  // Every property set on the source differs from its default, so each check below can tell a
  // copied value from one left alone.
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
  // An object of another class cannot be a source, and the attempt must raise the conversion
  // error.
  test::DataChart foreign(nullptr);
  EXPECT_THROW(dst.Assign(&foreign), EConvertError);
}

TEST(ScaleBreakForm, SavedLimitsReadBackWhateverTheirOrder) {
  TVRXChartScaleBreak sb(nullptr);
  // The high limit has to go first: 2000.5 lies above the default high of 1000 and the low setter
  // would refuse it.
  sb.SetPositiveHighLimit(Variant(5000));
  sb.SetPositiveLowLimit(Variant(2000.5));
  sb.SetStyle2D(sbt2DStraight);
  const std::string text = WriteObjectToText(sb);
  TVRXChartScaleBreak back(nullptr);
  ReadObjectFromText(text, back);
  // Both saved limits lie above the default band. Reading the low one through its checking setter
  // while the high was still 1000 would lose it, so loading must not depend on the order in the
  // text.
  EXPECT_TRUE(back.PositiveLowLimit().Identical(Variant(2000.5))) << text;
  EXPECT_TRUE(back.PositiveHighLimit().Identical(Variant(5000))) << text;
  EXPECT_EQ(back.Style2D(), sbt2DStraight);
  // Defaults are left out of the text. The search also covers the automatic limits switch, whose
  // name contains the same word.
  EXPECT_EQ(WriteObjectToText(TVRXChartScaleBreak(nullptr)).find("Limit"), std::string::npos);
}

}  // namespace
}  // namespace vrx
