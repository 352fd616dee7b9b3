#pragma once
// The column chart with depth: one slot per category along the X axis, one box per series
// rising from the value 0 (side by side in one row, one row per series with MultiRow, or piled
// with Stacked / FullStacked), inside the 3D frame (back plane, left plane, floor at the value
// 0), blended into the plot semi-transparently. Unstacked columns cut the scale break's band
// into their boxes.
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

class TVRXChartCTColumn3D : public TVRXChartCTAbstract {
 public:
  // The owned objects (with this component's owner as theirs), in the order BottomZMajorGrid,
  // BottomZMinorGrid, LeftZGrid, ColumnsLabels, LeftPlaneLine, BackPlaneLine, BottomPlaneLine,
  // LeftPlaneFill, BottomPlaneFill, BackPlaneFill; the initial values, ChartDepth, MultiRow,
  // MultiRowIndent, ShadedBoxes and NoEdge through their setters.
  explicit TVRXChartCTColumn3D(TComponent* owner);
  ~TVRXChartCTColumn3D() override;

  // Setters store without comparing, mark the chart type changed and repaint its chart;
  // object-valued ones copy into the held object.
  // Pixels added to the X of every column label anchor.
  int LabelsXDeviation() const { return labelsXDeviation_; }
  void SetLabelsXDeviation(int value);
  // Pixels moving column labels away from the column's end.
  int LabelsYDeviation() const { return labelsYDeviation_; }
  void SetLabelsYDeviation(int value);
  // Pixels between a column's end and its label.
  int LabelsMargin() const { return labelsMargin_; }
  void SetLabelsMargin(int value);
  bool ShowColumnsLabels() const { return showColumnsLabels_; }
  void SetShowColumnsLabels(bool value);
  TVRXChartLabel* ColumnsLabels() const { return columnsLabels_.get(); }
  void SetColumnsLabels(const TVRXChartLabel* value);
  // Opacity of the columns (0 invisible .. 255 opaque).
  uint8_t ColumnsTransparency() const { return columnsTransparency_; }
  void SetColumnsTransparency(uint8_t value);
  // Column width from the slot width, ColumnAutoSizeValue left free on each side of a group.
  bool ColumnAutoSize() const { return columnAutoSize_; }
  void SetColumnAutoSize(bool value);
  int ColumnAutoSizeValue() const { return columnAutoSizeValue_; }
  void SetColumnAutoSizeValue(int value);
  int ColumnCustomSize() const { return columnCustomSize_; }
  void SetColumnCustomSize(int value);
  // Depth D of the frame in pixels.
  int ChartDepth() const { return chartDepth_; }
  void SetChartDepth(int value);
  // Outline of the floor, pen of the X ticks.
  TVRXChartLine* BottomPlaneLine() const { return bottomPlaneLine_.get(); }
  void SetBottomPlaneLine(const TVRXChartLine* value);
  TVRXChartLine* BackPlaneLine() const { return backPlaneLine_.get(); }
  void SetBackPlaneLine(const TVRXChartLine* value);
  TVRXChartBackground* BottomPlaneFill() const { return bottomPlaneFill_.get(); }
  void SetBottomPlaneFill(const TVRXChartBackground* value);
  // Outline of the left plane, pen of the Y ticks.
  TVRXChartLine* LeftPlaneLine() const { return leftPlaneLine_.get(); }
  void SetLeftPlaneLine(const TVRXChartLine* value);
  TVRXChartBackground* LeftPlaneFill() const { return leftPlaneFill_.get(); }
  void SetLeftPlaneFill(const TVRXChartBackground* value);
  // Depth lines on the floor at the slot borders, and the vertical lines on the back plane.
  TVRXChartLine* BottomZMajorGrid() const { return bottomZMajorGrid_.get(); }
  void SetBottomZMajorGrid(const TVRXChartLine* value);
  // Depth lines on the floor at the slot centres.
  TVRXChartLine* BottomZMinorGrid() const { return bottomZMinorGrid_.get(); }
  void SetBottomZMinorGrid(const TVRXChartLine* value);
  // Depth lines on the left plane at the Y steps.
  TVRXChartLine* LeftZGrid() const { return leftZGrid_.get(); }
  void SetLeftZGrid(const TVRXChartLine* value);
  // One row of columns per series, one behind the other. On: Stacked and FullStacked off.
  bool MultiRow() const { return multiRow_; }
  void SetMultiRow(bool value);
  // Inset of each box from the front and back of its row (pixels of depth). Drawing a
  // MultiRow chart reduces it silently to what the rows leave room for.
  int MultiRowIndent() const { return multiRowIndent_; }
  void SetMultiRowIndent(int value);
  // Top and right faces darker than the front face.
  bool ShadedBoxes() const { return shadedBoxes_; }
  void SetShadedBoxes(bool value);
  // Columns without outline.
  bool NoEdge() const { return noEdge_; }
  void SetNoEdge(bool value);
  // One pile per category. On: MultiRow off; off: FullStacked off.
  bool Stacked() const { return stacked_; }
  void SetStacked(bool value);
  // Piles scaled to the Y maximum. On: Stacked on, MultiRow off.
  bool FullStacked() const { return fullStacked_; }
  void SetFullStacked(bool value);
  TVRXChartBackground* BackPlaneFill() const { return backPlaneFill_.get(); }
  void SetBackPlaneFill(const TVRXChartBackground* value);

