/*
 * Lays out and draws the walls, grids, ticks and labels around a 3D plot. The constructor turns
 * the space left in the bitmap into a front rectangle (x0_, y0_, x1_, y1_), a fitted scale, the
 * position of value 0 and the label positions. The drawing methods take their coordinates from
 * these, and the three planes all come from that rectangle and depth_, so their edges meet. The
 * steps share one canvas, so each sets the pen, brush or font it relies on before drawing. The
 * caller picks the order of the steps, and what is painted later covers what is already there.
 */
#include "charttypes/VRXChartFrame3D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"

namespace vrx {

namespace {

// Callers do their arithmetic in 64 bits and narrow only here, so an extreme coordinate is pinned
// to the int range instead of wrapping to the other side of the plot.
TPoint Pt(int64_t x, int64_t y) { return TPoint{ClampToInt(x), ClampToInt(y)}; }

}  // namespace

namespace frame3d {

void SetPlaneBrush(TCanvas& canvas, const TVRXChartBackground& fill) {
  if (fill.Style() == cbsNone) {
    canvas.Brush()->SetStyle(bsClear);
  } else {
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(fill.SolidColor());
  }
}

// Each half is measured from its far end, so an odd width leaves no gap in the middle. With q0.X =
// 10 and q1.X = 21, hf is 5: the left half starts at 16 and runs to 10, the right half starts at
// 15 and runs to 21.
void DrawFloorHalf(TCanvas& canvas, const std::array<TPoint, 4>& bottomPlane, bool leftHalf) {
  const TPoint q0 = bottomPlane[0], q1 = bottomPlane[1], q2 = bottomPlane[2], q3 = bottomPlane[3];
  const int64_t hf = (int64_t{q1.X} - q0.X) / 2;
  const int64_t hb = (int64_t{q2.X} - q3.X) / 2;
  if (leftHalf)
    DrawLines({Pt(q1.X - hf, q1.Y), q0, q3, Pt(q2.X - hb, q2.Y)}, canvas);
  else
    DrawLines({Pt(q0.X + hf, q0.Y), q1, q2, Pt(q3.X + hb, q3.Y)}, canvas);
}

// h comes from the full width, before the inset, so leftInset moves only the outer left edge and
// the middle stays put. With Left = 10, Right = 30 and an inset of 1, the left half runs from 20
// to 11. The right half ignores leftInset, but bottomRaise applies to both halves, keeping their
// bottom edges on one row.
void DrawBackHalf(TCanvas& canvas, const TRect& backRect, bool leftHalf, int leftInset, int bottomRaise) {
  const int64_t lb = backRect.Left, tb = backRect.Top, rb = backRect.Right;
  const int64_t bb = int64_t{backRect.Bottom} - bottomRaise, le = lb + leftInset;
  const int64_t h = (rb - lb) / 2;
  if (leftHalf)
    DrawLines({Pt(rb - h, bb), Pt(le, bb), Pt(le, tb), Pt(rb - h, tb)}, canvas);
  else
    DrawLines({Pt(lb + h, bb), Pt(rb, bb), Pt(rb, tb), Pt(lb + h, tb)}, canvas);
}

void DrawPlaneLines(TCanvas& canvas, bool leftHalf, const std::array<TPoint, 4>& leftPlane,
                    const std::array<TPoint, 4>& bottomPlane, const TRect& backRect, bool back, bool bottom,
                    bool left, const TVRXChartLine& leftLine, const TVRXChartLine& backLine,
                    const TVRXChartLine& bottomLine) {
  // Each plane selects its own pen right before drawing, so skipping one plane does not change the
  // look of the others. Where edges meet, the later plane's line lies on top: left, then back,
  // then floor.
  if (left) {
    leftLine.SetupCanvasPen(canvas.Pen());
    canvas.Polyline(std::span<const TPoint>(leftPlane.data(), leftPlane.size()));
  }
  if (back) {
    backLine.SetupCanvasPen(canvas.Pen());
    DrawBackHalf(canvas, backRect, leftHalf, 1, 0);
  }
  if (bottom) {
    bottomLine.SetupCanvasPen(canvas.Pen());
    DrawFloorHalf(canvas, bottomPlane, leftHalf);
  }
}

}  // namespace frame3d

TVRXChartFrame3D::TVRXChartFrame3D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data, int depth,
                                   const TVRXFrame3DStyle& style)
    : TVRXChartFrame3D(plot, area, data, TVRXValueScale(*area.YAxis()), depth, style) {}

