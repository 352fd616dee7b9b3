#include "charttypes/VRXChartCTBar.h"

#include "charttypes/VRXChartFrame2D.h"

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

VRX_PUBLISHED(TVRXChartCTBar, TVRXChartCTAbstract) {
  using T = TVRXChartCTBar;
  p.Prop("YLine", &T::YLine);
  p.Prop("XLine", &T::XLine);
  p.Prop("LabelsXDeviation", &T::LabelsXDeviation, &T::SetLabelsXDeviation, 0);
  p.Prop("LabelsYDeviation", &T::LabelsYDeviation, &T::SetLabelsYDeviation, 0);
  p.Prop("LabelsMargin", &T::LabelsMargin, &T::SetLabelsMargin, 4);
  p.Prop("ColumnsLabels", &T::ColumnsLabels);
  p.Prop("ColumnsTransparency", &T::ColumnsTransparency, &T::SetColumnsTransparency, 150);
  p.Prop("ColumnAutoSize", &T::ColumnAutoSize, &T::SetColumnAutoSize, true);
  p.Prop("ColumnAutoSizeValue", &T::ColumnAutoSizeValue, &T::SetColumnAutoSizeValue, 10);
  p.Prop("ColumnCustomSize", &T::ColumnCustomSize, &T::SetColumnCustomSize, 30);
  p.Prop("BarsStacked", &T::BarsStacked, &T::SetBarsStacked, false);
  p.Prop("FullStacked", &T::FullStacked, &T::SetFullStacked, false);
  p.Prop("ShowColumnsLabels", &T::ShowColumnsLabels, &T::SetShowColumnsLabels, true);
}

namespace {

[[maybe_unused]] const bool kBarMaker =
    RegisterChartTypeMaker(ChartBarID, [] { return std::make_unique<TVRXChartCTBar>(nullptr); });

// The room the outside part of an axis's ticks takes, with 4 pixels to spare. Not the flat
// frame's allowance plus 4: the minor ticks' size is compared with the allowance that already
// holds the 4 (major 2 and minor 5 give 6 here, 9 there).
int TickRoom(const TVRXChartAxis& axis) {
  int t = 0;
  if (axis.MajorTick() == ttOutside || axis.MajorTick() == ttCross)
    t = SaturatingAdd(axis.MajorTickSize(), 4);
  if ((axis.MinorTick() == ttOutside || axis.MinorTick() == ttCross) && t < axis.MinorTickSize())
    t = SaturatingAdd(axis.MinorTickSize(), 4);
  return t;
}

}  // namespace

TVRXChartCTBar::TVRXChartCTBar(TComponent* owner)
    : TVRXChartCTAbstract(owner),
      columnsLabels_(std::make_unique<TVRXChartLabel>(owner)),
      yLine_(std::make_unique<TVRXChartLine>(owner)),
      xLine_(std::make_unique<TVRXChartLine>(owner)) {
  SetOwnedParts({columnsLabels_.get(), yLine_.get(), xLine_.get()});
}

TVRXChartCTBar::~TVRXChartCTBar() {
  NotifyDestroying();
  RemoveFromChartArea();
  columnsLabels_.reset();
  yLine_.reset();
  xLine_.reset();
}

