#pragma once
// Which category labels an axis keeps so that none runs into another. The frames draw the
// labels, ticks and category grid lines of a list of kept categories: every category, the
// categories a stride apart (CategoryLabelStride, the X axis's LabelThinning), or a list
// another rule picks (calendar boundaries of date categories, say), handed over as it is.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vrx {

// One category whose label is drawn: its 0-based index and its text.
struct TVRXCategoryLabel {
  int index = 0;
  std::string text;
};

// The smallest stride k >= 1 at which the labels of the categories 0, k, 2k, ... keep clear of
// each other, for `count` categories whose places stand `pitch` pixels apart from one to the
// next: every two kept neighbours a < b satisfy (extent(a) + extent(b)) / 2 <= (b - a) * pitch,
// where extent(i) is the room label i needs along the axis around its place (its length there
// and the clearance it keeps). The first category is always kept. Each extent is asked for
// once; the search costs O(count * log(widest / narrowest)) beyond that. 1 for count <= 1;
// `count` (the first label alone) where no smaller stride fits, or for a pitch that is not
// above 0.
int64_t CategoryLabelStride(int64_t count, const std::function<double(int64_t)>& extent, double pitch);

// As CategoryLabelStride, the stride rounded up to one that reads as a count of categories:
// 1 to 5, then 10, 20, 25 and 50 times a power of ten (labels 1, 101, 201, ... rather than
// 1, 56, 111, ...), the smallest of them that keeps the labels clear; `count` where none below
// it does.
int64_t RoundCategoryLabelStride(int64_t count, const std::function<double(int64_t)>& extent, double pitch);

// How many of `count` categories the labels of a stride keep: 0, stride, 2 stride, ...
int64_t CategoryLabelsKept(int64_t count, int64_t stride);

// How many labels an axis wants at least to be read by: the automatic turn keeps labels level
// while they are that many.
inline constexpr int64_t kCategoryLabelsToReadBy = 6;

// The turn the automatic LabelAngle picks, in tenths of a degree (0, 450 or 900), from the
// strides that keep `count` labels clear level, turned by 45 and by 90 degrees (a stride
// below 1: that turn is not to be taken, its labels would take too much of the picture).
// Level wherever that keeps at least kCategoryLabelsToReadBy labels, unless the names are
// long and 45 degrees labels every category of the short list; 45 degrees, on few categories
// (the turn keeps at least every third label), where that keeps half as many labels again as
// level; 90 degrees only for short names, where neither keeps enough and the turn keeps half
// as many again as the one before.
int CategoryAutoTurn(int64_t count, int64_t level, int64_t at45, int64_t at90, bool longNames);

// The indices 0, stride, 2 stride, ... below `count` (stride < 1 counts as 1).
std::vector<int> StrideIndices(int count, int64_t stride);

// `name` (a category or a legend name) where `fits` takes it; else its longest start that, followed by an ellipsis ("…"),
// fits (cut at a character, spaces before the ellipsis dropped), the ellipsis alone where none
// does. `fits` is asked O(log length) times, in a binary search over the characters.
std::string CutWithEllipsis(const std::string& name, const std::function<bool(const std::string&)>& fits);

}  // namespace vrx
