#pragma once
// The frame of the 3D rectangular chart types (column, area and bar 3D), lying either way: a
// back plane, a left plane and a floor, with grid lines on the back plane, the value ticks,
// depth lines and labels along the value axis, the category ticks and labels along the
// category axis. Vertical (column, area): the left plane is the value axis's wall at X0, the
// floor lies at the value 0. Horizontal (bar): the floor is the value axis's wall along Y1, the
// left plane stands at the value 0. Depth is the oblique projection of the solid primitives:
// depth D moves a point D pixels right and D pixels up.
//
// A renderer builds one TVRXChartFrame3D per Draw (it measures and lays out in its
// constructor) and calls the drawing steps in its painter's order. The column chart's order:
// DrawBackPlane, DrawLeftPlane, DrawBackValueGrid, DrawBackCategoryGrid,
// DrawValueTicksAndLabels, DrawLeftOutline, DrawBackOutline (both halves), the columns below
// 0, DrawFloor, DrawCategoryTicksAndLabels, DrawFloorOutline (both halves), the columns above
// 0. The bar chart's: DrawBackPlane, DrawBackCategoryGrid, DrawBackValueGrid, DrawFloor,
// DrawValueTicksAndLabels, the left halves of the floor's and the back's outlines, the bars
// left of 0, DrawLeftPlane, DrawCategoryTicksAndLabels, the right halves and the left
// plane's outline, the bars right of 0.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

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
  // Which way the frame lies; the horizontal frame (the bar chart) has no use for xLabelGap.
  TVRXFrameOrientation orientation = foVertical;
  // Where the categories stand: in slots (column, bar) or on points (area).
  TVRXCategoryPlacement categories = cpSlots;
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

// The frame of one 3D drawing: back plane, left plane and floor with grids, ticks and labels.
class TVRXChartFrame3D : public TVRXChartFrameBox {
 public:
  // Lays out the plot in `plot` (the plot bitmap) from the chart area's edge width, inner
  // indents, the axes' ticks and fonts and the depth: the top and the right give room for the
  // depth. Vertical: the left gives room for the value ticks and labels (every label text
  // measured with the Y axis's font), the bottom for the category labels (X axis's font).
  // Horizontal: the left for the category labels and ticks, the bottom for the value labels
  // and ticks. The values map through `scale` (a drawing's, from its context) along the value
  // axis.
  TVRXChartFrame3D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data, const TVRXValueScale& scale,
                   int depth, const TVRXFrame3DStyle& style = {});
  // The same with the scale read from the area's Y axis as it stands.
  TVRXChartFrame3D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data, int depth,
                   const TVRXFrame3DStyle& style = {});

  // The depth.
  int Depth() const { return depth_; }
  // With HasSteps() the value labels stand at the ticks DrawValueTicksAndLabels says, the back
  // plane's lines at k = 0 .. StepCount().

  // The left plane's points (Plane of (X, Y0), (X, Y1) and D, X being X0, or Zero() when
  // horizontal), the floor's (Plane of (X0, Y), (X1, Y) and D, Y being Zero(), or Y1 when
  // horizontal) and the back plane (X0 + D, Y0 - D, X1 + D, Y1 - D).
  std::array<TPoint, 4> LeftPlanePoints() const;
  std::array<TPoint, 4> BottomPlanePoints() const;
  TRect BackRect() const;

  // The back plane's fill over BackRect().
  void DrawBackPlane(TVRXChartBackground& fill);
  // The left plane filled with `fill` (clear brush for cbsNone, else its solid colour) and
  // outlined in `line`'s pen; the brush is clear afterwards.
  void DrawLeftPlane(TVRXChartBackground& fill, const TVRXChartLine& line);
  // Lines across the back plane at the value steps k = 0 .. n: vertical, rows from X0 + 1 + D
  // to X1 + D in the chart area's horizontal grid pen (with its horizontal grid on);
  // horizontal, columns over the back plane's height in the vertical grid's.
  void DrawBackValueGrid();
  // Lines across the back plane at the categories' major marks (CategoryMarks) moved back by
  // D, with C > 1: vertical, columns over its height with the chart area's vertical grid on,
  // in its pen or, given, in `pen`; horizontal, rows over its width with the horizontal grid
  // on, in its pen.
  void DrawBackCategoryGrid(const TVRXChartLine* pen = nullptr);
  // The value ticks in `tickLine`, the depth line from each in `depthLine`, and the labels
  // Ticks().Text(k) + indicator. Vertical: for k = 0 .. n - 1 (a flat scale: its one level;
  // a percent axis, a scale of one step or one picked for the axis's length
  // (ScaleFollowsLength): k = 0 .. n, up to the top), the Y tick at
  // (X0, Y1 - pos(v)) and the label vertically centred on it at ValueLabelsAt(). Horizontal:
  // for k = 1 .. n (k = 0 .. n on a flat scale, a percent axis, a scale of one step or one
  // picked for the axis's length), the
  // tick at (X0 + pos(v), Y1) and the label under it, as TVRXAxisRowLabels writes them.
  // Either way the minor ticks of a logarithmic scale (Ticks().MinorValues()) follow, in the
  // minor tick settings and `tickLine`, without depth lines.
  void DrawValueTicksAndLabels(const TVRXChartLine& tickLine, const TVRXChartLine& depthLine);
  // The outlines (frame3d::DrawPlaneLines) of the left plane, of one half of the back plane
  // (its edge on the value axis's wall moved inwards by one pixel: the left edge when
  // vertical, the bottom edge when horizontal) and of one half of the floor.
  void DrawLeftOutline(const TVRXChartLine& line);
  void DrawBackOutline(const TVRXChartLine& line, bool leftHalf);
  void DrawFloorOutline(const TVRXChartLine& line, bool leftHalf);
  // The floor: filled with `fill` (clear brush for cbsNone, else its solid colour) and
  // outlined in `line`'s pen.
  void DrawFloor(TVRXChartBackground& fill, const TVRXChartLine& line);
  // With C > 1, on the category axis at the value 0: the major marks (CategoryMarks), each a
  // depth line in `majorDepth` where given and a major tick in `tickLine`; on slots the
  // centres likewise (`minorDepth`, minor ticks); then the category labels (X axis's font,
  // clear brush), as DrawCategoryLabels places them.
  void DrawCategoryTicksAndLabels(const TVRXChartLine& tickLine, const TVRXChartLine* majorDepth = nullptr,
                                  const TVRXChartLine* minorDepth = nullptr);

 private:
  void LayOutVertical(const TVRXValueScale& scale, const TVRXFrame3DStyle& style);
  void LayOutHorizontal(const TVRXValueScale& scale);
  void DrawCategoryMarks(const std::vector<int>& at, int size, TVRXChartTickTypes type,
                         const TVRXChartLine& tickLine, const TVRXChartLine* depth);

  int depth_ = 0;
};

}  // namespace vrx
