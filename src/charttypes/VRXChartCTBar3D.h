#pragma once
// The bar chart with depth: the column 3D chart on its side. Categories are slots stacked
// upwards along the vertical axis (the first at the bottom), values run along the horizontal
// axis (scale, font, ticks and scale break of the chart area's Y axis). Each series is a box
// from 0 to its value, side by side within its slot, one row per series with MultiRow, or
// piled with Stacked / FullStacked, inside a frame of back plane, floor (along the plot's
// bottom edge) and the zero wall (the plane standing at the value 0), blended into the plot
// semi-transparently.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "charttypes/VRXChartTypes.h"

namespace vrx {

class TCanvas;
class TVRXChartBackground;
class TVRXChartLabel;
class TVRXChartLine;
class TVRXChartYAxis;

class TVRXChartCTBar3D : public TVRXChartCTAbstract {
 public:
  // The owned objects (with this component's owner as theirs), in the order ColumnsLabels,
  // LeftPlaneLine, BottomPlaneLine, BackPlaneLine, LeftPlaneFill, BottomPlaneFill,
  // BackPlaneFill; ChartDepth, MultiRow, MultiRowIndent and ShadedBoxes through their setters.
  explicit TVRXChartCTBar3D(TComponent* owner);
  ~TVRXChartCTBar3D() override;

  // Setters store without comparing, mark the chart type changed and repaint its chart;
  // object-valued ones copy into the held object.
  // Pixels added to the X of bar labels.
  int LabelsXDeviation() const { return labelsXDeviation_; }
  void SetLabelsXDeviation(int value);
  // Pixels moving bar labels vertically (multi-row bars do not use it).
  int LabelsYDeviation() const { return labelsYDeviation_; }
  void SetLabelsYDeviation(int value);
  // Pixels between a bar's end and its label.
  int LabelsMargin() const { return labelsMargin_; }
  void SetLabelsMargin(int value);
  TVRXChartLabel* ColumnsLabels() const { return columnsLabels_.get(); }
  void SetColumnsLabels(const TVRXChartLabel* value);
  // Opacity of the bars (0 invisible .. 255 opaque).
  uint8_t ColumnsTransparency() const { return columnsTransparency_; }
  void SetColumnsTransparency(uint8_t value);
  // Bar thickness from the slot height, ColumnAutoSizeValue left free above and below a group.
  bool ColumnAutoSize() const { return columnAutoSize_; }
  void SetColumnAutoSize(bool value);
  int ColumnAutoSizeValue() const { return columnAutoSizeValue_; }
  void SetColumnAutoSizeValue(int value);
  int ColumnCustomSize() const { return columnCustomSize_; }
  void SetColumnCustomSize(int value);
  // Depth D of the frame in pixels.
  int ChartDepth() const { return chartDepth_; }
  void SetChartDepth(int value);
  // Outline of the floor, pen of the category ticks.
  TVRXChartLine* BottomPlaneLine() const { return bottomPlaneLine_.get(); }
  void SetBottomPlaneLine(const TVRXChartLine* value);
  TVRXChartLine* BackPlaneLine() const { return backPlaneLine_.get(); }
  void SetBackPlaneLine(const TVRXChartLine* value);
  TVRXChartBackground* BottomPlaneFill() const { return bottomPlaneFill_.get(); }
  void SetBottomPlaneFill(const TVRXChartBackground* value);
  // Outline of the zero wall, pen of the value ticks.
  TVRXChartLine* LeftPlaneLine() const { return leftPlaneLine_.get(); }
  void SetLeftPlaneLine(const TVRXChartLine* value);
  TVRXChartBackground* LeftPlaneFill() const { return leftPlaneFill_.get(); }
  void SetLeftPlaneFill(const TVRXChartBackground* value);
  // One row of bars per series, one behind the other; no coupling to Stacked.
  bool MultiRow() const { return multiRow_; }
  void SetMultiRow(bool value);
  // Inset of each box from the front and back of its row. Drawing multi-row bars reduces it
  // silently to what the rows leave room for.
  int MultiRowIndent() const { return multiRowIndent_; }
  void SetMultiRowIndent(int value);
  bool ShadedBoxes() const { return shadedBoxes_; }
  void SetShadedBoxes(bool value);
  bool NoEdge() const { return noEdge_; }
  void SetNoEdge(bool value);
  // One bar per category. On: MultiRow off; off: FullStacked off.
  bool Stacked() const { return stacked_; }
  void SetStacked(bool value);
  // Stacked bars scaled to the axis maximum. On: Stacked on, MultiRow off.
  bool FullStacked() const { return fullStacked_; }
  void SetFullStacked(bool value);
  bool ShowColumnsLabels() const { return showColumnsLabels_; }
  void SetShowColumnsLabels(bool value);
  TVRXChartBackground* BackPlaneFill() const { return backPlaneFill_.get(); }
  void SetBackPlaneFill(const TVRXChartBackground* value);

