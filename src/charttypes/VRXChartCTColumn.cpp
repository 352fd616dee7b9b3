/*
 * Draws the column chart, with a row's cells side by side or piled on one another. Draw lays out
 * the plot through TVRXChartFrame2D, paints grid and value axis, hands one of the two column
 * painters to the frame's DrawData, and finishes with the category axis. Both painters turn values
 * into pixels that count up from the plot's bottom, gather rectangles in colbar::TVRXCellRuns, and
 * flush them before anything that must lie on top. Coordinates saturate instead of overflowing.
 */
#include "charttypes/VRXChartCTColumn.h"

#include <algorithm>

#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChartArea.h"
#include "control/VRXHitTest.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

// Properties are published in the order of these calls, so a call inserted in the middle shifts
// every property after it.
VRX_PUBLISHED(TVRXChartCTColumn, TVRXChartCTAbstract) {
  using T = TVRXChartCTColumn;
  TVRXChartAxisLines::Publish<T>(p);
  TVRXChartLabelSettings::PublishOffsets<T>(p, 4);
  TVRXChartLabelSettings::PublishShow<T>(p, "ShowColumnsLabels");
  TVRXChartLabelSettings::PublishLabel<T>(p, "ColumnsLabels");
  TVRXChartColumnSizing::PublishSizes<T>(p, {150, 10, 40});
  TVRXChartColumnSizing::PublishStacking<T>(p, "ColumnsStacked");
  TVRXChartLabelSettings::PublishAutoHideDensity<T>(p);
  TVRXChartLabelSettings::PublishFormat<T>(p);
  TVRXChartColumnSizing::PublishShare<T>(p);
  TVRXChartLabelSettings::PublishAvoidOverlaps<T>(p);
}

namespace {

// Initialising this constant registers the maker before any chart asks for the type by its
// identifier; its value is not read. Charts made this way start without an owner.
[[maybe_unused]] const bool kColumnMaker =
    RegisterChartTypeMaker(ChartColumnID, [] { return std::make_unique<TVRXChartCTColumn>(nullptr); });

}  // namespace

TVRXChartCTColumn::TVRXChartCTColumn(TComponent* owner)
    : TVRXChartColumnBar2D(owner, TVRXColumnBarKind{ChartColumnID, xmltag::kColumn, "ColumnsStacked", 40}) {
  SetColumnsStacked(false);
}

// Notifies while this object is still a complete column chart; in a base destructor the derived
// part would already be gone.
TVRXChartCTColumn::~TVRXChartCTColumn() { NotifyDestroying(); }

void TVRXChartCTColumn::Assign(const TPersistent* source) {
  // The cast gives null for a null source as well as for another type, and both go on to the base
  // class.
  if (const auto* src = dynamic_cast<const TVRXChartCTColumn*>(source)) {
    AssignColumnBar(*src);
    return;
  }
  TVRXChartCTAbstract::Assign(source);
}

void TVRXChartCTColumn::Draw(const TVRXChartDrawContext& context) {
  // Area, data, plot and scale break are dereferenced below without further checks, so this call
  // must come first.
  if (!BeginDraw(context)) return;
  TVRXChartArea* area = context.area;
  TVRXChartData* data = context.data;
  const bool stacked = ColumnsStacked();
  // The column chart's layout: steps in single precision, the Y label column at least as wide
  // as "100000", the category labels 2 pixels below their row.
  TVRXFrame2DStyle style = FrameStyle(*context.scale.Break());
  style.singlePrecisionSteps = true;
  style.measureAllYLabels = false;
  style.xLabelGap = 2;
  TVRXChartFrame2D frame(*context.plot, *area, *data, context.scale, style);
  frame.RecordParts(context.hits);

  frame.DrawValueGrid();
  frame.DrawCategoryGrid();
  frame.DrawValueTicksAndLabels(*AxisLines().YLine());
  frame.DrawValueAxisLine(*AxisLines().YLine());
  const bool showMarkers = area->ShowMarkers();
  frame.SetSmoothText(LabelSettings().SmoothText());
  // Edges and scale are read from the frame inside the callback, so they are those in force when
  // DrawData runs it.
  frame.DrawData(Sizing().Transparency(), [&](TCanvas& canvas) {
    if (stacked)
      DrawColumnsStacked(canvas, data, frame.X0(), frame.X1(), frame.Y0(), frame.Y1(), frame.Scale(),
                         showMarkers);
    else
      DrawColumns(canvas, data, frame.X0(), frame.X1(), frame.Y0(), frame.Y1(), frame.Scale(), showMarkers);
  });
  // Drawn after the data so that columns standing on the category line do not cover it.
  frame.DrawCategoryAxisLine(*AxisLines().XLine());
  frame.DrawCategoryTicksAndLabels(*AxisLines().XLine());
}

