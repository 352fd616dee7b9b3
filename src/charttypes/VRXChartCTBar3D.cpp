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
  p.Prop("LabelsXDeviation", &T::LabelsXDeviation, &T::SetLabelsXDeviation, 0);
  p.Prop("LabelsYDeviation", &T::LabelsYDeviation, &T::SetLabelsYDeviation, 0);
  p.Prop("LabelsMargin", &T::LabelsMargin, &T::SetLabelsMargin, 4);
  p.Prop("ColumnsLabels", &T::ColumnsLabels);
  p.Prop("ColumnsTransparency", &T::ColumnsTransparency, &T::SetColumnsTransparency, 200);
  p.Prop("ColumnAutoSize", &T::ColumnAutoSize, &T::SetColumnAutoSize, true);
  p.Prop("ColumnAutoSizeValue", &T::ColumnAutoSizeValue, &T::SetColumnAutoSizeValue, 10);
  p.Prop("ColumnCustomSize", &T::ColumnCustomSize, &T::SetColumnCustomSize, 20);
  p.Prop("ChartDepth", &T::ChartDepth, &T::SetChartDepth, 100);
  p.Prop("BottomPlaneLine", &T::BottomPlaneLine);
  p.Prop("BackPlaneLine", &T::BackPlaneLine);
  p.Prop("BottomPlaneFill", &T::BottomPlaneFill);
  p.Prop("LeftPlaneLine", &T::LeftPlaneLine);
  p.Prop("LeftPlaneFill", &T::LeftPlaneFill);
  p.Prop("MultiRow", &T::MultiRow, &T::SetMultiRow, false);
  p.Prop("MultiRowIndent", &T::MultiRowIndent, &T::SetMultiRowIndent, 5);
  p.Prop("ShadedBoxes", &T::ShadedBoxes, &T::SetShadedBoxes, true);
  p.Prop("NoEdge", &T::NoEdge, &T::SetNoEdge, false);
  p.Prop("Stacked", &T::Stacked, &T::SetStacked, false);
  p.Prop("FullStacked", &T::FullStacked, &T::SetFullStacked, false);
  p.Prop("ShowColumnsLabels", &T::ShowColumnsLabels, &T::SetShowColumnsLabels, true);
  p.Prop("BackPlaneFill", &T::BackPlaneFill);
}

namespace {

[[maybe_unused]] const bool kBar3DMaker =
    RegisterChartTypeMaker(ChartBar3DID, [] { return std::make_unique<TVRXChartCTBar3D>(nullptr); });

TPoint Pt(int64_t x, int64_t y) { return TPoint{ClampToInt(x), ClampToInt(y)}; }

// The data table's empty-cell marker counts as 0.
double Cell(const TVRXChartData& data, int col, int row) {
  const double v = data.GetTableValue(col, row);
  return v == EmptyID ? 0.0 : v;
}

bool SideOn(TVRXScaleBreakAppearance a, bool negative) {
  return negative ? (a == sbaNegative || a == sbaBoth) : (a == sbaPositive || a == sbaBoth);
}

// A label or marker anchored this far off any bitmap shows nothing and is not drawn, which
// keeps the label box arithmetic far from the int limits.
bool FarOff(int64_t x, int64_t y) {
  constexpr int64_t kFar = int64_t{1} << 29;
  return x < -kFar || x > kFar || y < -kFar || y > kFar;
}

void DrawValueLabel(TVRXChartLabel& label, TCanvas& canvas, double value, int64_t x, int64_t y,
                    TVRXChartLableAlign align, TVRXChartLableCentring centring) {
  if (!FarOff(x, y)) label.Draw(canvas, FloatToStr(value), ClampToInt(x), ClampToInt(y), align, centring);
}

void DrawMarker(const TVRXChartData& data, int row, TCanvas& canvas, int64_t x, int64_t y) {
  if (TVRXChartMarker* marker = data.GetRowMarker(row))
    if (!FarOff(x, y)) marker->Draw(canvas, ClampToInt(x), ClampToInt(y));
}

// The brush a plane is filled with: clear for an unfilled plane, else its solid colour.
void PlaneBrush(TCanvas& canvas, const TVRXChartBackground& fill) {
  if (fill.Style() == cbsNone) {
    canvas.Brush()->SetStyle(bsClear);
  } else {
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(fill.SolidColor());
  }
}

// The value tick / category tick allowance: the outside part of the ticks plus 4.
int TickAllowance(TVRXChartTickTypes major, int majorSize, TVRXChartTickTypes minor, int minorSize) {
  int64_t t = 0;
  if (major == ttOutside || major == ttCross) t = int64_t{majorSize} + 4;
  if ((minor == ttOutside || minor == ttCross) && minorSize > t) t = int64_t{minorSize} + 4;
  return ClampToInt(t);
}

// What the bar routines of one sign share: the value-to-pixel mapping along the horizontal
// axis, the scale break's shift and band, and the boxes between two values.
struct TBarPainter {
  TCanvas& canvas;
  TVRXChartYAxis& yAxis;
  int64_t x0;
  int width;
  bool negative;
  const TVRXChartScaleBreak& brk;
  bool sideOn = false;
  double limitLow = 0;
  double limitHigh = 0;
  double bLow = 0, bHigh = 0;