void TVRXChartCTBar::Touch() {
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartCTBar::SetYLine(const TVRXChartLine* value) {
  if (value == yLine_.get()) return;
  yLine_->Assign(value);
  Touch();
}

void TVRXChartCTBar::SetXLine(const TVRXChartLine* value) {
  if (value == xLine_.get()) return;
  xLine_->Assign(value);
  Touch();
}

void TVRXChartCTBar::SetLabelsXDeviation(int value) {
  labelsXDeviation_ = value;
  Touch();
}

void TVRXChartCTBar::SetLabelsYDeviation(int value) {
  labelsYDeviation_ = value;
  Touch();
}

void TVRXChartCTBar::SetLabelsMargin(int value) {
  labelsMargin_ = value;
  Touch();
}

void TVRXChartCTBar::SetColumnsLabels(const TVRXChartLabel* value) {
  columnsLabels_->Assign(value);
  Touch();
}

void TVRXChartCTBar::SetColumnsTransparency(uint8_t value) {
  columnsTransparency_ = value;
  Touch();
}

void TVRXChartCTBar::SetColumnAutoSize(bool value) {
  columnAutoSize_ = value;
  Touch();
}

void TVRXChartCTBar::SetColumnAutoSizeValue(int value) {
  columnAutoSizeValue_ = value;
  Touch();
}

void TVRXChartCTBar::SetColumnCustomSize(int value) {
  columnCustomSize_ = value;
  Touch();
}

void TVRXChartCTBar::SetBarsStacked(bool value) {
  barsStacked_ = value;
  if (!value) fullStacked_ = false;
  Touch();
}

void TVRXChartCTBar::SetFullStacked(bool value) {
  fullStacked_ = value;
  if (value) barsStacked_ = true;
  Touch();
}

void TVRXChartCTBar::SetShowColumnsLabels(bool value) {
  showColumnsLabels_ = value;
  Touch();
}

void TVRXChartCTBar::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartCTBar*>(source)) {
    columnsLabels_->Assign(src->columnsLabels_.get());
    showColumnsLabels_ = src->showColumnsLabels_;
    SetColumnsTransparency(src->columnsTransparency_);
    columnAutoSize_ = src->columnAutoSize_;
    columnAutoSizeValue_ = src->columnAutoSizeValue_;
    columnCustomSize_ = src->columnCustomSize_;
    labelsYDeviation_ = src->labelsYDeviation_;
    labelsXDeviation_ = src->labelsXDeviation_;
    labelsMargin_ = src->labelsMargin_;
    barsStacked_ = src->barsStacked_;
    yLine_->Assign(src->yLine_.get());
    xLine_->Assign(src->xLine_.get());
    return;
  }
  TVRXChartCTAbstract::Assign(source);
}

