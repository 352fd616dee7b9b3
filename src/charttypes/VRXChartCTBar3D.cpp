#include "charttypes/VRXChartCTBar3D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "appearance/VRXChartUtilsSolid.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/VRXChartColumnBar2D.h"
#include "charttypes/VRXChartFrame2D.h"
#include "charttypes/VRXChartFrame3D.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTBar3D, TVRXChartCTAbstract) {
  using T = TVRXChartCTBar3D;
  TVRXChartLabelSettings::PublishOffsets<T>(p, 4);
  TVRXChartLabelSettings::PublishLabel<T>(p, "ColumnsLabels");
  TVRXChartColumnSizing::PublishSizes<T>(p, {200, 10, 20});
  TVRXChartPlanes3D::PublishPlanes<T>(p);
  p.Prop("MultiRow", &T::MultiRow, &T::SetMultiRow, false);
  p.Prop("MultiRowIndent", &T::MultiRowIndent, &T::SetMultiRowIndent, 5);
  p.Prop("ShadedBoxes", &T::ShadedBoxes, &T::SetShadedBoxes, true);
  p.Prop("NoEdge", &T::NoEdge, &T::SetNoEdge, false);
  TVRXChartColumnSizing::PublishStacking<T>(p, "Stacked");
  TVRXChartLabelSettings::PublishShow<T>(p, "ShowColumnsLabels");
  TVRXChartPlanes3D::PublishBackFill<T>(p);
  TVRXChartLabelSettings::PublishFormat<T>(p);
}

namespace {

[[maybe_unused]] const bool kBar3DMaker =
    RegisterChartTypeMaker(ChartBar3DID, [] { return std::make_unique<TVRXChartCTBar3D>(nullptr); });

constexpr TVRXSolid3DForm kBar3DForm{10, 20, false, ChartBar3DID, xmltag::kBar3D};

using solid3d::Cell;
using solid3d::DrawMarker;
using solid3d::DrawValueLabel;
using solid3d::FillColor;

// The front face of a bar between the values lo and hi, between the rows top and bottom,
// moved right by `off`; `along` is the scale along the plot's width.
auto BarFace(const TVRXValueScale& along, int left, int64_t top, int64_t bottom, int64_t off) {
  return [&along, left, top, bottom, off](double lo, double hi) {
    const int64_t xLo = int64_t{left} + along.Pos(lo) + off;
    const int64_t xHi = int64_t{left} + along.Pos(hi) + off;
    return TRect{ClampToInt(xLo), ClampToInt(top), ClampToInt(xHi), ClampToInt(bottom)};
  };
}

}  // namespace

TVRXChartCTBar3D::TVRXChartCTBar3D(TComponent* owner) : TVRXChartSolid3D(owner, kBar3DForm) {
  SetOwnedParts({labelSettings_.Label(), planes_.LeftLine(), planes_.BottomLine(), planes_.BackLine(),
                 planes_.BottomFill(), planes_.LeftFill(), planes_.BackFill()});
}

TVRXChartCTBar3D::~TVRXChartCTBar3D() {
  NotifyDestroying();
  RemoveFromChartArea();
}

void TVRXChartCTBar3D::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartCTBar3D*>(source)) {
    if (src != this) AssignSolid(*src);
    return;
  }
  TVRXChartCTAbstract::Assign(source);
}

// ---- Drawing ----

