#include "charttypes/VRXChartCTColumn3D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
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

VRX_PUBLISHED(TVRXChartCTColumn3D, TVRXChartCTAbstract) {
  using T = TVRXChartCTColumn3D;
  p.Prop("LabelsXDeviation", &T::LabelsXDeviation, &T::SetLabelsXDeviation, 0);
  p.Prop("LabelsYDeviation", &T::LabelsYDeviation, &T::SetLabelsYDeviation, 0);
  p.Prop("LabelsMargin", &T::LabelsMargin, &T::SetLabelsMargin, 4);
  p.Prop("ShowColumnsLabels", &T::ShowColumnsLabels, &T::SetShowColumnsLabels, true);
  p.Prop("ColumnsLabels", &T::ColumnsLabels);
  p.Prop("ColumnsTransparency", &T::ColumnsTransparency, &T::SetColumnsTransparency, 200);
  p.Prop("ColumnAutoSize", &T::ColumnAutoSize, &T::SetColumnAutoSize, true);
  p.Prop("ColumnAutoSizeValue", &T::ColumnAutoSizeValue, &T::SetColumnAutoSizeValue, 30);
  p.Prop("ColumnCustomSize", &T::ColumnCustomSize, &T::SetColumnCustomSize, 40);
  p.Prop("ChartDepth", &T::ChartDepth, &T::SetChartDepth, 100);
  p.Prop("BottomPlaneLine", &T::BottomPlaneLine);
  p.Prop("BackPlaneLine", &T::BackPlaneLine);
  p.Prop("BottomPlaneFill", &T::BottomPlaneFill);
  p.Prop("LeftPlaneLine", &T::LeftPlaneLine);
  p.Prop("LeftPlaneFill", &T::LeftPlaneFill);
  p.Prop("BottomZMajorGrid", &T::BottomZMajorGrid);
  p.Prop("BottomZMinorGrid", &T::BottomZMinorGrid);
  p.Prop("LeftZGrid", &T::LeftZGrid);
  p.Prop("MultiRow", &T::MultiRow, &T::SetMultiRow, false);
  p.Prop("MultiRowIndent", &T::MultiRowIndent, &T::SetMultiRowIndent, 5);
  p.Prop("ShadedBoxes", &T::ShadedBoxes, &T::SetShadedBoxes, true);
  p.Prop("NoEdge", &T::NoEdge, &T::SetNoEdge, false);
  p.Prop("Stacked", &T::Stacked, &T::SetStacked, false);
  p.Prop("FullStacked", &T::FullStacked, &T::SetFullStacked, false);
  p.Prop("BackPlaneFill", &T::BackPlaneFill);
}

namespace {

[[maybe_unused]] const bool kColumn3DMaker =
    RegisterChartTypeMaker(ChartColumn3DID, [] { return std::make_unique<TVRXChartCTColumn3D>(nullptr); });

// The data table's empty-cell marker counts as 0.
double Cell(const TVRXChartData& data, int col, int row) {
  const double v = data.GetTableValue(col, row);
  return v == EmptyID ? 0.0 : v;
}

bool SideOn(TVRXScaleBreakAppearance a, bool negative) {
  return negative ? (a == sbaNegative || a == sbaBoth) : (a == sbaPositive || a == sbaBoth);
}

// A label or marker anchored this far off any bitmap shows nothing; it is not drawn, which
// also keeps the box arithmetic of labels and markers far from the int limits.
bool FarOff(int x, int y) {
  constexpr int kFar = 1 << 29;
  return x < -kFar || x > kFar || y < -kFar || y > kFar;
}

// A value label, unless its anchor is far off.
void DrawValueLabel(TVRXChartLabel& label, TCanvas& canvas, double value, int x, int y,
                    TVRXChartLableAlign align, TVRXChartLableCentring centring) {
  if (!FarOff(x, y)) label.Draw(canvas, FloatToStr(value), x, y, align, centring);
}

// Round(x) into a double, NaN and infinities as they are.
double RoundD(double x) { return std::isfinite(x) ? static_cast<double>(Round(x)) : x; }

}  // namespace