  // Stacked piles make the data table's highest a stacked sum; unstacked columns let the
  // scale break move the Y axis's limits.
  bool StacksHighestValue() const override { return stacked_; }
  bool LetsScaleBreakMoveLimits() const override { return !stacked_; }

  // From another column 3D chart: labels, switches, sizes, deviations, margin, depth,
  // ShadedBoxes, the plane lines and fills (not BackPlaneFill), the depth grids, NoEdge and
  // the transparency (through its setter); not MultiRow, MultiRowIndent, Stacked, FullStacked
  // or BackPlaneFill. Any other source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // The 3D frame with the columns below 0 behind the floor and those above 0 in front of it.
  void Draw(TBitmap* bitmap, const TRect& rect, TVRXChartData* data, TVRXChartPersistent* owner) override;

  // The column routines, each onto one canvas; left .. bottom are the plot's front edges
  // (X0, X1, Y0, Y1). Values above 0, side by side:
  void DrawColumns(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                   TVRXChartYAxis* yAxis, bool showMarkers);
  // Values below 0, hanging from the zero line.
  void DrawColumnsNegative(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                           TVRXChartYAxis* yAxis, bool showMarkers);
  // One row per series (the last at the back), values above 0.
  void DrawMultiRowColumns(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                           TVRXChartYAxis* yAxis, bool showMarkers);
  void DrawMultiRowColumnsNegative(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                   int bottom, TVRXChartYAxis* yAxis, bool showMarkers);
  // Piles built as flat layers from the back (depth D) to the front (0); no markers, no scale
  // break. A full-stacked category whose values sum to 0 draws nothing.
  void DrawColumnsStacked(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                          TVRXChartYAxis* yAxis, bool showMarkers);
  // The plane outlines in this chart's pens (see frame3d::DrawPlaneLines).
  void DrawPlaneLines(TCanvas& canvas, bool leftHalf, const std::array<TPoint, 4>& leftPlane,
                      const std::array<TPoint, 4>& bottomPlane, const TRect& backRect, bool back, bool bottom,
                      bool left);

  // "ChartType" 7, then the element "Column3D" + suffix: ColumnsLabels, the plane lines and
  // fills and the depth grids (each with its own suffix), then "ColumnsTransparency",
  // "ShowColumnsLabels", "LabelsYDeviation", "LabelsXDeviation", "LabelsMargin",
  // "ColumnAutoSize", "ColumnAutoSizeValue", "ColumnCustomSize", "ChartDepth", "MultiRow",
  // "MultiRowIndent", "ShadedBoxes", "ColumnNoLine" (NoEdge), "Stacked", "FullStacked".
  // BackPlaneLine and BackPlaneFill are not stored. The load reads straight into the fields.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) override;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) override;

 private:
  void Touch();
  // The side-by-side and multi-row routines for one sign.
  void DrawSingleRow(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                     TVRXChartYAxis* yAxis, bool showMarkers, bool negative);
  void DrawMultiRow(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                    TVRXChartYAxis* yAxis, bool showMarkers, bool negative);

  // Declared in the order of creation.
  std::unique_ptr<TVRXChartLine> bottomZMajorGrid_;
  std::unique_ptr<TVRXChartLine> bottomZMinorGrid_;
  std::unique_ptr<TVRXChartLine> leftZGrid_;
  std::unique_ptr<TVRXChartLabel> columnsLabels_;
  std::unique_ptr<TVRXChartLine> leftPlaneLine_;
  std::unique_ptr<TVRXChartLine> backPlaneLine_;
  std::unique_ptr<TVRXChartLine> bottomPlaneLine_;
  std::unique_ptr<TVRXChartBackground> leftPlaneFill_;
  std::unique_ptr<TVRXChartBackground> bottomPlaneFill_;
  std::unique_ptr<TVRXChartBackground> backPlaneFill_;
  int labelsXDeviation_ = 0;
  int labelsYDeviation_ = 0;
  int labelsMargin_ = 4;
  bool showColumnsLabels_ = true;
  uint8_t columnsTransparency_ = 200;
  bool columnAutoSize_ = true;
  int columnAutoSizeValue_ = 30;
  int columnCustomSize_ = 40;
  int chartDepth_ = 100;
  bool multiRow_ = false;
  int multiRowIndent_ = 5;
  bool shadedBoxes_ = true;
  bool noEdge_ = false;
  bool stacked_ = false;
  bool fullStacked_ = false;
};

}  // namespace vrx
