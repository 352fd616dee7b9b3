#pragma once
// The column chart with depth: one slot per category along the X axis, one box per series
// rising from the value 0 (side by side in one row, one row per series with MultiRow, or piled
// with Stacked / FullStacked), inside the 3D frame (back plane, left plane, floor at the value
// 0), blended into the plot semi-transparently. Unstacked columns cut the scale break's band
// into their boxes.
#include <cstdint>
#include <memory>
#include <string>

#include "charttypes/VRXChartSolid3D.h"

namespace vrx {

class TCanvas;
class TVRXChartLine;

// The 3D column chart: vertical boxes per category, side by side, in rows or stacked.
class TVRXChartCTColumn3D : public TVRXChartSolid3D {
 public:
  // The owned objects (with this component's owner as theirs): those of the shared base,
  // then BottomZMajorGrid, BottomZMinorGrid and LeftZGrid; the initial values, ChartDepth,
  // MultiRow, MultiRowIndent, ShadedBoxes and NoEdge through their setters. MultiRow on
  // turns Stacked and FullStacked off.
  explicit TVRXChartCTColumn3D(TComponent* owner);
  ~TVRXChartCTColumn3D() override;

  // Depth lines on the floor at the slot borders, and the vertical lines on the back plane.
  TVRXChartLine* BottomZMajorGrid() const { return bottomZMajorGrid_.get(); }
  void SetBottomZMajorGrid(const TVRXChartLine* value);
  // Depth lines on the floor at the slot centres.
  TVRXChartLine* BottomZMinorGrid() const { return bottomZMinorGrid_.get(); }
  void SetBottomZMinorGrid(const TVRXChartLine* value);
  // Depth lines on the left plane at the Y steps.
  TVRXChartLine* LeftZGrid() const { return leftZGrid_.get(); }
  void SetLeftZGrid(const TVRXChartLine* value);

  // From another column 3D chart: labels, switches, sizes, deviations, margin, depth,
  // ShadedBoxes, the plane lines and fills (not BackPlaneFill), the depth grids, NoEdge and
  // the transparency (through its setter); not MultiRow, MultiRowIndent, Stacked, FullStacked
  // or BackPlaneFill. Any other source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // The 3D frame with the columns below 0 behind the floor and those above 0 in front of it.
  void Draw(const TVRXChartDrawContext& context) override;

  // The column routines, each onto one canvas; left .. bottom are the plot's front edges
  // (X0, X1, Y0, Y1). Values above 0, side by side:
  void DrawColumns(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                   const TVRXValueScale& scale, bool showMarkers);
  // Values below 0, hanging from the zero line.
  void DrawColumnsNegative(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                           const TVRXValueScale& scale, bool showMarkers);
  // One row per series (the last at the back), values above 0.
  void DrawMultiRowColumns(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                           const TVRXValueScale& scale, bool showMarkers);
  void DrawMultiRowColumnsNegative(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                   int bottom, const TVRXValueScale& scale, bool showMarkers);
  // Piles built as flat layers from the back (depth D) to the front (0); no markers, no scale
  // break. A full-stacked category whose values sum to 0 draws nothing.
  void DrawColumnsStacked(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                          const TVRXValueScale& scale, bool showMarkers);
 private:
  void DrawForm(TSolidForm form, bool negative, TCanvas& canvas, TVRXChartData* data, const TRect& plot,
                const TVRXValueScale& scale, bool showMarkers) override;
  // The side-by-side and multi-row routines for one sign.
  void DrawSingleRow(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                     const TVRXValueScale& scale, bool showMarkers, bool negative);
  void DrawMultiRow(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                    const TVRXValueScale& scale, bool showMarkers, bool negative);

  // The depth grids come after the common parts in the state document.
  void SaveOwnParts(const IVRXXmlNode& element) override;
  void LoadOwnParts(const IVRXXmlNode& element) override;

  std::unique_ptr<TVRXChartLine> bottomZMajorGrid_;
  std::unique_ptr<TVRXChartLine> bottomZMinorGrid_;
  std::unique_ptr<TVRXChartLine> leftZGrid_;
};

}  // namespace vrx
