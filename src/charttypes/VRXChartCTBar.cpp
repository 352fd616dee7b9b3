/*
 * Draws the bar chart lying on its side, with values running across and categories climbing from
 * the bottom. Draw sets up a horizontal frame, paints grid and value axis, lets DrawBars or
 * DrawBarsStacked fill the data canvas, and finishes with the category axis on top. Both bar
 * methods turn a value into x by scaling it along the plot width, and measure category positions
 * upwards from the bottom edge. They collect fills in cell runs, which have to be flushed before
 * any text or marker that should lie over them.
 */
#include "charttypes/VRXChartCTBar.h"

#include <algorithm>

#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChartArea.h"
#include "control/VRXHitTest.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

// The stacking name and the 30 also appear in the kind passed by the constructor, so keep them in
// step.
VRX_PUBLISHED(TVRXChartCTBar, TVRXChartCTAbstract) {
  using T = TVRXChartCTBar;
  TVRXChartAxisLines::Publish<T>(p);
  TVRXChartLabelSettings::PublishOffsets<T>(p, 4);
  TVRXChartLabelSettings::PublishLabel<T>(p, "ColumnsLabels");
  TVRXChartColumnSizing::PublishSizes<T>(p, {150, 10, 30});
  TVRXChartColumnSizing::PublishStacking<T>(p, "BarsStacked");
  TVRXChartLabelSettings::PublishShow<T>(p, "ShowColumnsLabels");
  TVRXChartLabelSettings::PublishAutoHideDensity<T>(p);
  TVRXChartLabelSettings::PublishFormat<T>(p);
  TVRXChartColumnSizing::PublishShare<T>(p);
  TVRXChartLabelSettings::PublishAvoidOverlaps<T>(p);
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
  // A null source or one of another type ends up here, because the cast yields null for both.
  TVRXChartCTAbstract::Assign(source);
}

void TVRXChartCTBar::Draw(const TVRXChartDrawContext& context) {
  if (!BeginDraw(context)) return;
  TVRXChartArea* area = context.area;
  TVRXChartData* data = context.data;
  const bool stacked = BarsStacked();
  // The frame on its side.
  TVRXFrame2DStyle style = FrameStyle(*context.scale.Break());
  // The orientation has to be in the style before the frame is built from it.
  style.orientation = foHorizontal;
  TVRXChartFrame2D frame(*context.plot, *area, *data, context.scale, style);
  frame.RecordParts(context.hits);

  frame.DrawCategoryGrid();
  // Line settings follow the role of an axis, not its direction: YLine styles the value axis
  // although it runs horizontally here, and XLine the category axis.
  frame.DrawValueTicksAndLabels(*AxisLines().YLine());
  frame.DrawValueAxisLine(*AxisLines().YLine());
  frame.DrawValueGrid();
  const bool showMarkers = area->ShowMarkers();
  frame.SetSmoothText(LabelSettings().SmoothText());
  // The frame's vertical extent goes in as top and bottom and its horizontal extent as left and
  // right. The bars must go to the canvas handed to the callback, since the transparency applies
  // to what is drawn there.
  frame.DrawData(Sizing().Transparency(), [&](TCanvas& work) {
    if (stacked)
      DrawBarsStacked(work, data, frame.Y0(), frame.Y1(), frame.X0(), frame.X1(), frame.Scale(), showMarkers);
    else
      DrawBars(work, data, frame.Y0(), frame.Y1(), frame.X0(), frame.X1(), frame.Scale(), showMarkers);
  });
  // Drawn after the data so that the bars do not cover the axis line.
  frame.DrawCategoryAxisLine(*AxisLines().XLine());
  frame.DrawCategoryTicksAndLabels(*AxisLines().XLine());
}

