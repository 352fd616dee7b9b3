#pragma once
// The frame of the 3D rectangular chart types (column, bar and area 3D): a back plane, a left
// plane (the Y-axis wall) and a floor laid at the value 0, with grid lines on all three, the
// Y ticks and labels at the left, the X ticks, depth lines and category labels on the floor.
// Depth is the oblique projection of the solid primitives: depth D moves a point D pixels
// right and D pixels up.
//
// A renderer builds one TVRXChartFrame3D per Draw (it measures and lays out in its
// constructor) and calls the drawing steps in its painter's order. The column chart's order:
// DrawBackPlane, DrawLeftPlane, DrawBackHorizontalGrid, DrawBackVerticalGridOnSlots,
// DrawYTicksAndLabels, DrawLeftOutline, DrawBackOutline (both halves), the columns below 0,
// DrawFloor, DrawFloorGridOnSlots, DrawFloorOutline (both halves), the columns above 0.
#include <array>
#include <cstdint>
#include <functional>

#include "charttypes/VRXChartFrame2D.h"
#include "framework/core/Variant.h"
#include "framework/graphics/Types.h"

namespace vrx {

class TBitmap;
class TCanvas;
class TVRXChartArea;
class TVRXChartBackground;
class TVRXChartData;
class TVRXChartLine;
class TVRXChartScaleBreak;
class TVRXChartYAxis;

// Where the 3D chart types differ in their layout.
struct TVRXFrame3DStyle {
  // Pixels added below the text height of "1" for the category labels' row; the labels sit
  // this far below the plot's bottom (column and bar: 2; area: 15).
  int xLabelGap = 2;
  // The value a Y label shows for the value at its tick (the column chart: through the scale
  // break); none shows the tick's own value. The label column is measured on these.
  std::function<double(double)> yLabelValue;
  // The axis of a full-stacked chart: ticks and labels in percent of the maximum.
  bool percentAxis = false;
};

namespace frame3d {

// The outlines of the three planes, as the 3D chart types draw them. `leftPlane` and
// `bottomPlane` are the four points of Plane(...) (front pair first), `backRect` the back
// plane (Left, Top, Right, Bottom).
//  - left (pen leftLine, when `left`): the open polyline p0 -> p1 -> p2 -> p3 (Polyline, so
//    the pixel of p3 stays out); the same whatever `leftHalf` says.
//  - back (pen backLine, when `back`): with h = (R - L) div 2, the left half
//    (R - h, B) -> (L + 1, B) -> (L + 1, T) -> (R - h, T), the right half
//    (L + h, B) -> (R, B) -> (R, T) -> (L + h, T), each with DrawLines.
//  - floor (pen bottomLine, when `bottom`): with hf = (Q1.X - Q0.X) div 2 and
//    hb = (Q2.X - Q3.X) div 2, the left half (Q1.X - hf, Q1.Y) -> Q0 -> Q3 -> (Q2.X - hb, Q2.Y),
//    the right half (Q0.X + hf, Q0.Y) -> Q1 -> Q2 -> (Q3.X + hb, Q3.Y), each with DrawLines.
void DrawPlaneLines(TCanvas& canvas, bool leftHalf, const std::array<TPoint, 4>& leftPlane,
                    const std::array<TPoint, 4>& bottomPlane, const TRect& backRect, bool back, bool bottom,
                    bool left, const TVRXChartLine& leftLine, const TVRXChartLine& backLine,
                    const TVRXChartLine& bottomLine);

// The brush a plane is filled with: clear for an unfilled plane (cbsNone), else solid in its
// colour.
void SetPlaneBrush(TCanvas& canvas, const TVRXChartBackground& fill);
// One half of the floor's outline (as in DrawPlaneLines) in the canvas's pen.
void DrawFloorHalf(TCanvas& canvas, const std::array<TPoint, 4>& bottomPlane, bool leftHalf);
// One half of the back plane's outline in the canvas's pen, as in DrawPlaneLines but with the
// left edge at L + `leftInset` and the bottom edge at B - `bottomRaise` (the column and area
// charts: 1 and 0; the bar chart: 0 and 1).
void DrawBackHalf(TCanvas& canvas, const TRect& backRect, bool leftHalf, int leftInset, int bottomRaise);


}  // namespace frame3d

class TVRXChartFrame3D : public TVRXChartFrameBox {
 public:
  // Lays out the plot in `plot` (the plot bitmap) from the chart area's edge width, inner
  // indents, the Y axis's ticks and fonts and the depth: the top and the right give room for
  // the depth, the left for the Y ticks and labels (every label text Min + k * Step measured
  // with the Y axis's font), the bottom for the category labels (X axis's font). The values
  // map through `scale` (a drawing's, from its context) along the plot's height.
  TVRXChartFrame3D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data, const TVRXValueScale& scale,
                   int depth, const TVRXFrame3DStyle& style = {});
  // The same with the scale read from the area's Y axis as it stands.
  TVRXChartFrame3D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data, int depth,
                   const TVRXFrame3DStyle& style = {});

  // The depth.
  int Depth() const { return depth_; }
  // With HasSteps() the Y labels stand at k = 0 .. StepCount() - 1 (see DrawYTicksAndLabels),
  // the back plane's lines at k = 0 .. StepCount().

  // The left plane's points (Plane of (X0, Y0), (X0, Y1) and D), the floor's (Plane of
  // (X0, Z), (X1, Z) and D) and the back plane (X0 + D, Y0 - D, X1 + D, Y1 - D).
  std::array<TPoint, 4> LeftPlanePoints() const;
  std::array<TPoint, 4> BottomPlanePoints() const;
  TRect BackRect() const;

  // The back plane's fill over BackRect().
  void DrawBackPlane(TVRXChartBackground& fill);
  // The left plane filled with `fill` (clear brush for cbsNone, else its solid colour) and
  // outlined in `line`'s pen; the brush is clear afterwards.
  void DrawLeftPlane(TVRXChartBackground& fill, const TVRXChartLine& line);
  // Lines across the back plane at the Y steps k = 0 .. n, in the chart area's horizontal
  // grid pen (with its horizontal grid on).
  void DrawBackHorizontalGrid();
  // Vertical lines on the back plane at the slot borders x = X0 + Trunc(k * W / C) + D,
  // k = 0 .. C, in `pen` (with the chart area's vertical grid on and C > 1).
  void DrawBackVerticalGridOnSlots(const TVRXChartLine& pen);
  // Vertical lines on the back plane at the category points X0 + Trunc(k * W / (C - 1)) + D,
  // k = 0 .. C - 1, in the chart area's vertical grid pen (area charts; C > 1).
  void DrawBackVerticalGridOnCategories();
  // For k = 0 .. n - 1 (a flat scale: its one level; a percent axis: k = 0 .. n, up to its
  // 100 %): the Y tick at (X0, Y1 - pos(v)) in
  // `tickLine`, the depth line from there in `depthLine`, and the label Ticks().Text(k) +
  // indicator, vertically centred on the tick at YLabelX.
  void DrawYTicksAndLabels(const TVRXChartLine& tickLine, const TVRXChartLine& depthLine);
  // The outlines (frame3d::DrawPlaneLines) of the left plane, of one half of the back plane
  // and of one half of the floor.
  void DrawLeftOutline(const TVRXChartLine& line);
  void DrawBackOutline(const TVRXChartLine& line, bool leftHalf);
  void DrawFloorOutline(const TVRXChartLine& line, bool leftHalf);
  // The floor at the zero line: filled with `fill` (clear brush for cbsNone, else its solid
  // colour) and outlined in `line`'s pen.
  void DrawFloor(TVRXChartBackground& fill, const TVRXChartLine& line);
  // With C > 1: depth lines (`majorGrid`) and major ticks (`tickLine`) on the slot borders,
  // depth lines (`minorGrid`) and minor ticks on the slot centres, the category labels under
  // the slot centres (X axis's font, clear brush). An empty name shows its 1-based number.
  void DrawFloorGridOnSlots(const TVRXChartLine& majorGrid, const TVRXChartLine& minorGrid,
                            const TVRXChartLine& tickLine);

 private:
  void DrawCategoryLabel(int j, int x);

  int depth_ = 0;
};

}  // namespace vrx