void TVRXChartCTBar3D::Draw(const TVRXChartDrawContext& context) {
  TVRXChartCTAbstract::Draw(context);
  if (!context.Complete() || context.scale.Break() == nullptr) return;
  TBitmap* bitmap = context.plot;
  TVRXChartArea* area = context.area;
  TVRXChartData* data = context.data;

  TCanvas& canvas = *bitmap->Canvas();
  const TVRXChartYAxis* yAxis = area->YAxis();
  const TVRXChartAxis& xAxis = *area->XAxis();
  const TVRXChartScaleBreak& brk = *context.scale.Break();
  const int d = planes_.Depth();
  const int cols = data->GetColCount();
  const int bw = bitmap->Width(), bh = bitmap->Height();

  // Layout.
  const int e = area->Edge()->Width();
  int left = SaturatingAdd(e, area->InnerIndentLeft());
  const int top = ClampToInt(int64_t{e} + area->InnerIndentTop() + d);
  const int right = ClampToInt(int64_t{e} + area->InnerIndentRight() + d);
  int bottom = SaturatingAdd(e, area->InnerIndentBottom());

  // The value ticks: through the break unless stacked, or in percent for full-stacked piles.
  const bool stacked = sizing_.Stacked();
  const TVRXValueTicks ticks = context.scale.Ticks(
      false, FullStackedPiles(), [&brk, stacked](double v) { return colbar::AxisLabelValue(brk, v, stacked); });
  const int n = ticks.Count();

  // The category label column: the widest name (empty names take no room), or the widest
  // turned label.
  canvas.SetFont(xAxis.Font());
  const bool turned = FrameTextTurned(canvas);
  int catW = 0;
  if (turned)
    catW = FrameCategoryBoxes(canvas, *data).cx;
  else
    for (int j = 0; j < cols; ++j) catW = std::max(catW, canvas.TextWidth(data->GetColumnsNames(j)));
  const int catLabelX = SaturatingAdd(left, 1);
  left = SaturatingAdd(left, FrameBarTickRoom(xAxis));
  const int th = canvas.TextHeight("0,0");
  const int valueLabelY = ClampToInt(int64_t{bh} - bottom - th);
  bottom = SaturatingAdd(bottom, FrameBarTickRoom(*yAxis));

  const int x0 = ClampToInt(int64_t{left} + catW + 1);
  const int y0 = SaturatingAdd(top, 1);
  const int x1 = ClampToInt(int64_t{bw} - 1 - right);
  const int y1 = ClampToInt(int64_t{bh} - bottom - th);
  const int plotW = SaturatingSub(x1, x0);
  const int plotH = SaturatingSub(y1, y0);
  // The value axis lies along the bottom: the scale runs over the plot's width.
  const TVRXValueScale scale = context.scale.Along(plotW);
  auto posV = [&](double v) { return int64_t{scale.Pos(v)}; };
  const int zx = ClampToInt(x0 + posV(0.0));

  // Back plane and its lines.
  const TRect backRect{SaturatingAdd(x0, d), SaturatingSub(y0, d), SaturatingAdd(x1, d),
                       SaturatingSub(y1, d)};
  planes_.BackFill()->DrawBackground(canvas, backRect);
  area->MajorGridLineHorizontal()->SetupCanvasPen(canvas.Pen());
  if (area->MajorGridHorizontal() && cols > 1)
    for (int k = 0; k <= cols; ++k) {
      const int y = ClampToInt(int64_t{y1} - FrameSlotPos(k, plotH, cols) - d);
      DrawLine(backRect.Left, y, backRect.Right, y, canvas);
    }
  area->MajorGridLineVertical()->SetupCanvasPen(canvas.Pen());
  if (area->MajorGridVertical() && ticks.Any())
    for (int k = 0; k <= n; ++k) {
      const int x = ClampToInt(x0 + posV(ticks.Value(k)) + d);
      DrawLine(x, backRect.Bottom, x, backRect.Top, canvas);
    }

  // Floor.
  frame3d::SetPlaneBrush(canvas, *planes_.BottomFill());
  planes_.BottomLine()->SetupCanvasPen(canvas.Pen());
  const std::array<TPoint, 4> floorPts = Plane(canvas, TPoint{x0, y1}, TPoint{x1, y1}, d);
  planes_.BottomFill()->DrawBackgroundReg(canvas, std::span<const TPoint>(floorPts.data(), floorPts.size()));

  // Value ticks, depth lines across the floor and value labels; the scale's minimum has none,
  // unless it is the one level of a flat scale, a percent axis reads from it, or the scale has
  // one step only (one label alone gives no scale to read).
  canvas.Brush()->SetStyle(bsClear);
  canvas.SetFont(yAxis->Font());
  if (ticks.Any()) {
    const std::string indicator = ticks.Indicator(*data);
    TVRXAxisRowLabels labels(canvas, e, SaturatingSub(bw, e));
    for (int k = ticks.Flat() || ticks.Percent() || n < 2 ? 0 : 1; k <= n; ++k) {
      const double v = ticks.Value(k);
      const int x = ClampToInt(x0 + posV(v));
      DrawXTick(canvas, x, y1, yAxis->MajorTickSize(), yAxis->MajorTick(), *planes_.LeftLine());
      area->MajorGridLineVertical()->SetupCanvasPen(canvas.Pen());
      DrawLine(x, y1, SaturatingAdd(x, d), SaturatingSub(y1, d), canvas);
      labels.Add(x, valueLabelY, ticks.Text(k), indicator, k == n);
    }
    labels.Finish();
    for (const double v : ticks.MinorValues())
      DrawXTick(canvas, ClampToInt(x0 + posV(v)), y1, yAxis->MinorTickSize(), yAxis->MinorTick(),
                *planes_.LeftLine());
  }

  const std::array<TPoint, 4> wallPts = Plane(canvas, TPoint{zx, y0}, TPoint{zx, y1}, d);
  DrawPlaneLines(canvas, true, wallPts, floorPts, backRect);

  const bool markers = area->ShowMarkers();
  // Bars left of 0, behind the zero wall.
  DrawTransparencyPass(*bitmap, *area, sizing_.Transparency(), [&](TCanvas& c) {
    if (multiRow_)
      DrawMultiRowBarsNegative(c, data, y0, y1, x0, x1, scale, markers);
    else if (!sizing_.Stacked())
      DrawBarsNegative(c, data, y0, y1, x0, x1, scale, markers);
  });

  // The zero wall and the category axis.
  frame3d::SetPlaneBrush(canvas, *planes_.LeftFill());
  planes_.LeftLine()->SetupCanvasPen(canvas.Pen());
  planes_.LeftFill()->DrawBackgroundReg(canvas, std::span<const TPoint>(wallPts.data(), wallPts.size()));
  canvas.SetFont(xAxis.Font());
  canvas.Brush()->SetStyle(bsClear);
  if (cols > 1) {
    for (int k = 0; k <= cols; ++k)
      DrawYTick(canvas, zx, ClampToInt(int64_t{y1} - FrameSlotPos(k, plotH, cols)), xAxis.MajorTickSize(),
                xAxis.MajorTick(), *planes_.BottomLine());
    const int64_t twoC = int64_t{cols} * 2;
    for (int64_t k = 1; k <= twoC; k += 2)
      DrawYTick(canvas, zx, ClampToInt(int64_t{y1} - FrameSlotPos(k, plotH, twoC)), xAxis.MinorTickSize(),
                xAxis.MinorTick(), *planes_.BottomLine());
    canvas.SetFont(xAxis.Font());
    for (int j = 1; j <= cols; ++j) {
      const int64_t y = int64_t{y1} - FrameSlotPos(int64_t{j} * 2 - 1, plotH, twoC);
      std::string text = data->GetColumnsNames(j - 1);
      if (text.empty()) text = IntToStr(j);
      canvas.Brush()->SetStyle(bsClear);
      if (turned) {
        // Beside its slot, within the plot's front height.
        const TPoint at =
            FrameBoxLeftMiddle(canvas.TextBounds(text), catLabelX, ClampToInt(y), y0, SaturatingAdd(y1, 1));
        canvas.TextOut(at.X, at.Y, text);
        continue;
      }
      const int h = canvas.TextHeight(text);
      canvas.TextOut(catLabelX, ClampToInt(y - h / 2), text);
    }
  }
  DrawPlaneLines(canvas, false, wallPts, floorPts, backRect);

  // Bars right of 0, in front of the zero wall.
  DrawTransparencyPass(*bitmap, *area, sizing_.Transparency(), [&](TCanvas& c) {
    if (multiRow_)
      DrawMultiRowBars(c, data, y0, y1, x0, x1, scale, markers);
    else if (sizing_.Stacked())
      DrawBarsStacked(c, data, y0, y1, x0, x1, scale, markers);
    else
      DrawBars(c, data, y0, y1, x0, x1, scale, markers);
  });
}

