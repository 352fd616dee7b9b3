#include "charttypes/VRXChartCTColumn3D.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/VRXChartFrame2D.h"
#include "charttypes/VRXChartColumnBar2D.h"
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

VRX_PUBLISHED(TVRXChartCTColumn3D, TVRXChartCTAbstract) {
  using T = TVRXChartCTColumn3D;
  TVRXChartLabelSettings::PublishOffsets<T>(p, 4);
  TVRXChartLabelSettings::PublishShow<T>(p, "ShowColumnsLabels");
  TVRXChartLabelSettings::PublishLabel<T>(p, "ColumnsLabels");
  TVRXChartColumnSizing::PublishSizes<T>(p, {200, 30, 40});
  TVRXChartPlanes3D::PublishPlanes<T>(p);
  p.Prop("BottomZMajorGrid", &T::BottomZMajorGrid);
  p.Prop("BottomZMinorGrid", &T::BottomZMinorGrid);
  p.Prop("LeftZGrid", &T::LeftZGrid);
  p.Prop("MultiRow", &T::MultiRow, &T::SetMultiRow, false);
  p.Prop("MultiRowIndent", &T::MultiRowIndent, &T::SetMultiRowIndent, 5);
  p.Prop("ShadedBoxes", &T::ShadedBoxes, &T::SetShadedBoxes, true);
  p.Prop("NoEdge", &T::NoEdge, &T::SetNoEdge, false);
  TVRXChartColumnSizing::PublishStacking<T>(p, "Stacked");
  TVRXChartPlanes3D::PublishBackFill<T>(p);
  TVRXChartLabelSettings::PublishFormat<T>(p);
}

namespace {

[[maybe_unused]] const bool kColumn3DMaker =
    RegisterChartTypeMaker(ChartColumn3DID, [] { return std::make_unique<TVRXChartCTColumn3D>(nullptr); });

constexpr TVRXSolid3DForm kColumn3DForm{30, 40, true, ChartColumn3DID, xmltag::kColumn3D};

using solid3d::Cell;
using solid3d::DrawMarker;
using solid3d::DrawValueLabel;

// The series' pen (or none) and solid brush in its fill colour.
void SeriesPen(TCanvas& canvas, const TVRXChartData& data, int row, bool noEdge) {
  if (noEdge) {
    canvas.Pen()->SetStyle(psClear);
  } else if (const TVRXChartLine* line = data.GetRowsLines(row)) {
    line->SetupCanvasPen(canvas.Pen());
  }
}

void SeriesBrush(TCanvas& canvas, const TVRXChartData& data, int row) {
  canvas.Brush()->SetStyle(bsSolid);
  if (const TVRXChartBackground* fill = data.GetRowFill(row)) canvas.Brush()->SetColor(fill->SolidColor());
}

// The front face of a column between the values lo and hi, from xl to xr, raised by `off`;
// `along` is the scale along the plot's height.
auto ColumnFace(const TVRXValueScale& along, int bottom, int64_t xl, int64_t xr, int64_t off) {
  return [&along, bottom, xl, xr, off](double lo, double hi) {
    const int64_t yHi = int64_t{bottom} - along.Pos(hi) - off;
    const int64_t yLo = int64_t{bottom} - along.Pos(lo) - off;
    return TRect{ClampToInt(xl), ClampToInt(yHi), ClampToInt(xr), ClampToInt(yLo)};
  };
}

}  // namespace

TVRXChartCTColumn3D::TVRXChartCTColumn3D(TComponent* owner)
    : TVRXChartSolid3D(owner, kColumn3DForm),
      bottomZMajorGrid_(std::make_unique<TVRXChartLine>(owner)),
      bottomZMinorGrid_(std::make_unique<TVRXChartLine>(owner)),
      leftZGrid_(std::make_unique<TVRXChartLine>(owner)) {
  SetOwnedParts({labelSettings_.Label(), planes_.LeftLine(), planes_.BackLine(), planes_.BottomLine(),
                 planes_.BottomFill(), planes_.LeftFill(), bottomZMajorGrid_.get(), bottomZMinorGrid_.get(),
                 leftZGrid_.get(), planes_.BackFill()});
}

TVRXChartCTColumn3D::~TVRXChartCTColumn3D() {
  NotifyDestroying();
  RemoveFromChartArea();
}

void TVRXChartCTColumn3D::SetBottomZMajorGrid(const TVRXChartLine* value) {
  CopyInto(*bottomZMajorGrid_, value);
}
void TVRXChartCTColumn3D::SetBottomZMinorGrid(const TVRXChartLine* value) {
  CopyInto(*bottomZMinorGrid_, value);
}
void TVRXChartCTColumn3D::SetLeftZGrid(const TVRXChartLine* value) {
  CopyInto(*leftZGrid_, value);
}