  TBarPainter(TCanvas& c, TVRXChartYAxis& axis, int left, int right, bool neg)
      : canvas(c),
        yAxis(axis),
        x0(left),
        width(SaturatingSub(right, left)),
        negative(neg),
        brk(*axis.ScaleBreak()) {
    sideOn = brk.Enabled() && SideOn(brk.Appearance(), negative);
    limitLow = (negative ? brk.NegativeLowLimit() : brk.PositiveLowLimit()).ToDouble();
    limitHigh = (negative ? brk.NegativeHighLimit() : brk.PositiveHighLimit()).ToDouble();
  }

  // X0 + posV(v).
  int64_t X(double v) const { return x0 + yAxis.CalcPosFromBottom(width, v); }

  // The value a box is drawn to: beyond the band it moves toward 0 by the band's width.
  double Shifted(double v) {
    const double g = brk.Enabled() ? limitLow - limitHigh : 0.0;
    if (sideOn && (negative ? v < limitHigh : v > limitHigh)) v = v + g;
    if (sideOn) {
      const double lr = limitLow / 20;
      const double r = std::isfinite(lr) ? static_cast<double>(Round(lr)) : lr;
      bLow = limitLow + r;
      bHigh = limitLow + 2 * r;
    }
    return v;
  }

  bool Drawn(double v) const { return negative ? v < 0 : v > 0; }

  // The box from the value lo to hi (lo < hi), its front face between the rows top .. bottom,
  // moved right by `off`.
  void BoxBetween(double lo, double hi, int64_t top, int64_t bottom, int64_t off, int64_t depth, bool shade) {
    const TRect r{ClampToInt(X(lo) + off), ClampToInt(top), ClampToInt(X(hi) + off), ClampToInt(bottom)};
    Box(canvas, r, ClampToInt(depth), shade);
  }

  // The bar from 0 to v, with the band cut in where the break applies to it.
  void Bar(double v, int64_t top, int64_t bottom, int64_t off, int64_t depth, bool shaded) {
    const bool broken =
        brk.Enabled() && (negative ? v < limitLow : v > limitLow) && brk.Style3D() != sbt3DNone;
    if (!broken) {
      if (negative)
        BoxBetween(v, 0, top, bottom, off, depth, shaded);
      else
        BoxBetween(0, v, top, bottom, off, depth, shaded);
      return;
    }
    if (negative)
      BoxBetween(v, bHigh, top, bottom, off, depth, shaded);
    else
      BoxBetween(0, bLow, top, bottom, off, depth, shaded);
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
      BoxBetween(bHigh, bLow, top, bottom, off, depth, false);
    else
      BoxBetween(bLow, bHigh, top, bottom, off, depth, false);
    pen.SetStyle(penStyle);
    pen.SetColor(penColor);
    brush.SetColor(brushColor);
    brush.SetStyle(brushStyle);
    if (negative)
      BoxBetween(bLow, 0, top, bottom, off, depth, shaded);
    else
      BoxBetween(bHigh, v, top, bottom, off, depth, shaded);
  }
};

TColor FillColor(const TVRXChartData& data, int row) {
  const TVRXChartBackground* fill = data.GetRowFill(row);
  return fill != nullptr ? fill->SolidColor() : clWhite;
}

}  // namespace

