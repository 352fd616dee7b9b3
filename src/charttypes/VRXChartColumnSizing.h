#pragma once
// The sizing and stacking of the column and bar charts, flat and 3D: the opacity of the
// columns or bars, their thickness (from the slot, or a custom size) and the stacking
// switches. Each of the four families owns one and publishes its properties in its own order
// under the names ColumnsTransparency, ColumnAutoSize, ColumnAutoSizeValue, ColumnCustomSize,
// the stacking switch (ColumnsStacked, BarsStacked, Stacked) and FullStacked. It also lays the
// slots and piles out along a category axis the way all four draw them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/VRXChartData.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TVRXChartCTAbstract;

// The opacity, thickness and stacking of columns and bars, and their slots along the axis.
class TVRXChartColumnSizing {
 public:
  // The initial values a family gives its part (AutoSize is on, the stacking switches off).
  struct TDefaults {
    uint8_t transparency;  // ColumnsTransparency
    int autoSizeValue;     // ColumnAutoSizeValue
    int customSize;        // ColumnCustomSize
  };

  // The setters report to `chartType` (Touch). `onStacking`, when given, is what switching the
  // stacking on also does in the family (the 3D families: MultiRow off).
  TVRXChartColumnSizing(TVRXChartCTAbstract& chartType, const TDefaults& defaults,
                        std::function<void()> onStacking = {});
  TVRXChartColumnSizing(const TVRXChartColumnSizing&) = delete;
  TVRXChartColumnSizing& operator=(const TVRXChartColumnSizing&) = delete;

  // Setters store without comparing, mark the chart type changed and repaint its chart.
  // Opacity of the columns or bars (0 invisible .. 255 opaque) (ColumnsTransparency).
  uint8_t Transparency() const { return transparency_; }
  void SetTransparency(uint8_t value);
  // Thickness from the slot, AutoSizeValue left free on each side; otherwise CustomSize
  // (ColumnAutoSize, ColumnAutoSizeValue, ColumnCustomSize).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  int AutoSizeValue() const { return autoSizeValue_; }
  void SetAutoSizeValue(int value);
  int CustomSize() const { return customSize_; }
  void SetCustomSize(int value);
  // With AutoSize, the share of a slot (per cent, 1 .. 100) its columns keep at least: the
  // margins give way on narrow slots instead of leaving hairlines. 0, the default, keeps the
  // full margins; values outside 0 .. 100 are clamped (ColumnAutoSizeShare).
  int AutoSizeShare() const { return autoSizeShare_; }
  void SetAutoSizeShare(int value);
  // The margin left on each side of a slot `slot` pixels wide: `margin`, but with a share of
  // 1 .. 100 at most what leaves that share of the slot, slot * (100 - share) / 200.
  static int64_t ShareMargin(int64_t slot, int margin, int share);
  // One pile per category. Switching it on also does the family's `onStacking`; switching it
  // off also switches FullStacked off.
  bool Stacked() const { return stacked_; }
  void SetStacked(bool value);
  // Piles scaled to the value axis's maximum. Switching it on also switches stacking on: the
  // field alone without `onStacking`, otherwise through SetStacked and then `onStacking`.
  bool FullStacked() const { return fullStacked_; }
  void SetFullStacked(bool value);
  // The stacking switch alone: no coupling, no change reported.
  void SetStackedField(bool value) { stacked_ = value; }

  // The transparency of `source` through its setter (reported), then its sizes (not
  // reported); not the stacking switches.
  void Assign(const TVRXChartColumnSizing& source);

  // Into a family's element: "ColumnsTransparency"; "ColumnAutoSize", "ColumnAutoSizeValue",
  // "ColumnCustomSize"; the stacking switch as `stackedName`, then "FullStacked". Each family
  // writes them in its own places. The loads read straight into the fields (missing values:
  // 0 / false), reporting no change.
  void SaveTransparencyToXML(const IVRXXmlNode& element) const;
  void LoadTransparencyFromXML(const IVRXXmlNode& element);
  void SaveSizesToXML(const IVRXXmlNode& element) const;
  void LoadSizesFromXML(const IVRXXmlNode& element);
  // "ColumnAutoSizeShare", written only when not 0, after the family's other elements.
  void SaveShareToXML(const IVRXXmlNode& element) const;
  void LoadShareFromXML(const IVRXXmlNode& element);
  void SaveStackingToXML(const IVRXXmlNode& element, std::string_view stackedName) const;
  void LoadStackingFromXML(const IVRXXmlNode& element, std::string_view stackedName);

  // ---- Slots and piles along a category axis `size` pixels long (C categories) ----

