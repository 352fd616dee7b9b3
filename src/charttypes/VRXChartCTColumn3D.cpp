/*
 * Paints each category's values as boxes with depth, working from back to front so that nearer
 * parts cover farther ones. Draw lays down the back and left planes, runs a box pass for values
 * below 0, paints the floor over it, then runs the pass for the rest. DrawForm picks the routine
 * for the layout, and the inherited ForEach iterators feed that routine slot centres, thicknesses
 * and values, which its callback turns into pixels. Heights are measured up from the plot's bottom
 * edge, and going deeper means moving right and up by equal amounts. When a hit map is present,
 * the same callbacks record the boxes in it.
 */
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

VRX_PUBLISHED(TVRXChartCTColumn3D, TVRXChartCTAbstract) {
  using T = TVRXChartCTColumn3D;
  TVRXChartLabelSettings::PublishOffsets<T>(p, 4);
  TVRXChartLabelSettings::PublishShow<T>(p, "ShowColumnsLabels");
  TVRXChartLabelSettings::PublishLabel<T>(p, "ColumnsLabels");
  TVRXChartColumnSizing::PublishSizes<T>(p, {200, 30, 40});
  TVRXChartPlanes3D::PublishPlanes<T>(p);
  // The three grid lines are published with a getter and no setter: the getter hands out the line
  // object the chart already holds.
  p.Prop("BottomZMajorGrid", &T::BottomZMajorGrid);
  p.Prop("BottomZMinorGrid", &T::BottomZMinorGrid);
  p.Prop("LeftZGrid", &T::LeftZGrid);
  p.Prop("MultiRow", &T::MultiRow, &T::SetMultiRow, false);
  p.Prop("MultiRowIndent", &T::MultiRowIndent, &T::SetMultiRowIndent, 5);
  p.Prop("ShadedBoxes", &T::ShadedBoxes, &T::SetShadedBoxes, true);
  p.Prop("NoEdge", &T::NoEdge, &T::SetNoEdge, false);
  TVRXChartColumnSizing::PublishStacking<T>(p, "Stacked");
  TVRXChartPlanes3D::PublishBackFill<T>(p);
  TVRXChartLabelSettings::PublishAutoHideDensity<T>(p);
  TVRXChartLabelSettings::PublishFormat<T>(p);
  TVRXChartColumnSizing::PublishShare<T>(p);
  TVRXChartLabelSettings::PublishAvoidOverlaps<T>(p);
  TVRXChartPlanes3D::PublishDepthShare<T>(p);
}

