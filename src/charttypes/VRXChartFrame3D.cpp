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

void DrawFloorHalf(TCanvas& canvas, const std::array<TPoint, 4>& bottomPlane, bool leftHalf) {
  const TPoint q0 = bottomPlane[0], q1 = bottomPlane[1], q2 = bottomPlane[2], q3 = bottomPlane[3];
  const int64_t hf = (int64_t{q1.X} - q0.X) / 2;
  const int64_t hb = (int64_t{q2.X} - q3.X) / 2;
  if (leftHalf)
    DrawLines({Pt(q1.X - hf, q1.Y), q0, q3, Pt(q2.X - hb, q2.Y)}, canvas);
  else
    DrawLines({Pt(q0.X + hf, q0.Y), q1, q2, Pt(q3.X + hb, q3.Y)}, canvas);
}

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

TVRXChartFrame3D::TVRXChartFrame3D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data,
                                   const TVRXValueScale& scale, int depth, const TVRXFrame3DStyle& style)
    : TVRXChartFrameBox(plot, area, data, TVRXValueTicks(scale, false, style.percentAxis, style.yLabelValue),
                        scale),
      depth_(depth) {
  const int bw = plot.Width(), bh = plot.Height();
  const int e = area.Edge()->Width();
  int left = SaturatingAdd(e, area.InnerIndentLeft());
  const int top = ClampToInt(int64_t{e} + area.InnerIndentTop() + depth);
  const int right = ClampToInt(int64_t{e} + area.InnerIndentRight() + depth);
  int bottom = SaturatingAdd(e, area.InnerIndentBottom());

  const int t = FrameTickAllowance(yAxis_->MajorTick(), yAxis_->MajorTickSize(), yAxis_->MinorTick(),
                                   yAxis_->MinorTickSize());
  left = SaturatingAdd(left, t);

  // The label column holds the texts the labels will show (without the ValIndicator).
  canvas_->SetFont(yAxis_->Font());
  int labelW = canvas_->TextWidth(ticks_.Text(0));
  if (HasSteps())
    for (int k = 1; k <= StepCount(); ++k) labelW = std::max(labelW, canvas_->TextWidth(ticks_.Text(k)));
  labelW = SaturatingAdd(labelW, 4);
  yLabelX_ = ClampToInt(int64_t{left} - t - 15);
  left = SaturatingAdd(left, labelW);

  canvas_->SetFont(area.XAxis()->Font());
  // The category label row: one cell high, or as high as the tallest turned label.
  int labelRow = canvas_->TextHeight("1");
  if (cols_ > 1 && FrameTextTurned(*canvas_)) labelRow = FrameCategoryBoxes(*canvas_, data).cy;
  bottom = ClampToInt(int64_t{bottom} + labelRow + style.xLabelGap);

  x0_ = SaturatingAdd(left, 1);
  y0_ = SaturatingAdd(top, 1);
  x1_ = ClampToInt(int64_t{bw} - 1 - right);
  y1_ = ClampToInt(int64_t{bh} - 1 - bottom);
  xLabelY_ = SaturatingAdd(y1_, style.xLabelGap);
  scale_ = scale.Along(H());
  zeroY_ = SaturatingSub(y1_, Pos(0.0));
}

std::array<TPoint, 4> TVRXChartFrame3D::LeftPlanePoints() const {
  return Plane(*canvas_, TPoint{x0_, y0_}, TPoint{x0_, y1_}, depth_);
}