void TVRXChartCTColumn3D::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartCTColumn3D*>(source)) {
    if (src == this) return;
    AssignSolid(*src);
    bottomZMajorGrid_->Assign(src->bottomZMajorGrid_.get());
    bottomZMinorGrid_->Assign(src->bottomZMinorGrid_.get());
    leftZGrid_->Assign(src->leftZGrid_.get());
    return;
  }
  TVRXChartCTAbstract::Assign(source);
}

// ---- Drawing ----

void TVRXChartCTColumn3D::Draw(const TVRXChartDrawContext& context) {
  TVRXChartCTAbstract::Draw(context);
  if (!context.Complete() || context.scale.Break() == nullptr) return;
  TBitmap* bitmap = context.plot;
  TVRXChartArea* area = context.area;
  TVRXChartData* data = context.data;
  const TVRXChartScaleBreak& brk = *context.scale.Break();
  const bool stacked = sizing_.Stacked();
  // The labels show the values the axis stands for (through the break); full-stacked piles
  // read in percent.
  TVRXFrame3DStyle style;
  style.yLabelValue = [&brk, stacked](double v) { return colbar::AxisLabelValue(brk, v, stacked); };
  style.percentAxis = FullStackedPiles();
  TVRXChartFrame3D frame(*bitmap, *area, *data, context.scale, planes_.Depth(), style);
  const TVRXValueScale& scale = frame.Scale();

  frame.DrawBackPlane(*planes_.BackFill());
  frame.DrawLeftPlane(*planes_.LeftFill(), *planes_.LeftLine());
  frame.DrawBackHorizontalGrid();
  frame.DrawBackVerticalGridOnSlots(*bottomZMajorGrid_);
  frame.DrawYTicksAndLabels(*planes_.LeftLine(), *leftZGrid_);
  TCanvas& canvas = frame.Canvas();
  const std::array<TPoint, 4> leftPts = frame.LeftPlanePoints();
  const std::array<TPoint, 4> bottomPts = frame.BottomPlanePoints();
  const TRect backRect = frame.BackRect();
  DrawPlaneLines(canvas, true, leftPts, bottomPts, backRect, false, false, true);
  DrawPlaneLines(canvas, false, leftPts, bottomPts, backRect, false, false, true);
  DrawPlaneLines(canvas, true, leftPts, bottomPts, backRect, true, false, false);
  DrawPlaneLines(canvas, false, leftPts, bottomPts, backRect, true, false, false);

  const int x0 = frame.X0(), x1 = frame.X1(), y0 = frame.Y0(), y1 = frame.Y1();
  const bool markers = area->ShowMarkers();
  // Columns below 0, behind the floor.
  DrawTransparencyPass(*bitmap, *area, sizing_.Transparency(), [&](TCanvas& c) {
    if (multiRow_)
      DrawMultiRowColumnsNegative(c, data, x0, x1, y0, y1, scale, markers);
    else if (!sizing_.Stacked())
      DrawColumnsNegative(c, data, x0, x1, y0, y1, scale, markers);
  });

  frame.DrawFloor(*planes_.BottomFill(), *planes_.BottomLine());
  frame.DrawFloorGridOnSlots(*bottomZMajorGrid_, *bottomZMinorGrid_, *planes_.BottomLine());
  DrawPlaneLines(canvas, true, leftPts, bottomPts, backRect, false, true, false);
  DrawPlaneLines(canvas, false, leftPts, bottomPts, backRect, false, true, false);

  // Columns on and above the floor.
  DrawTransparencyPass(*bitmap, *area, sizing_.Transparency(), [&](TCanvas& c) {
    if (multiRow_)
      DrawMultiRowColumns(c, data, x0, x1, y0, y1, scale, markers);
    else if (sizing_.Stacked())
      DrawColumnsStacked(c, data, x0, x1, y0, y1, scale, markers);
    else
      DrawColumns(c, data, x0, x1, y0, y1, scale, markers);
  });
}

void TVRXChartCTColumn3D::DrawPlaneLines(TCanvas& canvas, bool leftHalf,
                                         const std::array<TPoint, 4>& leftPlane,
                                         const std::array<TPoint, 4>& bottomPlane, const TRect& backRect,
                                         bool back, bool bottom, bool left) {
  frame3d::DrawPlaneLines(canvas, leftHalf, leftPlane, bottomPlane, backRect, back, bottom, left,
                          *planes_.LeftLine(), *planes_.BackLine(), *planes_.BottomLine());
}