void TVRXChartCTColumn::DrawColumns(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                    int bottom, const TVRXValueScale& scale, bool showMarkers) {
  LabelSettings().BeginLabels();
  if (data == nullptr || scale.Break() == nullptr) return;
  const int r = data->GetRowCount();
  if (data->GetColCount() <= 0 || r <= 0) return;  // without data not even the break line is drawn
  const TVRXValueScale along = scale.Along(SaturatingSub(bottom, top));
  const TVRXChartScaleBreak& brk = *scale.Break();
  // Screen y grows downwards, so the position is taken off the bottom: with bottom 300, a position
  // of 120 gives y 180.
  auto y = [&](double v) { return SaturatingSub(bottom, along.Pos(v)); };
  const int zeroY = y(0);
  // Crowding drops markers and labels only; the columns and their hit areas remain. The width is
  // taken in 64 bits so that extreme edges cannot overflow.
  const bool crowded = LabelSettings().Crowded(data->GetColCount(), int64_t{right} - left);
  // Markers and labels stand over their own cell: the runs before it are painted first.
  const bool over = !crowded && (showMarkers || LabelSettings().Show());
  colbar::TVRXCellRuns runs(canvas, *data);
  ForEachSideBySideCell(canvas, *data, brk, SaturatingSub(right, left), [&](const TVRXSideBySideCell& cell) {
    // The group is centred on the slot; neighbours share their border pixel column.
    const int64_t w = cell.thickness;
    // Neighbours step by w - 1, and r / 2 makes up for half of that overlap. With left 100, centre
    // 50, two rows and w 11, x is 140 for row 0 and 150 for row 1: the columns span 140 to 151 and
    // 150 to 161.
    const int64_t x = int64_t{left} + cell.centre + r / 2 - r * w / 2 + cell.row * (w - 1);
    const int xl = ClampToInt(x);
    const int xr = ClampToInt(x + w);
    const int mid = ClampToInt(static_cast<double>(x) + cell.thickness / 2.0);
    const int endY = y(cell.value);
    // Rising columns run from their end down to zero, others from zero down to their end. The
    // added 1 leaves a value of 0 a rectangle one pixel high.
    if (cell.value > 0)
      runs.Fill(cell.row, xl, endY, xr, SaturatingAdd(zeroY, 1));
    else
      runs.Fill(cell.row, xl, zeroY, xr, SaturatingAdd(endY, 1));
    // Recorded before the crowded return, so cells without labels can still be hit.
    if (TVRXHitMap* hits = HitMap())
      hits->AddRect(&canvas, cell.row, cell.col, cell.label, xl, std::min(endY, zeroY), xr,
                    SaturatingAdd(std::max(endY, zeroY), 1));
    if (crowded) return;
    // Pending rectangles must reach the canvas now, or a later flush would paint them over this
    // cell's marker and label.
    if (over) runs.Flush();
    if (showMarkers)
      if (TVRXChartMarker* marker = data->GetRowMarker(cell.row)) marker->Draw(canvas, mid, endY);
    // Centred above the top of a rising column, below the end of a hanging one.
    const int lx = SaturatingAdd(mid, LabelSettings().XDeviation());
    if (cell.value > 0)
      DrawValueLabel(
          canvas, cell.label, lx,
          SaturatingAdd(SaturatingSub(endY, LabelSettings().Margin()), LabelSettings().YDeviation()),
          claLeftBottom, clcHorizontal);
    else
      DrawValueLabel(
          canvas, cell.label, lx,
          SaturatingSub(SaturatingAdd(endY, LabelSettings().Margin()), LabelSettings().YDeviation()),
          claLeftTop, clcHorizontal);
  });
  // Paints what is still pending, before the break lines, which have to cross the columns.
  runs.Flush();
  colbar::ForEachBreakLine(brk, [&](double limit) {
    const int by = y(limit);
    brk.RenderBreak(canvas, TPoint{left, by}, TPoint{right, by}, false, true);
  });
}

// Piles carry no markers, hence the unnamed last parameter.
void TVRXChartCTColumn::DrawColumnsStacked(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                           int bottom, const TVRXValueScale& scale, bool /*showMarkers*/) {
  LabelSettings().BeginLabels();
  if (data == nullptr) return;
  const TVRXValueScale along = scale.Along(SaturatingSub(bottom, top));
  auto y = [&](double v) { return SaturatingSub(bottom, along.Pos(v)); };
  const bool crowded = LabelSettings().Crowded(data->GetColCount(), int64_t{right} - left);
  const bool over = !crowded && LabelSettings().Show();
  colbar::TVRXCellRuns runs(canvas, *data);
  ForEachPileSegment(*data, scale, SaturatingSub(right, left), [&](const TVRXPileSegment& s) {
    const int t = ClampToInt(s.thickness);
    // With left 100, centre 50 and t 11, xl is 145 and xr 156; the label is centred on 150.
    const int xl = ClampToInt(int64_t{left} + s.centre - t / 2);
    const int xr = SaturatingAdd(xl, t);
    // A negative segment grows downwards, so its start is the upper edge; for the rest the end is.
    if (s.value < 0)
      runs.Fill(s.row, xl, y(s.from), xr, SaturatingAdd(y(s.to), 1));
    else
      runs.Fill(s.row, xl, y(s.to), xr, SaturatingAdd(y(s.from), 1));
    if (TVRXHitMap* hits = HitMap())
      hits->AddRect(&canvas, s.row, s.col, s.value, xl, std::min(y(s.from), y(s.to)), xr,
                    SaturatingAdd(std::max(y(s.from), y(s.to)), 1));
    if (crowded) return;
    if (over) runs.Flush();
    // Centred on the middle of its segment.
    DrawValueLabel(
        canvas, s.value, SaturatingAdd(SaturatingAdd(xl, t / 2), LabelSettings().XDeviation()),
        SaturatingAdd(SaturatingSub(y(s.middle), LabelSettings().Margin()), LabelSettings().YDeviation()),
        claLeftTop, clcHorzVert);
  });
}

}  // namespace vrx
