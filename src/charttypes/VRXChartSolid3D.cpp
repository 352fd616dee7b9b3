/*
 * Lays out and paints the solid boxes of the 3D charts, with form_ telling one chart family from
 * another. DrawBoxes picks one of three arrangements (rows behind one another, one row, piles) and
 * passes it to DrawForm. The ForEach walkers turn table values into positions and hand each box or
 * segment to a callback, so layout stays apart from painting. In solid3d, TBreakBoxes moves values
 * across a scale break and paints a box in pieces, while DrawStackedLayers paints piles from back
 * to front. The depth held by planes_ is shared by the value axis, the row layout and the saved
 * state.
 */
#include "charttypes/VRXChartSolid3D.h"

#include <algorithm>
#include <cmath>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "appearance/VRXChartUtilsSolid.h"
#include "charttypes/VRXChartColumnBar2D.h"
#include "charttypes/VRXChartFrame2D.h"
#include "axes/VRXChartScaleBreak.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"

namespace vrx {

// The callback given to sizing_ lets it switch the multi-row arrangement off. It cannot loop,
// because SetMultiRow calls back into sizing_ only when its value is true.
TVRXChartSolid3D::TVRXChartSolid3D(TComponent* owner, const TVRXSolid3DForm& form)
    : TVRXChartCTAbstract(owner),
      form_(form),
      labelSettings_(*this, owner, 4),
      planes_(*this, owner),
      sizing_(*this, TVRXChartColumnSizing::TDefaults{200, form.autoSizeValue, form.customSize},
              [this] { SetMultiRow(false); }) {
  SetMultiRow(false);
  SetMultiRowIndent(5);
  SetShadedBoxes(true);
  SetNoEdge(false);
}

TVRXChartSolid3D::~TVRXChartSolid3D() = default;

TVRXValueAxisUse TVRXChartSolid3D::ValueAxisUse() const {
  TVRXValueAxisUse use;
  use.alongWidth = form_.typeId == ChartBar3DID;
  use.percent = FullStackedPiles();
  // This is ChartDepth as set, or the fitted depth while a TFitted of these planes lives, so the
  // axis agrees with the boxes of the same drawing.
  use.depth = planes_.Depth();
  return use;
}

// For forms with multiRowUnstacks, turning the rows on also clears both stacking flags. Turning
// them off does not bring the stacking back.
void TVRXChartSolid3D::SetMultiRow(bool value) {
  multiRow_ = value;
  if (value && form_.multiRowUnstacks) {
    sizing_.SetStacked(false);
    sizing_.SetFullStacked(false);
  }
  Touch();
}
void TVRXChartSolid3D::SetMultiRowIndent(int value) { Store(multiRowIndent_, value); }
void TVRXChartSolid3D::SetShadedBoxes(bool value) { Store(shadedBoxes_, value); }
void TVRXChartSolid3D::SetNoEdge(bool value) { Store(noEdge_, value); }

// The shading and edge flags are copied straight into the fields, without the report their setters
// make. The multi-row flag and its indent are not copied here.
void TVRXChartSolid3D::AssignSolid(const TVRXChartSolid3D& src) {
  labelSettings_.Assign(src.labelSettings_);
  sizing_.Assign(src.sizing_);
  planes_.Assign(src.planes_);
  shadedBoxes_ = src.shadedBoxes_;
  noEdge_ = src.noEdge_;
}

// ---- Boxes and piles ----

void TVRXChartSolid3D::DrawBoxes(const TVRXChartFrameBox& frame, TVRXChartData* data, bool markers, bool behind) {
  const TRect plot{frame.X0(), frame.Y0(), frame.X1(), frame.Y1()};
  const TVRXValueScale& scale = frame.Scale();
  frame.DrawData(sizing_.Transparency(), [&](TCanvas& c) {
    // The multi-row flag is tested first, so it wins over stacking if both are set. Piles are
    // drawn in the pass with behind false only, whereas the other two forms take part in both
    // passes.
    if (multiRow_)
      DrawForm(sfMultiRow, behind, c, data, plot, scale, markers);
    else if (!sizing_.Stacked())
      DrawForm(sfSingleRow, behind, c, data, plot, scale, markers);
    else if (!behind)
      DrawForm(sfPiles, false, c, data, plot, scale, markers);
  });
}

// All series of a category share one centre and depth offset 0, and are handed out in ascending
// order. The box carries both the table value and the value shifted for the scale break, so a
// label can show the real number while the box stands at the shifted one.
void TVRXChartSolid3D::ForEachSingleRowBox(const TVRXChartData& data, int size, solid3d::TBreakBoxes& boxes,
                                           const std::function<void(const TSolidBox&)>& box) const {
  const int c = data.GetColCount();
  const int r = data.GetRowCount();
  if (c <= 0 || r <= 0) return;
  const TVRXChartColumnSizing::TCells cells(data);
  sizing_.ForEachSlot(c, size, r, 1, [&](int i, int centre, int64_t thickness) {
    for (int j = 0; j < r; ++j) {
      const double label = cells(i, j);
      const double v = boxes.Shifted(label);
      box(TSolidBox{i, j, centre, thickness, 0, label, v, boxes.Drawn(v)});
    }
  });
}

void TVRXChartSolid3D::ForEachMultiRowBox(const TVRXChartData& data, int size, int64_t thickness,
                                          solid3d::TBreakBoxes& boxes, solid3d::TRows& rows,
                                          const std::function<void(const TSolidBox&)>& box) {
  const int c = data.GetColCount();
  const int r = data.GetRowCount();
  if (c <= 0 || r <= 0) return;
  // multiRowIndent_ goes in by reference, so an indent too large for the depth stays reduced in
  // the field after the call, with no change reported. If no layout fits, nothing is handed out
  // and the caller's rows keep their old content.
  const std::optional<solid3d::TRows> layout = solid3d::MultiRowLayout(multiRowIndent_, planes_.Depth(), r);
  if (!layout) return;
  rows = *layout;
  const int64_t halves = int64_t{2} * c;
  const TVRXChartColumnSizing::TCells cells(data);
  int64_t o = planes_.Depth();
  // Runs from the last series, the deepest, to the first, so nearer rows come later and can paint
  // over farther ones. With depth 100, four series and indent 5, a row gets 25 pixels (m 5, b 15),
  // and the offsets are 80, 55, 30 and 5.
  for (int j = r - 1; j >= 0; --j) {
    o -= rows.m + rows.b;
    for (int i = 0; i < c; ++i) {
      const double label = cells(i, j);
      const double v = boxes.Shifted(label);
      // An odd number of half slots gives the middle of the category: four categories on 400
      // pixels stand at 50, 150, 250 and 350.
      box(TSolidBox{i, j, FrameSlotPos(2 * int64_t{i} + 1, size, halves), thickness, o, label, v, boxes.Drawn(v)});
    }
    o -= rows.m;
  }
}

// The factor is asked for per category, since it depends on that pile's cells as well as on the
// common maximum.
void TVRXChartSolid3D::ForEachStackSegment(const TVRXChartData& data, int size, double maximum,
                                           const std::function<void(const TSolidSegment&)>& segment) const {
  sizing_.ForEachPileSegment(
      data, size,
      [&](const TVRXChartColumnSizing::TCells& cells, int col) {
        return sizing_.PileFactor(cells, data.GetRowCount(), col, maximum);
      },
      segment);
}

// ---- State document ----

void TVRXChartSolid3D::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  WriteIntProp(node, xmltag::kChartType, form_.typeId);
  const IVRXXmlNode e = AddObjectElement(node, form_.tag, suffix);
  labelSettings_.Label()->SaveStateToXML(e, "");
  planes_.SaveStateToXML(e);
  SaveOwnParts(e);
  sizing_.SaveTransparencyToXML(e);
  labelSettings_.SaveStateToXML(e, "ShowColumnsLabels");
  sizing_.SaveSizesToXML(e);
  // planes_ leaves the depth out of its own part, so it is written here, and the load reads it
  // back through LoadDepthFromXML.
  WriteIntProp(e, "ChartDepth", planes_.Depth());
  WriteBoolProp(e, "MultiRow", multiRow_);
  WriteIntProp(e, "MultiRowIndent", multiRowIndent_);
  WriteBoolProp(e, "ShadedBoxes", shadedBoxes_);
  WriteBoolProp(e, "ColumnNoLine", noEdge_);
  sizing_.SaveStackingToXML(e, "Stacked");
  labelSettings_.SaveAutoHideDensityToXML(e);
  sizing_.SaveShareToXML(e);
}

