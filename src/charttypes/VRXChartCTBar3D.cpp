/*
 * Draws horizontal 3D boxes and the frame around them, with depth running up and to the right.
 * Draw paints from back to front: the back plane and floor, the boxes left of 0, the zero wall,
 * then the boxes right of 0. DrawForm picks the routine for a pass: piles, one row per series, or
 * side by side. The two box routines let the base's iterators work out slots and thicknesses and
 * turn each result into pixels in a callback, measuring rows upward from the plot's bottom edge
 * and values rightward from its left edge. While a hit map is set, the same callbacks record the
 * boxes in it.
 */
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
#include "control/VRXHitTest.h"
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
  TVRXChartLabelSettings::PublishAutoHideDensity<T>(p);
  TVRXChartLabelSettings::PublishFormat<T>(p);
  TVRXChartColumnSizing::PublishShare<T>(p);
  TVRXChartLabelSettings::PublishAvoidOverlaps<T>(p);
  TVRXChartPlanes3D::PublishDepthShare<T>(p);
}

namespace {

// The constant's value is not read; its initializer is what matters, as it registers the maker
// when the program's globals are set up. The maker creates the chart without an owner.
[[maybe_unused]] const bool kBar3DMaker =
    RegisterChartTypeMaker(ChartBar3DID, [] { return std::make_unique<TVRXChartCTBar3D>(nullptr); });

constexpr TVRXSolid3DForm kBar3DForm{10, 20, false, ChartBar3DID, xmltag::kBar3D};

using solid3d::DrawMarker;
using solid3d::DrawValueLabel;
using solid3d::FillColor;

// The front face of a bar between the values lo and hi, between the rows top and bottom,
// moved right by `off`; `along` is the scale along the plot's width.
auto BarFace(const TVRXValueScale& along, int left, int64_t top, int64_t bottom, int64_t off) {
  // The scale is captured by reference, so the returned function must not outlive it; the edges
  // are copied. With left 50, off 5 and positions 0 and 80 the face runs from 55 to 135. The sums
  // are made in 64 bits and clamped at the end, so extreme positions cannot wrap around.
  return [&along, left, top, bottom, off](double lo, double hi) {
    const int64_t xLo = int64_t{left} + along.Pos(lo) + off;
    const int64_t xHi = int64_t{left} + along.Pos(hi) + off;
    return TRect{ClampToInt(xLo), ClampToInt(top), ClampToInt(xHi), ClampToInt(bottom)};
  };
}

}  // namespace

// The label settings and planes belong to the base, which is fully constructed before this body
// runs, so the objects handed over here already exist.
TVRXChartCTBar3D::TVRXChartCTBar3D(TComponent* owner) : TVRXChartSolid3D(owner, kBar3DForm) {
  SetOwnedParts({labelSettings_.Label(), planes_.LeftLine(), planes_.BottomLine(), planes_.BackLine(),
                 planes_.BottomFill(), planes_.LeftFill(), planes_.BackFill()});
}

// Both calls run while the inherited parts still exist; the base destructors release those
// afterwards.
TVRXChartCTBar3D::~TVRXChartCTBar3D() {
  NotifyDestroying();
  RemoveFromChartArea();
}

// Assigning a chart to itself changes nothing. A null source fails the cast like a foreign type
// and takes the last line.
void TVRXChartCTBar3D::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartCTBar3D*>(source)) {
    if (src != this) AssignSolid(*src);
    return;
  }
  TVRXChartCTAbstract::Assign(source);
}

// ---- Drawing ----