void TVRXChartCTBar::Draw(TBitmap* bitmap, const TRect& rect, TVRXChartData* data,
                          TVRXChartPersistent* owner) {
  TVRXChartCTAbstract::Draw(bitmap, rect, data, owner);
  auto* area = dynamic_cast<TVRXChartArea*>(owner);
  if (bitmap == nullptr || data == nullptr || area == nullptr) return;
  data->SetHighestForStacked(barsStacked_);

  TVRXChartYAxis& yAxis = *area->YAxis();
  TVRXChartAxis& xAxis = *area->XAxis();
  TCanvas& canvas = *bitmap->Canvas();
  const int bw = bitmap->Width();
  const int bh = bitmap->Height();
  const int colCount = data->GetColCount();
  const int e = area->Edge()->Width();

  const int top = SaturatingAdd(e, area->InnerIndentTop());
  int left = SaturatingAdd(e, area->InnerIndentLeft());
  const int right = SaturatingAdd(e, area->InnerIndentRight());
  int bottom = SaturatingAdd(e, area->InnerIndentBottom());

  const Variant minVar = yAxis.GetMinValue();
  const Variant stepVar = yAxis.GetMajorStep();
  double steps = 0;
  const int n = FrameStepCount(minVar, yAxis.GetMaxValue(), stepVar, false, &steps);
  auto stepValue = [&](int k) { return (minVar + Variant(k) * stepVar).ToDouble(); };

  // The category label column: as wide as the widest name (empty names take no room).
  canvas.SetFont(xAxis.Font());
  int labelW = 0;
  for (int j = 0; j < colCount; ++j) labelW = Max(labelW, canvas.TextWidth(data->GetColumnsNames(j)));
  const int catLabelX = SaturatingAdd(left, 1);
  left = SaturatingAdd(left, TickRoom(xAxis));
  const int th = canvas.TextHeight("0,0");
  const int valueLabelY = SaturatingSub(SaturatingSub(bh, bottom), th);
  bottom = SaturatingAdd(bottom, TickRoom(yAxis));

  const int x0 = SaturatingAdd(SaturatingAdd(left, labelW), 1);
  const int y0 = SaturatingAdd(top, 1);
  const int x1 = SaturatingSub(SaturatingSub(bw, 1), right);
  const int y1 = SaturatingSub(SaturatingSub(bh, bottom), th);
  const int w = SaturatingSub(x1, x0);
  const int h = SaturatingSub(y1, y0);
  auto posV = [&](double v) { return yAxis.CalcPosFromBottom(w, v); };
  const int z = SaturatingAdd(x0, posV(0));

  // Horizontal grid on the slot borders.
  area->MajorGridLineHorizontal()->SetupCanvasPen(canvas.Pen());
  if (area->MajorGridHorizontal() && colCount > 1)
    for (int k = 0; k <= colCount; ++k) {
      const int y = SaturatingSub(y1, FrameSlotPos(k, h, colCount));
      DrawLine(x0, y, x1, y, canvas);
    }
  // Value ticks and labels under the plot.
  canvas.Brush()->SetStyle(bsClear);
  canvas.SetFont(yAxis.Font());
  if (steps > 0)
    for (int k = 0; k <= n; ++k) {
      const double v = stepValue(k);
      const int x = SaturatingAdd(x0, posV(v));
      DrawXTick(canvas, x, y1, yAxis.MajorTickSize(), yAxis.MajorTick(), *yLine_);
      const std::string text = FloatToStr(colbar::AxisLabelValue(*yAxis.ScaleBreak(), v, barsStacked_));
      canvas.Brush()->SetStyle(bsClear);
      canvas.TextOut(SaturatingSub(x, canvas.TextWidth(text) / 2), valueLabelY, text + data->ValIndicator());
    }
  // Value axis line.
  yLine_->SetupCanvasPen(canvas.Pen());
  DrawLine(x0, y1, x1, y1, canvas);
  // Vertical grid at the value steps.
  area->MajorGridLineVertical()->SetupCanvasPen(canvas.Pen());
  if (area->MajorGridVertical() && steps > 0)
    for (int k = 0; k <= n; ++k) {
      const int x = SaturatingAdd(x0, posV(stepValue(k)));
      DrawLine(x, y1, x, y0, canvas);
    }

  // The bars, blended in through the flat charts' transparency pass.
  const bool showMarkers = area->ShowMarkers();
  DrawTransparencyPass(*bitmap, *area, columnsTransparency_, [&](TCanvas& work) {
    if (barsStacked_)
      DrawBarsStacked(work, data, y0, y1, x0, x1, &yAxis, showMarkers);
    else
      DrawBars(work, data, y0, y1, x0, x1, &yAxis, showMarkers);
  });

  // Category axis line at the value 0.
  canvas.SetFont(xAxis.Font());
  xLine_->SetupCanvasPen(canvas.Pen());
  DrawLine(z, y0, z, y1, canvas);
  // Category ticks on the slot borders and centres, labels left-aligned on the centres.
  canvas.Brush()->SetStyle(bsClear);
  if (colCount > 1) {
    for (int k = 0; k <= colCount; ++k)
      DrawYTick(canvas, z, SaturatingSub(y1, FrameSlotPos(k, h, colCount)), xAxis.MajorTickSize(),
                xAxis.MajorTick(), *xLine_);
    const int64_t halves = int64_t{2} * colCount;
    for (int64_t k = 1; k <= halves; k += 2)
      DrawYTick(canvas, z, SaturatingSub(y1, FrameSlotPos(k, h, halves)), xAxis.MinorTickSize(),
                xAxis.MinorTick(), *xLine_);
    for (int j = 1; j <= colCount; ++j) {
      const int y = SaturatingSub(y1, FrameSlotPos(2 * int64_t{j} - 1, h, halves));
      std::string text = data->GetColumnsNames(j - 1);
      if (text.empty()) text = IntToStr(j);
      canvas.Brush()->SetStyle(bsClear);
      canvas.TextOut(catLabelX, SaturatingSub(y, canvas.TextHeight(text) / 2), text);
    }
  }
}