// The ticks go to the base class before either layout runs, because the vertical layout measures
// their texts. The layout then replaces scale_ with one fitted to the final plot length.
TVRXChartFrame3D::TVRXChartFrame3D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data,
                                   const TVRXValueScale& scale, int depth, const TVRXFrame3DStyle& style)
    : TVRXChartFrameBox(plot, area, data, TVRXValueTicks(scale, false, style.percentAxis, style.yLabelValue),
                        scale, style.orientation, style.categories),
      depth_(depth) {
  if (Horizontal())
    LayOutHorizontal(scale);
  else
    LayOutVertical(scale, style);
}

// The order matters: the left and right edges are fixed first, then the category labels to keep
// are chosen, and only then is the bottom edge set from the room those labels need. The scale is
// fitted once the edges stand, and zero_ is read last because it depends on both.
void TVRXChartFrame3D::LayOutVertical(const TVRXValueScale& scale, const TVRXFrame3DStyle& style) {
  const int bw = plot_->Width(), bh = plot_->Height();
  auto [left, top, right, bottom] = Room(depth_);

  const int t = FrameTickAllowance(yAxis_->MajorTick(), yAxis_->MajorTickSize(), yAxis_->MinorTick(),
                                   yAxis_->MinorTickSize());
  left = SaturatingAdd(left, t);

  // The label column holds the texts the labels will show (without the ValIndicator).
  canvas_->SetFont(yAxis_->Font());
  // Text 0 is measured even without steps, so a flat scale still gets a column wide enough for its
  // one label.
  int labelW = canvas_->TextWidth(ticks_.Text(0));
  if (HasSteps())
    for (int k = 1; k <= StepCount(); ++k) labelW = std::max(labelW, canvas_->TextWidth(ticks_.Text(k)));
  labelW = SaturatingAdd(labelW, 4);
  // Taken before the label width is added; subtracting t cancels the tick allowance added above.
  // If Room gives left = 20, t = 6 and the widest text is 20, then labelW is 24, the labels start
  // at 26 - 6 - 15 = 5, left becomes 50 and x0_ is 51.
  valueLabelsAt_ = ClampToInt(int64_t{left} - t - 15);
  left = SaturatingAdd(left, labelW);

  x0_ = SaturatingAdd(left, 1);
  x1_ = ClampToInt(int64_t{bw} - 1 - right);
  KeepCategoryLabelsUnderPlot();

  // The category label row: one cell high, or as high as the tallest turned label kept.
  bottom = ClampToInt(int64_t{bottom} + CategoryLabelRoom() + style.xLabelGap);

  y0_ = SaturatingAdd(top, 1);
  // For a height of 300, a bottom of 10, a label room of 14 and a gap of 2, bottom becomes 26, y1_
  // is 273 and the labels start at 275. The row then ends at 289, just where the original bottom
  // margin begins.
  y1_ = ClampToInt(int64_t{bh} - 1 - bottom);
  categoryLabelsAt_ = SaturatingAdd(y1_, style.xLabelGap);
  scale_ = scale.Along(H());
  zero_ = ValueAt(0.0);
}