void TVRXChartCTBar3D::Draw(const TVRXChartDrawContext& context) {
  // The inherited step runs before the check, so it also happens for a context that is then found
  // incomplete.
  TVRXChartCTAbstract::Draw(context);
  if (!context.Complete() || context.scale.Break() == nullptr) return;
  TVRXChartArea* area = context.area;
  TVRXChartData* data = context.data;
  // Lives until Draw returns, so it spans both box passes, and it is created before
  // planes_.Depth() is read for the frame.
  const TVRXChartPlanes3D::TFitted fitted(planes_, *context.plot);
  // The frame on its side: the floor carries the value axis, the left plane stands at the
  // value 0.
  TVRXFrame3DStyle style = FrameStyle(*context.scale.Break());
  style.orientation = foHorizontal;
  TVRXChartFrame3D frame(*context.plot, *area, *data, context.scale, planes_.Depth(), style);
  frame.RecordParts(context.hits);

  // Later calls paint over earlier ones, so this order is what makes the depth look right. The
  // floor and back outlines come in two calls each: flag true before the boxes left of 0, flag
  // false once the zero wall stands.
  frame.DrawBackPlane(*planes_.BackFill());
  frame.DrawBackCategoryGrid();
  frame.DrawBackValueGrid();
  frame.DrawFloor(*planes_.BottomFill(), *planes_.BottomLine());
  // The value ticks take the left plane's line although they run along the floor; the category
  // ticks further down take the floor's line.
  frame.DrawValueTicksAndLabels(*planes_.LeftLine(), *area->MajorGridLineVertical());
  frame.DrawFloorOutline(*planes_.BottomLine(), true);
  frame.DrawBackOutline(*planes_.BackLine(), true);

  // Bars left of 0, behind the zero wall.
  const bool markers = area->ShowMarkers();
  // Set once, ahead of the first box pass, and it holds for the second as well.
  frame.SetSmoothText(LabelSettings().SmoothText());
  DrawBoxes(frame, data, markers, true);

  // The zero wall and the category axis.
  frame.DrawLeftPlane(*planes_.LeftFill(), *planes_.LeftLine());
  frame.DrawCategoryTicksAndLabels(*planes_.BottomLine());
  frame.DrawFloorOutline(*planes_.BottomLine(), false);
  frame.DrawLeftOutline(*planes_.LeftLine());
  frame.DrawBackOutline(*planes_.BackLine(), false);

  // Bars right of 0, in front of the zero wall.
  DrawBoxes(frame, data, markers, false);
}

// The pile routine gets no negative flag because it draws both signs in one call. BeginLabels runs
// here once per pass, before the first label; the public bar routines do not come through here and
// so do not call it.
void TVRXChartCTBar3D::DrawForm(TSolidForm form, bool negative, TCanvas& canvas, TVRXChartData* data,
                                const TRect& plot, const TVRXValueScale& scale, bool showMarkers) {
  const int top = plot.Top, bottom = plot.Bottom, left = plot.Left, right = plot.Right;
  labelSettings_.BeginLabels();
  if (form == sfPiles)
    DrawBarsStacked(canvas, data, top, bottom, left, right, scale, showMarkers);
  else if (form == sfMultiRow)
    DrawMultiRow(canvas, data, top, bottom, left, right, scale, showMarkers, negative);
  else
    DrawSingleRow(canvas, data, top, bottom, left, right, scale, showMarkers, negative);
}