void TVRXChartCTBar::DrawBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                              const TVRXValueScale& scale, bool showMarkers) {
  // Comes before the early returns, so label state is started afresh even when there is nothing to
  // draw.
  LabelSettings().BeginLabels();
  if (data == nullptr || scale.Break() == nullptr) return;
  const int r = data->GetRowCount();
  if (data->GetColCount() <= 0 || r <= 0) return;  // without data not even the break line is drawn
  const TVRXValueScale along = scale.Along(SaturatingSub(right, left));
  const TVRXChartScaleBreak& brk = *scale.Break();
  // Saturating addition pins extreme values to the int range instead of letting them wrap to the
  // other side.
  auto x = [&](double v) { return SaturatingAdd(left, along.Pos(v)); };
  const int zeroX = x(0);
  const bool crowded = LabelSettings().Crowded(data->GetColCount(), int64_t{bottom} - top);
  // Markers and labels stand over their own cell: the runs before it are painted first.
  const bool over = !crowded && (showMarkers || LabelSettings().Show());
  // Gathers the fills; when neither markers nor labels are drawn, they can wait for the single
  // flush after the loop.
  colbar::TVRXCellRuns runs(canvas, *data);
  ForEachSideBySideCell(canvas, *data, brk, SaturatingSub(bottom, top), [&](const TVRXSideBySideCell& cell) {
    // The group is centred on the slot, the first series lowest; neighbours share their border
    // pixel row.
    const int64_t h = cell.thickness;
    // The bottom edge of this bar. With bottom 300, centre 50, two series and thickness 10, row 0
    // gets 300 - 50 + 10 = 260 and row 1 gets 250. They fill 250 to 261 and 240 to 251, the lower
    // limit excluded, and so share pixel row 250.
    const int64_t s = int64_t{bottom} - cell.centre + r * h / 2 - cell.row * h;
    const int sTop = ClampToInt(s - h);
    const int sBottom = ClampToInt(s + 1);
    const int mid = ClampToInt(static_cast<double>(s) - cell.thickness / 2.0);
    const int endX = x(cell.value);
    // The left limit has to come first, so the ends swap with the sign. A value of zero takes the
    // second branch and leaves a bar one pixel wide on the zero line.
    if (cell.value > 0)
      runs.Fill(cell.row, zeroX, sTop, SaturatingAdd(endX, 1), sBottom);
    else
      runs.Fill(cell.row, endX, sTop, SaturatingAdd(zeroX, 1), sBottom);
    // Recorded before the crowded test, so bars without labels can still be hit. The rectangle
    // carries the label value, while the bar's length comes from the cell value.
    if (TVRXHitMap* hits = HitMap())
      hits->AddRect(&canvas, cell.row, cell.col, cell.label, std::min(endX, zeroX), sTop,
                    SaturatingAdd(std::max(endX, zeroX), 1), sBottom);
    if (crowded) return;
    // Without this flush, bars still waiting in the runs would be painted later, over this marker
    // and label.
    if (over) runs.Flush();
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
  // Paints what is still pending; it has to precede the break lines, which would otherwise
  // disappear under the bars.
  runs.Flush();
  colbar::ForEachBreakLine(brk, [&](double limit) {
    // The value axis is horizontal, so a break is a vertical line across the full plot height.
    const int bx = x(limit);
    brk.RenderBreak(canvas, TPoint{bx, top}, TPoint{bx, bottom}, true, true);
  });
}

void TVRXChartCTBar::DrawBarsStacked(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                     int right, const TVRXValueScale& scale, bool /*showMarkers*/) {
  LabelSettings().BeginLabels();
  if (data == nullptr) return;
  const TVRXValueScale along = scale.Along(SaturatingSub(right, left));
  auto x = [&](double v) { return SaturatingAdd(left, along.Pos(v)); };
  const bool crowded = LabelSettings().Crowded(data->GetColCount(), int64_t{bottom} - top);
  // Markers play no part here, so labels alone decide whether the runs are flushed cell by cell.
  const bool over = !crowded && LabelSettings().Show();
  colbar::TVRXCellRuns runs(canvas, *data);
  ForEachPileSegment(*data, scale, SaturatingSub(bottom, top), [&](const TVRXPileSegment& s) {
    const int t = ClampToInt(s.thickness);
    // Half the thickness below the pile's centre: bottom 300, centre 50 and thickness 11 give 300
    // - 50 + 5 = 255, and a top of 244. The label subtracts the same truncated half again and
    // lands on 250, the exact centre, for odd and even thicknesses alike.
    const int yB = ClampToInt(int64_t{bottom} - s.centre + t / 2);
    const int yT = SaturatingSub(yB, t);
    // A negative segment runs leftwards from its start, so its far end becomes the left limit. The
    // extra pixel on the right includes the end column.
    if (s.value < 0)
      runs.Fill(s.row, x(s.to), yT, SaturatingAdd(x(s.from), 1), yB);
    else
      runs.Fill(s.row, x(s.from), yT, SaturatingAdd(x(s.to), 1), yB);
    if (TVRXHitMap* hits = HitMap())
      hits->AddRect(&canvas, s.row, s.col, s.value, std::min(x(s.from), x(s.to)), yT,
                    SaturatingAdd(std::max(x(s.from), x(s.to)), 1), yB);
    if (crowded) return;
    if (over) runs.Flush();
    // Centred vertically on the pile, starting at the middle of its segment.
    DrawValueLabel(
        canvas, s.value,
        SaturatingAdd(SaturatingAdd(x(s.middle), LabelSettings().Margin()), LabelSettings().XDeviation()),
        SaturatingAdd(SaturatingSub(yB, t / 2), LabelSettings().YDeviation()), claLeftTop,
        clcHorzVert);
  });
}

}  // namespace vrx
