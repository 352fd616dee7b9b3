#pragma once
// What makes a round chart read at any number of slices, apart from the drawing: the slice
// list of one pie or ring (small slices merged into one "Other" slice) and the placement of
// the labels around the pie so that no two overlap and all stay inside the picture. A label's
// share is written by the chart type's number format (TVRXChartLabelSettings::ShareText).
//
// Angles are degrees from straight down, growing counter-clockwise on screen, as everywhere
// in the round charts: 0 is the bottom, 90 the right, 180 the top, 270 the left.
#include <string>
#include <vector>

#include "framework/graphics/Types.h"

namespace vrx {

class TVRXChartData;

namespace piechart {

// The row of the merged slice.
inline constexpr int kOtherRow = -1;

// One slice as the drawing has it: a row's value, or the sum of the merged ones.
struct TSlice {
  int row = 0;          // the series' row in the data table, or kOtherRow
  double value = 0;     // the value (the merged ones' sum)
  double fraction = 0;  // its share of its pie or ring, 0 .. 1
};

// The slices of column `col`: every row with a positive value, in row order. With
// `otherShare` above 0 (per cent), the slices whose share lies below it are merged into one
// slice of row kOtherRow at the end, when there are at least two of them (one alone keeps its
// own name). The fractions add up to the column's whole.
std::vector<TSlice> Slices(const TVRXChartData& data, int col, double otherShare);

// ---- Label placement ----

// One label to place: the middle of its slice, its box's size in pixels, and its weight (the
// slice's share: where labels must be left out, the lightest go first).
struct TLabelRequest {
  double angle = 0;
  int width = 0;
  int height = 0;
  double weight = 0;
};

// Where a label stands: its box, and the leader from the pie's edge to it. The leader starts
// at the slice's edge (the caller's point) and runs through `leader` in order; the last point
// touches the box.
struct TLabelPlace {
  bool shown = false;
  bool stacked = false;  // in a side's column rather than along the circle
  TRect box{};
  std::vector<TPoint> leader;
};

// Where a pie's labels go: the pie's shrink factor and each label's place and leader line.
struct TLabelLayout {
  // The pie's radii shrink by this factor (1: as given) about the centre.
  double scale = 1;
  std::vector<TLabelPlace> places;  // by request
};

// Pixels: the ring on which labels attach lies kRingReach beyond the pie's edge; a stacked
// column stands kGutter beyond that ring's side; boxes keep kBoxGap apart and kBoxPad from
// where their leader ends.
inline constexpr int kRingReach = 10;
inline constexpr int kGutter = 14;
inline constexpr int kBoxGap = 2;
inline constexpr int kBoxPad = 2;
// The pie shrinks to make room for its labels down to this share of its radius.
inline constexpr double kMinScale = 0.5;

// Places the labels around the ellipse of centre (cx, cy) and radii (rx, ry) inside `bounds`.
// Labels whose slice's middle lies in 0 .. 180 degrees stand right of the centre, the others
// left, so that the two sides never meet. The rules, for each side:
// 1. The pie shrinks (to kMinScale at most) until the widest label of either side fits beside
//    it, with the gutter of a column; a label wider than the room beside the smallest pie is
//    left out.
// 2. Along the circle: each label wants to stand where its slice's middle meets the ring
//    kRingReach beyond the edge, its box on the outer side. Labels are kept kBoxGap apart by
//    moving them up and down as little as can be (in order) and inside the bounds; each then
//    stands on the ring at its new height. A side is kept so when no label moves by more than
//    its own height nor beyond the ring's top or bottom.
// 3. Otherwise the side's labels stack in a column beside the pie, in the same order, with
//    leaders that leave the ring sideways and cross the gutter; when the column cannot hold
//    them all, the labels of the smallest slices are left out until the rest fit.
// Boxes of shown labels never overlap (kBoxGap apart at least) and lie inside `bounds`.
// O(n log n) for n labels.
TLabelLayout LayOutLabels(const std::vector<TLabelRequest>& labels, const TRect& bounds, double cx, double cy,
                          double rx, double ry);

}  // namespace piechart
}  // namespace vrx