TVRXChartCTBar3D::TVRXChartCTBar3D(TComponent* owner)
    : TVRXChartCTAbstract(owner),
      columnsLabels_(std::make_unique<TVRXChartLabel>(owner)),
      leftPlaneLine_(std::make_unique<TVRXChartLine>(owner)),
      bottomPlaneLine_(std::make_unique<TVRXChartLine>(owner)),
      backPlaneLine_(std::make_unique<TVRXChartLine>(owner)),
      leftPlaneFill_(std::make_unique<TVRXChartBackground>(owner)),
      bottomPlaneFill_(std::make_unique<TVRXChartBackground>(owner)),
      backPlaneFill_(std::make_unique<TVRXChartBackground>(owner)) {
  showColumnsLabels_ = true;
  columnAutoSize_ = true;
  columnAutoSizeValue_ = 10;
  columnCustomSize_ = 20;
  columnsTransparency_ = 200;
  SetChartDepth(100);
  SetMultiRow(false);
  SetMultiRowIndent(5);
  SetShadedBoxes(true);
  noEdge_ = false;
  labelsMargin_ = 4;
  labelsYDeviation_ = 0;
  labelsXDeviation_ = 0;
  stacked_ = false;
  fullStacked_ = false;
  SetOwnedParts({columnsLabels_.get(), leftPlaneLine_.get(), bottomPlaneLine_.get(), backPlaneLine_.get(),
                 bottomPlaneFill_.get(), leftPlaneFill_.get(), backPlaneFill_.get()});
}

TVRXChartCTBar3D::~TVRXChartCTBar3D() {
  NotifyDestroying();
  RemoveFromChartArea();
  columnsLabels_.reset();
  leftPlaneLine_.reset();
  backPlaneLine_.reset();
  bottomPlaneLine_.reset();
  leftPlaneFill_.reset();
  bottomPlaneFill_.reset();
  backPlaneFill_.reset();
}