void TVRXChartCTBar3D::DrawPlaneLines(TCanvas& canvas, bool leftHalf, const std::array<TPoint, 4>& leftPlane,
                                      const std::array<TPoint, 4>& bottomPlane, const TRect& backRect) {
  planes_.BottomLine()->SetupCanvasPen(canvas.Pen());
  frame3d::DrawFloorHalf(canvas, bottomPlane, leftHalf);
  if (!leftHalf) {
    planes_.LeftLine()->SetupCanvasPen(canvas.Pen());
    canvas.Polyline(std::span<const TPoint>(leftPlane.data(), leftPlane.size()));
  }
  planes_.BackLine()->SetupCanvasPen(canvas.Pen());
  // The bottom edge lies one pixel above the back rectangle's bottom, on the floor's back
  // edge; the left edge on the rectangle's left.
  frame3d::DrawBackHalf(canvas, backRect, leftHalf, 0, 1);
}

void TVRXChartCTBar3D::DrawSingleRow(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                     int right, const TVRXValueScale& scale, bool showMarkers, bool negative) {
  if (data == nullptr || scale.Break() == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  solid3d::TBreakBoxes boxes(*scale.Break(), negative);
  const TVRXValueScale along = scale.Along(SaturatingSub(right, left));
  const int h = SaturatingSub(bottom, top);
  const int64_t halves = int64_t{2} * c;
  const int64_t m = solid3d::SingleRowIndent(multiRowIndent_, planes_.Depth());
  const int64_t depth = int64_t{planes_.Depth()} - 2 * m;
  const int64_t hd = depth / 2 + m;
  for (int i = 0; i < c; ++i) {
    const int64_t k = 2 * int64_t{i} + 1;
    const int64_t cy = FrameSlotPos(k, h, halves);
    int64_t w = sizing_.CustomSize();
    if (sizing_.AutoSize())
      w = FrameAutoThickness(int64_t{FrameSlotPos(k + 1, h, halves)} - FrameSlotPos(k - 1, h, halves),
                             sizing_.AutoSizeValue(), r);
    int64_t y = int64_t{bottom} - cy + (int64_t{r} * w) / 2;
    for (int j = 0; j < r; ++j, y -= w) {
      if (const TVRXChartLine* line = data->GetRowsLines(j)) line->SetupCanvasPen(canvas.Pen());
      const double label = Cell(*data, i, j);
      const double v = boxes.Shifted(label);
      if (!boxes.Drawn(v)) continue;
      // The brush style is left as it is, but a label drawn before leaves it clear, which
      // would draw every later bar hollow: every bar starts solid.
      canvas.Brush()->SetStyle(bsSolid);
      canvas.Brush()->SetColor(FillColor(*data, j));
      // Without an edge the outline is drawn in the fill colour.
      if (noEdge_) canvas.Pen()->SetColor(canvas.Brush()->Color());
      boxes.Draw(canvas, v, depth, shadedBoxes_, BarFace(along, left, y - w - m, y - m, m));
      const int64_t endX = int64_t{left} + along.Pos(v);
      if (showMarkers) DrawMarker(*data, j, canvas, endX + m, y - w / 2 - m);
      if (labelSettings_.Show()) {
        if (negative)
          DrawValueLabel(*labelSettings_.Label(), canvas, label,
                         endX - labelSettings_.Margin() + labelSettings_.XDeviation() + hd,
                         y - w / 2 - labelSettings_.YDeviation() - hd, claRightTop, clcVertical);
        else
          DrawValueLabel(
              *labelSettings_.Label(), canvas, label,
              endX + labelSettings_.Margin() + labelSettings_.XDeviation() + hd,
              static_cast<int64_t>(std::trunc(static_cast<double>(y) - static_cast<double>(w) / 2.0)) +
                  labelSettings_.YDeviation() - hd,
              claLeftTop, clcVertical);
      }
    }
  }
}

void TVRXChartCTBar3D::DrawMultiRow(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                    int right, const TVRXValueScale& scale, bool showMarkers, bool negative) {
  if (data == nullptr || scale.Break() == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  const std::optional<solid3d::TRows> rows = solid3d::MultiRowLayout(multiRowIndent_, planes_.Depth(), r);
  if (!rows) return;
  const int64_t m = rows->m, bd = rows->b;
  solid3d::TBreakBoxes boxes(*scale.Break(), negative);
  const TVRXValueScale along = scale.Along(SaturatingSub(right, left));
  const int h = SaturatingSub(bottom, top);
  const int64_t halves = int64_t{2} * c;
  const int64_t w = sizing_.AutoSize() ? 10 : sizing_.CustomSize();
  int64_t o = planes_.Depth();
  for (int j = r - 1; j >= 0; --j) {
    o -= m + bd;
    for (int i = 0; i < c; ++i) {
      const int64_t yB = int64_t{bottom} - FrameSlotPos(2 * int64_t{i} + 1, h, halves) + w / 2;
      const double label = Cell(*data, i, j);
      const double v = boxes.Shifted(label);
      if (!boxes.Drawn(v)) continue;
      canvas.Brush()->SetStyle(bsSolid);
      canvas.Brush()->SetColor(FillColor(*data, j));
      if (noEdge_)
        canvas.Pen()->SetStyle(psClear);
      else if (const TVRXChartLine* line = data->GetRowsLines(j))
        line->SetupCanvasPen(canvas.Pen());
      boxes.Draw(canvas, v, bd, shadedBoxes_, BarFace(along, left, yB - o - w, yB - o, o));
      const int64_t endX = int64_t{left} + along.Pos(v);
      if (showMarkers) DrawMarker(*data, j, canvas, endX + o, yB - o - w / 2);
      if (labelSettings_.Show()) {
        const int64_t ly = yB - o - w / 2 - bd / 2;
        if (negative)
          DrawValueLabel(*labelSettings_.Label(), canvas, label,
                         endX + o - labelSettings_.Margin() - labelSettings_.XDeviation() - bd / 2, ly,
                         claRightTop, clcVertical);
        else
          DrawValueLabel(*labelSettings_.Label(), canvas, label,
                         endX + o + labelSettings_.Margin() + labelSettings_.XDeviation() + bd / 2, ly,
                         claLeftTop, clcVertical);
      }
    }
    o -= m;
  }
}

void TVRXChartCTBar3D::DrawBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                int right, const TVRXValueScale& scale, bool showMarkers) {
  DrawSingleRow(canvas, data, top, bottom, left, right, scale, showMarkers, false);
}

void TVRXChartCTBar3D::DrawBarsNegative(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                        int right, const TVRXValueScale& scale, bool showMarkers) {
  DrawSingleRow(canvas, data, top, bottom, left, right, scale, showMarkers, true);
}

void TVRXChartCTBar3D::DrawMultiRowBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                        int right, const TVRXValueScale& scale, bool showMarkers) {
  DrawMultiRow(canvas, data, top, bottom, left, right, scale, showMarkers, false);
}