namespace {

// Exists for its initialiser, which registers the maker at program start; nothing reads the value,
// hence maybe_unused. Charts made this way have no owner, and neither do their grid lines.
[[maybe_unused]] const bool kColumn3DMaker =
    RegisterChartTypeMaker(ChartColumn3DID, [] { return std::make_unique<TVRXChartCTColumn3D>(nullptr); });

constexpr TVRXSolid3DForm kColumn3DForm{30, 40, true, ChartColumn3DID, xmltag::kColumn3D};

using solid3d::DrawMarker;
using solid3d::DrawValueLabel;

// The series' pen (or none) and solid brush in its fill colour.
void SeriesPen(TCanvas& canvas, const TVRXChartData& data, int row, bool noEdge) {
  // A series without a line object leaves the pen as it stands, so its boxes get the outline set
  // by whatever was drawn before.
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
  // The scale is captured by reference, so the returned function may be used only while the
  // caller's scale is alive. The routines here call it or pass it on within the callback that made
  // it.
  return [&along, bottom, xl, xr, off](double lo, double hi) {
    // Y grows downward, so the higher value gives the top edge: with bottom 300, off 10, Pos(hi)
    // 120 and Pos(lo) 0, the face runs from 170 to 290. Sums are kept in 64 bits and clamped at
    // the end, so extreme positions cannot overflow an int. Callers must pass lo <= hi, or top and
    // bottom change places.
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
  // The list takes plain pointers; the three grid lines stay owned by the unique_ptr members. The
  // label settings and planes are inherited, so they are already constructed here.
  SetOwnedParts({labelSettings_.Label(), planes_.LeftLine(), planes_.BackLine(), planes_.BottomLine(),
                 planes_.BottomFill(), planes_.LeftFill(), bottomZMajorGrid_.get(), bottomZMinorGrid_.get(),
                 leftZGrid_.get(), planes_.BackFill()});
}

TVRXChartCTColumn3D::~TVRXChartCTColumn3D() {
  // Done in this body because the grid lines still exist and virtual calls still reach this class;
  // by the time the base destructor runs, neither is true.
  NotifyDestroying();
  RemoveFromChartArea();
}

void TVRXChartCTColumn3D::SetBottomZMajorGrid(const TVRXChartLine* value) {
  // Copies into the existing line instead of replacing it, so pointers handed out by the getter or
  // given to SetOwnedParts stay valid.
  CopyInto(*bottomZMajorGrid_, value);
}
void TVRXChartCTColumn3D::SetBottomZMinorGrid(const TVRXChartLine* value) {
  CopyInto(*bottomZMinorGrid_, value);
}
void TVRXChartCTColumn3D::SetLeftZGrid(const TVRXChartLine* value) {
  CopyInto(*leftZGrid_, value);
}

void TVRXChartCTColumn3D::Assign(const TPersistent* source) {
  // The cast gives null both for another class and for a null source, so both end up at the base
  // call below.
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
  // The scale break is required even for piles, which do not use it: the frame style is built from
  // it by dereferencing.
  if (!context.Complete() || context.scale.Break() == nullptr) return;
  TBitmap* bitmap = context.plot;
  TVRXChartArea* area = context.area;
  TVRXChartData* data = context.data;
  // Has to be a named local ahead of the frame: it lives until Draw returns, and the frame is
  // given planes_.Depth() after it has been set up.
  const TVRXChartPlanes3D::TFitted fitted(planes_, *bitmap);
  TVRXChartFrame3D frame(*bitmap, *area, *data, context.scale, planes_.Depth(),
                         FrameStyle(*context.scale.Break()));
  frame.RecordParts(context.hits);

  frame.DrawBackPlane(*planes_.BackFill());
  frame.DrawLeftPlane(*planes_.LeftFill(), *planes_.LeftLine());
  frame.DrawBackValueGrid();
  frame.DrawBackCategoryGrid(bottomZMajorGrid_.get());
  frame.DrawValueTicksAndLabels(*planes_.LeftLine(), *leftZGrid_);
  frame.DrawLeftOutline(*planes_.LeftLine());
  frame.DrawBackOutline(*planes_.BackLine(), true);
  frame.DrawBackOutline(*planes_.BackLine(), false);

  // Columns below 0, behind the floor.
  const bool markers = area->ShowMarkers();
  frame.SetSmoothText(LabelSettings().SmoothText());
  DrawBoxes(frame, data, markers, true);

  // Must stay between the two box passes. Painted earlier, it would be covered by the boxes
  // hanging below 0; painted later, it would cover the feet of those standing on it.
  frame.DrawFloor(*planes_.BottomFill(), *planes_.BottomLine());
  frame.DrawCategoryTicksAndLabels(*planes_.BottomLine(), bottomZMajorGrid_.get(), bottomZMinorGrid_.get());
  frame.DrawFloorOutline(*planes_.BottomLine(), true);
  frame.DrawFloorOutline(*planes_.BottomLine(), false);

  // Columns on and above the floor.
  DrawBoxes(frame, data, markers, false);
}

void TVRXChartCTColumn3D::DrawForm(TSolidForm form, bool negative, TCanvas& canvas, TVRXChartData* data,
                                   const TRect& plot, const TVRXValueScale& scale, bool showMarkers) {
  const int left = plot.Left, right = plot.Right, top = plot.Top, bottom = plot.Bottom;
  // Started here and not in the drawing routines, so DrawColumns and the other public entry
  // points, which go straight to those routines, do not begin a label pass.
  labelSettings_.BeginLabels();
  // Piles are not told the sign, since one call collects the negative and the positive segments
  // together.
  if (form == sfPiles)
    DrawColumnsStacked(canvas, data, left, right, top, bottom, scale, showMarkers);
  else if (form == sfMultiRow)
    DrawMultiRow(canvas, data, left, right, top, bottom, scale, showMarkers, negative);
  else
    DrawSingleRow(canvas, data, left, right, top, bottom, scale, showMarkers, negative);
}

void TVRXChartCTColumn3D::DrawSingleRow(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                        int bottom, const TVRXValueScale& scale, bool showMarkers, bool negative) {
  if (data == nullptr || scale.Break() == nullptr) return;
  // One decision for the whole plot, from the category count and the width: when crowded, both
  // markers and value labels are dropped, while the boxes are still drawn.
  const bool crowded = labelSettings_.Crowded(data->GetColCount(), int64_t{right} - left);
  solid3d::TBreakBoxes boxes(*scale.Break(), negative);
  const TVRXValueScale along = scale.Along(SaturatingSub(bottom, top));
  const int64_t r = data->GetRowCount();
  // The indent is taken off at the front and at the back. With a chart depth of 40 and m = 5, the
  // boxes are 30 deep and their front faces move 5 right and 5 up.
  const int64_t m = solid3d::SingleRowIndent(multiRowIndent_, planes_.Depth());
  const int64_t depth = int64_t{planes_.Depth()} - 2 * m;
  // With three series 20 thick and a slot centre of 100, the first box starts at 100 + 1 - 30 = 71
  // from the left edge, the next ones at 91 and 111. The 1 is r / 2 in whole numbers.
  ForEachSingleRowBox(*data, SaturatingSub(right, left), boxes, [&](const TSolidBox& b) {
    // The group is centred on the slot, the first series at the left.
    const int64_t x = int64_t{left} + b.centre + r / 2 - (r * b.thickness) / 2 + b.row * b.thickness;
    // Set before the drawn test, so a skipped box still leaves its series' pen on the canvas,
    // where a later series without a line would pick it up.
    SeriesPen(canvas, *data, b.row, noEdge_);
    if (!b.drawn) return;
    SeriesBrush(canvas, *data, b.row);
    // The face is passed as a function of two values, not as a finished rectangle, so that a
    // column cut by the scale break can be drawn in pieces.
    boxes.Draw(canvas, b.value, depth, shadedBoxes_, ColumnFace(along, bottom, x + m, x + b.thickness + m, m));
    // The hit box spans the whole column from 0 to its end, regardless of the break. min and max
    // order the bounds for either sign: -5 gives -5 to 0, and 5 gives 0 to 5. Position comes from
    // b.value, while b.label is the number reported and printed.
    if (TVRXHitMap* hits = HitMap())
      hits->AddBox(&canvas, b.row, b.col, b.label,
                   ColumnFace(along, bottom, x + m, x + b.thickness + m, m)(std::min(b.value, 0.0),
                                                                            std::max(b.value, 0.0)),
                   ClampToInt(depth));
    const int64_t mid = ClampToInt(static_cast<double>(x + m) + static_cast<double>(b.thickness) / 2.0);
    const int64_t endY = int64_t{bottom} - along.Pos(b.value);
    if (showMarkers && !crowded) DrawMarker(*data, b.row, canvas, mid, endY - m);
    if (labelSettings_.Show() && !crowded) {
      const int64_t lx = mid + labelSettings_.XDeviation();
      // The margin pushes the label away from the column's end and the Y deviation pulls it back,
      // so both flip with the sign. With endY 200, margin 8, deviation 3 and m = 5, a label below
      // starts at 200 and one above ends at 190.
      if (negative)
        DrawValueLabel(labelSettings_, canvas, b.label, lx,
                       endY + labelSettings_.Margin() - labelSettings_.YDeviation() - m, claLeftTop, clcHorizontal);
      else
        DrawValueLabel(labelSettings_, canvas, b.label, lx,
                       endY - labelSettings_.Margin() + labelSettings_.YDeviation() - m, claLeftBottom,
                       clcHorizontal);
    }
  });
}

void TVRXChartCTColumn3D::DrawMultiRow(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                       int bottom, const TVRXValueScale& scale, bool showMarkers, bool negative) {
  if (data == nullptr || scale.Break() == nullptr) return;
  const bool crowded = labelSettings_.Crowded(data->GetColCount(), int64_t{right} - left);
  solid3d::TBreakBoxes boxes(*scale.Break(), negative);
  const TVRXValueScale along = scale.Along(SaturatingSub(bottom, top));
  // Passed to the iteration by reference and read inside the callback, so it has to be filled
  // before the first box is handed over.
  solid3d::TRows rows{};
  ForEachMultiRowBox(*data, SaturatingSub(right, left), sizing_.AutoSize() ? 40 : sizing_.CustomSize(), boxes,
                     rows, [&](const TSolidBox& b) {
    const int64_t m = rows.m, d = rows.b, o = b.offset, w = b.thickness;
    // The box is centred on its slot, then shifted by its row's offset: with left 50, centre 100,
    // w 30 and o 12, xL is 135 and the front face runs from 147 to 177, raised by 12.
    const int64_t xL = int64_t{left} + b.centre - w / 2;
    SeriesPen(canvas, *data, b.row, noEdge_);
    if (!b.drawn) return;
    SeriesBrush(canvas, *data, b.row);
    boxes.Draw(canvas, b.value, d, shadedBoxes_, ColumnFace(along, bottom, xL + o, xL + w + o, o));
    if (TVRXHitMap* hits = HitMap())
      hits->AddBox(
          &canvas, b.row, b.col, b.label,
          ColumnFace(along, bottom, xL + o, xL + w + o, o)(std::min(b.value, 0.0), std::max(b.value, 0.0)),
          ClampToInt(d));
    const int64_t endY = int64_t{bottom} - along.Pos(b.value);
    if (showMarkers && !crowded)
      DrawMarker(*data, b.row, canvas, ClampToInt(static_cast<double>(xL + o) + static_cast<double>(w) / 2.0),
                 endY - o);
    if (labelSettings_.Show() && !crowded) {
      // Half the depth is added so the label is centred over the middle of the box and not over
      // its front face: for a face from 147 to 177 and d = 20, that is 172 instead of 162. Labels
      // above 0 are also raised by d / 2 to match.
      const int64_t lx = xL + o + d / 2 + w / 2 + labelSettings_.XDeviation();
      if (negative)
        DrawValueLabel(labelSettings_, canvas, b.label, lx,
                       endY + labelSettings_.Margin() - labelSettings_.YDeviation() - m - o, claLeftTop,
                       clcHorizontal);
      else
        DrawValueLabel(labelSettings_, canvas, b.label, lx,
                       endY - labelSettings_.Margin() + labelSettings_.YDeviation() - o - d / 2, claLeftBottom,
                       clcHorizontal);
    }
  });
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
  // The scale break is not needed here, unlike in the other two routines. Layers run from the
  // depth down to 0, so a negative depth leaves none to draw.
  if (data == nullptr || planes_.Depth() < 0) return;
  const bool crowded = labelSettings_.Crowded(data->GetColCount(), int64_t{right} - left);
  const TVRXValueScale along = scale.Along(SaturatingSub(bottom, top));
  auto y = [&](double v) { return int64_t{bottom} - along.Pos(v); };
  // The segments of the front layer, per category the negative pass, then the positive one.
  std::vector<solid3d::TStackSegment> segs;
  ForEachStackSegment(*data, SaturatingSub(right, left), scale.Max(), [&](const TSolidSegment& s) {
    const int64_t pw = s.thickness;
    const int64_t xL = int64_t{left} + s.centre - pw / 2;
    const int64_t labelX = pw / 2 + xL + labelSettings_.XDeviation();
    const int64_t labelY = y(s.middle + labelSettings_.Margin() - labelSettings_.YDeviation());
    // The end nearer 0 is the top of a negative segment but the bottom of a positive one. The
    // extra 1 makes neighbours share a pixel row: at one pixel per unit and bottom 200, 10 to 30
    // covers 170 to 191 and 30 to 50 covers 150 to 171.
    if (s.negative)
      segs.push_back({s.row, s.value, xL, y(s.from), xL + pw, y(s.to) + 1, false, labelX, labelY});
    else
      segs.push_back({s.row, s.value, xL, y(s.to), xL + pw, y(s.from) + 1, true, labelX, labelY});
    if (TVRXHitMap* hits = HitMap())
      hits->AddBox(&canvas, s.row, s.col, s.value,
                   TRect{ClampToInt(xL), ClampToInt(std::min(y(s.from), y(s.to))), ClampToInt(xL + pw - 1),
                         ClampToInt(std::max(y(s.from), y(s.to)))},
                   planes_.Depth());
  });
  // Drawn after the iteration has ended, because a layer runs across all piles and needs the
  // complete segment list before the next layer goes on top. The label settings are passed as null
  // when labels are off or crowded.
  solid3d::DrawStackedLayers(
      canvas, *data, planes_.Depth(), segs,
      {shadedBoxes_, noEdge_, false, labelSettings_.Show() && !crowded ? &labelSettings_ : nullptr});
}

// ---- State document ----

void TVRXChartCTColumn3D::SaveOwnParts(const IVRXXmlNode& element) {
  // These names are the keys LoadOwnParts looks up, so a change in one place must be made in the
  // other, and documents saved earlier would still carry the old name.
  bottomZMajorGrid_->SaveStateToXML(element, "BottomZMajorGrid");
  bottomZMinorGrid_->SaveStateToXML(element, "BottomZMinorGrid");
  leftZGrid_->SaveStateToXML(element, "LeftZGrid");
}

void TVRXChartCTColumn3D::LoadOwnParts(const IVRXXmlNode& element) {
  // Reads into the line objects made by the constructor, so pointers already handed out stay good
  // after a load.
  bottomZMajorGrid_->LoadStateFromXML(element, "BottomZMajorGrid");
  bottomZMinorGrid_->LoadStateFromXML(element, "BottomZMinorGrid");
  leftZGrid_->LoadStateFromXML(element, "LeftZGrid");
}

}  // namespace vrx
