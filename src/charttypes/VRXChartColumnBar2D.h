#pragma once
// What the flat column chart and the flat bar chart (the column chart on its side) have in
// common: their appearance objects and settings with the setters' couplings, copying, the
// state document, and the pieces of drawing that do not depend on the orientation (slot
// thickness, stacking, scale-break values, cells and value labels, the frame's style). Both
// draw through the flat frame, the bar chart's lying horizontally; the placement of columns,
// bars and their labels and the order of the frame's steps stay with each chart type.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "charttypes/VRXChartAxisLines.h"
#include "charttypes/VRXChartColumnSizing.h"
#include "charttypes/VRXChartFrame2D.h"
#include "charttypes/VRXChartLabelSettings.h"
#include "charttypes/VRXChartTypes.h"

namespace vrx {

class TCanvas;
class TVRXChartLine;
class TVRXChartScaleBreak;
enum TVRXChartLableAlign : uint8_t;
enum TVRXChartLableCentring : uint8_t;

namespace colbar {

// The value the Y (or bar value) label of an axis value shows, for the flat and the 3D column
// and bar charts: moved through the scale break unless the chart is stacked. The text is
// written with the scale's decimals (TVRXValueTicks).
double AxisLabelValue(const TVRXChartScaleBreak& brk, double v, bool stacked);
// The style of a frame (flat or 3D) for columns, bars or boxes: categories in slots; the
// value labels show the values the axis stands for (through the scale break unless
// `stacked`); with `percent` (full-stacked piles) they read in percent. `brk` outlives the
// frame.
template <class Style>
Style FrameStyle(const TVRXChartScaleBreak& brk, bool stacked, bool percent) {
  Style style;
  style.categories = cpSlots;
  style.yLabelValue = [&brk, stacked](double v) { return AxisLabelValue(brk, v, stacked); };
  style.percentAxis = percent;
  return style;
}
// The value a column or bar is drawn to: beyond an enabled band it moves toward zero by the
// band's width.
double ShiftedValue(const TVRXChartScaleBreak& brk, double v);
// The values at which an enabled scale break draws its line: PositiveLowLimit (appearance
// positive or both), then NegativeLowLimit (negative or both).
void ForEachBreakLine(const TVRXChartScaleBreak& brk, const std::function<void(double limit)>& line);

// Fills and outlines one column, bar or pile segment with series `row`'s fill and line.
void FillCell(TCanvas& canvas, TVRXChartData& data, int row, int left, int top, int right, int bottom);

// Fills cells as FillCell does and in their order, but paints a run of them at once where
// that gives the same pixels: cells of one series one pixel across (the columns or bars of a
// table with many more categories than the plot has pixels) that stand in the same pixel
// column or row and meet or overlap. Such a rectangle paints one colour over one box: its
// outline covers it where the series' pen shows (grown by half a wide pen's width on every
// side), its solid fill where the pen is clear; so the run, painted once, paints what its
// cells would (with the canvas's pen copying). Every other cell is filled at once, after the
// run before it. Flush paints what is gathered; call it before anything else is drawn
// over the cells (markers, labels, break lines); the destructor does too.
class TVRXCellRuns {
 public:
  TVRXCellRuns(TCanvas& canvas, TVRXChartData& data) : canvas_(canvas), data_(data) {}
  TVRXCellRuns(const TVRXCellRuns&) = delete;
  TVRXCellRuns& operator=(const TVRXCellRuns&) = delete;
  ~TVRXCellRuns() { Flush(); }
  void Fill(int row, int left, int top, int right, int bottom);
  void Flush();

 private:
  // Whether a cell of series `row` one pixel across paints one colour, as the canvas stands
  // (the answer for the series asked last is kept: nothing in a pass of cells changes it).
  bool OneColour(int row);
  bool OneColourOf(int row) const;

  struct TRun {
    int row;
    bool vertical;  // one pixel wide: a span of rows in column `at`; else of columns in row `at`
    int at;
    int lo, hi;  // the span, hi exclusive
  };
  TCanvas& canvas_;
  TVRXChartData& data_;
  std::optional<TRun> run_;
  bool known_ = false;
  int knownRow_ = 0;
  bool knownOne_ = false;
};

}  // namespace colbar

// The base of TVRXChartCTColumn and TVRXChartCTBar. Each of them publishes the properties in
// its own order and names its stacking switch (ColumnsStacked, BarsStacked).
class TVRXChartColumnBar2D : public TVRXChartCTAbstract {
 public:
  ~TVRXChartColumnBar2D() override;

  // Setters store without comparing, mark the chart type changed and repaint its chart.
  // The pens of the Y axis object's line and ticks (the column chart's Y axis at the left, the
  // bar chart's value axis at the bottom) and of the X axis object's line (at the value 0)
  // and ticks, the category axis; published as YLine and XLine.
  TVRXChartAxisLines& AxisLines() { return axisLines_; }
  const TVRXChartAxisLines& AxisLines() const { return axisLines_; }
  // The value labels, published as LabelsXDeviation (bar chart: moving a label away from the
  // bar's end), LabelsYDeviation (moving a label away from a column's end, up above and down
  // below; bar chart: added to its Y), LabelsMargin (pixels between a column's or bar's end
  // and its label), ShowColumnsLabels, ColumnsLabels and, last, AutoHideDensity.
  TVRXChartLabelSettings& LabelSettings() { return labelSettings_; }
  const TVRXChartLabelSettings& LabelSettings() const { return labelSettings_; }
  // Opacity of columns or bars, markers, labels and break lines (ColumnsTransparency); their
  // thickness from the slot less ColumnAutoSizeValue on each side (shared among the series when
  // they stand side by side; the margins narrowed to keep ColumnAutoSizeShare of a narrow
  // slot), otherwise ColumnCustomSize; the stacking switch (ColumnsStacked,
  // BarsStacked: switching it off also switches FullStacked off) and FullStacked (piles scaled
  // to the Y axis's maximum: switching it on also switches stacking on).
  TVRXChartColumnSizing& Sizing() { return sizing_; }
  const TVRXChartColumnSizing& Sizing() const { return sizing_; }