void TVRXChartCTBar3D::Touch() {
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

namespace {
template <class T>
void CopyInto(T& held, const T* value) {
  if (value != &held) held.Assign(value);
}
}  // namespace

void TVRXChartCTBar3D::SetLabelsXDeviation(int value) {
  labelsXDeviation_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetLabelsYDeviation(int value) {
  labelsYDeviation_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetLabelsMargin(int value) {
  labelsMargin_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetColumnsLabels(const TVRXChartLabel* value) {
  CopyInto(*columnsLabels_, value);
  Touch();
}
void TVRXChartCTBar3D::SetColumnsTransparency(uint8_t value) {
  columnsTransparency_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetColumnAutoSize(bool value) {
  columnAutoSize_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetColumnAutoSizeValue(int value) {
  columnAutoSizeValue_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetColumnCustomSize(int value) {
  columnCustomSize_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetChartDepth(int value) {
  chartDepth_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetBottomPlaneLine(const TVRXChartLine* value) {
  CopyInto(*bottomPlaneLine_, value);
  Touch();
}
void TVRXChartCTBar3D::SetBackPlaneLine(const TVRXChartLine* value) {
  CopyInto(*backPlaneLine_, value);
  Touch();
}
void TVRXChartCTBar3D::SetBottomPlaneFill(const TVRXChartBackground* value) {
  CopyInto(*bottomPlaneFill_, value);
  Touch();
}
void TVRXChartCTBar3D::SetLeftPlaneLine(const TVRXChartLine* value) {
  CopyInto(*leftPlaneLine_, value);
  Touch();
}
void TVRXChartCTBar3D::SetLeftPlaneFill(const TVRXChartBackground* value) {
  CopyInto(*leftPlaneFill_, value);
  Touch();
}
void TVRXChartCTBar3D::SetBackPlaneFill(const TVRXChartBackground* value) {
  CopyInto(*backPlaneFill_, value);
  Touch();
}
void TVRXChartCTBar3D::SetMultiRow(bool value) {
  multiRow_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetMultiRowIndent(int value) {
  multiRowIndent_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetShadedBoxes(bool value) {
  shadedBoxes_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetNoEdge(bool value) {
  noEdge_ = value;
  Touch();
}
void TVRXChartCTBar3D::SetStacked(bool value) {
  stacked_ = value;
  if (value)
    SetMultiRow(false);
  else
    fullStacked_ = false;
  Touch();
}
void TVRXChartCTBar3D::SetFullStacked(bool value) {
  fullStacked_ = value;
  if (value) {
    SetStacked(true);
    SetMultiRow(false);
  }
  Touch();
}
void TVRXChartCTBar3D::SetShowColumnsLabels(bool value) {
  showColumnsLabels_ = value;
  Touch();
}

void TVRXChartCTBar3D::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartCTBar3D*>(source)) {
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
    noEdge_ = src->noEdge_;
    return;
  }
  TVRXChartCTAbstract::Assign(source);
}

// ---- Drawing ----

void TVRXChartCTBar3D::Draw(TBitmap* bitmap, const TRect& rect, TVRXChartData* data,
                            TVRXChartPersistent* owner) {
  TVRXChartCTAbstract::Draw(bitmap, rect, data, owner);
  auto* area = dynamic_cast<TVRXChartArea*>(owner);
  if (bitmap == nullptr || data == nullptr || area == nullptr) return;
  data->SetHighestForStacked(stacked_);

  TCanvas& canvas = *bitmap->Canvas();
  TVRXChartYAxis* yAxis = area->YAxis();
  const TVRXChartAxis& xAxis = *area->XAxis();
  const TVRXChartScaleBreak& brk = *yAxis->ScaleBreak();
  const int d = chartDepth_;
  const int cols = data->GetColCount();
  const int bw = bitmap->Width(), bh = bitmap->Height();

  // Layout.
  const int e = area->Edge()->Width();
  int left = SaturatingAdd(e, area->InnerIndentLeft());
  const int top = ClampToInt(int64_t{e} + area->InnerIndentTop() + d);
  const int right = ClampToInt(int64_t{e} + area->InnerIndentRight() + d);
  int bottom = SaturatingAdd(e, area->InnerIndentBottom());

  const Variant minV = yAxis->GetMinValue();
  const Variant maxV = yAxis->GetMaxValue();
  const Variant stepV = yAxis->GetMajorStep();
  double steps = 0;
  const int n = FrameStepCount(minV, maxV, stepV, false, &steps);
  auto stepValue = [&](int k) { return (minV + Variant(k) * stepV).ToDouble(); };

  canvas.SetFont(xAxis.Font());
  int catW = 0;
  for (int j = 0; j < cols; ++j) catW = std::max(catW, canvas.TextWidth(data->GetColumnsNames(j)));
  const int catLabelX = SaturatingAdd(left, 1);
  left = SaturatingAdd(left, TickAllowance(xAxis.MajorTick(), xAxis.MajorTickSize(), xAxis.MinorTick(),
                                           xAxis.MinorTickSize()));
  const int th = canvas.TextHeight("0,0");
  const int valueLabelY = ClampToInt(int64_t{bh} - bottom - th);
  bottom = SaturatingAdd(bottom, TickAllowance(yAxis->MajorTick(), yAxis->MajorTickSize(), yAxis->MinorTick(),
                                               yAxis->MinorTickSize()));

  const int x0 = ClampToInt(int64_t{left} + catW + 1);
  const int y0 = SaturatingAdd(top, 1);
  const int x1 = ClampToInt(int64_t{bw} - 1 - right);
  const int y1 = ClampToInt(int64_t{bh} - bottom - th);
  const int plotW = SaturatingSub(x1, x0);
  const int plotH = SaturatingSub(y1, y0);
  auto posV = [&](double v) { return int64_t{yAxis->CalcPosFromBottom(plotW, v)}; };
  const int zx = ClampToInt(x0 + posV(0.0));

  // Back plane and its lines.
  const TRect backRect{SaturatingAdd(x0, d), SaturatingSub(y0, d), SaturatingAdd(x1, d),
                       SaturatingSub(y1, d)};
  backPlaneFill_->DrawBackground(canvas, backRect);
  area->MajorGridLineHorizontal()->SetupCanvasPen(canvas.Pen());
  if (area->MajorGridHorizontal() && cols > 1)
    for (int k = 0; k <= cols; ++k) {
      const int y = ClampToInt(int64_t{y1} - FrameSlotPos(k, plotH, cols) - d);
      DrawLine(backRect.Left, y, backRect.Right, y, canvas);
    }
  area->MajorGridLineVertical()->SetupCanvasPen(canvas.Pen());
  if (area->MajorGridVertical() && steps > 0)
    for (int k = 0; k <= n; ++k) {
      const int x = ClampToInt(x0 + posV(stepValue(k)) + d);
      DrawLine(x, backRect.Bottom, x, backRect.Top, canvas);
    }

  // Floor.
  PlaneBrush(canvas, *bottomPlaneFill_);
  bottomPlaneLine_->SetupCanvasPen(canvas.Pen());
  const std::array<TPoint, 4> floorPts = Plane(canvas, TPoint{x0, y1}, TPoint{x1, y1}, d);
  bottomPlaneFill_->DrawBackgroundReg(canvas, std::span<const TPoint>(floorPts.data(), floorPts.size()));

  // Value ticks, depth lines across the floor and value labels; the scale's minimum has none.
  canvas.Brush()->SetStyle(bsClear);
  canvas.SetFont(yAxis->Font());
  if (steps > 0) {
    const std::string& indicator = data->ValIndicator();
    for (int k = 1; k <= n; ++k) {
      const double v = stepValue(k);
      const int x = ClampToInt(x0 + posV(v));
      DrawXTick(canvas, x, y1, yAxis->MajorTickSize(), yAxis->MajorTick(), *leftPlaneLine_);
      area->MajorGridLineVertical()->SetupCanvasPen(canvas.Pen());
      DrawLine(x, y1, SaturatingAdd(x, d), SaturatingSub(y1, d), canvas);
      const std::string text = FloatToStr(frame3d::WholeAxisLabel(brk, v, stacked_));
      const int w = canvas.TextWidth(text);
      canvas.Brush()->SetStyle(bsClear);
      canvas.TextOut(ClampToInt(int64_t{x} - w / 2), valueLabelY, text + indicator);
    }
  }

  const std::array<TPoint, 4> wallPts = Plane(canvas, TPoint{zx, y0}, TPoint{zx, y1}, d);
  DrawPlaneLines(canvas, true, wallPts, floorPts, backRect);

  const bool markers = area->ShowMarkers();
  // Bars left of 0, behind the zero wall.
  DrawTransparencyPass(*bitmap, *area, columnsTransparency_, [&](TCanvas& c) {
    if (multiRow_)
      DrawMultiRowBarsNegative(c, data, y0, y1, x0, x1, yAxis, markers);
    else if (!stacked_)
      DrawBarsNegative(c, data, y0, y1, x0, x1, yAxis, markers);
  });

  // The zero wall and the category axis.
  PlaneBrush(canvas, *leftPlaneFill_);
  leftPlaneLine_->SetupCanvasPen(canvas.Pen());
  leftPlaneFill_->DrawBackgroundReg(canvas, std::span<const TPoint>(wallPts.data(), wallPts.size()));
  canvas.SetFont(xAxis.Font());
  canvas.Brush()->SetStyle(bsClear);
  if (cols > 1) {
    for (int k = 0; k <= cols; ++k)
      DrawYTick(canvas, zx, ClampToInt(int64_t{y1} - FrameSlotPos(k, plotH, cols)), xAxis.MajorTickSize(),
                xAxis.MajorTick(), *bottomPlaneLine_);
    const int64_t twoC = int64_t{cols} * 2;
    for (int64_t k = 1; k <= twoC; k += 2)
      DrawYTick(canvas, zx, ClampToInt(int64_t{y1} - FrameSlotPos(k, plotH, twoC)), xAxis.MinorTickSize(),
                xAxis.MinorTick(), *bottomPlaneLine_);
    canvas.SetFont(xAxis.Font());
    for (int j = 1; j <= cols; ++j) {
      const int64_t y = int64_t{y1} - FrameSlotPos(int64_t{j} * 2 - 1, plotH, twoC);
      std::string text = data->GetColumnsNames(j - 1);
      if (text.empty()) text = IntToStr(j);
      const int h = canvas.TextHeight(text);
      canvas.Brush()->SetStyle(bsClear);
      canvas.TextOut(catLabelX, ClampToInt(y - h / 2), text);
    }
  }
  DrawPlaneLines(canvas, false, wallPts, floorPts, backRect);

  // Bars right of 0, in front of the zero wall.
  DrawTransparencyPass(*bitmap, *area, columnsTransparency_, [&](TCanvas& c) {
    if (multiRow_)
      DrawMultiRowBars(c, data, y0, y1, x0, x1, yAxis, markers);
    else if (stacked_)
      DrawBarsStacked(c, data, y0, y1, x0, x1, yAxis, markers);
    else
      DrawBars(c, data, y0, y1, x0, x1, yAxis, markers);
  });
}

void TVRXChartCTBar3D::DrawPlaneLines(TCanvas& canvas, bool leftHalf, const std::array<TPoint, 4>& leftPlane,
                                      const std::array<TPoint, 4>& bottomPlane, const TRect& backRect) {
  bottomPlaneLine_->SetupCanvasPen(canvas.Pen());
  const TPoint q0 = bottomPlane[0], q1 = bottomPlane[1], q2 = bottomPlane[2], q3 = bottomPlane[3];
  const int64_t hf = (int64_t{q1.X} - q0.X) / 2;
  const int64_t hb = (int64_t{q2.X} - q3.X) / 2;
  if (leftHalf)
    DrawLines({Pt(q1.X - hf, q1.Y), q0, q3, Pt(q2.X - hb, q2.Y)}, canvas);
  else
    DrawLines({Pt(q0.X + hf, q0.Y), q1, q2, Pt(q3.X + hb, q3.Y)}, canvas);
  if (!leftHalf) {
    leftPlaneLine_->SetupCanvasPen(canvas.Pen());
    canvas.Polyline(std::span<const TPoint>(leftPlane.data(), leftPlane.size()));
  }
  backPlaneLine_->SetupCanvasPen(canvas.Pen());
  const int64_t lb = backRect.Left, tb = backRect.Top, rb = backRect.Right, bb = backRect.Bottom;
  const int64_t h = (rb - lb) / 2;
  // The bottom edge lies one pixel above the back rectangle's bottom, on the floor's back edge.
  if (leftHalf)
    DrawLines({Pt(rb - h, bb - 1), Pt(lb, bb - 1), Pt(lb, tb), Pt(rb - h, tb)}, canvas);
  else
    DrawLines({Pt(lb + h, bb - 1), Pt(rb, bb - 1), Pt(rb, tb), Pt(lb + h, tb)}, canvas);
}

void TVRXChartCTBar3D::DrawSingleRow(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                     int right, TVRXChartYAxis* yAxis, bool showMarkers, bool negative) {
  if (data == nullptr || yAxis == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  TBarPainter painter(canvas, *yAxis, left, right, negative);
  const int h = SaturatingSub(bottom, top);
  const int64_t halves = int64_t{2} * c;
  const int64_t m = multiRowIndent_;
  const int64_t depth = int64_t{chartDepth_} - 2 * m;
  const int64_t hd = depth / 2 + m;
  for (int i = 0; i < c; ++i) {
    const int64_t k = 2 * int64_t{i} + 1;
    const int64_t cy = FrameSlotPos(k, h, halves);
    int64_t w = columnCustomSize_;
    if (columnAutoSize_)
      w = (int64_t{FrameSlotPos(k + 1, h, halves)} - FrameSlotPos(k - 1, h, halves) -
           2 * int64_t{columnAutoSizeValue_}) /
          r;
    int64_t y = int64_t{bottom} - cy + (int64_t{r} * w) / 2;
    for (int j = 0; j < r; ++j, y -= w) {
      if (const TVRXChartLine* line = data->GetRowsLines(j)) line->SetupCanvasPen(canvas.Pen());
      const double label = Cell(*data, i, j);
      const double v = painter.Shifted(label);
      if (!painter.Drawn(v)) continue;
      // A label drawn before leaves the brush clear: every bar starts solid again.
      canvas.Brush()->SetStyle(bsSolid);
      canvas.Brush()->SetColor(FillColor(*data, j));
      // Without an edge the outline is drawn in the fill colour.
      if (noEdge_) canvas.Pen()->SetColor(canvas.Brush()->Color());
      painter.Bar(v, y - w - m, y - m, m, depth, shadedBoxes_);
      const int64_t endX = painter.X(v);
      if (showMarkers) DrawMarker(*data, j, canvas, endX + m, y - w / 2 - m);
      if (showColumnsLabels_) {
        if (negative)
          DrawValueLabel(*columnsLabels_, canvas, label, endX - labelsMargin_ + labelsXDeviation_ + hd,
                         y - w / 2 - labelsYDeviation_ - hd, claRightTop, clcVertical);
        else
          DrawValueLabel(
              *columnsLabels_, canvas, label, endX + labelsMargin_ + labelsXDeviation_ + hd,
              static_cast<int64_t>(std::trunc(static_cast<double>(y) - static_cast<double>(w) / 2.0)) +
                  labelsYDeviation_ - hd,
              claLeftTop, clcVertical);
      }
    }
  }
}

void TVRXChartCTBar3D::DrawMultiRow(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                    int right, TVRXChartYAxis* yAxis, bool showMarkers, bool negative) {
  if (data == nullptr || yAxis == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  const int64_t perRow = int64_t{chartDepth_} / r;
  const int64_t rowLimit = (perRow - 1) / 2;
  // The rows leave no room for a larger inset: the property itself keeps the reduced value.
  if (multiRowIndent_ > rowLimit) multiRowIndent_ = ClampToInt(rowLimit);
  const int64_t m = multiRowIndent_;
  const int64_t bd = perRow - 2 * m;
  if (bd <= 0) return;
  TBarPainter painter(canvas, *yAxis, left, right, negative);
  const int h = SaturatingSub(bottom, top);
  const int64_t halves = int64_t{2} * c;
  const int64_t w = columnAutoSize_ ? 10 : columnCustomSize_;
  int64_t o = chartDepth_;
  for (int j = r - 1; j >= 0; --j) {
    o -= m + bd;
    for (int i = 0; i < c; ++i) {
      const int64_t yB = int64_t{bottom} - FrameSlotPos(2 * int64_t{i} + 1, h, halves) + w / 2;
      const double label = Cell(*data, i, j);
      const double v = painter.Shifted(label);
      if (!painter.Drawn(v)) continue;
      canvas.Brush()->SetStyle(bsSolid);
      canvas.Brush()->SetColor(FillColor(*data, j));
      if (noEdge_)
        canvas.Pen()->SetStyle(psClear);
      else if (const TVRXChartLine* line = data->GetRowsLines(j))
        line->SetupCanvasPen(canvas.Pen());
      painter.Bar(v, yB - o - w, yB - o, o, bd, shadedBoxes_);
      const int64_t endX = painter.X(v);
      if (showMarkers) DrawMarker(*data, j, canvas, endX + o, yB - o - w / 2);
      if (showColumnsLabels_) {
        const int64_t ly = yB - o - w / 2 - bd / 2;
        if (negative)
          DrawValueLabel(*columnsLabels_, canvas, label,
                         endX + o - labelsMargin_ - labelsXDeviation_ - bd / 2, ly, claRightTop, clcVertical);
        else
          DrawValueLabel(*columnsLabels_, canvas, label,
                         endX + o + labelsMargin_ + labelsXDeviation_ + bd / 2, ly, claLeftTop, clcVertical);
      }
    }
    o -= m;
  }
}

void TVRXChartCTBar3D::DrawBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                int right, TVRXChartYAxis* yAxis, bool showMarkers) {
  DrawSingleRow(canvas, data, top, bottom, left, right, yAxis, showMarkers, false);
}

void TVRXChartCTBar3D::DrawBarsNegative(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                        int right, TVRXChartYAxis* yAxis, bool showMarkers) {
  DrawSingleRow(canvas, data, top, bottom, left, right, yAxis, showMarkers, true);
}

void TVRXChartCTBar3D::DrawMultiRowBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                        int right, TVRXChartYAxis* yAxis, bool showMarkers) {
  DrawMultiRow(canvas, data, top, bottom, left, right, yAxis, showMarkers, false);
}

void TVRXChartCTBar3D::DrawMultiRowBarsNegative(TCanvas& canvas, TVRXChartData* data, int top, int bottom,
                                                int left, int right, TVRXChartYAxis* yAxis,
                                                bool showMarkers) {
  DrawMultiRow(canvas, data, top, bottom, left, right, yAxis, showMarkers, true);
}

void TVRXChartCTBar3D::DrawBarsStacked(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                       int right, TVRXChartYAxis* yAxis, bool /*showMarkers*/) {
  if (data == nullptr || yAxis == nullptr) return;
  const int depth = chartDepth_;
  if (depth < 0) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  const int width = SaturatingSub(right, left);
  const int h = SaturatingSub(bottom, top);
  auto posV = [&](double v) { return int64_t{yAxis->CalcPosFromBottom(width, v)}; };
  const double maximum = yAxis->GetMaxValue().ToDouble();
  const int64_t halves = int64_t{2} * c;

  // The segments of every category in drawing order (negative pass, then positive pass).
  struct TSegment {
    int row;
    double v;
    int64_t xl, xr;  // X0 + posV(lo), X0 + posV(hi)
    int64_t yB, w;
    int64_t labelX;
  };
  std::vector<TSegment> segs;
  for (int i = 0; i < c; ++i) {
    double f = 1.0;
    if (fullStacked_) {
      double sum = 0;
      for (int j = 0; j < r; ++j) sum += std::fabs(Cell(*data, i, j));
      // All zero or empty: the factor has no value, the category draws nothing.
      if (!(sum != 0) || !std::isfinite(sum)) continue;
      f = maximum / sum;
    }
    const int64_t k = 2 * int64_t{i} + 1;
    int64_t w = columnCustomSize_;
    if (columnAutoSize_)
      w = int64_t{FrameSlotPos(k + 1, h, halves)} - FrameSlotPos(k - 1, h, halves) -
          2 * int64_t{columnAutoSizeValue_};
    const int64_t yB = int64_t{bottom} - FrameSlotPos(k, h, halves) + w / 2;
    for (const bool negative : {true, false}) {
      double base = 0;
      for (int j = 0; j < r; ++j) {
        const double v = Cell(*data, i, j);
        if (negative ? !(v < 0) : !(v > 0)) continue;
        const double end = base + v * f;
        const double lo = negative ? end : base, hi = negative ? base : end;
        const int64_t labelX = int64_t{left} + posV(base + v * f / 2) + labelsMargin_ + labelsXDeviation_;
        segs.push_back({j, v, left + posV(lo), left + posV(hi), yB, w, labelX});
        base = end;
      }
    }
  }

  // Which layers can change a pixel. In layer d a segment covers the columns xl + d .. xr + 1 + d
  // and the rows yB - d - w .. yB - d (corner pixels included). Where its inside covers the
  // whole clip rectangle every layer behind it is hidden; elsewhere only the layers in which
  // it meets the clip rectangle paint anything. However deep the chart, that leaves a few
  // canvas sizes of layers per segment.
  const TRect clip = canvas.ClipRect();
  const int64_t cL = clip.Left, cT = clip.Top, cR = clip.Right, cB = clip.Bottom;
  int64_t start = depth;
  struct TSpan {
    int64_t lo, hi;
  };
  std::vector<TSpan> spans;
  for (const TSegment& s : segs) {
    const int64_t a = std::min(s.xl, s.xr + 1), b = std::max(s.xl, s.xr + 1);
    const int64_t ty = s.yB - s.w, by = s.yB;
    const int64_t yMin = std::min(ty, by), yMax = std::max(ty, by);
    const int64_t lo = std::max({int64_t{0}, cL - b, yMin - cB + 1});
    const int64_t hi = std::min({int64_t{depth}, cR - 1 - a, yMax - cT});
    if (lo <= hi) spans.push_back({lo, hi});
    // The canvas orders a rectangle's edges itself. Its inside, the outline excluded, is
    // a + d + 1 .. b + d - 2 by yMin - d + 1 .. yMax - d - 2.
    const int64_t coverLo = std::max({int64_t{0}, cR + 1 - b, yMin + 1 - cT});
    const int64_t coverHi = std::min({int64_t{depth}, cL - 1 - a, yMax - 1 - cB});
    if (coverLo <= coverHi) start = std::min(start, coverLo);
  }
  for (TSpan& sp : spans) sp.hi = std::min(sp.hi, start);
  std::erase_if(spans, [](const TSpan& sp) { return sp.lo > sp.hi; });
  std::sort(spans.begin(), spans.end(), [](const TSpan& x, const TSpan& y) { return x.hi > y.hi; });

  TPen& pen = *canvas.Pen();
  TBrush& brush = *canvas.Brush();
  auto layerRect = [&](const TRect& rc, TColor fillColor, TColor outline) {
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
    for (const TSegment& s : segs) {
      const TColor fill = FillColor(*data, s.row);
      const TVRXChartLine* line = data->GetRowsLines(s.row);
      const TColor shade = shadedBoxes_ ? ShadowColor(fill, 100) : fill;
      const TColor edge = noEdge_ ? shade : (line != nullptr ? line->Color() : clBlack);
      TColor outline = inner ? shade : edge;
      if (front && noEdge_) outline = fill;
      const int64_t l = s.xl + d, rr = s.xr + d + 1, t = s.yB - d - s.w, b = s.yB - d;
      layerRect(TRect{ClampToInt(l), ClampToInt(t), ClampToInt(rr), ClampToInt(b)}, front ? fill : shade,
                outline);
      if (!noEdge_) {
        canvas.SetPixel(ClampToInt(l), ClampToInt(t), edge);
        canvas.SetPixel(ClampToInt(rr), ClampToInt(b - 1), edge);
        canvas.SetPixel(ClampToInt(rr), ClampToInt(t), edge);
      }
      // Labels stand at the same place in every layer; the front layer's are the ones that
      // show, each under the segments drawn after it.
      if (front && showColumnsLabels_)
        DrawValueLabel(*columnsLabels_, canvas, s.v, s.labelX, s.yB - s.w / 2 + labelsYDeviation_, claLeftTop,
                       clcHorzVert);
    }
  };
  int64_t next = start;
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

void TVRXChartCTBar3D::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  WriteIntProp(node, xmltag::kChartType, ChartBar3DID);
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kBar3D, suffix);
  columnsLabels_->SaveStateToXML(e, "");
  leftPlaneLine_->SaveStateToXML(e, "LeftPlaneLine");
  bottomPlaneLine_->SaveStateToXML(e, "BottomPlaneLine");
  bottomPlaneFill_->SaveStateToXML(e, "BottomPlaneFill");
  leftPlaneFill_->SaveStateToXML(e, "LeftPlaneFill");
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

void TVRXChartCTBar3D::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, xmltag::kBar3D, suffix);
  columnsLabels_->LoadStateFromXML(e, "");
  leftPlaneLine_->LoadStateFromXML(e, "LeftPlaneLine");
  bottomPlaneLine_->LoadStateFromXML(e, "BottomPlaneLine");
  bottomPlaneFill_->LoadStateFromXML(e, "BottomPlaneFill");
  leftPlaneFill_->LoadStateFromXML(e, "LeftPlaneFill");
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