void TVRXChartFrame3D::LayOutHorizontal(const TVRXValueScale& scale) {
  const TVRXChartAxis& xAxis = *area_->XAxis();
  const int bw = plot_->Width(), bh = plot_->Height();
  auto [left, top, right, bottom] = Room(depth_);

  // The category label column at the left (as wide as the widest name kept, or the widest
  // turned label kept), then the room for the category ticks; the value label row at the
  // bottom, one "0,0" high in the category font, then the value ticks' room.
  canvas_->SetFont(xAxis.Font());
  categoryLabelsAt_ = SaturatingAdd(left, 1);
  left = SaturatingAdd(left, FrameBarTickRoom(xAxis));
  const int th = canvas_->TextHeight("0,0");
  // Taken before the tick room is added to bottom, so the labels sit below the ticks. With a
  // height of 300, bottom = 10, th = 14 and a tick room of 6, the labels start at 276 and y1_ is
  // 270, leaving the 6 pixels between them for ticks.
  valueLabelsAt_ = ClampToInt(int64_t{bh} - bottom - th);
  bottom = SaturatingAdd(bottom, FrameBarTickRoom(*yAxis_));
  y0_ = SaturatingAdd(top, 1);
  y1_ = ClampToInt(int64_t{bh} - bottom - th);
  // The top and bottom edges must be final before the labels are chosen, and the choice must
  // precede x0_, since the width of the kept labels pushes the plot's left edge to the right.
  KeepCategoryLabels(H());
  const int catW = CategoryLabelRoom();

  x0_ = ClampToInt(int64_t{left} + catW + 1);
  x1_ = ClampToInt(int64_t{bw} - 1 - right);
  scale_ = scale.Along(W());
  zero_ = ValueAt(0.0);
}

std::array<TPoint, 4> TVRXChartFrame3D::LeftPlanePoints() const {
  const int x = Horizontal() ? zero_ : x0_;
  // The front edge is given top first, so the points run front top, front bottom, back bottom,
  // back top. With x = 51, y0_ = 20, y1_ = 273 and a depth of 10 they are (51,20), (51,273),
  // (61,263), (61,10). The outline methods depend on this order.
  return Plane(*canvas_, TPoint{x, y0_}, TPoint{x, y1_}, depth_);
}

std::array<TPoint, 4> TVRXChartFrame3D::BottomPlanePoints() const {
  const int y = Horizontal() ? y1_ : zero_;
  return Plane(*canvas_, TPoint{x0_, y}, TPoint{x1_, y}, depth_);
}

TRect TVRXChartFrame3D::BackRect() const {
  return TRect{SaturatingAdd(x0_, depth_), SaturatingSub(y0_, depth_), SaturatingAdd(x1_, depth_),
               SaturatingSub(y1_, depth_)};
}

void TVRXChartFrame3D::DrawBackPlane(TVRXChartBackground& fill) { fill.DrawBackground(*canvas_, BackRect()); }

void TVRXChartFrame3D::DrawLeftPlane(TVRXChartBackground& fill, const TVRXChartLine& line) {
  frame3d::SetPlaneBrush(*canvas_, fill);
  line.SetupCanvasPen(canvas_->Pen());
  const std::array<TPoint, 4> pts = LeftPlanePoints();
  fill.DrawBackgroundReg(*canvas_, std::span<const TPoint>(pts.data(), pts.size()));
  canvas_->Brush()->SetStyle(bsClear);
}

void TVRXChartFrame3D::DrawBackValueGrid() {
  if (Horizontal()) {
    // The pen is set before the grid is tested, so the canvas is left holding the grid pen even
    // when no line is drawn.
    area_->MajorGridLineVertical()->SetupCanvasPen(canvas_->Pen());
    if (!area_->MajorGridVertical() || !HasSteps()) return;
    const TRect back = BackRect();
    for (int k = 0; k <= StepCount(); ++k) {
      const int x = ClampToInt(int64_t{x0_} + Pos(StepValue(k)) + depth_);
      DrawLine(x, back.Bottom, x, back.Top, *canvas_);
    }
    return;
  }
  area_->MajorGridLineHorizontal()->SetupCanvasPen(canvas_->Pen());
  if (!area_->MajorGridHorizontal() || !HasSteps()) return;
  // Starts one pixel right of the back plane's left edge, the same column where the vertical
  // frame's inset back outline stands.
  const int xl = ClampToInt(int64_t{x0_} + 1 + depth_);
  const int xr = SaturatingAdd(x1_, depth_);
  for (int k = 0; k <= StepCount(); ++k) {
    // Rows count downwards, so both the value and the depth are subtracted: y1_ = 273, a position
    // of 40 and a depth of 10 give row 223.
    const int y = ClampToInt(int64_t{y1_} - Pos(StepValue(k)) - depth_);
    DrawLine(xl, y, xr, y, *canvas_);
  }
}