std::array<TPoint, 4> TVRXChartFrame3D::BottomPlanePoints() const {
  return Plane(*canvas_, TPoint{x0_, zeroY_}, TPoint{x1_, zeroY_}, depth_);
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

void TVRXChartFrame3D::DrawBackHorizontalGrid() {
  area_->MajorGridLineHorizontal()->SetupCanvasPen(canvas_->Pen());
  if (!area_->MajorGridHorizontal() || !HasSteps()) return;
  const int xl = ClampToInt(int64_t{x0_} + 1 + depth_);
  const int xr = SaturatingAdd(x1_, depth_);
  for (int k = 0; k <= StepCount(); ++k) {
    const int y = ClampToInt(int64_t{y1_} - Pos(StepValue(k)) - depth_);
    DrawLine(xl, y, xr, y, *canvas_);
  }
}

void TVRXChartFrame3D::DrawBackVerticalGridOnSlots(const TVRXChartLine& pen) {
  area_->MajorGridLineVertical()->SetupCanvasPen(canvas_->Pen());
  if (!area_->MajorGridVertical() || cols_ <= 1) return;
  const int yb = SaturatingSub(y1_, depth_), yt = SaturatingSub(y0_, depth_);
  for (int k = 0; k <= cols_; ++k) {
    const int x = ClampToInt(int64_t{x0_} + FrameSlotPos(k, W(), cols_) + depth_);
    pen.SetupCanvasPen(canvas_->Pen());
    DrawLine(x, yb, x, yt, *canvas_);
  }
}

void TVRXChartFrame3D::DrawBackVerticalGridOnCategories() {
  area_->MajorGridLineVertical()->SetupCanvasPen(canvas_->Pen());
  if (!area_->MajorGridVertical() || cols_ <= 1) return;
  const int yb = SaturatingSub(y1_, depth_), yt = SaturatingSub(y0_, depth_);
  for (int k = 0; k < cols_; ++k) {
    const int x = ClampToInt(int64_t{x0_} + FrameSlotPos(k, W(), cols_ - 1) + depth_);
    DrawLine(x, yb, x, yt, *canvas_);
  }
}

void TVRXChartFrame3D::DrawYTicksAndLabels(const TVRXChartLine& tickLine, const TVRXChartLine& depthLine) {
  canvas_->SetFont(yAxis_->Font());
  canvas_->Brush()->SetStyle(bsClear);
  if (!HasSteps()) return;
  const std::string indicator = ticks_.Indicator(*data_);
  // The top of the scale gets its back-plane line only; a flat scale's one level is labelled,
  // and a percent axis reads up to its 100 %. A scale of one step labels its top too: one label
  // alone gives no scale to read.
  const int last = ticks_.Flat() ? 0 : ticks_.Percent() || StepCount() < 2 ? StepCount() : StepCount() - 1;
  for (int k = 0; k <= last; ++k) {
    const double v = StepValue(k);
    const int y = SaturatingSub(y1_, Pos(v));
    DrawYTick(*canvas_, x0_, y, yAxis_->MajorTickSize(), yAxis_->MajorTick(), tickLine);
    depthLine.SetupCanvasPen(canvas_->Pen());
    Line(*canvas_, TPoint{x0_, y}, depth_);
    const std::string text = ticks_.Text(k);
    const int h = canvas_->TextHeight(text);
    canvas_->Brush()->SetStyle(bsClear);
    canvas_->TextOut(yLabelX_, ClampToInt(int64_t{y} - h / 2), text + indicator);
  }
  for (const double v : ticks_.MinorValues())
    DrawYTick(*canvas_, x0_, SaturatingSub(y1_, Pos(v)), yAxis_->MinorTickSize(), yAxis_->MinorTick(),
              tickLine);
}

void TVRXChartFrame3D::DrawLeftOutline(const TVRXChartLine& line) {
  frame3d::DrawPlaneLines(*canvas_, true, LeftPlanePoints(), BottomPlanePoints(), BackRect(), false, false,
                          true, line, line, line);
}

void TVRXChartFrame3D::DrawBackOutline(const TVRXChartLine& line, bool leftHalf) {
  frame3d::DrawPlaneLines(*canvas_, leftHalf, LeftPlanePoints(), BottomPlanePoints(), BackRect(), true, false,
                          false, line, line, line);
}

void TVRXChartFrame3D::DrawFloorOutline(const TVRXChartLine& line, bool leftHalf) {
  frame3d::DrawPlaneLines(*canvas_, leftHalf, LeftPlanePoints(), BottomPlanePoints(), BackRect(), false, true,
                          false, line, line, line);
}

void TVRXChartFrame3D::DrawFloor(TVRXChartBackground& fill, const TVRXChartLine& line) {
  frame3d::SetPlaneBrush(*canvas_, fill);
  line.SetupCanvasPen(canvas_->Pen());
  const std::array<TPoint, 4> pts = BottomPlanePoints();
  fill.DrawBackgroundReg(*canvas_, std::span<const TPoint>(pts.data(), pts.size()));
}

void TVRXChartFrame3D::DrawCategoryLabel(int j, int x) {
  std::string text = data_->GetColumnsNames(j - 1);
  if (text.empty()) text = IntToStr(j);
  canvas_->Brush()->SetStyle(bsClear);
  if (FrameTextTurned(*canvas_)) {
    // Inside the plot bitmap's edge.
    const int e = area_->Edge()->Width();
    const TPoint at =
        FrameBoxTopCentre(canvas_->TextBounds(text), x, xLabelY_, e, SaturatingSub(plot_->Width(), e));
    canvas_->TextOut(at.X, at.Y, text);
    return;
  }
  const int w = canvas_->TextWidth(text);
  canvas_->TextOut(ClampToInt(int64_t{x} - w / 2), xLabelY_, text);
}

void TVRXChartFrame3D::DrawFloorGridOnSlots(const TVRXChartLine& majorGrid, const TVRXChartLine& minorGrid,
                                            const TVRXChartLine& tickLine) {
  const TVRXChartAxis& xAxis = *area_->XAxis();
  canvas_->SetFont(xAxis.Font());
  canvas_->Brush()->SetStyle(bsClear);
  if (cols_ <= 1) return;
  for (int k = 0; k <= cols_; ++k) {
    const int x = SaturatingAdd(x0_, FrameSlotPos(k, W(), cols_));
    majorGrid.SetupCanvasPen(canvas_->Pen());
    Line(*canvas_, TPoint{x, zeroY_}, depth_);
    DrawXTick(*canvas_, x, zeroY_, xAxis.MajorTickSize(), xAxis.MajorTick(), tickLine);
  }
  const int64_t twoC = int64_t{cols_} * 2;
  for (int64_t k = 1; k <= twoC; k += 2) {
    const int x = SaturatingAdd(x0_, FrameSlotPos(k, W(), twoC));
    minorGrid.SetupCanvasPen(canvas_->Pen());
    Line(*canvas_, TPoint{x, zeroY_}, depth_);
    DrawXTick(*canvas_, x, zeroY_, xAxis.MinorTickSize(), xAxis.MinorTick(), tickLine);
  }
  canvas_->SetFont(xAxis.Font());
  for (int j = 1; j <= cols_; ++j)
    DrawCategoryLabel(j, SaturatingAdd(x0_, FrameSlotPos(int64_t{j} * 2 - 1, W(), twoC)));
}

}  // namespace vrx
