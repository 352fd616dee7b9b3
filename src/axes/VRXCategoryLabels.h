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

// The indices 0, stride, 2 stride, ... below `count` (stride < 1 counts as 1).
std::vector<int> StrideIndices(int count, int64_t stride);

}  // namespace vrx
