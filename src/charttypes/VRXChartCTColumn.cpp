#include "charttypes/VRXChartCTColumn.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTColumn, TVRXChartCTAbstract) {
  using T = TVRXChartCTColumn;
  p.Prop("YLine", &T::YLine);
  p.Prop("XLine", &T::XLine);
  p.Prop("LabelsXDeviation", &T::LabelsXDeviation, &T::SetLabelsXDeviation, 0);
  p.Prop("LabelsYDeviation", &T::LabelsYDeviation, &T::SetLabelsYDeviation, 0);
  p.Prop("LabelsMargin", &T::LabelsMargin, &T::SetLabelsMargin, 4);
  p.Prop("ShowColumnsLabels", &T::ShowColumnsLabels, &T::SetShowColumnsLabels, true);
  p.Prop("ColumnsLabels", &T::ColumnsLabels);
  p.Prop("ColumnsTransparency", &T::ColumnsTransparency, &T::SetColumnsTransparency, 150);
  p.Prop("ColumnAutoSize", &T::ColumnAutoSize, &T::SetColumnAutoSize, true);
  p.Prop("ColumnAutoSizeValue", &T::ColumnAutoSizeValue, &T::SetColumnAutoSizeValue, 10);
  p.Prop("ColumnCustomSize", &T::ColumnCustomSize, &T::SetColumnCustomSize, 40);
  p.Prop("ColumnsStacked", &T::ColumnsStacked, &T::SetColumnsStacked, false);
  p.Prop("FullStacked", &T::FullStacked, &T::SetFullStacked, false);
}

namespace {

[[maybe_unused]] const bool kColumnMaker =
    RegisterChartTypeMaker(ChartColumnID, [] { return std::make_unique<TVRXChartCTColumn>(nullptr); });

}  // namespace

// ---- Shared pieces ----

namespace colbar {

int SlotPos(int64_t k, int extent, int64_t parts) {
  if (parts == 0) return 0;
  return ClampToInt((1.0 / static_cast<double>(parts)) * static_cast<double>(k) * extent);
}

double CellValue(const TVRXChartData& data, int col, int row) {
  const double v = data.GetTableValue(col, row);
  return v == EmptyID ? 0.0 : v;
}

double AxisLabelValue(const TVRXChartScaleBreak& brk, double v, bool stacked) {
  if (!stacked && brk.Enabled()) {
    const TVRXScaleBreakAppearance a = brk.Appearance();
    if (v > brk.PositiveLowLimit().ToDouble() && (a == sbaPositive || a == sbaBoth))
      v = v + brk.PositiveHighLimit().ToDouble() - brk.PositiveLowLimit().ToDouble();
    if (v < brk.NegativeLowLimit().ToDouble() && (a == sbaNegative || a == sbaBoth))
      v = v + brk.NegativeHighLimit().ToDouble() - brk.NegativeLowLimit().ToDouble();
  }
  if (!std::isfinite(v)) return v;
  return static_cast<double>(Round(v));
}

double ShiftedValue(const TVRXChartScaleBreak& brk, double v) {
  if (!brk.Enabled()) return v;
  const TVRXScaleBreakAppearance a = brk.Appearance();
  if (v > brk.PositiveHighLimit().ToDouble() && (a == sbaPositive || a == sbaBoth))
    v = v + brk.PositiveLowLimit().ToDouble() - brk.PositiveHighLimit().ToDouble();
  if (v < brk.NegativeHighLimit().ToDouble() && (a == sbaNegative || a == sbaBoth))
    v = v + brk.NegativeLowLimit().ToDouble() - brk.NegativeHighLimit().ToDouble();
  return v;
}

int64_t AxisSteps(double max, double min, double step, bool single, double& steps) {
  double quotient = (max - min) / step;
  if (single) quotient = static_cast<float>(static_cast<float>(max - min) / static_cast<float>(step));
  steps = quotient;
  if (!(quotient > 0)) return 0;
  if (!std::isfinite(quotient)) return kMaxAxisSteps;
  // 4.9999999999999999 prints as 5 with 15 digits and so counts as 5 steps.
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", static_cast<double>(quotient));
  const double reparsed = std::strtod(text, nullptr);
  if (!(reparsed < static_cast<double>(kMaxAxisSteps))) return kMaxAxisSteps;
  return static_cast<int64_t>(reparsed);
}

void TWorkBitmaps::Prepare(int width, int height) {
  for (TBitmap* b : {&white, &black}) {
    if (b->Width() != width || b->Height() != height || b->PixelFormat() != pf24bit) {
      b->SetPixelFormat(pf24bit);
      b->SetSize(width, height);
    }
    TCanvas& c = *b->Canvas();
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(b == &white ? clWhite : clBlack);
    c.Pen()->SetStyle(psClear);
    c.FillRect(c.ClipRect());
  }
}

double FullStackFactor(const TVRXChartData& data, int col, double maximum) {
  double sum = 0;
  for (int j = 0; j < data.GetRowCount(); ++j) sum += std::fabs(CellValue(data, col, j));
  if (!(sum != 0) || !std::isfinite(sum)) return 0;
  return maximum / sum;
}

}  // namespace colbar