  // The table's cells as the column and bar charts read them (GetTableValue, the data
  // table's empty-cell marker counting as 0), each series' reader made once.
  class TCells {
   public:
    explicit TCells(const TVRXChartData& data);
    double operator()(int col, int row) const;

   private:
    std::vector<TVRXChartDataRow> rows_;
  };
  // The thickness of the columns, bars or boxes in the slot centred at the odd place k of
  // `halves` equal parts of `size`: with AutoSize the slot less AutoSizeValue on each side,
  // divided by `share` (the series side by side), at least `least` (FrameAutoThickness);
  // otherwise CustomSize.
  int64_t SlotThickness(int64_t k, int size, int64_t halves, int share, int least = 1) const;
  // Category by category, its slot: the centre Trunc(k * size / 2C) with k = 2 col + 1, and
  // the thickness of its `share` boxes side by side (SlotThickness).
  void ForEachSlot(int cols, int size, int share, int least,
                   const std::function<void(int col, int centre, int64_t thickness)>& slot) const;
  // The factor of a category's pile: with FullStacked, `maximum` over the sum of the
  // category's |values|, else 1. None for a full pile whose sum is 0 (all zero or empty) or
  // not finite: such a category has no pile.
  std::optional<double> PileFactor(const TCells& cells, int rows, int col, double maximum) const;
  // One segment of a pile.
  struct TPileSegment {
    int col;            // category
    int row;            // series
    int centre;         // the slot's centre
    int64_t thickness;  // the whole slot less the free space, or CustomSize
    double value;       // the table value, shown in the label
    double from;        // the running sum the segment starts at (scaled by the factor)
    double to;          // from + value * f
    double middle;      // from + value * f / 2, where the label goes
    bool negative;      // in the pass below 0
  };
  // Category by category, the segments of its pile: the negative values first, then the
  // positive ones, each pass from 0 and in series order; zeros and empty cells make none.
  // `factor` gives a category's factor (PileFactor as the chart reads it) from the table's
  // cells; none: no pile. Nothing without categories or series.
  void ForEachPileSegment(const TVRXChartData& data, int size,
                          const std::function<std::optional<double>(const TCells& cells, int col)>& factor,
                          const std::function<void(const TPileSegment&)>& segment) const;

  // Declarations of the published properties for a family T whose Sizing() hands out its
  // part, each called in the family's VRX_PUBLISHED block where the properties stand in its
  // order: ColumnsTransparency, ColumnAutoSize, ColumnAutoSizeValue and ColumnCustomSize
  // with the family's initial values as defaults; the stacking switch named `stackedName`
  // and FullStacked.
  template <class T, class P>
  static void PublishSizes(P& p, const TDefaults& defaults) {
    p.Prop(
        "ColumnsTransparency", [](T& c) { return c.Sizing().Transparency(); },
        [](T& c, uint8_t v) { c.Sizing().SetTransparency(v); }, defaults.transparency);
    p.Prop(
        "ColumnAutoSize", [](T& c) { return c.Sizing().AutoSize(); },
        [](T& c, bool v) { c.Sizing().SetAutoSize(v); }, true);
    p.Prop(
        "ColumnAutoSizeValue", [](T& c) { return c.Sizing().AutoSizeValue(); },
        [](T& c, int v) { c.Sizing().SetAutoSizeValue(v); }, defaults.autoSizeValue);
    p.Prop(
        "ColumnCustomSize", [](T& c) { return c.Sizing().CustomSize(); },
        [](T& c, int v) { c.Sizing().SetCustomSize(v); }, defaults.customSize);
  }
  // ColumnAutoSizeShare, default 0: after every other property of the family.
  template <class T, class P>
  static void PublishShare(P& p) {
    p.Prop(
        "ColumnAutoSizeShare", [](T& c) { return c.Sizing().AutoSizeShare(); },
        [](T& c, int v) { c.Sizing().SetAutoSizeShare(v); }, 0);
  }
  template <class T, class P>
  static void PublishStacking(P& p, std::string stackedName) {
    p.Prop(
        std::move(stackedName), [](T& c) { return c.Sizing().Stacked(); },
        [](T& c, bool v) { c.Sizing().SetStacked(v); }, false);
    p.Prop(
        "FullStacked", [](T& c) { return c.Sizing().FullStacked(); },
        [](T& c, bool v) { c.Sizing().SetFullStacked(v); }, false);
  }

 private:
  TVRXChartCTAbstract& chartType_;
  std::function<void()> onStacking_;
  uint8_t transparency_;
  bool autoSize_ = true;
  int autoSizeValue_;
  int customSize_;
  int autoSizeShare_ = 0;
  bool stacked_ = false;
  bool fullStacked_ = false;
};

}  // namespace vrx
