#include "charttypes/VRXChartCTBar.h"

#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/VRXChartFrame2D.h"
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
  TVRXChartAxisLines::Publish<T>(p);
  TVRXChartLabelSettings::PublishOffsets<T>(p, 4);
  TVRXChartLabelSettings::PublishLabel<T>(p, "ColumnsLabels");
  TVRXChartColumnSizing::PublishSizes<T>(p, {150, 10, 30});
  TVRXChartColumnSizing::PublishStacking<T>(p, "BarsStacked");
  TVRXChartLabelSettings::PublishShow<T>(p, "ShowColumnsLabels");
  TVRXChartLabelSettings::PublishFormat<T>(p);
}

namespace {

[[maybe_unused]] const bool kBarMaker =
    RegisterChartTypeMaker(ChartBarID, [] { return std::make_unique<TVRXChartCTBar>(nullptr); });

}  // namespace

TVRXChartCTBar::TVRXChartCTBar(TComponent* owner)
    : TVRXChartColumnBar2D(owner, TVRXColumnBarKind{ChartBarID, xmltag::kBar, "BarsStacked", 30}) {}

TVRXChartCTBar::~TVRXChartCTBar() { NotifyDestroying(); }

void TVRXChartCTBar::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartCTBar*>(source)) {
    AssignColumnBar(*src);
    Sizing().SetStackedField(src->BarsStacked());  // the field: FullStacked stays as it is
    return;
  }
  TVRXChartCTAbstract::Assign(source);
}

void TVRXChartCTBar::Draw(const TVRXChartDrawContext& context) {
  if (!BeginDraw(context)) return;
  TVRXChartArea* area = context.area;
  TVRXChartData* data = context.data;
  TBitmap* bitmap = context.plot;
  const bool stacked = BarsStacked();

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

  // The value ticks: through the break, or in percent for full-stacked piles.
  const TVRXChartScaleBreak& brk = *context.scale.Break();
  const TVRXValueTicks ticks = context.scale.Ticks(
      false, FullStackedPiles(), [&brk, stacked](double v) { return colbar::AxisLabelValue(brk, v, stacked); });
  const int n = ticks.Count();

  // The category label column: as wide as the widest name (empty names take no room), or as
  // the widest turned label.
  canvas.SetFont(xAxis.Font());
  const bool turned = FrameTextTurned(canvas);
  int labelW = 0;
  if (turned)
    labelW = FrameCategoryBoxes(canvas, *data).cx;
  else
    for (int j = 0; j < colCount; ++j) labelW = Max(labelW, canvas.TextWidth(data->GetColumnsNames(j)));
  const int catLabelX = SaturatingAdd(left, 1);
  left = SaturatingAdd(left, FrameBarTickRoom(xAxis));
  const int th = canvas.TextHeight("0,0");
  const int valueLabelY = SaturatingSub(SaturatingSub(bh, bottom), th);
  bottom = SaturatingAdd(bottom, FrameBarTickRoom(yAxis));

  const int x0 = SaturatingAdd(SaturatingAdd(left, labelW), 1);
  const int y0 = SaturatingAdd(top, 1);
  int x1 = SaturatingSub(SaturatingSub(bw, 1), right);
  const int y1 = SaturatingSub(SaturatingSub(bh, bottom), th);
  canvas.SetFont(yAxis.Font());
  TVRXAxisRowLabels labels(canvas, e, SaturatingSub(bw, e));
  // The label of the axis's end stands on its tick inside the picture: where the right indent
  // leaves too little room for it, the plot ends earlier.
  if (ticks.Any() && ticks.Value(n) >= context.scale.Max())
    x1 = ClampToInt(std::min<int64_t>(x1, labels.RightmostTick(ticks.Text(n), ticks.Indicator(*data))));
  const int w = SaturatingSub(x1, x0);
  const int h = SaturatingSub(y1, y0);
  // The value axis lies along the bottom: the scale runs over the plot's width.
  const TVRXValueScale scale = context.scale.Along(w);
  auto posV = [&](double v) { return scale.Pos(v); };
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
  if (ticks.Any()) {
    const std::string indicator = ticks.Indicator(*data);
    for (int k = 0; k <= n; ++k) {
      const int x = SaturatingAdd(x0, posV(ticks.Value(k)));
      DrawXTick(canvas, x, y1, yAxis.MajorTickSize(), yAxis.MajorTick(), *AxisLines().YLine());
      labels.Add(x, valueLabelY, ticks.Text(k), indicator, k == n);
    }
    labels.Finish();
    for (const double v : ticks.MinorValues())
      DrawXTick(canvas, SaturatingAdd(x0, posV(v)), y1, yAxis.MinorTickSize(), yAxis.MinorTick(),
                *AxisLines().YLine());
  }
  // Value axis line.
  AxisLines().YLine()->SetupCanvasPen(canvas.Pen());
  DrawLine(x0, y1, x1, y1, canvas);
  // Vertical grid at the value steps.
  area->MajorGridLineVertical()->SetupCanvasPen(canvas.Pen());
  if (area->MajorGridVertical() && ticks.Any())
    for (int k = 0; k <= n; ++k) {
      const int x = SaturatingAdd(x0, posV(ticks.Value(k)));
      DrawLine(x, y1, x, y0, canvas);
    }

  // The bars, blended in through the flat charts' transparency pass.
  const bool showMarkers = area->ShowMarkers();
  DrawTransparencyPass(*bitmap, *area, Sizing().Transparency(), [&](TCanvas& work) {
    if (stacked)
      DrawBarsStacked(work, data, y0, y1, x0, x1, scale, showMarkers);
    else
      DrawBars(work, data, y0, y1, x0, x1, scale, showMarkers);
  });

  // Category axis line at the value 0.
  canvas.SetFont(xAxis.Font());
  AxisLines().XLine()->SetupCanvasPen(canvas.Pen());
  DrawLine(z, y0, z, y1, canvas);
  // Category ticks on the slot borders and centres, labels left-aligned on the centres.
  canvas.Brush()->SetStyle(bsClear);
  if (colCount > 1) {
    for (int k = 0; k <= colCount; ++k)
      DrawYTick(canvas, z, SaturatingSub(y1, FrameSlotPos(k, h, colCount)), xAxis.MajorTickSize(),
                xAxis.MajorTick(), *AxisLines().XLine());
    const int64_t halves = int64_t{2} * colCount;
    for (int64_t k = 1; k <= halves; k += 2)
      DrawYTick(canvas, z, SaturatingSub(y1, FrameSlotPos(k, h, halves)), xAxis.MinorTickSize(),
                xAxis.MinorTick(), *AxisLines().XLine());
    for (int j = 1; j <= colCount; ++j) {
      const int y = SaturatingSub(y1, FrameSlotPos(2 * int64_t{j} - 1, h, halves));
      std::string text = data->GetColumnsNames(j - 1);
      if (text.empty()) text = IntToStr(j);
      canvas.Brush()->SetStyle(bsClear);
      if (turned) {
        // Beside its slot, within the plot's height.
        const TPoint at = FrameBoxLeftMiddle(canvas.TextBounds(text), catLabelX, y, y0, SaturatingAdd(y1, 1));
        canvas.TextOut(at.X, at.Y, text);
        continue;
      }
      canvas.TextOut(catLabelX, SaturatingSub(y, canvas.TextHeight(text) / 2), text);
    }
  }
}

