/*
 * Holds the thickness, transparency and stacking settings of column-like charts and turns them
 * into pixel geometry. ForEachSlot yields the centre and thickness of a category's slot, and
 * ForEachPileSegment builds on it, stacking values read through TCells and scaled by a factor the
 * caller supplies, for instance from PileFactor. Setters report changes to the chart type, whereas
 * loading writes the fields directly, so combinations the setters rule out can come from a
 * document.
 */
#include "charttypes/VRXChartColumnSizing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "charttypes/VRXChartFrame2D.h"
#include "charttypes/VRXChartTypes.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

TVRXChartColumnSizing::TVRXChartColumnSizing(TVRXChartCTAbstract& chartType, const TDefaults& defaults,
                                             std::function<void()> onStacking)
    : chartType_(chartType),
      onStacking_(std::move(onStacking)),
      transparency_(defaults.transparency),
      autoSizeValue_(defaults.autoSizeValue),
      customSize_(defaults.customSize) {}

void TVRXChartColumnSizing::SetTransparency(uint8_t value) { chartType_.Store(transparency_, value); }
void TVRXChartColumnSizing::SetAutoSize(bool value) { chartType_.Store(autoSize_, value); }
void TVRXChartColumnSizing::SetAutoSizeValue(int value) { chartType_.Store(autoSizeValue_, value); }
void TVRXChartColumnSizing::SetCustomSize(int value) { chartType_.Store(customSize_, value); }

void TVRXChartColumnSizing::SetAutoSizeShare(int value) {
  // The range keeps 100 - share in ShareMargin from going negative.
  chartType_.Store(autoSizeShare_, std::clamp(value, 0, 100));
}

// Limits the margin on each side so that the column keeps share percent of its slot; the divisor
// 200 is 100 percent times two sides. With margin 10 and share 50, a slot of 20 allows 20 * 50 /
// 200 = 5 per side and leaves 10, while a slot of 100 would allow 25 and keeps the margin of 10. A
// share of 0 turns the limit off.
int64_t TVRXChartColumnSizing::ShareMargin(int64_t slot, int margin, int share) {
  if (share <= 0) return margin;
  return std::min<int64_t>(margin, slot * (100 - share) / 200);
}

// The callback runs after stacked_ is set and before the change is reported. The change is
// reported even if the value was the same.
void TVRXChartColumnSizing::SetStacked(bool value) {
  stacked_ = value;
  if (!value)
    fullStacked_ = false;
  else if (onStacking_)
    onStacking_();
  chartType_.Touch();
}

// fullStacked_ is set before stacking is switched on, so the callback sees both flags true.
// Switching full stacking off leaves stacked_ as it was.
void TVRXChartColumnSizing::SetFullStacked(bool value) {
  fullStacked_ = value;
  if (value) {
    if (onStacking_) {
      SetStacked(true);
      onStacking_();
    } else {
      stacked_ = true;
    }
  }
  chartType_.Touch();
}

// The stacking flags and the callback stay those of the target.
void TVRXChartColumnSizing::Assign(const TVRXChartColumnSizing& source) {
  SetTransparency(source.transparency_);
  autoSize_ = source.autoSize_;
  autoSizeValue_ = source.autoSizeValue_;
  customSize_ = source.customSize_;
  autoSizeShare_ = source.autoSizeShare_;
}

void TVRXChartColumnSizing::SaveTransparencyToXML(const IVRXXmlNode& element) const {
  WriteIntProp(element, "ColumnsTransparency", transparency_);
}

void TVRXChartColumnSizing::LoadTransparencyFromXML(const IVRXXmlNode& element) {
  // Keeps the low byte instead of clamping: a stored 300 loads as 44.
  transparency_ = static_cast<uint8_t>(ReadIntProp(element, "ColumnsTransparency") & 0xFF);
}

void TVRXChartColumnSizing::SaveSizesToXML(const IVRXXmlNode& element) const {
  WriteBoolProp(element, "ColumnAutoSize", autoSize_);
  WriteIntProp(element, "ColumnAutoSizeValue", autoSizeValue_);
  WriteIntProp(element, "ColumnCustomSize", customSize_);
}

void TVRXChartColumnSizing::LoadSizesFromXML(const IVRXXmlNode& element) {
  autoSize_ = ReadBoolProp(element, "ColumnAutoSize");
  autoSizeValue_ = ReadIntProp(element, "ColumnAutoSizeValue");
  customSize_ = ReadIntProp(element, "ColumnCustomSize");
}

void TVRXChartColumnSizing::SaveShareToXML(const IVRXXmlNode& element) const {
  // Only when set, so that the documents of charts that never use it stay as they were; a
  // missing element reads as 0.
  if (autoSizeShare_ != 0) WriteIntProp(element, "ColumnAutoSizeShare", autoSizeShare_);
}