// Draws the boxes of one sign, all series side by side at the same depth. The break is
// dereferenced right after the guard, so a scale without one draws nothing.
void TVRXChartCTBar3D::DrawSingleRow(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                     int right, const TVRXValueScale& scale, bool showMarkers, bool negative) {
  if (data == nullptr || scale.Break() == nullptr) return;
  // A crowded plot loses its markers as well as its labels; the boxes are still drawn.
  const bool crowded = labelSettings_.Crowded(data->GetColCount(), int64_t{bottom} - top);
  solid3d::TBreakBoxes boxes(*scale.Break(), negative);
  const TVRXValueScale along = scale.Along(SaturatingSub(right, left));
  const int64_t r = data->GetRowCount();
  // The boxes keep a distance m from both the front and the back of the frame. With a frame depth
  // of 50 and m 5, depth is 40 and hd is 40 / 2 + 5 = 25, the middle of the frame's depth.
  const int64_t m = solid3d::SingleRowIndent(multiRowIndent_, planes_.Depth());
  const int64_t depth = int64_t{planes_.Depth()} - 2 * m;
  const int64_t hd = depth / 2 + m;
  ForEachSingleRowBox(*data, SaturatingSub(bottom, top), boxes, [&](const TSolidBox& b) {
    // The group is centred on the slot, the first series lowest.
    const int64_t w = b.thickness;
    // y is the lower edge of this series' bar before the shift by m. With bottom 300, centre 50,
    // two series and w 20, the first bar has y 270 and the second 250, so the pair covers 230 to
    // 270 around the slot's middle at 250.
    const int64_t y = int64_t{bottom} - b.centre + (r * w) / 2 - b.row * w;
    // The pen is set before the drawn test, so a skipped box still changes it. A series without a
    // line object keeps the pen that the canvas already has.
    if (const TVRXChartLine* line = data->GetRowsLines(b.row)) line->SetupCanvasPen(canvas.Pen());
    if (!b.drawn) return;
    // The brush style is left as it is, but a label drawn before leaves it clear, which
    // would draw every later bar hollow: every bar starts solid.
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(FillColor(*data, b.row));
    // Without an edge the outline is drawn in the fill colour.
    if (noEdge_) canvas.Pen()->SetColor(canvas.Brush()->Color());
    // Going m deeper means m to the right and m up: with y 270, w 20 and m 5 the front face spans
    // the rows 245 to 265.
    boxes.Draw(canvas, b.value, depth, shadedBoxes_, BarFace(along, left, y - w - m, y - m, m));
    // The hit area is one box from 0 to the value, whatever pieces the scale break makes of the
    // drawing. min and max keep its left edge on the smaller value: -30 gives -30 to 0.
    if (TVRXHitMap* hits = HitMap())
      hits->AddBox(&canvas, b.row, b.col, b.label,
                   BarFace(along, left, y - w - m, y - m, m)(std::min(b.value, 0.0), std::max(b.value, 0.0)),
                   ClampToInt(depth));
    const int64_t endX = int64_t{left} + along.Pos(b.value);
    // The marker sits on the front face's end, halfway up: y 270, w 20 and m 5 give row 255.
    if (showMarkers && !crowded) DrawMarker(*data, b.row, canvas, endX + m, y - w / 2 - m);
    if (labelSettings_.Show() && !crowded) {
      // hd moves the label right and up to the middle of the depth. Left of 0 the text is anchored
      // by its right side and kept the margin away to the left; right of 0 this is mirrored. An
      // odd thickness rounds differently in the two branches: y 270 and w 21 start from 260 here
      // and from 259 below.
      if (negative)
        DrawValueLabel(labelSettings_, canvas, b.label,
                       endX - labelSettings_.Margin() + labelSettings_.XDeviation() + hd,
                       y - w / 2 - labelSettings_.YDeviation() - hd, claRightTop, clcVertical);
      else
        DrawValueLabel(labelSettings_, canvas, b.label,
                       endX + labelSettings_.Margin() + labelSettings_.XDeviation() + hd,
                       static_cast<int64_t>(std::trunc(static_cast<double>(y) - static_cast<double>(w) / 2.0)) +
                           labelSettings_.YDeviation() - hd,
                       claLeftTop, clcVertical);
    }
  });
}