void TVRXChartCTBar::DrawBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                              const TVRXValueScale& scale, bool showMarkers) {
  if (data == nullptr || scale.Break() == nullptr) return;
  const int r = data->GetRowCount();
  if (data->GetColCount() <= 0 || r <= 0) return;  // without data not even the break line is drawn
  const TVRXValueScale along = scale.Along(SaturatingSub(right, left));
  const TVRXChartScaleBreak& brk = *scale.Break();
  auto x = [&](double v) { return SaturatingAdd(left, along.Pos(v)); };
  const int zeroX = x(0);
  ForEachSideBySideCell(canvas, *data, brk, SaturatingSub(bottom, top), [&](const TVRXSideBySideCell& cell) {
    // The group is centred on the slot, the first series lowest; neighbours share their border
    // pixel row.
    const int64_t h = cell.thickness;
    const int64_t s = int64_t{bottom} - cell.centre + r * h / 2 - cell.row * h;
    const int sTop = ClampToInt(s - h);
    const int sBottom = ClampToInt(s + 1);
    const int mid = ClampToInt(static_cast<double>(s) - cell.thickness / 2.0);
    const int endX = x(cell.value);
    if (cell.value > 0)
      colbar::FillCell(canvas, *data, cell.row, zeroX, sTop, SaturatingAdd(endX, 1), sBottom);
    else
      colbar::FillCell(canvas, *data, cell.row, endX, sTop, SaturatingAdd(zeroX, 1), sBottom);
    if (showMarkers)
      if (TVRXChartMarker* marker = data->GetRowMarker(cell.row)) marker->Draw(canvas, endX, mid);
    // Right of a positive bar's end, left of a negative one's, centred on the bar.
    const int ly = SaturatingAdd(mid, LabelSettings().YDeviation());
    if (cell.value > 0)
      DrawValueLabel(
          canvas, cell.label,
          SaturatingAdd(SaturatingAdd(endX, LabelSettings().Margin()), LabelSettings().XDeviation()), ly,
          claLeftTop, clcVertical);
    else
      DrawValueLabel(
          canvas, cell.label,
          SaturatingSub(SaturatingSub(endX, LabelSettings().Margin()), LabelSettings().XDeviation()), ly,
          claRightTop, clcVertical);
  });
  colbar::ForEachBreakLine(brk, [&](double limit) {
    const int bx = x(limit);
    brk.RenderBreak(canvas, TPoint{bx, top}, TPoint{bx, bottom}, true, true);
  });
}

void TVRXChartCTBar::DrawBarsStacked(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                     int right, const TVRXValueScale& scale, bool /*showMarkers*/) {
  if (data == nullptr) return;
  const TVRXValueScale along = scale.Along(SaturatingSub(right, left));
  auto x = [&](double v) { return SaturatingAdd(left, along.Pos(v)); };
  ForEachPileSegment(*data, scale, SaturatingSub(bottom, top), [&](const TVRXPileSegment& s) {
    const int yB = ClampToInt(int64_t{bottom} - s.centre + s.thickness / 2);
    const int yT = SaturatingSub(yB, s.thickness);
    if (s.value < 0)
      colbar::FillCell(canvas, *data, s.row, x(s.to), yT, SaturatingAdd(x(s.from), 1), yB);
    else
      colbar::FillCell(canvas, *data, s.row, x(s.from), yT, SaturatingAdd(x(s.to), 1), yB);
    // Centred vertically on the pile, starting at the middle of its segment.
    DrawValueLabel(
        canvas, s.value,
        SaturatingAdd(SaturatingAdd(x(s.middle), LabelSettings().Margin()), LabelSettings().XDeviation()),
        SaturatingAdd(SaturatingSub(yB, s.thickness / 2), LabelSettings().YDeviation()), claLeftTop,
        clcHorzVert);
  });
}

}  // namespace vrx