void TVRXChartCTColumn3D::DrawSingleRow(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                        int bottom, const TVRXValueScale& scale, bool showMarkers, bool negative) {
  if (data == nullptr || scale.Break() == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  solid3d::TBreakBoxes boxes(*scale.Break(), negative);
  const int w = SaturatingSub(right, left);
  const TVRXValueScale along = scale.Along(SaturatingSub(bottom, top));
  const int64_t halves = int64_t{2} * c;
  const int64_t m = solid3d::SingleRowIndent(multiRowIndent_, planes_.Depth());
  const int64_t depth = int64_t{planes_.Depth()} - 2 * m;
  for (int i = 0; i < c; ++i) {
    const int64_t k = 2 * int64_t{i} + 1;
    const int64_t cx = FrameSlotPos(k, w, halves);
    int64_t colW = sizing_.CustomSize();
    if (sizing_.AutoSize())
      colW = FrameAutoThickness(int64_t{FrameSlotPos(k + 1, w, halves)} - FrameSlotPos(k - 1, w, halves),
                                sizing_.AutoSizeValue(), r);
    int64_t x = int64_t{left} + cx + r / 2 - (int64_t{r} * colW) / 2;
    for (int j = 0; j < r; ++j, x += colW) {
      SeriesPen(canvas, *data, j, noEdge_);
      const double label = Cell(*data, i, j);
      const double v = boxes.Shifted(label);
      if (!boxes.Drawn(v)) continue;
      SeriesBrush(canvas, *data, j);
      boxes.Draw(canvas, v, depth, shadedBoxes_, ColumnFace(along, bottom, x + m, x + colW + m, m));
      const int64_t mid = ClampToInt(static_cast<double>(x + m) + static_cast<double>(colW) / 2.0);
      const int64_t endY = int64_t{bottom} - along.Pos(v);
      if (showMarkers) DrawMarker(*data, j, canvas, mid, endY - m);
      if (labelSettings_.Show()) {
        const int64_t lx = mid + labelSettings_.XDeviation();
        if (negative)
          DrawValueLabel(*labelSettings_.Label(), canvas, label, lx,
                         endY + labelSettings_.Margin() - labelSettings_.YDeviation() - m, claLeftTop,
                         clcHorizontal);
        else
          DrawValueLabel(*labelSettings_.Label(), canvas, label, lx,
                         endY - labelSettings_.Margin() + labelSettings_.YDeviation() - m, claLeftBottom,
                         clcHorizontal);
      }
    }
  }
}

void TVRXChartCTColumn3D::DrawMultiRow(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                       int bottom, const TVRXValueScale& scale, bool showMarkers, bool negative) {
  if (data == nullptr || scale.Break() == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  const std::optional<solid3d::TRows> rows = solid3d::MultiRowLayout(multiRowIndent_, planes_.Depth(), r);
  if (!rows) return;
  const int64_t m = rows->m, b = rows->b;
  solid3d::TBreakBoxes boxes(*scale.Break(), negative);
  const int w = SaturatingSub(right, left);
  const TVRXValueScale along = scale.Along(SaturatingSub(bottom, top));
  const int64_t halves = int64_t{2} * c;
  const int64_t colW = sizing_.AutoSize() ? 40 : sizing_.CustomSize();
  int64_t o = planes_.Depth();
  for (int j = r - 1; j >= 0; --j) {
    o -= m + b;
    for (int i = 0; i < c; ++i) {
      const int64_t xL = int64_t{left} + FrameSlotPos(2 * int64_t{i} + 1, w, halves) - colW / 2;
      SeriesPen(canvas, *data, j, noEdge_);
      const double label = Cell(*data, i, j);
      const double v = boxes.Shifted(label);
      if (!boxes.Drawn(v)) continue;
      SeriesBrush(canvas, *data, j);
      boxes.Draw(canvas, v, b, shadedBoxes_, ColumnFace(along, bottom, xL + o, xL + colW + o, o));
      const int64_t endY = int64_t{bottom} - along.Pos(v);
      if (showMarkers)
        DrawMarker(*data, j, canvas,
                   ClampToInt(static_cast<double>(xL + o) + static_cast<double>(colW) / 2.0), endY - o);
      if (labelSettings_.Show()) {
        const int64_t lx = xL + o + b / 2 + colW / 2 + labelSettings_.XDeviation();
        if (negative)
          DrawValueLabel(*labelSettings_.Label(), canvas, label, lx,
                         endY + labelSettings_.Margin() - labelSettings_.YDeviation() - m - o, claLeftTop,
                         clcHorizontal);
        else
          DrawValueLabel(*labelSettings_.Label(), canvas, label, lx,
                         endY - labelSettings_.Margin() + labelSettings_.YDeviation() - o - b / 2,
                         claLeftBottom, clcHorizontal);
      }
    }
    o -= m;
  }
}

void TVRXChartCTColumn3D::DrawColumns(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                      int bottom, const TVRXValueScale& scale, bool showMarkers) {
  DrawSingleRow(canvas, data, left, right, top, bottom, scale, showMarkers, false);
}

void TVRXChartCTColumn3D::DrawColumnsNegative(TCanvas& canvas, TVRXChartData* data, int left, int right,
                                              int top, int bottom, const TVRXValueScale& scale, bool showMarkers) {
  DrawSingleRow(canvas, data, left, right, top, bottom, scale, showMarkers, true);
}

void TVRXChartCTColumn3D::DrawMultiRowColumns(TCanvas& canvas, TVRXChartData* data, int left, int right,
                                              int top, int bottom, const TVRXValueScale& scale, bool showMarkers) {
  DrawMultiRow(canvas, data, left, right, top, bottom, scale, showMarkers, false);
}

void TVRXChartCTColumn3D::DrawMultiRowColumnsNegative(TCanvas& canvas, TVRXChartData* data, int left,
                                                      int right, int top, int bottom, const TVRXValueScale& scale,
                                                      bool showMarkers) {
  DrawMultiRow(canvas, data, left, right, top, bottom, scale, showMarkers, true);
}

void TVRXChartCTColumn3D::DrawColumnsStacked(TCanvas& canvas, TVRXChartData* data, int left, int right,
                                             int top, int bottom, const TVRXValueScale& scale,
                                             bool /*showMarkers*/) {
  if (data == nullptr || planes_.Depth() < 0) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  const int w = SaturatingSub(right, left);
  const TVRXValueScale along = scale.Along(SaturatingSub(bottom, top));
  auto y = [&](double v) { return int64_t{bottom} - along.Pos(v); };
  const double maximum = scale.Max();
  const int64_t halves = int64_t{2} * c;

  // The segments of the front layer, per category the negative pass, then the positive one.
  std::vector<solid3d::TStackSegment> segs;
  for (int i = 0; i < c; ++i) {
    const std::optional<double> f = solid3d::StackFactor(*data, i, sizing_.FullStacked(), maximum);
    if (!f) continue;
    const int64_t k = 2 * int64_t{i} + 1;
    int64_t pw = sizing_.CustomSize();
    if (sizing_.AutoSize())
      pw = FrameAutoThickness(int64_t{FrameSlotPos(k + 1, w, halves)} - FrameSlotPos(k - 1, w, halves),
                              sizing_.AutoSizeValue(), 1);
    const int64_t xL = int64_t{left} + FrameSlotPos(k, w, halves) - pw / 2;
    for (const bool negative : {true, false}) {
      double base = 0;
      for (int j = 0; j < r; ++j) {
        const double v = Cell(*data, i, j);
        if (negative ? !(v < 0) : !(v > 0)) continue;
        const double end = base + v * *f;
        const int64_t labelY = y(base + v * *f / 2 + labelSettings_.Margin() - labelSettings_.YDeviation());
        if (negative)
          segs.push_back({j, v, xL, y(base), xL + pw, y(end) + 1, false,
                          pw / 2 + xL + labelSettings_.XDeviation(), labelY});
        else
          segs.push_back({j, v, xL, y(end), xL + pw, y(base) + 1, true,
                          pw / 2 + xL + labelSettings_.XDeviation(), labelY});
        base = end;
      }
    }
  }
  solid3d::DrawStackedLayers(
      canvas, *data, planes_.Depth(), segs,
      {shadedBoxes_, noEdge_, false, labelSettings_.Show() ? labelSettings_.Label() : nullptr});
}

// ---- State document ----

void TVRXChartCTColumn3D::SaveOwnParts(const IVRXXmlNode& element) {
  bottomZMajorGrid_->SaveStateToXML(element, "BottomZMajorGrid");
  bottomZMinorGrid_->SaveStateToXML(element, "BottomZMinorGrid");
  leftZGrid_->SaveStateToXML(element, "LeftZGrid");
}

void TVRXChartCTColumn3D::LoadOwnParts(const IVRXXmlNode& element) {
  bottomZMajorGrid_->LoadStateFromXML(element, "BottomZMajorGrid");
  bottomZMinorGrid_->LoadStateFromXML(element, "BottomZMinorGrid");
  leftZGrid_->LoadStateFromXML(element, "LeftZGrid");
}

}  // namespace vrx