  bool StacksHighestValue() const override { return stacked_; }
  bool LetsScaleBreakMoveLimits() const override { return !stacked_; }

  // From another bar 3D chart: everything but MultiRow, MultiRowIndent, Stacked, FullStacked
  // and BackPlaneFill. Any other source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // The frame, the bars left of 0 behind the zero wall, the bars right of 0 in front of it.
  void Draw(TBitmap* bitmap, const TRect& rect, TVRXChartData* data, TVRXChartPersistent* owner) override;

  // The bar routines, each onto one canvas; top, bottom, left, right are the plot's edges
  // (Y0, Y1, X0, X1; note the order).
  void DrawBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                TVRXChartYAxis* yAxis, bool showMarkers);
  void DrawBarsNegative(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                        TVRXChartYAxis* yAxis, bool showMarkers);
  void DrawMultiRowBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                        TVRXChartYAxis* yAxis, bool showMarkers);
  void DrawMultiRowBarsNegative(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                int right, TVRXChartYAxis* yAxis, bool showMarkers);
  // Flat layers from the back (depth D) to the front; no markers, no scale break. A
  // full-stacked category whose values sum to 0 draws nothing.
  void DrawBarsStacked(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                       TVRXChartYAxis* yAxis, bool showMarkers);
  // One half of the floor and back outlines; with leftHalf false also the zero wall's outline.
  void DrawPlaneLines(TCanvas& canvas, bool leftHalf, const std::array<TPoint, 4>& leftPlane,
                      const std::array<TPoint, 4>& bottomPlane, const TRect& backRect);

  // "ChartType" 5, then the element "Bar3D" + suffix with ColumnsLabels, LeftPlaneLine,
  // BottomPlaneLine, BottomPlaneFill, LeftPlaneFill and the value elements ("ColumnNoLine" is
  // NoEdge). BackPlaneLine and BackPlaneFill are not stored. The load reads into the fields.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) override;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) override;

 private:
  void Touch();
  void DrawSingleRow(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                     TVRXChartYAxis* yAxis, bool showMarkers, bool negative);
  void DrawMultiRow(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                    TVRXChartYAxis* yAxis, bool showMarkers, bool negative);

  // Declared in the order of creation.
  std::unique_ptr<TVRXChartLabel> columnsLabels_;
  std::unique_ptr<TVRXChartLine> leftPlaneLine_;
  std::unique_ptr<TVRXChartLine> bottomPlaneLine_;
  std::unique_ptr<TVRXChartLine> backPlaneLine_;
  std::unique_ptr<TVRXChartBackground> leftPlaneFill_;
  std::unique_ptr<TVRXChartBackground> bottomPlaneFill_;
  std::unique_ptr<TVRXChartBackground> backPlaneFill_;
  int labelsXDeviation_ = 0;
  int labelsYDeviation_ = 0;
  int labelsMargin_ = 4;
  uint8_t columnsTransparency_ = 200;
  bool columnAutoSize_ = true;
  int columnAutoSizeValue_ = 10;
  int columnCustomSize_ = 20;
  int chartDepth_ = 100;
  bool multiRow_ = false;
  int multiRowIndent_ = 5;
  bool shadedBoxes_ = true;
  bool noEdge_ = false;
  bool stacked_ = false;
  bool fullStacked_ = false;
  bool showColumnsLabels_ = true;
};

}  // namespace vrx