void TVRXChartCTBar::DrawBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                              TVRXChartYAxis* yAxis, bool showMarkers) {
  if (data == nullptr || yAxis == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  const int h = SaturatingSub(bottom, top);
  const int w = SaturatingSub(right, left);
  const TVRXChartScaleBreak& brk = *yAxis->ScaleBreak();
  auto x = [&](double v) { return SaturatingAdd(left, yAxis->CalcPosFromBottom(w, v)); };
  if (c <= 0 || r <= 0) return;  // without data not even the break line is drawn
  const int64_t halves = int64_t{2} * c;
  const int zeroX = x(0);
  for (int i = 0; i < c; ++i) {
    const int64_t k = 2 * int64_t{i} + 1;
    const int cy = FrameSlotPos(k, h, halves);
    int64_t bt = columnCustomSize_;
    if (columnAutoSize_)
      bt = (int64_t{FrameSlotPos(k + 1, h, halves)} - FrameSlotPos(k - 1, h, halves) -
            2 * int64_t{columnAutoSizeValue_}) /
           r;
    const int barH = ClampToInt(bt);
    int64_t s = int64_t{bottom} - cy + (int64_t{r} * barH) / 2;
    for (int j = 0; j < r; ++j) {
      TVRXChartLine* line = data->GetRowsLines(j);
      if (line != nullptr) line->SetupCanvasPen(canvas.Pen());
      const double label = colbar::CellValue(*data, i, j);
      const double v = colbar::ShiftedValue(brk, label);
      const int sTop = ClampToInt(s - barH);
      const int sBottom = ClampToInt(s + 1);
      const int mid = ClampToInt(static_cast<double>(s) - barH / 2.0);
      if (v > 0 || v < 0) {
        const int endX = x(v);
        TVRXChartBackground* fill = data->GetRowFill(j);
        if (fill != nullptr && line != nullptr) {
          if (v > 0)
            fill->DrawRectangle(canvas, *line, zeroX, sTop, SaturatingAdd(endX, 1), sBottom);
          else
            fill->DrawRectangle(canvas, *line, endX, sTop, SaturatingAdd(zeroX, 1), sBottom);
        }
        if (showMarkers)
          if (TVRXChartMarker* marker = data->GetRowMarker(j)) marker->Draw(canvas, endX, mid);
        if (showColumnsLabels_) {
          const int ly = SaturatingAdd(mid, labelsYDeviation_);
          if (v > 0)
            columnsLabels_->Draw(canvas, FloatToStr(label),
                                 SaturatingAdd(SaturatingAdd(endX, labelsMargin_), labelsXDeviation_), ly,
                                 claLeftTop, clcVertical);
          else
            columnsLabels_->Draw(canvas, FloatToStr(label),
                                 SaturatingSub(SaturatingSub(endX, labelsMargin_), labelsXDeviation_), ly,
                                 claRightTop, clcVertical);
        }
      }
      s -= barH;
    }
  }
  if (brk.Enabled()) {
    const TVRXScaleBreakAppearance a = brk.Appearance();
    if (a == sbaPositive || a == sbaBoth) {
      const int bx = x(brk.PositiveLowLimit().ToDouble());
      brk.RenderBreak(canvas, TPoint{bx, top}, TPoint{bx, bottom}, true, true);
    }
    if (a == sbaNegative || a == sbaBoth) {
      const int bx = x(brk.NegativeLowLimit().ToDouble());
      brk.RenderBreak(canvas, TPoint{bx, top}, TPoint{bx, bottom}, true, true);
    }
  }
}

void TVRXChartCTBar::DrawBarsStacked(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                     int right, TVRXChartYAxis* yAxis, bool /*showMarkers*/) {
  if (data == nullptr || yAxis == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 0 || r <= 0) return;
  const int h = SaturatingSub(bottom, top);
  const int w = SaturatingSub(right, left);
  auto x = [&](double v) { return SaturatingAdd(left, yAxis->CalcPosFromBottom(w, v)); };
  const double maximum = fullStacked_ ? yAxis->GetMaxValue().ToDouble() : 1.0;
  const int64_t halves = int64_t{2} * c;
  for (int i = 0; i < c; ++i) {
    const double f = fullStacked_ ? colbar::FullStackFactor(*data, i, maximum) : 1.0;
    if (f == 0) continue;  // a full-stacked category whose values sum to 0 has no pile
    const int64_t k = 2 * int64_t{i} + 1;
    int64_t bt = columnCustomSize_;
    if (columnAutoSize_)
      bt = int64_t{FrameSlotPos(k + 1, h, halves)} - FrameSlotPos(k - 1, h, halves) -
           2 * int64_t{columnAutoSizeValue_};
    const int barH = ClampToInt(bt);
    const int yB = ClampToInt(int64_t{bottom} - FrameSlotPos(k, h, halves) + barH / 2);
    const int yT = SaturatingSub(yB, barH);
    // Negative values first, leftward from 0, then positive ones rightward, in series order.
    for (const bool negative : {true, false}) {
      double base = 0;
      for (int j = 0; j < r; ++j) {
        const double v = colbar::CellValue(*data, i, j);
        if (negative ? !(v < 0) : !(v > 0)) continue;
        const double end = base + v * f;
        TVRXChartBackground* fill = data->GetRowFill(j);
        TVRXChartLine* line = data->GetRowsLines(j);
        if (fill != nullptr && line != nullptr) {
          line->SetupCanvasPen(canvas.Pen());
          if (negative)
            fill->DrawRectangle(canvas, *line, x(end), yT, SaturatingAdd(x(base), 1), yB);
          else
            fill->DrawRectangle(canvas, *line, x(base), yT, SaturatingAdd(x(end), 1), yB);
        }
        if (showColumnsLabels_)
          columnsLabels_->Draw(
              canvas, FloatToStr(v),
              SaturatingAdd(SaturatingAdd(x(base + v * f / 2), labelsMargin_), labelsXDeviation_),
              SaturatingAdd(SaturatingSub(yB, barH / 2), labelsYDeviation_), claLeftTop, clcHorzVert);
        base = end;
      }
    }
  }
}

void TVRXChartCTBar::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  WriteIntProp(node, xmltag::kChartType, ChartBarID);
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kBar, suffix);
  columnsLabels_->SaveStateToXML(e, "");
  WriteIntProp(e, "ColumnsTransparency", columnsTransparency_);
  WriteBoolProp(e, "ShowColumnsLabels", showColumnsLabels_);
  WriteIntProp(e, "LabelsYDeviation", labelsYDeviation_);
  WriteIntProp(e, "LabelsXDeviation", labelsXDeviation_);
  WriteIntProp(e, "LabelsMargin", labelsMargin_);
  WriteBoolProp(e, "BarsStacked", barsStacked_);
  WriteBoolProp(e, "FullStacked", fullStacked_);
  WriteBoolProp(e, "ColumnAutoSize", columnAutoSize_);
  WriteIntProp(e, "ColumnAutoSizeValue", columnAutoSizeValue_);
  WriteIntProp(e, "ColumnCustomSize", columnCustomSize_);
}

void TVRXChartCTBar::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, xmltag::kBar, suffix);
  columnsLabels_->LoadStateFromXML(e, "");
  columnsTransparency_ = static_cast<uint8_t>(ReadIntProp(e, "ColumnsTransparency") & 0xFF);
  showColumnsLabels_ = ReadBoolProp(e, "ShowColumnsLabels");
  labelsYDeviation_ = ReadIntProp(e, "LabelsYDeviation");
  labelsXDeviation_ = ReadIntProp(e, "LabelsXDeviation");
  labelsMargin_ = ReadIntProp(e, "LabelsMargin");
  barsStacked_ = ReadBoolProp(e, "BarsStacked");
  fullStacked_ = ReadBoolProp(e, "FullStacked");
  columnAutoSize_ = ReadBoolProp(e, "ColumnAutoSize");
  columnAutoSizeValue_ = ReadIntProp(e, "ColumnAutoSizeValue");
  columnCustomSize_ = ReadIntProp(e, "ColumnCustomSize");
}

}  // namespace vrx