void TVRXChartSolid3D::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, form_.tag, suffix);
  labelSettings_.Label()->LoadStateFromXML(e, "");
  planes_.LoadStateFromXML(e);
  LoadOwnParts(e);
  sizing_.LoadTransparencyFromXML(e);
  labelSettings_.LoadStateFromXML(e, "ShowColumnsLabels");
  sizing_.LoadSizesFromXML(e);
  planes_.LoadDepthFromXML(e);
  // Set directly and not through SetMultiRow, so loading this flag neither clears the stacking nor
  // reports a change.
  multiRow_ = ReadBoolProp(e, "MultiRow");
  multiRowIndent_ = ReadIntProp(e, "MultiRowIndent");
  shadedBoxes_ = ReadBoolProp(e, "ShadedBoxes");
  noEdge_ = ReadBoolProp(e, "ColumnNoLine");
  sizing_.LoadStackingFromXML(e, "Stacked");
  labelSettings_.LoadAutoHideDensityFromXML(e);
  sizing_.LoadShareFromXML(e);
}

namespace solid3d {

namespace {

// The limit of 2^29 is a quarter of the int range, which leaves room for offsets added to an
// accepted point. Points beyond it are skipped by the callers, not clamped into a wrong place.
bool FarOff(int64_t x, int64_t y) {
  constexpr int64_t kFar = int64_t{1} << 29;
  return x < -kFar || x > kFar || y < -kFar || y > kFar;
}

bool SideOn(TVRXScaleBreakAppearance a, bool negative) {
  return negative ? (a == sbaNegative || a == sbaBoth) : (a == sbaPositive || a == sbaBoth);
}

}  // namespace

void DrawValueLabel(TVRXChartLabel& label, TCanvas& canvas, double value, int64_t x, int64_t y,
                    TVRXChartLableAlign align, TVRXChartLableCentring centring) {
  if (!FarOff(x, y))
    label.Draw(canvas, label.ValueText(value), ClampToInt(x), ClampToInt(y), align, centring);
}

void DrawMarker(const TVRXChartData& data, int row, TCanvas& canvas, int64_t x, int64_t y) {
  if (TVRXChartMarker* marker = data.GetRowMarker(row))
    if (!FarOff(x, y)) marker->Draw(canvas, ClampToInt(x), ClampToInt(y));
}

TColor FillColor(const TVRXChartData& data, int row) {
  const TVRXChartBackground* fill = data.GetRowFill(row);
  return fill != nullptr ? fill->SolidColor() : clWhite;
}

// Needs rows above 0, as it divides by it. The indent is cut so that at least one pixel of box
// remains: depth 100 and 4 rows give 25 per row and a limit of 12, so an indent of 20 becomes 12
// and the box is 1 deep. With fewer pixels than rows perRow is 0, and a non-negative indent yields
// no layout.
std::optional<TRows> MultiRowLayout(int& indent, int depth, int rows) {
  const int64_t perRow = int64_t{depth} / rows;
  const int64_t rowLimit = (perRow - 1) / 2;
  if (indent > rowLimit) indent = ClampToInt(rowLimit);
  const int64_t m = indent;
  const int64_t b = perRow - 2 * m;
  if (b <= 0) return std::nullopt;
  return TRows{m, b};
}

int64_t SingleRowIndent(int indent, int depth) {
  // The indent is held between 0 and half the depth, so 60 at depth 100 becomes 50. A negative
  // depth counts as 0, because std::clamp requires an upper bound not below the lower one.
  return std::clamp<int64_t>(indent, 0, std::max(depth, 0) / 2);
}

TBreakBoxes::TBreakBoxes(const TVRXChartScaleBreak& brk, bool negative) : brk_(brk), negative_(negative) {
  sideOn_ = brk.Enabled() && SideOn(brk.Appearance(), negative);
  limitLow_ = (negative ? brk.NegativeLowLimit() : brk.PositiveLowLimit()).ToDouble();
  limitHigh_ = (negative ? brk.NegativeHighLimit() : brk.PositiveHighLimit()).ToDouble();
}

// Values beyond the high limit move towards zero by the width of the break: with limits 100 and
// 500, 700 becomes 300. It also sets the edges of the drawn gap, here 105 and 110, which Draw
// reads, so it must run before Draw.
double TBreakBoxes::Shifted(double v) {
  const double g = brk_.Enabled() ? limitLow_ - limitHigh_ : 0.0;
  if (sideOn_ && (negative_ ? v < limitHigh_ : v > limitHigh_)) v = v + g;
  if (sideOn_) {
    const double lr = limitLow_ / 20;
    // Rounding to an integer has no meaning for an infinite or NaN limit, so such a value is
    // passed on unrounded.
    const double r = std::isfinite(lr) ? static_cast<double>(Round(lr)) : lr;
    bLow_ = limitLow_ + r;
    bHigh_ = limitLow_ + 2 * r;
  }
  return v;
}

// Takes the shifted value. A broken box is painted as three, from the lower value to the higher:
// for 300 with gap edges 105 and 110 these are 0 to 105, the gap, and 110 to 300. Negative boxes
// swap the ends, so face still gets the lower value first.
void TBreakBoxes::Draw(TCanvas& canvas, double v, int64_t depth, bool shaded,
                       const std::function<TRect(double lo, double hi)>& face) const {
  const int d = ClampToInt(depth);
  const bool broken =
      brk_.Enabled() && (negative_ ? v < limitLow_ : v > limitLow_) && brk_.Style3D() != sbt3DNone;
  if (!broken) {
    Box(canvas, negative_ ? face(v, 0) : face(0, v), d, shaded);
    return;
  }
  Box(canvas, negative_ ? face(v, bHigh_) : face(0, bLow_), d, shaded);
  TPen& pen = *canvas.Pen();
  TBrush& brush = *canvas.Brush();
  const TPenStyle penStyle = pen.Style();
  const TBrushStyle brushStyle = brush.Style();
  const TColor penColor = pen.Color();
  const TColor brushColor = brush.Color();
  if (brk_.Style3D() == sbt3DEmpty) {
    brush.SetStyle(bsClear);
    pen.SetStyle(psClear);
  } else {
    brush.SetStyle(bsSolid);
    pen.SetStyle(psSolid);
    brush.SetColor(brk_.Color());
    pen.SetColor(brk_.Color());
  }
  Box(canvas, negative_ ? face(bHigh_, bLow_) : face(bLow_, bHigh_), d, false);
  pen.SetStyle(penStyle);
  pen.SetColor(penColor);
  // The brush colour goes back before the style, so the saved style is what stands at the end even
  // if setting a colour affects it.
  brush.SetColor(brushColor);
  brush.SetStyle(brushStyle);
  Box(canvas, negative_ ? face(bLow_, 0) : face(bHigh_, v), d, shaded);
}

void DrawStackedLayers(TCanvas& canvas, const TVRXChartData& data, int depth,
                       const std::vector<TStackSegment>& segments, const TStackLook& look) {
  if (depth < 0) return;
  // Which layers can change a pixel. In layer d a segment is its front rectangle moved by
  // (d, -d); it paints nothing in the layers where it lies outside the canvas, and where its
  // inside (the outline excluded) covers the whole canvas everything drawn before it is
  // painted over. So the layers behind the nearest such cover are skipped, and in front of it
  // only the layers in which some segment meets the canvas are drawn: however deep the
  // chart, at most a few canvas widths and heights per segment.
  const TRect clip = canvas.ClipRect();
  const int64_t cL = clip.Left, cT = clip.Top, cR = clip.Right, cB = clip.Bottom;
  struct TSpan {
    int64_t lo, hi;
  };
  std::vector<TSpan> spans;
  int64_t start = depth;
  for (const TStackSegment& s : segments) {
    // The canvas orders a rectangle's edges itself.
    const int64_t minX = std::min(s.l, s.r), maxX = std::max(s.l, s.r);
    const int64_t minY = std::min(s.t, s.b), maxY = std::max(s.t, s.b);
    // The layers in which the segment meets the canvas. On a 400 by 300 canvas with depth 1000, a
    // segment from (100, 200) to (150, 250) gives 0 to 250, as its bottom then leaves at the top.
    // The right edge counts as inside because corner pixels are set on it.
    const int64_t lo = std::max({int64_t{0}, cL - maxX, minY - cB + 1});
    const int64_t hi = std::min({int64_t{depth}, cR - 1 - minX, maxY - cT});
    if (lo <= hi) spans.push_back({lo, hi});
    // The layers in which the segment's inside hides the whole canvas. The smallest such layer
    // over all segments becomes start, since nothing deeper can show through it.
    const int64_t coverLo = std::max({int64_t{0}, cR - maxX + 1, minY - cT + 1});
    const int64_t coverHi = std::min({int64_t{depth}, cL - minX - 1, maxY - cB - 1});
    if (coverLo <= coverHi) start = std::min(start, coverLo);
  }
  // Disjoint layer ranges from the back to the front, each drawn from its back end.
  for (TSpan& sp : spans) sp.hi = std::min(sp.hi, start);
  std::erase_if(spans, [](const TSpan& sp) { return sp.lo > sp.hi; });
  // Sorting by the deep end lets the loop below go steadily forward. Ranges 60 to 100 and 0 to 80
  // are drawn as 100 to 60, then 59 to 0, so no layer is painted twice.
  std::sort(spans.begin(), spans.end(), [](const TSpan& x, const TSpan& y) { return x.hi > y.hi; });

  TPen& pen = *canvas.Pen();
  TBrush& brush = *canvas.Brush();
  // A temporary solid fill and a one-pixel solid line in the layer's colours.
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
    for (const TStackSegment& s : segments) {
      const TColor fill = FillColor(data, s.row);
      const TVRXChartLine* line = data.GetRowsLines(s.row);
      const TColor shade = look.shaded ? ShadowColor(fill, 100) : fill;
      // Without edges this colour reaches only the back layer, since the front takes the fill as
      // outline and corners are off. The noEdgeEdgeIsShade choice therefore matters only for
      // unshaded boxes, as both colours are equal when shaded.
      const TColor edge = look.noEdge ? (look.noEdgeEdgeIsShade ? shade : ShadowColor(fill, 100))
                                      : (line != nullptr ? line->Color() : clBlack);
      TColor outline = inner ? shade : edge;
      if (front && look.noEdge) outline = fill;
      const int64_t l = s.l + d, t = s.t - d, r = s.r + d, b = s.b - d;
      layerRect(TRect{ClampToInt(l), ClampToInt(t), ClampToInt(r), ClampToInt(b)}, front ? fill : shade,
                outline);
      // Each layer lies one pixel right and up from the one in front, so these pixels line up as
      // the slanted edges of the solid, which the shade-coloured outlines of the inner layers
      // would not show.
      if (s.corners && !look.noEdge) {
        canvas.SetPixel(ClampToInt(l), ClampToInt(t), edge);
        canvas.SetPixel(ClampToInt(r), ClampToInt(b - 1), edge);
        canvas.SetPixel(ClampToInt(r), ClampToInt(t), edge);
      }
      // Labels sit at the same place in every layer, so the front layer's are the ones that
      // show, each under the segments drawn after it: drawn there only.
      if (front && look.label != nullptr)
        DrawValueLabel(*look.label, canvas, s.value, s.labelX, s.labelY, claLeftTop, clcHorzVert);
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

}  // namespace solid3d

}  // namespace vrx