void TVRXChartColumnSizing::LoadShareFromXML(const IVRXXmlNode& element) {
  // Clamped as in the setter, since a document can hold any number.
  autoSizeShare_ = std::clamp(ReadIntProp(element, "ColumnAutoSizeShare"), 0, 100);
}

void TVRXChartColumnSizing::SaveStackingToXML(const IVRXXmlNode& element,
                                              std::string_view stackedName) const {
  WriteBoolProp(element, stackedName, stacked_);
  WriteBoolProp(element, "FullStacked", fullStacked_);
}

// The flags are read independently, so full stacking can be on without stacking. PileFactor looks
// at fullStacked_ alone, so the caller decides from stacked_ whether to draw piles.
void TVRXChartColumnSizing::LoadStackingFromXML(const IVRXXmlNode& element, std::string_view stackedName) {
  stacked_ = ReadBoolProp(element, stackedName);
  fullStacked_ = ReadBoolProp(element, "FullStacked");
}

TVRXChartColumnSizing::TCells::TCells(const TVRXChartData& data) {
  const int r = data.GetRowCount();
  // A negative count cast to size_t would ask for an enormous reservation, hence the lower bound
  // of 0.
  rows_.reserve(static_cast<size_t>(std::max(r, 0)));
  for (int j = 0; j < r; ++j) rows_.emplace_back(data, j);
}

// The row is not range-checked, so callers must stay within the row count the object was built
// with.
double TVRXChartColumnSizing::TCells::operator()(int col, int row) const {
  const double v = rows_[static_cast<size_t>(row)].Value(col);
  return v == EmptyID ? 0.0 : v;
}

int64_t TVRXChartColumnSizing::SlotThickness(int64_t k, int size, int64_t halves, int share, int least) const {
  // The custom size is returned as it is: neither the margins, the sharing among series nor the
  // least thickness applies to it.
  if (!autoSize_) return customSize_;
  // Measured between the slot's two rounded edges, so neighbouring slots meet without a gap even
  // if they differ by a pixel: 100 pixels over three categories give edges 0, 33, 66 and 100.
  const int64_t slot = int64_t{FrameSlotPos(k + 1, size, halves)} - FrameSlotPos(k - 1, size, halves);
  return FrameAutoThickness(slot, ClampToInt(ShareMargin(slot, autoSizeValue_, autoSizeShare_)), share, least);
}

void TVRXChartColumnSizing::ForEachSlot(int cols, int size, int share, int least,
                                        const std::function<void(int col, int centre, int64_t thickness)>& slot) const {
  // Positions count in half slots, which makes every centre an odd number: three categories over
  // 120 pixels have centres 1, 3 and 5 sixths along, at 20, 60 and 100.
  const int64_t halves = int64_t{2} * cols;
  for (int i = 0; i < cols; ++i) {
    const int64_t k = 2 * int64_t{i} + 1;
    slot(i, FrameSlotPos(k, size, halves), SlotThickness(k, size, halves, share, least));
  }
}

// Scales a category so that its absolute values add up to the axis maximum: 30 and -10 with
// maximum 100 give 100 / 40 = 2.5, so they are drawn as 75 and -25.
std::optional<double> TVRXChartColumnSizing::PileFactor(const TCells& cells, int rows, int col,
                                                        double maximum) const {
  if (!fullStacked_) return 1.0;
  double sum = 0;
  for (int j = 0; j < rows; ++j) sum += std::fabs(cells(col, j));
  // No factor exists for a sum of 0, and the finite test also catches NaN, which passes the first
  // comparison.
  if (!(sum != 0) || !std::isfinite(sum)) return std::nullopt;
  return maximum / sum;
}

void TVRXChartColumnSizing::ForEachPileSegment(
    const TVRXChartData& data, int size, const std::function<std::optional<double>(const TCells& cells, int col)>& factor,
                                               const std::function<void(const TPileSegment&)>& segment) const {
  const int r = data.GetRowCount();
  if (data.GetColCount() <= 0 || r <= 0) return;
  const TCells cells(data);
  // The share is 1 because a pile has the whole slot to itself, however many series it stacks.
  ForEachSlot(data.GetColCount(), size, 1, 1, [&](int i, int centre, int64_t thickness) {
    const std::optional<double> f = factor(cells, i);
    if (!f) return;
    // Each sign has its own pass starting from 0, so the two piles grow apart. For 5, -2 and 3
    // with factor 1 the segments are 0 to -2, then 0 to 5 and 5 to 8.
    for (const bool negative : {true, false}) {
      double base = 0;
      for (int j = 0; j < r; ++j) {
        const double v = cells(i, j);
        // The negated comparisons also skip NaN, which would otherwise spoil the base of all later
        // segments.
        if (negative ? !(v < 0) : !(v > 0)) continue;
        const double end = base + v * *f;
        // The segment carries the unscaled v beside the scaled ends, so a label can show the
        // table's own value.
        segment(TPileSegment{i, j, centre, thickness, v, base, end, base + v * *f / 2, negative});
        base = end;
      }
    }
  });
}

}  // namespace vrx