void TVRXChartCTBar3D::DrawMultiRowBarsNegative(TCanvas& canvas, TVRXChartData* data, int top, int bottom,
                                                int left, int right, const TVRXValueScale& scale,
                                                bool showMarkers) {
  DrawMultiRow(canvas, data, top, bottom, left, right, scale, showMarkers, true);
}

void TVRXChartCTBar3D::DrawBarsStacked(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                       int right, const TVRXValueScale& scale, bool /*showMarkers*/) {
  if (data == nullptr || planes_.Depth() < 0) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  const TVRXValueScale along = scale.Along(SaturatingSub(right, left));
  const int h = SaturatingSub(bottom, top);
  auto x = [&](double v) { return int64_t{left} + along.Pos(v); };
  const double maximum = scale.Max();
  const int64_t halves = int64_t{2} * c;

  // The segments of the front layer, per category the negative pass, then the positive one;
  // both get corner pixels.
  std::vector<solid3d::TStackSegment> segs;
  for (int i = 0; i < c; ++i) {
    const std::optional<double> f = solid3d::StackFactor(*data, i, sizing_.FullStacked(), maximum);
    if (!f) continue;
    const int64_t k = 2 * int64_t{i} + 1;
    int64_t w = sizing_.CustomSize();
    if (sizing_.AutoSize())
      w = FrameAutoThickness(int64_t{FrameSlotPos(k + 1, h, halves)} - FrameSlotPos(k - 1, h, halves),
                             sizing_.AutoSizeValue(), 1);
    const int64_t yB = int64_t{bottom} - FrameSlotPos(k, h, halves) + w / 2;
    for (const bool negative : {true, false}) {
      double base = 0;
      for (int j = 0; j < r; ++j) {
        const double v = Cell(*data, i, j);
        if (negative ? !(v < 0) : !(v > 0)) continue;
        const double end = base + v * *f;
        const double lo = negative ? end : base, hi = negative ? base : end;
        segs.push_back({j, v, x(lo), yB - w, x(hi) + 1, yB, true,
                        x(base + v * *f / 2) + labelSettings_.Margin() + labelSettings_.XDeviation(),
                        yB - w / 2 + labelSettings_.YDeviation()});
        base = end;
      }
    }
  }
  solid3d::DrawStackedLayers(
      canvas, *data, planes_.Depth(), segs,
      {shadedBoxes_, noEdge_, true, labelSettings_.Show() ? labelSettings_.Label() : nullptr});
}

}  // namespace vrx