// ---- TVRXChartCTColumn ----

TVRXChartCTColumn::TVRXChartCTColumn(TComponent* owner)
    : TVRXChartCTAbstract(owner),
      columnsLabels_(std::make_unique<TVRXChartLabel>(owner)),
      yLine_(std::make_unique<TVRXChartLine>(owner)),
      xLine_(std::make_unique<TVRXChartLine>(owner)) {
  SetColumnsStacked(false);
}

TVRXChartCTColumn::~TVRXChartCTColumn() {
  NotifyDestroying();
  RemoveFromChartArea();
  columnsLabels_.reset();
  yLine_.reset();
  xLine_.reset();
}

void TVRXChartCTColumn::Touch() {
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartCTColumn::SetYLine(const TVRXChartLine* value) {
  if (value == yLine_.get()) return;
  yLine_->Assign(value);
  Touch();
}

void TVRXChartCTColumn::SetXLine(const TVRXChartLine* value) {
  if (value == xLine_.get()) return;
  xLine_->Assign(value);
  Touch();
}

void TVRXChartCTColumn::SetLabelsXDeviation(int value) {
  labelsXDeviation_ = value;
  Touch();
}

void TVRXChartCTColumn::SetLabelsYDeviation(int value) {
  labelsYDeviation_ = value;
  Touch();
}

void TVRXChartCTColumn::SetLabelsMargin(int value) {
  labelsMargin_ = value;
  Touch();
}

void TVRXChartCTColumn::SetShowColumnsLabels(bool value) {
  showColumnsLabels_ = value;
  Touch();
}

void TVRXChartCTColumn::SetColumnsLabels(const TVRXChartLabel* value) {
  columnsLabels_->Assign(value);
  Touch();
}

void TVRXChartCTColumn::SetColumnsTransparency(uint8_t value) {
  columnsTransparency_ = value;
  Touch();
}

void TVRXChartCTColumn::SetColumnAutoSize(bool value) {
  columnAutoSize_ = value;
  Touch();
}

void TVRXChartCTColumn::SetColumnAutoSizeValue(int value) {
  columnAutoSizeValue_ = value;
  Touch();
}

void TVRXChartCTColumn::SetColumnCustomSize(int value) {
  columnCustomSize_ = value;
  Touch();
}

void TVRXChartCTColumn::SetColumnsStacked(bool value) {
  columnsStacked_ = value;
  if (!value) fullStacked_ = false;
  Touch();
}

void TVRXChartCTColumn::SetFullStacked(bool value) {
  fullStacked_ = value;
  if (value) columnsStacked_ = true;
  Touch();
}

bool TVRXChartCTColumn::IsChanged() {
  bool changed = ChangedFlag();
  if (columnsLabels_->IsChanged()) changed = true;
  if (yLine_->IsChanged()) changed = true;
  if (xLine_->IsChanged()) changed = true;
  SetChangedFlag(changed);
  return changed;
}

void TVRXChartCTColumn::NoChanged() {
  SetChangedFlag(false);
  columnsLabels_->NoChanged();
  yLine_->NoChanged();
  xLine_->NoChanged();
}

void TVRXChartCTColumn::ResetMainOwner(TPersistent* mainOwner) {
  TVRXChartCTAbstract::ResetMainOwner(mainOwner);
  yLine_->ResetOwner(mainOwner);
  xLine_->ResetOwner(mainOwner);
  columnsLabels_->ResetOwner(mainOwner);
}

void TVRXChartCTColumn::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartCTColumn*>(source)) {
    columnsLabels_->Assign(src->columnsLabels_.get());
    showColumnsLabels_ = src->showColumnsLabels_;
    SetColumnsTransparency(src->columnsTransparency_);
    columnAutoSize_ = src->columnAutoSize_;
    columnAutoSizeValue_ = src->columnAutoSizeValue_;
    columnCustomSize_ = src->columnCustomSize_;
    labelsYDeviation_ = src->labelsYDeviation_;
    labelsXDeviation_ = src->labelsXDeviation_;
    labelsMargin_ = src->labelsMargin_;
    yLine_->Assign(src->yLine_.get());
    xLine_->Assign(src->xLine_.get());
    return;
  }
  TVRXChartCTAbstract::Assign(source);
}