void TVRXChartFrame3D::DrawBackCategoryGrid(const TVRXChartLine* pen) {
  const TRect back = BackRect();
  if (Horizontal()) {
    area_->MajorGridLineHorizontal()->SetupCanvasPen(canvas_->Pen());
    if (!area_->MajorGridHorizontal() || cols_ <= 1) return;
    for (int y : CategoryMarks()) {
      const int yb = ClampToInt(int64_t{y} - depth_);
      // A given pen replaces the grid pen in both orientations, but the area's grid switch still
      // decides whether lines appear at all.
      if (pen != nullptr) pen->SetupCanvasPen(canvas_->Pen());
      DrawLine(back.Left, yb, back.Right, yb, *canvas_);
    }
    return;
  }
  area_->MajorGridLineVertical()->SetupCanvasPen(canvas_->Pen());
  if (!area_->MajorGridVertical() || cols_ <= 1) return;
  for (int x : CategoryMarks()) {
    const int xb = ClampToInt(int64_t{x} + depth_);
    if (pen != nullptr) pen->SetupCanvasPen(canvas_->Pen());
    DrawLine(xb, back.Bottom, xb, back.Top, *canvas_);
  }
}

void TVRXChartFrame3D::DrawValueTicksAndLabels(const TVRXChartLine& tickLine, const TVRXChartLine& depthLine) {
  canvas_->SetFont(yAxis_->Font());
  canvas_->Brush()->SetStyle(bsClear);
  if (!HasSteps()) return;
  const std::string indicator = ticks_.Indicator(*data_);
  // One end of the scale gets its back-plane line only (the top; the minimum when
  // horizontal); a flat scale's one level is labelled, and a percent axis reads its whole
  // range. A scale of one step labels both ends: one label alone gives no scale to read. A
  // scale picked for the axis's length (nice or logarithmic) ends at ticks just beyond the
  // data: unlabelled, the top one would leave the largest values without a number.
  const bool both = ticks_.Flat() || ticks_.Percent() || StepCount() < 2 || yAxis_->ScaleFollowsLength();
  if (Horizontal()) {
    const int e = area_->Edge()->Width();
    TVRXAxisRowLabels labels(*canvas_, e, SaturatingSub(plot_->Width(), e));
    for (int k = both ? 0 : 1; k <= StepCount(); ++k) {
      const int x = ValueAt(StepValue(k));
      DrawXTick(*canvas_, x, y1_, yAxis_->MajorTickSize(), yAxis_->MajorTick(), tickLine);
      depthLine.SetupCanvasPen(canvas_->Pen());
      Line(*canvas_, TPoint{x, y1_}, depth_);
      labels.Add(x, valueLabelsAt_, ticks_.Text(k), indicator, k == StepCount());
    }
    labels.Finish();
    for (const double v : ticks_.MinorValues())
      DrawXTick(*canvas_, ValueAt(v), y1_, yAxis_->MinorTickSize(), yAxis_->MinorTick(), tickLine);
    return;
  }
  // Flat is tested first because it also makes `both` true, yet only level 0 is wanted. With 5
  // steps the labels cover k = 0 to 4, or 0 to 5 when both ends are labelled.
  const int last = ticks_.Flat() ? 0 : both ? StepCount() : StepCount() - 1;
  // A tick on the row of the one before would paint its lines again and overprint that
  // label: drawn once, so that a scale of more steps than rows costs the rows.
  bool any = false;
  int lastY = 0;
  for (int k = 0; k <= last; ++k) {
    const int y = ValueAt(StepValue(k));
    if (any && y == lastY) continue;
    any = true;
    lastY = y;
    DrawYTick(*canvas_, x0_, y, yAxis_->MajorTickSize(), yAxis_->MajorTick(), tickLine);
    // The tick above was drawn with tickLine, so the depth pen has to be chosen again on every
    // pass.
    depthLine.SetupCanvasPen(canvas_->Pen());
    Line(*canvas_, TPoint{x0_, y}, depth_);
    const std::string text = ticks_.Text(k);
    const int h = canvas_->TextHeight(text);
    canvas_->Brush()->SetStyle(bsClear);
    canvas_->TextOut(valueLabelsAt_, ClampToInt(int64_t{y} - h / 2), text + indicator);
  }
  for (const double v : ticks_.MinorValues())
    DrawYTick(*canvas_, x0_, ValueAt(v), yAxis_->MinorTickSize(), yAxis_->MinorTick(), tickLine);
}

