#pragma once
// The flat column chart: one slot per category along the X axis, one column per series in
// every slot (side by side, or piled with ColumnsStacked, scaled to the Y maximum with
// FullStacked), blended into the plot semi-transparently. Unstacked columns honour the Y
// axis's scale break: values beyond the band move down by its width, the break line is drawn
// across the plot, and the Y labels show the real values.
#include <cstdint>
#include <memory>
#include <string>

#include "charttypes/VRXChartTypes.h"

namespace vrx {

class TCanvas;
class TVRXChartLabel;
class TVRXChartLine;
class TVRXChartScaleBreak;
class TVRXChartYAxis;

// Pieces the column and the bar chart share.
namespace colbar {

// A value the way the data table's empty-cell marker counts for columns and bars: as 0.
double CellValue(const TVRXChartData& data, int col, int row);
// The Y (or bar value) label of an axis value: moved through the scale break unless the chart
// is stacked, then rounded (halves to even).
double AxisLabelValue(const TVRXChartScaleBreak& brk, double v, bool stacked);
// The value a column or bar is drawn to: beyond an enabled band it moves toward zero by the
// band's width.
double ShiftedValue(const TVRXChartScaleBreak& brk, double v);
// The category's full-stacking factor: maximum / sum of |values|; 0 for a category whose
// values sum to 0 (it draws nothing).
double FullStackFactor(const TVRXChartData& data, int col, double maximum);

}  // namespace colbar

class TVRXChartCTColumn : public TVRXChartCTAbstract {
 public:
  // ColumnsLabels, YLine, XLine (with this component's owner as theirs), the initial values,
  // then SetColumnsStacked(false), which leaves the chart type marked changed.
  explicit TVRXChartCTColumn(TComponent* owner);
  ~TVRXChartCTColumn() override;

  // Setters store without comparing, mark the chart type changed and repaint its chart.
  // Pen of the Y axis line and the Y ticks; the held line itself is ignored.
  TVRXChartLine* YLine() const { return yLine_.get(); }
  void SetYLine(const TVRXChartLine* value);
  // Pen of the X axis line (at the value 0) and the X ticks.
  TVRXChartLine* XLine() const { return xLine_.get(); }
  void SetXLine(const TVRXChartLine* value);
  // Pixels added to the X of every value label.
  int LabelsXDeviation() const { return labelsXDeviation_; }
  void SetLabelsXDeviation(int value);
  // Pixels moving every value label away from the column's end (up above, down below).
  int LabelsYDeviation() const { return labelsYDeviation_; }
  void SetLabelsYDeviation(int value);
  // Pixels between a column's end and its value label.
  int LabelsMargin() const { return labelsMargin_; }
  void SetLabelsMargin(int value);
  bool ShowColumnsLabels() const { return showColumnsLabels_; }
  void SetShowColumnsLabels(bool value);
  // Appearance of the value labels; the setter copies.
  TVRXChartLabel* ColumnsLabels() const { return columnsLabels_.get(); }
  void SetColumnsLabels(const TVRXChartLabel* value);
  // Opacity of columns, markers, labels and break lines (0 invisible .. 255 opaque).
  uint8_t ColumnsTransparency() const { return columnsTransparency_; }
  void SetColumnsTransparency(uint8_t value);
  // Column width from the slot width less ColumnAutoSizeValue on each side, shared among the
  // series; otherwise ColumnCustomSize.
  bool ColumnAutoSize() const { return columnAutoSize_; }
  void SetColumnAutoSize(bool value);
  int ColumnAutoSizeValue() const { return columnAutoSizeValue_; }
  void SetColumnAutoSizeValue(int value);
  int ColumnCustomSize() const { return columnCustomSize_; }
  void SetColumnCustomSize(int value);
  // One pile per category. Switching it off also switches FullStacked off.
  bool ColumnsStacked() const { return columnsStacked_; }
  void SetColumnsStacked(bool value);
  // Piles scaled to the Y maximum. Switching it on also switches ColumnsStacked on.
  bool FullStacked() const { return fullStacked_; }
  void SetFullStacked(bool value);

  // The chart area's questions: stacked piles make the data table's highest a stacked sum;
  // side-by-side columns let the scale break move the Y axis's limits.
  bool StacksHighestValue() const override { return columnsStacked_; }
  bool LetsScaleBreakMoveLimits() const override { return !columnsStacked_; }

  // From another column chart: labels, switches, sizes, margins, deviations, transparency
  // (through its setter) and the two lines' settings; not ColumnsStacked or FullStacked. Any
  // other source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // The flat chart frame (grids on the slot borders, Y labels in whole numbers through the
  // scale break, X ticks and labels on the slots) with the columns blended in.
  void Draw(TBitmap* bitmap, const TRect& rect, TVRXChartData* data, TVRXChartPersistent* owner) override;

  // The columns of all series side by side, onto one canvas; left .. bottom are the plot's
  // edges. Draws the scale break's lines after the columns.
  void DrawColumns(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                   TVRXChartYAxis* yAxis, bool showMarkers);
  // One pile per category: negative values downward from 0 first, then positive ones upward.
  // No markers, no scale break; showMarkers is not used.
  void DrawColumnsStacked(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                          TVRXChartYAxis* yAxis, bool showMarkers);

  // "ChartType" 6, then the element "Column" + suffix: ColumnsLabels, then
  // "ColumnsTransparency", "ShowColumnsLabels", "LabelsYDeviation", "LabelsXDeviation",
  // "LabelsMargin", "ColumnsStacked", "FullStacked", "ColumnAutoSize", "ColumnAutoSizeValue",
  // "ColumnCustomSize". The lines are not stored. The load reads straight into the fields
  // (missing values: 0 / false; no couplings, no change reported).
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) override;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) override;

 private:
  void Touch();

  std::unique_ptr<TVRXChartLabel> columnsLabels_;
  std::unique_ptr<TVRXChartLine> yLine_;
  std::unique_ptr<TVRXChartLine> xLine_;
  int labelsXDeviation_ = 0;
  int labelsYDeviation_ = 0;
  int labelsMargin_ = 4;
  bool showColumnsLabels_ = true;
  uint8_t columnsTransparency_ = 150;
  bool columnAutoSize_ = true;
  int columnAutoSizeValue_ = 10;
  int columnCustomSize_ = 40;
  bool columnsStacked_ = false;
  bool fullStacked_ = false;
};

}  // namespace vrx