// Draws the boxes of one sign with the series behind one another, each centred on the slot and set
// back by its own offset.
void TVRXChartCTBar3D::DrawMultiRow(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                    int right, const TVRXValueScale& scale, bool showMarkers, bool negative) {
  if (data == nullptr || scale.Break() == nullptr) return;
  const bool crowded = labelSettings_.Crowded(data->GetColCount(), int64_t{bottom} - top);
  solid3d::TBreakBoxes boxes(*scale.Break(), negative);
  const TVRXValueScale along = scale.Along(SaturatingSub(right, left));
  // Filled in by the iterator and read inside the callback, which takes the box depth from it; it
  // holds only zeros before that call.
  solid3d::TRows rows{};
  ForEachMultiRowBox(*data, SaturatingSub(bottom, top), sizing_.AutoSize() ? 10 : sizing_.CustomSize(), boxes,
                     rows, [&](const TSolidBox& b) {
    if (!b.drawn) return;
    const int64_t d = rows.b, o = b.offset, w = b.thickness;
    // All series share this lower edge; only the offset separates them. With bottom 300, centre 50
    // and w 20 it is 260, and an offset of 15 puts the front face on rows 225 to 245.
    const int64_t yB = int64_t{bottom} - b.centre + w / 2;
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(FillColor(*data, b.row));
    // Here the outline is switched off by a clear pen, whereas DrawSingleRow recolours it.
    if (noEdge_)
      canvas.Pen()->SetStyle(psClear);
    else if (const TVRXChartLine* line = data->GetRowsLines(b.row))
      line->SetupCanvasPen(canvas.Pen());
    boxes.Draw(canvas, b.value, d, shadedBoxes_, BarFace(along, left, yB - o - w, yB - o, o));
    if (TVRXHitMap* hits = HitMap())
      hits->AddBox(
          &canvas, b.row, b.col, b.label,
          BarFace(along, left, yB - o - w, yB - o, o)(std::min(b.value, 0.0), std::max(b.value, 0.0)),
          ClampToInt(d));
    const int64_t endX = int64_t{left} + along.Pos(b.value);
    if (showMarkers && !crowded) DrawMarker(*data, b.row, canvas, endX + o, yB - o - w / 2);
    if (labelSettings_.Show() && !crowded) {
      // Half the thickness reaches the middle of the face, half the depth the middle of the box:
      // 260 - 15 - 10 - 15 = 220 for yB 260, o 15, w 20 and d 30.
      const int64_t ly = yB - o - w / 2 - d / 2;
      if (negative)
        DrawValueLabel(labelSettings_, canvas, b.label,
                       endX + o - labelSettings_.Margin() - labelSettings_.XDeviation() - d / 2, ly, claRightTop,
                       clcVertical);
      else
        DrawValueLabel(labelSettings_, canvas, b.label,
                       endX + o + labelSettings_.Margin() + labelSettings_.XDeviation() + d / 2, ly, claLeftTop,
                       clcVertical);
    }
  });
}

// The four public routines differ only in the row layout and the sign they pass on. A caller that
// wants both signs calls the negative one first and puts the zero wall in between, as Draw does.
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

// Collects all segments first and paints afterwards, because the layers go from back to front
// across the whole chart and need the complete list.
void TVRXChartCTBar3D::DrawBarsStacked(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                       int right, const TVRXValueScale& scale, bool /*showMarkers*/) {
  if (data == nullptr || planes_.Depth() < 0) return;
  const bool crowded = labelSettings_.Crowded(data->GetColCount(), int64_t{bottom} - top);
  const TVRXValueScale along = scale.Along(SaturatingSub(right, left));
  auto x = [&](double v) { return int64_t{left} + along.Pos(v); };
  // The segments of the front layer, per category the negative pass, then the positive one;
  // both get corner pixels.
  std::vector<solid3d::TStackSegment> segs;
  ForEachStackSegment(*data, SaturatingSub(bottom, top), scale.Max(), [&](const TSolidSegment& s) {
    const int64_t w = s.thickness;
    const int64_t yB = int64_t{bottom} - s.centre + w / 2;
    // A negative segment grows leftward, so its end is the smaller value: from -10 to -25 gives lo
    // -25 and hi -10.
    const double lo = s.negative ? s.to : s.from, hi = s.negative ? s.from : s.to;
    // The extra column makes neighbours overlap by one: if a segment ends at x 80 its right edge
    // is 81, while the next one starts at 80.
    segs.push_back({s.row, s.value, x(lo), yB - w, x(hi) + 1, yB, true,
                    x(s.middle) + labelSettings_.Margin() + labelSettings_.XDeviation(),
                    yB - w / 2 + labelSettings_.YDeviation()});
    // The recorded area is one column and one row smaller than the painted segment.
    if (TVRXHitMap* hits = HitMap())
      hits->AddBox(&canvas, s.row, s.col, s.value,
                   TRect{ClampToInt(x(lo)), ClampToInt(yB - w), ClampToInt(x(hi)), ClampToInt(yB - 1)},
                   planes_.Depth());
  });
  // The last entry is null when labels are off or the plot is crowded, which leaves the painter no
  // label settings to use.
  solid3d::DrawStackedLayers(
      canvas, *data, planes_.Depth(), segs,
      {shadedBoxes_, noEdge_, true, labelSettings_.Show() && !crowded ? &labelSettings_ : nullptr});
}

}  // namespace vrx