namespace {

// The tick allowance of an axis: the outside part of its major or (longer) minor ticks.
int TickAllowance(const TVRXChartAxis& axis) {
  int t = 0;
  if (axis.MajorTick() == ttOutside || axis.MajorTick() == ttCross) t = axis.MajorTickSize();
  if ((axis.MinorTick() == ttOutside || axis.MinorTick() == ttCross) && axis.MinorTickSize() > t)
    t = axis.MinorTickSize();
  return t;
}

}  // namespace

void TVRXChartCTColumn::Draw(TBitmap* bitmap, const TRect& rect, TVRXChartData* data,
                             TVRXChartPersistent* owner) {
  TVRXChartCTAbstract::Draw(bitmap, rect, data, owner);
  auto* area = dynamic_cast<TVRXChartArea*>(owner);
  if (bitmap == nullptr || data == nullptr || area == nullptr) return;
  data->SetHighestForStacked(columnsStacked_);
  // The white and the black rendering must draw the same ragged break line.
  std::optional<TScaleBreakSeedScope> seed;
  if (!ScaleBreakSeed()) seed.emplace();

  TVRXChartYAxis& yAxis = *area->YAxis();
  TVRXChartAxis& xAxis = *area->XAxis();
  TCanvas& canvas = *bitmap->Canvas();
  const int bw = bitmap->Width();
  const int bh = bitmap->Height();
  const int colCount = data->GetColCount();
  const int e = area->Edge()->Width();

  int top = SaturatingAdd(e, area->InnerIndentTop());
  int left = SaturatingAdd(e, area->InnerIndentLeft());
  const int right = SaturatingAdd(e, area->InnerIndentRight());
  int bottom = SaturatingAdd(e, area->InnerIndentBottom());

  const int t = TickAllowance(yAxis);
  left = SaturatingAdd(left, t);

  const double minV = yAxis.GetMinValue().ToDouble();
  const double maxV = yAxis.GetMaxValue().ToDouble();
  const double stepV = yAxis.GetMajorStep().ToDouble();
  double steps = 0;
  const int64_t n = colbar::AxisSteps(maxV, minV, stepV, true, steps);

  canvas.SetFont(yAxis.Font());
  int labelW = canvas.TextWidth(FloatToStr(minV));
  if (steps > 0 && n >= 1) labelW = Max(labelW, canvas.TextWidth("100000"));
  labelW += 4;
  const int yLabelX = SaturatingSub(SaturatingSub(left, t), 15);
  left = SaturatingAdd(left, labelW);

  canvas.SetFont(xAxis.Font());
  bottom = SaturatingAdd(bottom, canvas.TextHeight("1") + 2);
  const int xLabelY = SaturatingAdd(SaturatingSub(SaturatingSub(bh, 1), bottom), 2);

  const int x0 = SaturatingAdd(left, 1);
  const int y0 = SaturatingAdd(top, 1);
  const int x1 = SaturatingSub(SaturatingSub(bw, 1), right);
  const int y1 = SaturatingSub(SaturatingSub(bh, 1), bottom);
  const int w = SaturatingSub(x1, x0);
  const int h = SaturatingSub(y1, y0);
  auto pos = [&](double v) { return yAxis.CalcPosFromBottom(h, v); };
  const int z = SaturatingSub(y1, pos(0));

  // Horizontal grid.
  area->MajorGridLineHorizontal()->SetupCanvasPen(canvas.Pen());
  if (area->MajorGridHorizontal() && steps > 0)
    for (int64_t k = 0; k <= n; ++k) {
      const int y = SaturatingSub(y1, pos(minV + static_cast<double>(k) * stepV));
      DrawLine(SaturatingAdd(x0, 1), y, x1, y, canvas);
    }
  // Vertical grid on the slot borders.
  area->MajorGridLineVertical()->SetupCanvasPen(canvas.Pen());
  if (area->MajorGridVertical() && colCount > 1)
    for (int k = 0; k <= colCount; ++k) {
      const int x = SaturatingAdd(x0, colbar::SlotPos(k, w, colCount));
      DrawLine(x, y1, x, y0, canvas);
    }
  // Y ticks and labels: ticks at the axis values, labels showing the values they stand for.
  canvas.SetFont(yAxis.Font());
  canvas.Brush()->SetStyle(bsClear);
  if (steps > 0)
    for (int64_t k = 0; k <= n; ++k) {
      const double v = minV + static_cast<double>(k) * stepV;
      const int p = pos(v);
      DrawYTick(canvas, x0, SaturatingSub(y1, p), yAxis.MajorTickSize(), yAxis.MajorTick(), *yLine_);
      const std::string text = FloatToStr(colbar::AxisLabelValue(*yAxis.ScaleBreak(), v, columnsStacked_));
      const int th = canvas.TextHeight(text);
      canvas.Brush()->SetStyle(bsClear);
      canvas.TextOut(yLabelX, SaturatingSub(SaturatingSub(y1, p), th / 2), text + data->ValIndicator());
    }
  // Y axis line.
  yLine_->SetupCanvasPen(canvas.Pen());
  DrawLine(x0, y0, x0, y1, canvas);

  // The columns, blended in.
  work_.Prepare(bw, bh);
  for (TBitmap* b : {&work_.white, &work_.black}) {
    if (columnsStacked_)
      DrawColumnsStacked(*b->Canvas(), data, x0, x1, y0, y1, &yAxis, area->ShowMarkers());
    else
      DrawColumns(*b->Canvas(), data, x0, x1, y0, y1, &yAxis, area->ShowMarkers());
  }
  DrawTransparency(*bitmap, work_.white, work_.black, area->Shadow(), area->ShadowColor(), area->ShadowDepth(),
                   area->ShadowTransparency(), columnsTransparency_);

  // X axis line at the value 0.
  canvas.SetFont(xAxis.Font());
  xLine_->SetupCanvasPen(canvas.Pen());
  DrawLine(x0, z, x1, z, canvas);
  // X ticks on the slot borders and centres, category labels on the centres.
  canvas.Brush()->SetStyle(bsClear);
  if (colCount > 1) {
    for (int k = 0; k <= colCount; ++k)
      DrawXTick(canvas, SaturatingAdd(x0, colbar::SlotPos(k, w, colCount)), z, xAxis.MajorTickSize(),
                xAxis.MajorTick(), *xLine_);
    const int64_t halves = int64_t{2} * colCount;
    for (int64_t k = 1; k <= halves; k += 2)
      DrawXTick(canvas, SaturatingAdd(x0, colbar::SlotPos(k, w, halves)), z, xAxis.MinorTickSize(),
                xAxis.MinorTick(), *xLine_);
    for (int j = 1; j <= colCount; ++j) {
      const int x = SaturatingAdd(x0, colbar::SlotPos(2 * int64_t{j} - 1, w, halves));
      std::string text = data->GetColumnsNames(j - 1);
      if (text.empty()) text = IntToStr(j);
      canvas.Brush()->SetStyle(bsClear);
      canvas.TextOut(SaturatingSub(x, canvas.TextWidth(text) / 2), xLabelY, text);
    }
  }
}