  // The chart area's questions: stacked piles make the data table's highest a stacked sum;
  // side-by-side columns or bars let the scale break move the Y axis's limits.
  bool StacksHighestValue() const override { return sizing_.Stacked(); }
  bool LetsScaleBreakMoveLimits() const override { return !sizing_.Stacked(); }
  // The bar chart's value axis runs along the width; full-stacked piles read percent.
  TVRXValueAxisUse ValueAxisUse() const override;

  // "ChartType" (the kind's identifier), then the kind's element + suffix: ColumnsLabels,
  // then "ColumnsTransparency", "ShowColumnsLabels", "LabelsYDeviation", "LabelsXDeviation",
  // "LabelsMargin", the stacking switch, "FullStacked", "ColumnAutoSize",
  // "ColumnAutoSizeValue", "ColumnCustomSize", "AutoHideDensity", "ColumnAutoSizeShare"
  // (the last two only when not 0). The lines are not stored.
  // The load reads straight into the fields (missing values: 0 / false; no couplings, no
  // change reported).
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) override;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) override;

 protected:
  // What tells the two apart outside their drawing.
  struct TVRXColumnBarKind {
    int chartTypeID;               // "ChartType" in the state document
    std::string_view xmlTag;       // the class element
    std::string_view stackedName;  // the stacking switch's element
    int customSize;                // the initial ColumnCustomSize
  };

  // ColumnsLabels, YLine, XLine (with this component's owner as theirs) and the initial
  // values (ColumnsTransparency 150, ColumnAutoSizeValue 10, the kind's ColumnCustomSize),
  // stored as fields (not marked changed).
  TVRXChartColumnBar2D(TComponent* owner, const TVRXColumnBarKind& kind);

  // Whether the piles are drawn scaled to the axis maximum (a loaded document may hold
  // FullStacked without stacking, which draws side by side): the value axis then reads percent.
  bool FullStackedPiles() const { return sizing_.Stacked() && sizing_.FullStacked(); }

  // The flat frame's style for these columns or bars (colbar::FrameStyle); each chart adds
  // its own layout.
  TVRXFrame2DStyle FrameStyle(const TVRXChartScaleBreak& brk) const {
    return colbar::FrameStyle<TVRXFrame2DStyle>(brk, sizing_.Stacked(), FullStackedPiles());
  }

  // Labels, switches, sizes, margins, deviations, transparency (through its setter) and the
  // two lines' settings; not the stacking switches.
  void AssignColumnBar(const TVRXChartColumnBar2D& source);

  // The start of both Draws: the base Draw; whether there is a plot, a chart area, data and
  // a scale break to draw from.
  bool BeginDraw(const TVRXChartDrawContext& context);

  // One column or bar of the side-by-side form.
  struct TVRXSideBySideCell {
    int col;        // category
    int row;        // series (0 the first of its group)
    int centre;     // the slot's centre, Trunc(k * size / 2C) from the start of the category axis
    int thickness;  // the slot less the free space, shared among the series, or ColumnCustomSize
    double label;   // the value shown: the table value, an empty cell as 0
    double value;   // the value drawn to, moved through the scale break; never 0
  };
  // Category by category, series by series: sets the canvas pen from the series' line, then,
  // unless the value is 0 (or empty), hands the cell to `cell`. `size` is the length of the
  // category axis. Nothing without categories or series.
  void ForEachSideBySideCell(TCanvas& canvas, TVRXChartData& data, const TVRXChartScaleBreak& brk, int size,
                             const std::function<void(const TVRXSideBySideCell&)>& cell) const;

  // Category by category, the segments of its pile (TVRXChartColumnSizing::ForEachPileSegment):
  // the negative values first, then the positive ones. With FullStacked the values are scaled
  // by the axis maximum over the category's sum of |values|, and a category whose values sum
  // to 0, or whose factor is 0, has no pile. `size` as above.
  using TVRXPileSegment = TVRXChartColumnSizing::TPileSegment;
  void ForEachPileSegment(TVRXChartData& data, const TVRXValueScale& scale, int size,
                          const std::function<void(const TVRXPileSegment&)>& segment) const;

  // The value label of `value` (LabelSettings().Text) at (x, y), if labels are shown.
  void DrawValueLabel(TCanvas& canvas, double value, int x, int y, TVRXChartLableAlign align,
                      TVRXChartLableCentring centring) const;

 private:
  const TVRXColumnBarKind kind_;
  TVRXChartLabelSettings labelSettings_;
  TVRXChartAxisLines axisLines_;
  TVRXChartColumnSizing sizing_;
};

}  // namespace vrx