TVRXChartCTColumn3D::TVRXChartCTColumn3D(TComponent* owner)
    : TVRXChartCTAbstract(owner),
      bottomZMajorGrid_(std::make_unique<TVRXChartLine>(owner)),
      bottomZMinorGrid_(std::make_unique<TVRXChartLine>(owner)),
      leftZGrid_(std::make_unique<TVRXChartLine>(owner)),
      columnsLabels_(std::make_unique<TVRXChartLabel>(owner)),
      leftPlaneLine_(std::make_unique<TVRXChartLine>(owner)),
      backPlaneLine_(std::make_unique<TVRXChartLine>(owner)),
      bottomPlaneLine_(std::make_unique<TVRXChartLine>(owner)),
      leftPlaneFill_(std::make_unique<TVRXChartBackground>(owner)),
      bottomPlaneFill_(std::make_unique<TVRXChartBackground>(owner)),
      backPlaneFill_(std::make_unique<TVRXChartBackground>(owner)) {
  SetChartDepth(100);
  SetMultiRow(false);
  SetMultiRowIndent(5);
  SetShadedBoxes(true);
  SetNoEdge(false);
  stacked_ = false;
  fullStacked_ = false;
  SetOwnedParts({columnsLabels_.get(), leftPlaneLine_.get(), backPlaneLine_.get(), bottomPlaneLine_.get(),
                 bottomPlaneFill_.get(), leftPlaneFill_.get(), bottomZMajorGrid_.get(),
                 bottomZMinorGrid_.get(), leftZGrid_.get(), backPlaneFill_.get()});
}

TVRXChartCTColumn3D::~TVRXChartCTColumn3D() {
  NotifyDestroying();
  RemoveFromChartArea();
}