void TVRXChartCTColumn::DrawColumns(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                    int bottom, TVRXChartYAxis* yAxis, bool showMarkers) {
  if (data == nullptr || yAxis == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  const int w = SaturatingSub(right, left);
  const int h = SaturatingSub(bottom, top);
  const TVRXChartScaleBreak& brk = *yAxis->ScaleBreak();
  auto pos = [&](double v) { return yAxis->CalcPosFromBottom(h, v); };
  if (c > 0 && r > 0) {
    const int64_t halves = int64_t{2} * c;
    const int zeroY = SaturatingAdd(SaturatingSub(bottom, pos(0)), 1);
    for (int i = 0; i < c; ++i) {
      const int64_t k = 2 * int64_t{i} + 1;
      const int cx = colbar::SlotPos(k, w, halves);
      int64_t cw = columnCustomSize_;
      if (columnAutoSize_)
        cw = (int64_t{colbar::SlotPos(k + 1, w, halves)} - colbar::SlotPos(k - 1, w, halves) -
              2 * int64_t{columnAutoSizeValue_}) /
             r;
      const int colW = ClampToInt(cw);
      int64_t x = int64_t{left} + cx + r / 2 - (int64_t{r} * colW) / 2;
      for (int j = 0; j < r; ++j) {
        TVRXChartLine* line = data->GetRowsLines(j);
        if (line != nullptr) line->SetupCanvasPen(canvas.Pen());
        const double label = colbar::CellValue(*data, i, j);
        const double v = colbar::ShiftedValue(brk, label);
        const int xl = ClampToInt(x);
        const int xr = ClampToInt(x + colW);
        const int mid = ClampToInt(static_cast<double>(x) + colW / 2.0);
        const int endY = SaturatingSub(bottom, pos(v));
        if (v > 0 || v < 0) {
          TVRXChartBackground* fill = data->GetRowFill(j);
          if (fill != nullptr && line != nullptr) {
            if (v > 0)
              fill->DrawRectangle(canvas, *line, xl, endY, xr, zeroY);
            else
              fill->DrawRectangle(canvas, *line, xl, SaturatingSub(bottom, pos(0)), xr, SaturatingAdd(endY, 1));
          }
          if (showMarkers)
            if (TVRXChartMarker* marker = data->GetRowMarker(j)) marker->Draw(canvas, mid, endY);
          if (showColumnsLabels_) {
            const int lx = SaturatingAdd(mid, labelsXDeviation_);
            if (v > 0)
              columnsLabels_->Draw(canvas, FloatToStr(label), lx,
                                   SaturatingAdd(SaturatingSub(endY, labelsMargin_), labelsYDeviation_),
                                   claLeftBottom, clcHorizontal);
            else
              columnsLabels_->Draw(canvas, FloatToStr(label), lx,
                                   SaturatingSub(SaturatingAdd(endY, labelsMargin_), labelsYDeviation_),
                                   claLeftTop, clcHorizontal);
          }
        }
        x = x + colW - 1;
      }
    }
  }
  if (brk.Enabled()) {
    const TVRXScaleBreakAppearance a = brk.Appearance();
    if (a == sbaPositive || a == sbaBoth) {
      const int y = SaturatingSub(bottom, pos(brk.PositiveLowLimit().ToDouble()));
      brk.RenderBreak(canvas, TPoint{left, y}, TPoint{right, y}, false, true);
    }
    if (a == sbaNegative || a == sbaBoth) {
      const int y = SaturatingSub(bottom, pos(brk.NegativeLowLimit().ToDouble()));
      brk.RenderBreak(canvas, TPoint{left, y}, TPoint{right, y}, false, true);
    }
  }
}

void TVRXChartCTColumn::DrawColumnsStacked(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                           int bottom, TVRXChartYAxis* yAxis, bool /*showMarkers*/) {
  if (data == nullptr || yAxis == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  const int w = SaturatingSub(right, left);
  const int h = SaturatingSub(bottom, top);
  auto y = [&](double v) { return SaturatingSub(bottom, yAxis->CalcPosFromBottom(h, v)); };
  const double maximum = fullStacked_ ? yAxis->GetMaxValue().ToDouble() : 1.0;
  const int64_t halves = int64_t{2} * c;
  for (int i = 0; i < c; ++i) {
    const double f = fullStacked_ ? colbar::FullStackFactor(*data, i, maximum) : 1.0;
    if (f == 0) continue;  // a full-stacked category whose values sum to 0 has no pile
    const int64_t k = 2 * int64_t{i} + 1;
    int64_t cw = columnCustomSize_;
    if (columnAutoSize_)
      cw = int64_t{colbar::SlotPos(k + 1, w, halves)} - colbar::SlotPos(k - 1, w, halves) -
           2 * int64_t{columnAutoSizeValue_};
    const int colW = ClampToInt(cw);
    const int xl = ClampToInt(int64_t{left} + colbar::SlotPos(k, w, halves) - colW / 2);
    const int xr = SaturatingAdd(xl, colW);
    // Negative values first, downward from 0, then positive ones upward, each in series order.
    for (const bool negative : {true, false}) {
      double base = 0;
      for (int j = 0; j < r; ++j) {
        const double v = colbar::CellValue(*data, i, j);
        if (negative ? !(v < 0) : !(v > 0)) continue;
        const double end = base + v * f;
        TVRXChartBackground* fill = data->GetRowFill(j);
        TVRXChartLine* line = data->GetRowsLines(j);
        if (fill != nullptr && line != nullptr) {
          if (negative)
            fill->DrawRectangle(canvas, *line, xl, y(base), xr, SaturatingAdd(y(end), 1));
          else
            fill->DrawRectangle(canvas, *line, xl, y(end), xr, SaturatingAdd(y(base), 1));
        }
        if (showColumnsLabels_)
          columnsLabels_->Draw(canvas, FloatToStr(v), SaturatingAdd(SaturatingAdd(xl, colW / 2), labelsXDeviation_),
                               SaturatingAdd(SaturatingSub(y(base + v * f / 2), labelsMargin_), labelsYDeviation_),
                               claLeftTop, clcHorzVert);
        base = end;
      }
    }
  }
}

void TVRXChartCTColumn::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  WriteIntProp(node, xmltag::kChartType, ChartColumnID);
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kColumn, suffix);
  columnsLabels_->SaveStateToXML(e, "");
  WriteIntProp(e, "ColumnsTransparency", columnsTransparency_);
  WriteBoolProp(e, "ShowColumnsLabels", showColumnsLabels_);
  WriteIntProp(e, "LabelsYDeviation", labelsYDeviation_);
  WriteIntProp(e, "LabelsXDeviation", labelsXDeviation_);
  WriteIntProp(e, "LabelsMargin", labelsMargin_);
  WriteBoolProp(e, "ColumnsStacked", columnsStacked_);
  WriteBoolProp(e, "FullStacked", fullStacked_);
  WriteBoolProp(e, "ColumnAutoSize", columnAutoSize_);
  WriteIntProp(e, "ColumnAutoSizeValue", columnAutoSizeValue_);
  WriteIntProp(e, "ColumnCustomSize", columnCustomSize_);
}

void TVRXChartCTColumn::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, xmltag::kColumn, suffix);
  columnsLabels_->LoadStateFromXML(e, "");
  columnsTransparency_ = static_cast<uint8_t>(ReadIntProp(e, "ColumnsTransparency") & 0xFF);
  showColumnsLabels_ = ReadBoolProp(e, "ShowColumnsLabels");
  labelsYDeviation_ = ReadIntProp(e, "LabelsYDeviation");
  labelsXDeviation_ = ReadIntProp(e, "LabelsXDeviation");
  labelsMargin_ = ReadIntProp(e, "LabelsMargin");
  columnsStacked_ = ReadBoolProp(e, "ColumnsStacked");
  fullStacked_ = ReadBoolProp(e, "FullStacked");
  columnAutoSize_ = ReadBoolProp(e, "ColumnAutoSize");
  columnAutoSizeValue_ = ReadIntProp(e, "ColumnAutoSizeValue");
  columnCustomSize_ = ReadIntProp(e, "ColumnCustomSize");
}

}  // namespace vrx