void TVRXChartFrame3D::DrawLeftOutline(const TVRXChartLine& line) {
  line.SetupCanvasPen(canvas_->Pen());
  const std::array<TPoint, 4> pts = LeftPlanePoints();
  canvas_->Polyline(std::span<const TPoint>(pts.data(), pts.size()));
}

void TVRXChartFrame3D::DrawBackOutline(const TVRXChartLine& line, bool leftHalf) {
  line.SetupCanvasPen(canvas_->Pen());
  if (Horizontal())
    frame3d::DrawBackHalf(*canvas_, BackRect(), leftHalf, 0, 1);
  else
    frame3d::DrawBackHalf(*canvas_, BackRect(), leftHalf, 1, 0);
}

void TVRXChartFrame3D::DrawFloorOutline(const TVRXChartLine& line, bool leftHalf) {
  line.SetupCanvasPen(canvas_->Pen());
  frame3d::DrawFloorHalf(*canvas_, BottomPlanePoints(), leftHalf);
}

// Unlike DrawLeftPlane, this leaves the plane's brush on the canvas, so a step that follows and
// writes text must clear the brush itself, as both label methods do.
void TVRXChartFrame3D::DrawFloor(TVRXChartBackground& fill, const TVRXChartLine& line) {
  frame3d::SetPlaneBrush(*canvas_, fill);
  line.SetupCanvasPen(canvas_->Pen());
  const std::array<TPoint, 4> pts = BottomPlanePoints();
  fill.DrawBackgroundReg(*canvas_, std::span<const TPoint>(pts.data(), pts.size()));
}

void TVRXChartFrame3D::DrawCategoryMarks(const std::vector<int>& at, int size, TVRXChartTickTypes type,
                                         const TVRXChartLine& tickLine, const TVRXChartLine* depth) {
  for (int p : at) {
    // Marks stand on the line of value 0, not on the plot's edge, so they move with the scale.
    // With zero_ = 200, a mark at 80 has its foot at (80,200) in a vertical frame and at (200,80)
    // in a horizontal one.
    const TPoint foot = Horizontal() ? TPoint{zero_, p} : TPoint{p, zero_};
    if (depth != nullptr) {
      depth->SetupCanvasPen(canvas_->Pen());
      Line(*canvas_, foot, depth_);
    }
    if (Horizontal())
      DrawYTick(*canvas_, foot.X, foot.Y, size, type, tickLine);
    else
      DrawXTick(*canvas_, foot.X, foot.Y, size, type, tickLine);
  }
}

void TVRXChartFrame3D::DrawCategoryTicksAndLabels(const TVRXChartLine& tickLine, const TVRXChartLine* majorDepth,
                                                  const TVRXChartLine* minorDepth) {
  const TVRXChartAxis& xAxis = *area_->XAxis();
  canvas_->SetFont(xAxis.Font());
  canvas_->Brush()->SetStyle(bsClear);
  // With one category or none there is nothing to separate, so marks and labels are both left out;
  // the font and the clear brush are already set by then.
  if (cols_ <= 1) return;
  DrawCategoryMarks(CategoryMarks(), xAxis.MajorTickSize(), xAxis.MajorTick(), tickLine, majorDepth);
  if (placement_ == cpSlots)
    DrawCategoryMarks(SlotCentres(), xAxis.MinorTickSize(), xAxis.MinorTick(), tickLine, minorDepth);
  SelectCategoryFont();
  DrawCategoryLabels();
}

}  // namespace vrx