void TVRXChartCTColumn3D::Touch() {
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartCTColumn3D::SetLabelsXDeviation(int value) {
  labelsXDeviation_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetLabelsYDeviation(int value) {
  labelsYDeviation_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetLabelsMargin(int value) {
  labelsMargin_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetShowColumnsLabels(bool value) {
  showColumnsLabels_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetColumnsLabels(const TVRXChartLabel* value) {
  if (value != columnsLabels_.get()) columnsLabels_->Assign(value);
  Touch();
}
void TVRXChartCTColumn3D::SetColumnsTransparency(uint8_t value) {
  columnsTransparency_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetColumnAutoSize(bool value) {
  columnAutoSize_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetColumnAutoSizeValue(int value) {
  columnAutoSizeValue_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetColumnCustomSize(int value) {
  columnCustomSize_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetChartDepth(int value) {
  chartDepth_ = value;
  Touch();
}

namespace {
template <class T>
void CopyInto(T& held, const T* value) {
  if (value != &held) held.Assign(value);
}
}  // namespace

void TVRXChartCTColumn3D::SetBottomPlaneLine(const TVRXChartLine* value) {
  CopyInto(*bottomPlaneLine_, value);
  Touch();
}
void TVRXChartCTColumn3D::SetBackPlaneLine(const TVRXChartLine* value) {
  CopyInto(*backPlaneLine_, value);
  Touch();
}
void TVRXChartCTColumn3D::SetBottomPlaneFill(const TVRXChartBackground* value) {
  CopyInto(*bottomPlaneFill_, value);
  Touch();
}
void TVRXChartCTColumn3D::SetLeftPlaneLine(const TVRXChartLine* value) {
  CopyInto(*leftPlaneLine_, value);
  Touch();
}
void TVRXChartCTColumn3D::SetLeftPlaneFill(const TVRXChartBackground* value) {
  CopyInto(*leftPlaneFill_, value);
  Touch();
}
void TVRXChartCTColumn3D::SetBottomZMajorGrid(const TVRXChartLine* value) {
  CopyInto(*bottomZMajorGrid_, value);
  Touch();
}
void TVRXChartCTColumn3D::SetBottomZMinorGrid(const TVRXChartLine* value) {
  CopyInto(*bottomZMinorGrid_, value);
  Touch();
}
void TVRXChartCTColumn3D::SetLeftZGrid(const TVRXChartLine* value) {
  CopyInto(*leftZGrid_, value);
  Touch();
}
void TVRXChartCTColumn3D::SetBackPlaneFill(const TVRXChartBackground* value) {
  CopyInto(*backPlaneFill_, value);
  Touch();
}

void TVRXChartCTColumn3D::SetMultiRow(bool value) {
  multiRow_ = value;
  if (value) {
    SetStacked(false);
    SetFullStacked(false);
  }
  Touch();
}
void TVRXChartCTColumn3D::SetMultiRowIndent(int value) {
  multiRowIndent_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetShadedBoxes(bool value) {
  shadedBoxes_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetNoEdge(bool value) {
  noEdge_ = value;
  Touch();
}
void TVRXChartCTColumn3D::SetStacked(bool value) {
  stacked_ = value;
  if (value)
    SetMultiRow(false);
  else
    fullStacked_ = false;
  Touch();
}
void TVRXChartCTColumn3D::SetFullStacked(bool value) {
  fullStacked_ = value;
  if (value) {
    SetStacked(true);
    SetMultiRow(false);
  }
  Touch();
}

void TVRXChartCTColumn3D::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartCTColumn3D*>(source)) {
    if (src == this) return;
    columnsLabels_->Assign(src->columnsLabels_.get());
    showColumnsLabels_ = src->showColumnsLabels_;
    SetColumnsTransparency(src->columnsTransparency_);
    columnAutoSize_ = src->columnAutoSize_;
    columnAutoSizeValue_ = src->columnAutoSizeValue_;
    columnCustomSize_ = src->columnCustomSize_;
    labelsYDeviation_ = src->labelsYDeviation_;
    labelsXDeviation_ = src->labelsXDeviation_;
    labelsMargin_ = src->labelsMargin_;
    chartDepth_ = src->chartDepth_;
    shadedBoxes_ = src->shadedBoxes_;
    leftPlaneLine_->Assign(src->leftPlaneLine_.get());
    backPlaneLine_->Assign(src->backPlaneLine_.get());
    bottomPlaneLine_->Assign(src->bottomPlaneLine_.get());
    leftPlaneFill_->Assign(src->leftPlaneFill_.get());
    bottomPlaneFill_->Assign(src->bottomPlaneFill_.get());
    bottomZMajorGrid_->Assign(src->bottomZMajorGrid_.get());
    bottomZMinorGrid_->Assign(src->bottomZMinorGrid_.get());
    leftZGrid_->Assign(src->leftZGrid_.get());
    noEdge_ = src->noEdge_;
    return;
  }
  TVRXChartCTAbstract::Assign(source);
}

// ---- Drawing ----

void TVRXChartCTColumn3D::Draw(TBitmap* bitmap, const TRect& rect, TVRXChartData* data,
                               TVRXChartPersistent* owner) {
  TVRXChartCTAbstract::Draw(bitmap, rect, data, owner);
  auto* area = dynamic_cast<TVRXChartArea*>(owner);
  if (bitmap == nullptr || data == nullptr || area == nullptr) return;
  data->SetHighestForStacked(stacked_);

  TVRXChartFrame3D frame(*bitmap, *area, *data, chartDepth_);
  TVRXChartYAxis* yAxis = area->YAxis();
  const TVRXChartScaleBreak& brk = *yAxis->ScaleBreak();
  const bool stacked = stacked_;

  frame.DrawBackPlane(*backPlaneFill_);
  frame.DrawLeftPlane(*leftPlaneFill_, *leftPlaneLine_);
  frame.DrawBackHorizontalGrid();
  frame.DrawBackVerticalGridOnSlots(*bottomZMajorGrid_);
  frame.DrawYTicksAndLabels(*leftPlaneLine_, *leftZGrid_,
                            [&brk, stacked](double v) { return frame3d::WholeAxisLabel(brk, v, stacked); });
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
  DrawTransparencyPass(*bitmap, *area, columnsTransparency_, [&](TCanvas& c) {
    if (multiRow_)
      DrawMultiRowColumnsNegative(c, data, x0, x1, y0, y1, yAxis, markers);
    else if (!stacked_)
      DrawColumnsNegative(c, data, x0, x1, y0, y1, yAxis, markers);
  });

  frame.DrawFloor(*bottomPlaneFill_, *bottomPlaneLine_);
  frame.DrawFloorGridOnSlots(*bottomZMajorGrid_, *bottomZMinorGrid_, *bottomPlaneLine_);
  DrawPlaneLines(canvas, true, leftPts, bottomPts, backRect, false, true, false);
  DrawPlaneLines(canvas, false, leftPts, bottomPts, backRect, false, true, false);

  // Columns on and above the floor.
  DrawTransparencyPass(*bitmap, *area, columnsTransparency_, [&](TCanvas& c) {
    if (multiRow_)
      DrawMultiRowColumns(c, data, x0, x1, y0, y1, yAxis, markers);
    else if (stacked_)
      DrawColumnsStacked(c, data, x0, x1, y0, y1, yAxis, markers);
    else
      DrawColumns(c, data, x0, x1, y0, y1, yAxis, markers);
  });
}

void TVRXChartCTColumn3D::DrawPlaneLines(TCanvas& canvas, bool leftHalf,
                                         const std::array<TPoint, 4>& leftPlane,
                                         const std::array<TPoint, 4>& bottomPlane, const TRect& backRect,
                                         bool back, bool bottom, bool left) {
  frame3d::DrawPlaneLines(canvas, leftHalf, leftPlane, bottomPlane, backRect, back, bottom, left,
                          *leftPlaneLine_, *backPlaneLine_, *bottomPlaneLine_);
}

namespace {

// What the column routines of one sign share: the scale break's shift and band, the box
// between two values and the band box.
struct TColumnPainter {
  TCanvas& canvas;
  TVRXChartYAxis& yAxis;
  int y1;
  int height;
  bool negative;
  bool shaded;
  const TVRXChartScaleBreak& brk;
  bool sideOn = false;
  double limitLow = 0;   // PositiveLowLimit / NegativeLowLimit
  double limitHigh = 0;  // PositiveHighLimit / NegativeHighLimit
  double bLow = 0, bHigh = 0;

  TColumnPainter(TCanvas& c, TVRXChartYAxis& axis, int bottom, int top, bool neg, bool shade)
      : canvas(c),
        yAxis(axis),
        y1(bottom),
        height(SaturatingSub(bottom, top)),
        negative(neg),
        shaded(shade),
        brk(*axis.ScaleBreak()) {
    sideOn = brk.Enabled() && SideOn(brk.Appearance(), negative);
    limitLow = (negative ? brk.NegativeLowLimit() : brk.PositiveLowLimit()).ToDouble();
    limitHigh = (negative ? brk.NegativeHighLimit() : brk.PositiveHighLimit()).ToDouble();
  }

  int64_t Y(double v) const { return int64_t{y1} - yAxis.CalcPosFromBottom(height, v); }

  // The value a box is drawn to: beyond the band it moves toward 0 by the band's width.
  double Shifted(double v) {
    const double g = brk.Enabled() ? limitLow - limitHigh : 0.0;
    if (sideOn && (negative ? v < limitHigh : v > limitHigh)) v = v + g;
    if (sideOn) {
      const double r = RoundD(limitLow / 20);
      bLow = limitLow + r;
      bHigh = limitLow + 2 * r;
    }
    return v;
  }

  bool Drawn(double v) const { return negative ? v < 0 : v > 0; }

  // A box whose front face spans the values hi (top) .. lo (bottom), xl .. xr, raised by `off`.
  void BoxBetween(int64_t xl, int64_t xr, int64_t off, double hi, double lo, int64_t depth, bool shade) {
    const TRect r{ClampToInt(xl), ClampToInt(Y(hi) - off), ClampToInt(xr), ClampToInt(Y(lo) - off)};
    Box(canvas, r, ClampToInt(depth), shade);
  }

  // The column from 0 to v, with the band cut in where the break applies to it.
  void Column(int64_t xl, int64_t xr, int64_t off, double v, int64_t depth) {
    const bool broken =
        brk.Enabled() && (negative ? v < limitLow : v > limitLow) && brk.Style3D() != sbt3DNone;
    if (!broken) {
      if (negative)
        BoxBetween(xl, xr, off, 0, v, depth, shaded);
      else
        BoxBetween(xl, xr, off, v, 0, depth, shaded);
      return;
    }
    if (!negative) BoxBetween(xl, xr, off, bLow, 0, depth, shaded);
    if (negative) BoxBetween(xl, xr, off, bHigh, v, depth, shaded);
    // The band, not shaded, in the break's colour (or hollow).
    TPen& pen = *canvas.Pen();
    TBrush& brush = *canvas.Brush();
    const TPenStyle penStyle = pen.Style();
    const TBrushStyle brushStyle = brush.Style();
    const TColor penColor = pen.Color();
    const TColor brushColor = brush.Color();
    if (brk.Style3D() == sbt3DEmpty) {
      brush.SetStyle(bsClear);
      pen.SetStyle(psClear);
    } else {
      brush.SetStyle(bsSolid);
      pen.SetStyle(psSolid);
      brush.SetColor(brk.Color());
      pen.SetColor(brk.Color());
    }
    if (negative)
      BoxBetween(xl, xr, off, bLow, bHigh, depth, false);
    else
      BoxBetween(xl, xr, off, bHigh, bLow, depth, false);
    pen.SetStyle(penStyle);
    pen.SetColor(penColor);
    brush.SetColor(brushColor);
    brush.SetStyle(brushStyle);
    if (!negative) BoxBetween(xl, xr, off, v, bHigh, depth, shaded);
    if (negative) BoxBetween(xl, xr, off, 0, bLow, depth, shaded);
  }
};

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

}  // namespace

void TVRXChartCTColumn3D::DrawSingleRow(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                        int bottom, TVRXChartYAxis* yAxis, bool showMarkers, bool negative) {
  if (data == nullptr || yAxis == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  TColumnPainter painter(canvas, *yAxis, bottom, top, negative, shadedBoxes_);
  const int w = SaturatingSub(right, left);
  const int64_t halves = int64_t{2} * c;
  const int64_t m = multiRowIndent_;
  const int64_t depth = int64_t{chartDepth_} - 2 * m;
  for (int i = 0; i < c; ++i) {
    const int64_t k = 2 * int64_t{i} + 1;
    const int64_t cx = FrameSlotPos(k, w, halves);
    int64_t colW = columnCustomSize_;
    if (columnAutoSize_)
      colW = (int64_t{FrameSlotPos(k + 1, w, halves)} - FrameSlotPos(k - 1, w, halves) -
              2 * int64_t{columnAutoSizeValue_}) /
             r;
    int64_t x = int64_t{left} + cx + r / 2 - (int64_t{r} * colW) / 2;
    for (int j = 0; j < r; ++j, x += colW) {
      SeriesPen(canvas, *data, j, noEdge_);
      const double label = Cell(*data, i, j);
      const double v = painter.Shifted(label);
      if (!painter.Drawn(v)) continue;
      SeriesBrush(canvas, *data, j);
      painter.Column(x + m, x + colW + m, m, v, depth);
      const int mid = ClampToInt(static_cast<double>(x + m) + static_cast<double>(colW) / 2.0);
      const int64_t endY = painter.Y(v);
      if (showMarkers)
        if (TVRXChartMarker* marker = data->GetRowMarker(j))
          if (!FarOff(mid, ClampToInt(endY - m))) marker->Draw(canvas, mid, ClampToInt(endY - m));
      if (showColumnsLabels_) {
        const int lx = SaturatingAdd(mid, labelsXDeviation_);
        if (negative)
          DrawValueLabel(*columnsLabels_, canvas, label, lx,
                         ClampToInt(endY + labelsMargin_ - labelsYDeviation_ - m), claLeftTop, clcHorizontal);
        else
          DrawValueLabel(*columnsLabels_, canvas, label, lx,
                         ClampToInt(endY - labelsMargin_ + labelsYDeviation_ - m), claLeftBottom,
                         clcHorizontal);
      }
    }
  }
}

void TVRXChartCTColumn3D::DrawMultiRow(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                       int bottom, TVRXChartYAxis* yAxis, bool showMarkers, bool negative) {
  if (data == nullptr || yAxis == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  const int64_t perRow = int64_t{chartDepth_} / r;
  const int64_t rowLimit = (perRow - 1) / 2;
  // The rows leave no room for a larger inset: the property itself keeps the reduced value.
  if (multiRowIndent_ > rowLimit) multiRowIndent_ = ClampToInt(rowLimit);
  const int64_t m = multiRowIndent_;
  const int64_t b = perRow - 2 * m;
  if (b <= 0) return;
  TColumnPainter painter(canvas, *yAxis, bottom, top, negative, shadedBoxes_);
  const int w = SaturatingSub(right, left);
  const int64_t halves = int64_t{2} * c;
  const int64_t colW = columnAutoSize_ ? 40 : columnCustomSize_;
  int64_t o = chartDepth_;
  for (int j = r - 1; j >= 0; --j) {
    o -= m + b;
    for (int i = 0; i < c; ++i) {
      const int64_t xL = int64_t{left} + FrameSlotPos(2 * int64_t{i} + 1, w, halves) - colW / 2;
      SeriesPen(canvas, *data, j, noEdge_);
      const double label = Cell(*data, i, j);
      const double v = painter.Shifted(label);
      if (!painter.Drawn(v)) continue;
      SeriesBrush(canvas, *data, j);
      painter.Column(xL + o, xL + colW + o, o, v, b);
      const int64_t endY = painter.Y(v);
      if (showMarkers)
        if (TVRXChartMarker* marker = data->GetRowMarker(j)) {
          const int mx = ClampToInt(static_cast<double>(xL + o) + static_cast<double>(colW) / 2.0);
          if (!FarOff(mx, ClampToInt(endY - o))) marker->Draw(canvas, mx, ClampToInt(endY - o));
        }
      if (showColumnsLabels_) {
        const int lx = ClampToInt(xL + o + b / 2 + colW / 2 + labelsXDeviation_);
        if (negative)
          DrawValueLabel(*columnsLabels_, canvas, label, lx,
                         ClampToInt(endY + labelsMargin_ - labelsYDeviation_ - m - o), claLeftTop,
                         clcHorizontal);
        else
          DrawValueLabel(*columnsLabels_, canvas, label, lx,
                         ClampToInt(endY - labelsMargin_ + labelsYDeviation_ - o - b / 2), claLeftBottom,
                         clcHorizontal);
      }
    }
    o -= m;
  }
}

void TVRXChartCTColumn3D::DrawColumns(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                      int bottom, TVRXChartYAxis* yAxis, bool showMarkers) {
  DrawSingleRow(canvas, data, left, right, top, bottom, yAxis, showMarkers, false);
}

void TVRXChartCTColumn3D::DrawColumnsNegative(TCanvas& canvas, TVRXChartData* data, int left, int right,
                                              int top, int bottom, TVRXChartYAxis* yAxis, bool showMarkers) {
  DrawSingleRow(canvas, data, left, right, top, bottom, yAxis, showMarkers, true);
}

void TVRXChartCTColumn3D::DrawMultiRowColumns(TCanvas& canvas, TVRXChartData* data, int left, int right,
                                              int top, int bottom, TVRXChartYAxis* yAxis, bool showMarkers) {
  DrawMultiRow(canvas, data, left, right, top, bottom, yAxis, showMarkers, false);
}

void TVRXChartCTColumn3D::DrawMultiRowColumnsNegative(TCanvas& canvas, TVRXChartData* data, int left,
                                                      int right, int top, int bottom, TVRXChartYAxis* yAxis,
                                                      bool showMarkers) {
  DrawMultiRow(canvas, data, left, right, top, bottom, yAxis, showMarkers, true);
}

void TVRXChartCTColumn3D::DrawColumnsStacked(TCanvas& canvas, TVRXChartData* data, int left, int right,
                                             int top, int bottom, TVRXChartYAxis* yAxis,
                                             bool /*showMarkers*/) {
  if (data == nullptr || yAxis == nullptr) return;
  const int depth = chartDepth_;
  if (depth < 0) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  const int w = SaturatingSub(right, left);
  const int h = SaturatingSub(bottom, top);
  auto pos = [&](double v) { return int64_t{yAxis->CalcPosFromBottom(h, v)}; };
  const double maximum = yAxis->GetMaxValue().ToDouble();
  const int64_t halves = int64_t{2} * c;

  // Per category: the factor, the pile's left and width.
  struct TPile {
    double f;
    int64_t xL, w;
    bool none;
  };
  std::vector<TPile> piles(static_cast<size_t>(c));
  for (int i = 0; i < c; ++i) {
    double f = 1.0;
    bool none = false;
    if (fullStacked_) {
      double sum = 0;
      for (int j = 0; j < r; ++j) sum += std::fabs(Cell(*data, i, j));
      // All zero or empty: no pile (the factor has no value).
      none = !(sum != 0) || !std::isfinite(sum);
      f = none ? 0.0 : maximum / sum;
    }
    const int64_t k = 2 * int64_t{i} + 1;
    int64_t pw = columnCustomSize_;
    if (columnAutoSize_)
      pw = int64_t{FrameSlotPos(k + 1, w, halves)} - FrameSlotPos(k - 1, w, halves) -
           2 * int64_t{columnAutoSizeValue_};
    const int64_t xL = int64_t{left} + FrameSlotPos(k, w, halves) - pw / 2;
    piles[static_cast<size_t>(i)] = {f, xL, pw, none};
  }

  // Which layers can change a pixel. The rectangle of a segment in layer d is its front
  // rectangle moved by (d, -d); it paints nothing in the layers where it lies outside the
  // canvas, and where its inside covers the whole canvas everything drawn before it is
  // painted over. So the layers above the nearest such cover are skipped, and below it only
  // the layers in which some rectangle meets the canvas are drawn: however deep the chart,
  // that is at most a few canvas widths and heights per segment.
  const TRect clip = canvas.ClipRect();
  const int64_t cL = clip.Left, cT = clip.Top, cR = clip.Right, cB = clip.Bottom;
  struct TSpan {
    int64_t lo, hi;
  };
  std::vector<TSpan> spans;
  int64_t start = depth;  // the nearest layer whose cover hides all layers behind it
  for (int i = 0; i < c; ++i) {
    const TPile& pile = piles[static_cast<size_t>(i)];
    if (pile.none) continue;
    const int64_t L = pile.xL, R = pile.xL + pile.w;
    for (const bool negative : {true, false}) {
      double base = 0;
      for (int j = 0; j < r; ++j) {
        const double v = Cell(*data, i, j);
        if (negative ? !(v < 0) : !(v > 0)) continue;
        const double end = base + v * pile.f;
        // Front rectangle (d = 0): rows T0 .. B0 - 1, corner pixels included.
        const int64_t T0 = int64_t{bottom} - pos(negative ? base : end);
        const int64_t B0 = int64_t{bottom} - pos(negative ? end : base) + 1;
        base = end;
        const int64_t minX = std::min(L, R), maxX = std::max(L, R);
        const int64_t minY = std::min(T0, B0), maxY = std::max(T0, B0);
        const int64_t lo = std::max({int64_t{0}, cL - maxX, minY - cB + 1});
        const int64_t hi = std::min({int64_t{depth}, cR - 1 - minX, maxY - cT});
        if (lo <= hi) spans.push_back({lo, hi});
        // The canvas orders a rectangle's edges itself; the inside covers the canvas where
        // its outline lies wholly outside it.
        const int64_t coverLo = std::max({int64_t{0}, cR - maxX + 1, minY - cT + 1});
        const int64_t coverHi = std::min({int64_t{depth}, cL - minX - 1, maxY - cB - 1});
        if (coverLo <= coverHi) start = std::min(start, coverLo);
      }
    }
  }
  // Disjoint layer ranges from the back to the front, each drawn from its back end.
  for (TSpan& sp : spans) sp.hi = std::min(sp.hi, start);
  std::erase_if(spans, [](const TSpan& sp) { return sp.lo > sp.hi; });
  std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) { return a.hi > b.hi; });

  TPen& pen = *canvas.Pen();
  TBrush& brush = *canvas.Brush();
  auto layerRect = [&](int64_t l, int64_t t, int64_t rr, int64_t b, TColor fillColor, TColor outline) {
    const TRect rc{ClampToInt(l), ClampToInt(t), ClampToInt(rr), ClampToInt(b)};
    brush.SetStyle(bsSolid);
    brush.SetColor(fillColor);
    pen.SetStyle(psClear);
    canvas.FillRect(rc);
    pen.SetStyle(psSolid);
    pen.SetWidth(1);
    pen.SetColor(outline);
    brush.SetStyle(bsClear);
    canvas.Rectangle(rc);
  };

  auto drawLayer = [&](int64_t d) {
    const bool front = d == 0;
    const bool inner = d > 0 && d < depth;
    for (int i = 0; i < c; ++i) {
      const TPile& pile = piles[static_cast<size_t>(i)];
      if (pile.none) continue;
      const int64_t xl = pile.xL + d, xr = pile.xL + d + pile.w;
      for (const bool negative : {true, false}) {
        double base = 0;
        for (int j = 0; j < r; ++j) {
          const double v = Cell(*data, i, j);
          if (negative ? !(v < 0) : !(v > 0)) continue;
          const double end = base + v * pile.f;
          const TVRXChartBackground* fillObj = data->GetRowFill(j);
          const TVRXChartLine* line = data->GetRowsLines(j);
          const TColor fill = fillObj != nullptr ? fillObj->SolidColor() : clWhite;
          const TColor shade = shadedBoxes_ ? ShadowColor(fill, 100) : fill;
          const TColor edge = noEdge_ ? ShadowColor(fill, 100) : (line != nullptr ? line->Color() : clBlack);
          TColor outline = inner ? shade : edge;
          if (front && noEdge_) outline = fill;
          const TColor body = front ? fill : shade;
          const int64_t yBase = int64_t{bottom} - d - pos(base);
          const int64_t yEnd = int64_t{bottom} - d - pos(end);
          if (negative) {
            layerRect(xl, yBase, xr, yEnd + 1, body, outline);
          } else {
            layerRect(xl, yEnd, xr, yBase + 1, body, outline);
            if (!noEdge_) {
              canvas.SetPixel(ClampToInt(xl), ClampToInt(yEnd), edge);
              canvas.SetPixel(ClampToInt(xr), ClampToInt(yBase), edge);
              canvas.SetPixel(ClampToInt(xr), ClampToInt(yEnd), edge);
            }
          }
          // Labels sit at the same place in every layer, so the front layer's are the ones
          // that show: drawn there only.
          if (front && showColumnsLabels_)
            DrawValueLabel(
                *columnsLabels_, canvas, v, ClampToInt(pile.w / 2 + pile.xL + labelsXDeviation_),
                ClampToInt(int64_t{bottom} - pos(base + v * pile.f / 2 + labelsMargin_ - labelsYDeviation_)),
                claLeftTop, clcHorzVert);
          base = end;
        }
      }
    }
  };
  int64_t next = start;  // the deepest layer not drawn yet
  bool frontDrawn = false;
  for (const TSpan& sp : spans) {
    for (int64_t d = std::min(sp.hi, next); d >= sp.lo; --d) drawLayer(d);
    next = std::min(next, sp.lo - 1);
    if (sp.lo == 0) frontDrawn = true;
  }
  // The front layer carries the labels, whether its rectangles show or not.
  if (!frontDrawn) drawLayer(0);
}

// ---- State document ----

void TVRXChartCTColumn3D::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  WriteIntProp(node, xmltag::kChartType, ChartColumn3DID);
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kColumn3D, suffix);
  columnsLabels_->SaveStateToXML(e, "");
  leftPlaneLine_->SaveStateToXML(e, "LeftPlaneLine");
  bottomPlaneLine_->SaveStateToXML(e, "BottomPlaneLine");
  bottomPlaneFill_->SaveStateToXML(e, "BottomPlaneFill");
  leftPlaneFill_->SaveStateToXML(e, "LeftPlaneFill");
  bottomZMajorGrid_->SaveStateToXML(e, "BottomZMajorGrid");
  bottomZMinorGrid_->SaveStateToXML(e, "BottomZMinorGrid");
  leftZGrid_->SaveStateToXML(e, "LeftZGrid");
  WriteIntProp(e, "ColumnsTransparency", columnsTransparency_);
  WriteBoolProp(e, "ShowColumnsLabels", showColumnsLabels_);
  WriteIntProp(e, "LabelsYDeviation", labelsYDeviation_);
  WriteIntProp(e, "LabelsXDeviation", labelsXDeviation_);
  WriteIntProp(e, "LabelsMargin", labelsMargin_);
  WriteBoolProp(e, "ColumnAutoSize", columnAutoSize_);
  WriteIntProp(e, "ColumnAutoSizeValue", columnAutoSizeValue_);
  WriteIntProp(e, "ColumnCustomSize", columnCustomSize_);
  WriteIntProp(e, "ChartDepth", chartDepth_);
  WriteBoolProp(e, "MultiRow", multiRow_);
  WriteIntProp(e, "MultiRowIndent", multiRowIndent_);
  WriteBoolProp(e, "ShadedBoxes", shadedBoxes_);
  WriteBoolProp(e, "ColumnNoLine", noEdge_);
  WriteBoolProp(e, "Stacked", stacked_);
  WriteBoolProp(e, "FullStacked", fullStacked_);
}

void TVRXChartCTColumn3D::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, xmltag::kColumn3D, suffix);
  columnsLabels_->LoadStateFromXML(e, "");
  leftPlaneLine_->LoadStateFromXML(e, "LeftPlaneLine");
  bottomPlaneLine_->LoadStateFromXML(e, "BottomPlaneLine");
  bottomPlaneFill_->LoadStateFromXML(e, "BottomPlaneFill");
  leftPlaneFill_->LoadStateFromXML(e, "LeftPlaneFill");
  bottomZMajorGrid_->LoadStateFromXML(e, "BottomZMajorGrid");
  bottomZMinorGrid_->LoadStateFromXML(e, "BottomZMinorGrid");
  leftZGrid_->LoadStateFromXML(e, "LeftZGrid");
  columnsTransparency_ = static_cast<uint8_t>(ReadIntProp(e, "ColumnsTransparency") & 0xFF);
  showColumnsLabels_ = ReadBoolProp(e, "ShowColumnsLabels");
  labelsYDeviation_ = ReadIntProp(e, "LabelsYDeviation");
  labelsXDeviation_ = ReadIntProp(e, "LabelsXDeviation");
  labelsMargin_ = ReadIntProp(e, "LabelsMargin");
  columnAutoSize_ = ReadBoolProp(e, "ColumnAutoSize");
  columnAutoSizeValue_ = ReadIntProp(e, "ColumnAutoSizeValue");
  columnCustomSize_ = ReadIntProp(e, "ColumnCustomSize");
  chartDepth_ = ReadIntProp(e, "ChartDepth");
  multiRow_ = ReadBoolProp(e, "MultiRow");
  multiRowIndent_ = ReadIntProp(e, "MultiRowIndent");
  shadedBoxes_ = ReadBoolProp(e, "ShadedBoxes");
  noEdge_ = ReadBoolProp(e, "ColumnNoLine");
  stacked_ = ReadBoolProp(e, "Stacked");
  fullStacked_ = ReadBoolProp(e, "FullStacked");
}

}  // namespace vrx
