#include "charttypes/VRXChartCTColumn.h"

#include "charttypes/VRXChartFrame2D.h"

#include <cmath>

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
#include "framework/graphics/Bitmap.h"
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
  SetOwnedParts({columnsLabels_.get(), yLine_.get(), xLine_.get()});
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

void TVRXChartCTColumn::Draw(TBitmap* bitmap, const TRect& rect, TVRXChartData* data,
                             TVRXChartPersistent* owner) {
  TVRXChartCTAbstract::Draw(bitmap, rect, data, owner);
  auto* area = dynamic_cast<TVRXChartArea*>(owner);
  if (bitmap == nullptr || data == nullptr || area == nullptr) return;
  data->SetHighestForStacked(columnsStacked_);
  // The column chart's layout: steps in single precision, the Y label column measured on Min
  // and "100000", the category labels 2 pixels below their row.
  TVRXFrame2DStyle style;
  style.singlePrecisionSteps = true;
  style.measureAllYLabels = false;
  style.xLabelGap = 2;
  TVRXChartFrame2D frame(*bitmap, *area, *data, style);
  TVRXChartYAxis* yAxis = area->YAxis();
  const TVRXChartScaleBreak& brk = *yAxis->ScaleBreak();
  const bool stacked = columnsStacked_;

  frame.DrawHorizontalGrid();
  frame.DrawVerticalGridOnSlots();
  // Labels show the values the axis stands for (through the break) in whole numbers.
  frame.DrawYTicksAndLabels(*yLine_, [&](double v) { return colbar::AxisLabelValue(brk, v, stacked); });
  frame.DrawYAxisLine(*yLine_);
  const bool showMarkers = area->ShowMarkers();
  frame.DrawData(columnsTransparency_, [&](TCanvas& canvas) {
    if (stacked)
      DrawColumnsStacked(canvas, data, frame.X0(), frame.X1(), frame.Y0(), frame.Y1(), yAxis, showMarkers);
    else
      DrawColumns(canvas, data, frame.X0(), frame.X1(), frame.Y0(), frame.Y1(), yAxis, showMarkers);
  });
  frame.DrawXAxisLine(*xLine_);
  frame.DrawXTicksAndLabelsOnSlots(*xLine_);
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
  if (c <= 0 || r <= 0) return;  // without data not even the break line is drawn
  const int64_t halves = int64_t{2} * c;
  const int zeroY = SaturatingAdd(SaturatingSub(bottom, pos(0)), 1);
  for (int i = 0; i < c; ++i) {
    const int64_t k = 2 * int64_t{i} + 1;
    const int cx = FrameSlotPos(k, w, halves);
    int64_t cw = columnCustomSize_;
    if (columnAutoSize_)
      cw = (int64_t{FrameSlotPos(k + 1, w, halves)} - FrameSlotPos(k - 1, w, halves) -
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
      cw = int64_t{FrameSlotPos(k + 1, w, halves)} - FrameSlotPos(k - 1, w, halves) -
           2 * int64_t{columnAutoSizeValue_};
    const int colW = ClampToInt(cw);
    const int xl = ClampToInt(int64_t{left} + FrameSlotPos(k, w, halves) - colW / 2);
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
          columnsLabels_->Draw(
              canvas, FloatToStr(v), SaturatingAdd(SaturatingAdd(xl, colW / 2), labelsXDeviation_),
              SaturatingAdd(SaturatingSub(y(base + v * f / 2), labelsMargin_), labelsYDeviation_), claLeftTop,
              clcHorzVert);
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
