#pragma once
// The flat bar chart: the column chart on its side. Categories are slots stacked upward from
// the bottom of the plot, values run to the right along the bottom axis (whose scale, font and
// ticks are the chart area's Y axis object; the categories take the X axis object's font and
// ticks). Each series draws a horizontal bar per slot, or with BarsStacked one pile per slot;
// unstacked bars honour the scale break, drawn as a vertical line.
#include <cstdint>
#include <memory>
#include <string>

#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartTypes.h"

namespace vrx {

class TCanvas;
class TVRXChartLabel;
class TVRXChartLine;
class TVRXChartYAxis;

class TVRXChartCTBar : public TVRXChartCTAbstract {
 public:
  // ColumnsLabels, YLine, XLine (with this component's owner as theirs), then the initial
  // values, stored as fields (not marked changed).
  explicit TVRXChartCTBar(TComponent* owner);
  ~TVRXChartCTBar() override;

  // Setters store without comparing, mark the chart type changed and repaint its chart.
  // Pen of the value axis line (at the bottom) and of the value ticks; the held line itself
  // is ignored.
  TVRXChartLine* YLine() const { return yLine_.get(); }
  void SetYLine(const TVRXChartLine* value);
  // Pen of the category axis line (at the value 0) and of the category ticks.
  TVRXChartLine* XLine() const { return xLine_.get(); }
  void SetXLine(const TVRXChartLine* value);
  // Pixels moving every value label away from the bar's end along the value axis.
  int LabelsXDeviation() const { return labelsXDeviation_; }
  void SetLabelsXDeviation(int value);
  // Pixels added to the Y of every value label.
  int LabelsYDeviation() const { return labelsYDeviation_; }
  void SetLabelsYDeviation(int value);
  // Pixels between a bar's end and its value label.
  int LabelsMargin() const { return labelsMargin_; }
  void SetLabelsMargin(int value);
  // Appearance of the value labels; the setter copies.
  TVRXChartLabel* ColumnsLabels() const { return columnsLabels_.get(); }
  void SetColumnsLabels(const TVRXChartLabel* value);
  // Opacity of bars, markers, labels and break lines (0 invisible .. 255 opaque).
  uint8_t ColumnsTransparency() const { return columnsTransparency_; }
  void SetColumnsTransparency(uint8_t value);
  // Bar thickness from the slot height less ColumnAutoSizeValue above and below, shared
  // among the series; otherwise ColumnCustomSize.
  bool ColumnAutoSize() const { return columnAutoSize_; }
  void SetColumnAutoSize(bool value);
  int ColumnAutoSizeValue() const { return columnAutoSizeValue_; }
  void SetColumnAutoSizeValue(int value);
  int ColumnCustomSize() const { return columnCustomSize_; }
  void SetColumnCustomSize(int value);
  // One pile per category. Switching it off also switches FullStacked off.
  bool BarsStacked() const { return barsStacked_; }
  void SetBarsStacked(bool value);
  // Piles scaled to the value axis's maximum. Switching it on also switches BarsStacked on.
  bool FullStacked() const { return fullStacked_; }
  void SetFullStacked(bool value);
  bool ShowColumnsLabels() const { return showColumnsLabels_; }
  void SetShowColumnsLabels(bool value);

  bool StacksHighestValue() const override { return barsStacked_; }
  bool LetsScaleBreakMoveLimits() const override { return !barsStacked_; }

  // From another bar chart: labels, switches, sizes, margins, deviations, transparency
  // (through its setter), BarsStacked and the two lines' settings; not FullStacked. Any other
  // source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // The transposed frame (category labels on the left, value labels under the plot, grids on
  // the slot borders and at the value steps) with the bars blended in.
  void Draw(TBitmap* bitmap, const TRect& rect, TVRXChartData* data, TVRXChartPersistent* owner) override;

  // The bars of all series side by side in every slot, the first series lowest; then the
  // scale break's lines. Note the order of the edges: top and bottom first.
  void DrawBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                TVRXChartYAxis* yAxis, bool showMarkers);
  // One pile per category: negative values leftward from 0 first, then positive ones
  // rightward. No markers, no scale break; showMarkers is not used.
  void DrawBarsStacked(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                       TVRXChartYAxis* yAxis, bool showMarkers);

  // "ChartType" 4, then the element "Bar" + suffix: ColumnsLabels, then
  // "ColumnsTransparency", "ShowColumnsLabels", "LabelsYDeviation", "LabelsXDeviation",
  // "LabelsMargin", "BarsStacked", "FullStacked", "ColumnAutoSize", "ColumnAutoSizeValue",
  // "ColumnCustomSize". The lines are not stored. The load reads straight into the fields.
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
  uint8_t columnsTransparency_ = 150;
  bool columnAutoSize_ = true;
  int columnAutoSizeValue_ = 10;
  int columnCustomSize_ = 30;
  bool barsStacked_ = false;
  bool fullStacked_ = false;
  bool showColumnsLabels_ = true;
};

}  // namespace vrx
