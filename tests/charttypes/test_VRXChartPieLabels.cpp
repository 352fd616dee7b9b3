#include "charttypes/VRXChartPieLabels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "charttypes/PieTestScene.h"
#include "charttypes/VRXChartCTPie2D.h"
#include "framework/core/SysUtils.h"

namespace vrx {
namespace {

using piechart::kOtherRow;
using piechart::TLabelLayout;
using piechart::TLabelRequest;
using piechart::TSlice;

// ---- The slice list ----

struct MergeCase {
  const char* name;
  std::vector<double> values;
  double otherShare;
  std::vector<int> kept;  // the rows that keep a slice, in order; "Other" follows when merged
  bool other;
};

class PieSliceListTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(PieSliceListTest, SmallSharesMergeIntoOneOtherSliceAtTheEnd) {
  const MergeCase& c = GetParam();
  test::Rows rows;
  for (double v : c.values) rows.push_back({v});
  test::PieScene scene(rows);
  const std::vector<TSlice> slices = piechart::Slices(*scene.Data(), 0, c.otherShare);
  std::vector<int> kept;
  double sum = 0, fractions = 0, merged = 0, mergedShare = 0;
  for (size_t i = 0; i < c.values.size(); ++i)
    if (c.values[i] > 0) sum += c.values[i];
  for (const TSlice& s : slices) {
    fractions += s.fraction;
    if (s.row != kOtherRow) {
      kept.push_back(s.row);
      EXPECT_DOUBLE_EQ(s.value, c.values[static_cast<size_t>(s.row)]);
      EXPECT_DOUBLE_EQ(s.fraction, s.value / sum);
    }
  }
  EXPECT_EQ(kept, c.kept);
  ASSERT_EQ(!slices.empty() && slices.back().row == kOtherRow, c.other);
  EXPECT_NEAR(fractions, slices.empty() ? 0 : 1, 1e-12);
  if (c.other) {
    for (size_t i = 0; i < c.values.size(); ++i)
      if (c.values[i] > 0 && std::find(kept.begin(), kept.end(), static_cast<int>(i)) == kept.end()) {
        merged += c.values[i];
        mergedShare += c.values[i] / sum;
        EXPECT_LT(c.values[i] / sum * 100, c.otherShare) << "row " << i << " merged";
      }
    EXPECT_DOUBLE_EQ(slices.back().value, merged);
    EXPECT_NEAR(slices.back().fraction, mergedShare, 1e-15);
  }
  if (c.other) {
    for (int row : kept) EXPECT_GE(c.values[static_cast<size_t>(row)] / sum * 100, c.otherShare) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PieSliceListTest,
    ::testing::Values(
        MergeCase{"Off", {50, 1, 1, 48}, 0, {0, 1, 2, 3}, false},
        MergeCase{"TwoBelow", {50, 1, 1, 48}, 2, {0, 3}, true},
        // One slice alone below the share keeps its name.
        MergeCase{"OneBelowStays", {50, 1, 49}, 2, {0, 1, 2}, false},
        // At the share exactly a slice stays.
        MergeCase{"AtTheShareStays", {50, 25, 12.5, 12.5}, 25, {0, 1}, true},
        MergeCase{"NotPositiveTakeNoPart", {0, 10, -5, 0.01, 90, 0.01}, 1, {1, 4}, true},
        // "Other" never takes every slice: then none merges.
        MergeCase{"AllBelowStay", {1, 1, 1, 1}, 50, {0, 1, 2, 3}, false},
        MergeCase{"EveryShareBelow100Stays", {3, 1}, 100, {0, 1}, false},
        MergeCase{"AllButOneBelow", {1, 1, 1, 97}, 50, {3}, true},
        MergeCase{"Nothing", {0, -1}, 5, {}, false}),
    [](const ::testing::TestParamInfo<MergeCase>& i) { return std::string(i.param.name); });

// ---- Share text ----

// A share as the round charts' labels write it: through the chart type's LabelsFormat, with
// ShareDecimals where the format fixes no decimals (the empty format: FloatToStrF's fixed text).
struct ShareCase {
  const char* format;  // LabelsFormat
  int decimals;        // ShareDecimals
  double fraction;
  const char* text;
  bool comma = false;  // the process's decimal separator is ',' (for "L")
};

class PieShareTextTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(PieShareTextTest, TheFormatDecidesShareDecimalsWhereItFixesNone) {
  const ShareCase& c = GetParam();
  if (c.comma) {
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
  }
  TVRXChartCTPie2D pie(nullptr);
  pie.SetShareDecimals(c.decimals);
  pie.LabelSettings().SetFormat(c.format);
  const std::string text = pie.LabelSettings().ShareText(c.fraction, pie.ShareDecimals());
  ResetFormatSettings();
  EXPECT_EQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, PieShareTextTest,
    ::testing::Values(
        // No format: ShareDecimals fixed, trailing zeros kept, as the labels always wrote them.
        ShareCase{"", 0, 0.31, "31 %"}, ShareCase{"", 1, 0.3149, "31.5 %"}, ShareCase{"", 0, 1, "100 %"},
        ShareCase{"", 0, 0.0005, "0 %"}, ShareCase{"", 2, 0.0005, "0.05 %"},
        ShareCase{"", 3, 0.125, "12.500 %"}, ShareCase{"", 1, 0.315, "31,5 %", true},
        // A format without decimals of its own: its separators and text, ShareDecimals' decimals.
        ShareCase{"L", 1, 0.315, "31,5 %", true}, ShareCase{"L", 0, 0.315, "32 %", true},
        ShareCase{"L", 1, 0.315, "31.5 %"}, ShareCase{",", 2, 0.25, "25.00 %"},
        ShareCase{"s", 0, 0.5, "50 %"},
        ShareCase{"{} share", 0, 0.31, "31 % share"}, ShareCase{"{%}", 1, 0.0005, "0.1 %"},
        // Its own decimals win.
        ShareCase{".1", 0, 0.3149, "31.5 %"}, ShareCase{"L.1", 3, 0.315, "31,5 %", true},
        ShareCase{"{.0} of all", 3, 0.3121, "31 % of all"}, ShareCase{".2", 0, 1, "100.00 %"}));

// ---- Placement ----

// Requests for slices of the given shares, in order round the pie, each label `w` x `h`.
std::vector<TLabelRequest> Requests(const std::vector<double>& shares, int w, int h) {
  std::vector<TLabelRequest> r;
  double total = 0, a = 0;
  for (double s : shares) total += s;
  for (double s : shares) {
    const double sweep = s / total * 360;
    r.push_back({a + sweep / 2, w, h, s / total});
    a += sweep;
  }
  return r;
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Shown boxes keep kBoxGap apart, lie inside the bounds and have the requested size.
void ExpectPlacesHold(const std::vector<TLabelRequest>& req, const TLabelLayout& layout, const TRect& bounds) {
  ASSERT_EQ(layout.places.size(), req.size());
  EXPECT_GE(layout.scale, piechart::kMinScale);
  EXPECT_LE(layout.scale, 1.0);
  for (size_t i = 0; i < req.size(); ++i) {
    const auto& p = layout.places[i];
    if (!p.shown) continue;
    EXPECT_EQ(p.box.Right - p.box.Left, req[i].width) << i;
    EXPECT_EQ(p.box.Bottom - p.box.Top, req[i].height) << i;
    EXPECT_TRUE(p.box.Left >= bounds.Left && p.box.Right <= bounds.Right && p.box.Top >= bounds.Top &&
                p.box.Bottom <= bounds.Bottom)
        << i;
    ASSERT_FALSE(p.leader.empty());
    // The leader ends on the box's edge.
    const TPoint end = p.leader.back();
    EXPECT_TRUE(end.X == p.box.Left || end.X == p.box.Right - 1) << i;
    EXPECT_TRUE(end.Y >= p.box.Top && end.Y < p.box.Bottom) << i;
    for (size_t j = i + 1; j < req.size(); ++j)
      if (layout.places[j].shown) {
        TRect grown = layout.places[j].box;
        grown.Left -= piechart::kBoxGap;
        grown.Top -= piechart::kBoxGap;
        grown.Right += piechart::kBoxGap;
        grown.Bottom += piechart::kBoxGap;
        EXPECT_FALSE(Overlap(p.box, grown)) << i << " and " << j;
      }
  }
}

int Shown(const TLabelLayout& layout) {
  return static_cast<int>(std::count_if(layout.places.begin(), layout.places.end(), [](const auto& p) { return p.shown; }));
}

TEST(PieLabelLayoutTest, FewLabelsStandAlongTheCircleBesideTheirSlices) {
  // Quarters: the middles at 45, 135, 225 and 315 degrees.
  const auto req = Requests({1, 1, 1, 1}, 60, 18);
  const TRect bounds = Rect(0, 0, 600, 400);
  const TLabelLayout layout = piechart::LayOutLabels(req, bounds, 300, 200, 150, 150);
  ExpectPlacesHold(req, layout, bounds);
  EXPECT_EQ(layout.scale, 1.0);
  for (size_t i = 0; i < req.size(); ++i) {
    const auto& p = layout.places[i];
    ASSERT_TRUE(p.shown) << i;
    EXPECT_FALSE(p.stacked) << i;
    // On the ring kRingReach beyond the edge, at the slice's middle, the box on the outer side.
    const double rad = req[i].angle * std::numbers::pi / 180, ring = 150 + piechart::kRingReach;
    EXPECT_NEAR(p.leader.front().X, 300 + std::sin(rad) * ring, 1.5) << i;
    EXPECT_NEAR(p.leader.front().Y, 200 + std::cos(rad) * ring, 1.5) << i;
    EXPECT_EQ(p.box.Left >= 300, std::sin(rad) > 0) << i;
  }
}

TEST(PieLabelLayoutTest, CrowdedSideStacksAndLeavesOutTheSmallestSlices) {
  // One half and 60 small slices on the left: more than the left column holds.
  std::vector<double> shares{180};
  for (int i = 0; i < 60; ++i) shares.push_back(1 + (i * 7 % 5));
  const auto req = Requests(shares, 80, 18);
  const TRect bounds = Rect(0, 0, 800, 500);
  const TLabelLayout layout = piechart::LayOutLabels(req, bounds, 400, 250, 200, 200);
  ExpectPlacesHold(req, layout, bounds);
  // 500 pixels hold 25 labels of 18 + 2.
  int left = 0;
  double lightestShown = 1, heaviestHidden = 0;
  for (size_t i = 1; i < req.size(); ++i) {
    const auto& p = layout.places[i];
    if (p.shown) {
      EXPECT_TRUE(p.stacked) << i;
      ++left;
      lightestShown = std::min(lightestShown, req[i].weight);
    } else {
      heaviestHidden = std::max(heaviestHidden, req[i].weight);
    }
  }
  EXPECT_EQ(left, 25);
  EXPECT_GE(lightestShown, heaviestHidden);
  EXPECT_TRUE(layout.places[0].shown);
  EXPECT_FALSE(layout.places[0].stacked);
  // The column stands beside the ring with its gutter; its leaders leave the ring sideways.
  for (size_t i = 1; i < req.size(); ++i) {
    const auto& p = layout.places[i];
    if (!p.shown) continue;
    EXPECT_LE(p.box.Right, 400 - 200 - piechart::kRingReach - piechart::kGutter) << i;
    ASSERT_EQ(p.leader.size(), 4u);
    EXPECT_EQ(p.leader[0].Y, p.leader[1].Y);
  }
}

TEST(PieLabelLayoutTest, WideLabelsShrinkThePieDownToHalf) {
  // Halves: one label right, one left, each with 200 pixels beside the centre.
  const auto req = Requests({1, 1}, 97, 18);
  const TRect bounds = Rect(0, 0, 400, 300);
  const TLabelLayout layout = piechart::LayOutLabels(req, bounds, 200, 150, 130, 130);
  ExpectPlacesHold(req, layout, bounds);
  // Along the circle the ring's reach, the pad and the label leave 91 pixels for the radius.
  EXPECT_EQ(Shown(layout), 2);
  EXPECT_NEAR(layout.scale, (200.0 - 97 - piechart::kRingReach - piechart::kBoxPad) / 130, 1e-9);
  // A label that would not fit in a column beside half the pie stays out; the pie does not
  // shrink for it.
  const int tooWide = static_cast<int>(200 - piechart::kRingReach - piechart::kGutter - piechart::kBoxPad -
                                       piechart::kMinScale * 130) + 1;
  const auto wider = Requests({1, 1}, tooWide, 18);
  const TLabelLayout none = piechart::LayOutLabels(wider, bounds, 200, 150, 130, 130);
  EXPECT_EQ(Shown(none), 0);
  EXPECT_EQ(none.scale, 1.0);
}

TEST(PieLabelLayoutTest, NothingToPlaceIn) {
  const auto req = Requests({1, 2, 3}, 40, 18);
  for (const TRect& bounds : {Rect(0, 0, 0, 300), Rect(0, 0, 300, 10), Rect(50, 50, 40, 40)})
    EXPECT_EQ(Shown(piechart::LayOutLabels(req, bounds, 150, 150, 100, 100)), 0);
  EXPECT_EQ(Shown(piechart::LayOutLabels(req, Rect(0, 0, 300, 300), 150, 150, 0, 100)), 0);
  EXPECT_TRUE(piechart::LayOutLabels({}, Rect(0, 0, 300, 300), 150, 150, 100, 100).places.empty());
}

// Random pies of up to 400 slices, labels of random widths, plots of random sizes: whatever
// is shown keeps apart and inside.
TEST(PieLabelLayoutTest, RandomPiesKeepEveryShownLabelApartAndInside) {
  std::mt19937 gen(14);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(gen() % 400);
    std::vector<double> shares;
    for (int i = 0; i < n; ++i) shares.push_back(gen() % 3 == 0 ? 1e-6 : 1 + gen() % 1000);
    std::vector<TLabelRequest> req = Requests(shares, 0, 0);
    for (auto& r : req) {
      r.width = 20 + static_cast<int>(gen() % 140);
      r.height = 14 + static_cast<int>(gen() % 8);
    }
    const int w = 120 + static_cast<int>(gen() % 900), h = 90 + static_cast<int>(gen() % 700);
    const TRect bounds = Rect(1, 1, w - 1, h - 1);
    const double radius = std::max(1.0, std::min(w, h) / 2.0 - 20);
    const TLabelLayout layout = piechart::LayOutLabels(req, bounds, w / 2.0, h / 2.0, radius, radius);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectPlacesHold(req, layout, bounds);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace vrx
