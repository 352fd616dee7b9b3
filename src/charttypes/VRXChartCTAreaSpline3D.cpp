/*
 * Paints each area series as a stack of spline-edged layers that step one pixel right and up per
 * unit of depth. DrawAreaLines splits the plane depth into row thicknesses and gaps, then gives
 * DrawLayerCopies two callbacks, one describing a layer and one painting it. ShapeRoundings and
 * ShapeRounded supply the curve coordinates behind the layer copying and must agree on their index
 * order. AfterAreas runs once the areas are painted and covers the floor strip left in front of
 * them.
 */
#include "charttypes/VRXChartCTAreaSpline3D.h"

#include <algorithm>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "control/VRXHitTest.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTAreaSpline3D, TVRXChartCTArea3D) {
  using T = TVRXChartCTAreaSpline3D;
  // The 10 equals the indent the constructor passes to the base class, so the two have to change
  // together.
  p.Prop("Indent3D", &T::Indent3D, &T::SetIndent3D, 10);
}

namespace {

// The constant exists for its initialiser, which registers the maker during static initialisation;
// nothing reads the value afterwards.
[[maybe_unused]] const bool kAreaSpline3DMaker = RegisterChartTypeMaker(
    ChartAreaSpline3DID, [] { return std::make_unique<TVRXChartCTAreaSpline3D>(nullptr); });

}  // namespace

// The transparency is assigned after the base constructor has run, so 200 replaces whatever that
// left in the field.
TVRXChartCTAreaSpline3D::TVRXChartCTAreaSpline3D(TComponent* owner) : TVRXChartCTArea3D(owner, 10) {
  areaTransparency_ = 200;
}

// Notifies while the object still has this type; once this body ends, virtual calls no longer
// reach the overrides here.
TVRXChartCTAreaSpline3D::~TVRXChartCTAreaSpline3D() { NotifyDestroying(); }

// Unstacked, this is the depth that integer division leaves over, plus one. With depth 100, 3 rows
// and indent 10, the gaps take 20, the rows 80 / 3 = 26 each, so 100 - (78 + 20) + 1 = 3. That is
// one more than the front-most row's offset of 2 in DrawAreaLines. Widening to int64_t keeps the
// products from overflowing.
int64_t TVRXChartCTAreaSpline3D::StripHeight(int depth, int rows, int indent, bool stacked) {
  if (stacked) return indent;
  if (rows <= 0) return 0;
  const int64_t gaps = (int64_t{rows} - 1) * indent;
  return int64_t{depth} - (((int64_t{depth} - gaps) / rows) * rows + gaps) + 1;
}

// Hands RowGap the depth remaining for the rows once the gaps are taken: 80 for depth 100, 3 rows
// and indent 10, but -60 for 17 rows. Without rows the indent comes back unchanged.
int64_t TVRXChartCTAreaSpline3D::RowIndent(int depth, int rows, int indent) {
  if (rows <= 0) return indent;
  return RowGap(depth, rows, indent, int64_t{depth} - (int64_t{rows} - 1) * indent);
}

// As an override, the empty body keeps any inherited step from running; the floor strip is painted
// in AfterAreas instead.
void TVRXChartCTAreaSpline3D::BeforeAreas(TBitmap& /*plot*/, int /*x0*/, int /*x1*/, int /*zeroY*/,
                                          int /*rows*/) {}

void TVRXChartCTAreaSpline3D::AfterAreas(TBitmap& plot, int x0, int x1, int zeroY, int rows) {
  // The strip in front of the front-most row is painted again over the areas.
  TCanvas& canvas = *plot.Canvas();
  PlaneBrush(canvas, *planes_.BottomFill());
  planes_.BottomLine()->SetupCanvasPen(canvas.Pen());
  // A clear pen keeps the strip from getting an outline of its own; the solid style is put back
  // below for whatever is drawn next.
  canvas.Pen()->SetStyle(psClear);
  // Must be the same gap DrawAreaLines uses for unstacked rows, otherwise the strip height would
  // not match the front-most row.
  const int64_t indent = stacked_ ? indent3D_ : RowIndent(planes_.Depth(), rows, indent3D_);
  const int h = ClampToInt(StripHeight(planes_.Depth(), rows, ClampToInt(indent), stacked_));
  const std::array<TPoint, 4> pts = Plane(canvas, TPoint{x0, zeroY}, TPoint{x1, zeroY}, h);
  planes_.BottomFill()->DrawBackgroundReg(canvas, std::span<const TPoint>(pts.data(), pts.size()));
  canvas.Pen()->SetStyle(psSolid);
}

void TVRXChartCTAreaSpline3D::EdgeMarks(TCanvas& canvas, std::span<const TPoint> q, int64_t right,
                                        int64_t baseY, int64_t lastY, TColor edge) {
  // The lines leave their end pixels out, so the right end's top keeps the edge colour on
  // every layer: the marks of the layers make the shape's top right depth edge.
  canvas.SetPixel(ClampToInt(right), ClampToInt(baseY - 1), edge);
  canvas.SetPixel(ClampToInt(right), ClampToInt(lastY - 1), edge);
  // Needs at least one point, since front and back are undefined on an empty span.
  const TPoint first = q.front(), last = q.back();
  canvas.MoveTo(first.X, ClampToInt(baseY - 1));
  canvas.LineTo(last.X, ClampToInt(baseY - 1));
  canvas.LineTo(last.X, ClampToInt(lastY - 1));
}

void TVRXChartCTAreaSpline3D::DrawAreaLines(TCanvas& canvas, TVRXChartData* data, int left, int right,
                                            int top, int bottom, const TVRXValueScale& scale,
                                            bool /*showMarkers*/) {
  TAreaRows rows;
  if (!ReadRows(data, left, right, top, bottom, scale, &rows)) return;
  const int c = rows.cols;
  const int64_t indent = RowIndent(planes_.Depth(), rows.rows, indent3D_);
  const int64_t depth = planes_.Depth();
  // Integer thickness of a row; the division needs at least one row. Depth 100 with 3 rows and
  // gaps of 10 gives (100 - 20) / 3 = 26.
  const int64_t b = (depth - (int64_t{rows.rows} - 1) * indent) / rows.rows;
  const int64_t pos0 = rows.Pos(0.0);
  TVRXChartMarker marker(nullptr);  // the label marker; its colour stays black
  std::vector<TPoint> q(static_cast<size_t>(c));
  for (int i = 0; i < rows.rows; ++i) {
    // Offset of the row's front layer, with row 0 furthest back. Continuing the example, the three
    // rows start at 74, 38 and 2, and row 0 ends at 74 + 26 = 100, the back plane.
    const int64_t o = depth - (int64_t{i} + 1) * b - int64_t{i} * indent;
    // With NoEdge the edge colour is never used: every layer is outlined in the shade.
    const TRowColours col = SetupRow(canvas, *data, i);
    const int64_t posLast = rows.Pos(rows.Cell(i, c - 1));
    int64_t lo = 0, hi = -1;
    // Layers run from d = 0 at the front to d = b at the back, so a thickness of 0 still has one
    // layer. A negative thickness draws none, yet hit areas and labels below are still handled.
    if (b >= 0 && VisibleLayers(canvas, int64_t{left} + o, int64_t{right} + o, b, &lo, &hi)) {
      const int penWidth = canvas.Pen()->Width();
      auto layerShape = [&](int64_t d, std::vector<TLayerShape>& out) {
        TLayerShape shape;
        // Just the front and back layers carry the edge colour; those between take the shade,
        // which makes the sides of the body look solid.
        shape.pen = (d == b || d == 0) && !noEdge_ ? col.edge : col.shade;
        shape.brush = d > 0 ? col.shade : col.fill;
        shape.edge = col.edge;
        shape.penWidth = penWidth;
        shape.top.resize(static_cast<size_t>(c));
        for (int k = 0; k < c; ++k) {
          const size_t kk = static_cast<size_t>(k);
          // Adding d to x and subtracting it from y moves a layer along the depth diagonal without
          // changing its form, which is what makes copying layers possible.
          shape.top[kk] = Pt(rows.xs[kk] + o + d, int64_t{bottom} - o - d - rows.Pos(rows.Cell(i, k)));
        }
        shape.left = int64_t{left} + o + d;
        shape.right = int64_t{right} + o + d;
        shape.baseY = int64_t{bottom} - o - d - pos0;
        shape.lastY = int64_t{bottom} - posLast - o - d;
        out.push_back(std::move(shape));
      };
      // Paints one layer directly. Its colours and coordinates repeat those of layerShape, so a
      // change to either belongs in both, or copied and painted layers would differ.
      auto plain = [&](int64_t d) {
        const bool outer = d == b || d == 0;
        canvas.Pen()->SetColor(outer && !noEdge_ ? col.edge : col.shade);
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(d > 0 ? col.shade : col.fill);
        for (int k = 0; k < c; ++k) {
          const size_t kk = static_cast<size_t>(k);
          q[kk] = Pt(rows.xs[kk] + o + d, int64_t{bottom} - o - d - rows.Pos(rows.Cell(i, k)));
        }
        const int64_t base = int64_t{bottom} - o - d - pos0;
        HermitSplineExtArea(canvas, q, kSplineSteps, kSplineTension, ClampToInt(base));
        if (!noEdge_)
          EdgeMarks(canvas, q, int64_t{right} + o + d, base, int64_t{bottom} - posLast - o - d, col.edge);
      };
      // The range is passed from back to front, so nearer layers cover deeper ones.
      DrawLayerCopies(canvas, hi, lo, layerShape, plain, !noEdge_);
      // The pen and brush as drawing the front layer leaves them (the labels set their own).
      const bool outer = lo == b || lo == 0;
      canvas.Pen()->SetStyle(psSolid);
      canvas.Pen()->SetColor(outer && !noEdge_ ? col.edge : col.shade);
      canvas.Brush()->SetStyle(bsSolid);
      canvas.Brush()->SetColor(lo > 0 ? col.shade : col.fill);
      // This is the point where the last line of EdgeMarks ends for layer lo.
      if (!noEdge_) canvas.MoveTo(ClampToInt(rows.xs.back() + o + lo), ClampToInt(int64_t{bottom} - posLast - o - lo - 1));
    }
    // Recorded outside the visibility test, so a row with no visible layer still enters its hit
    // areas.
    if (TVRXHitMap* hits = HitMap()) {
      // The front layer's curve, and its sweep to the back layer.
      std::vector<TPoint> front(static_cast<size_t>(c));
      for (int k = 0; k < c; ++k)
        front[static_cast<size_t>(k)] =
            Pt(rows.xs[static_cast<size_t>(k)] + o, int64_t{bottom} - o - rows.Pos(rows.Cell(i, k)));
      const std::vector<TPoint> curve = SplineOutline(front, kSplineSteps, kSplineTension);
      hits->AddRunTop(&canvas, i, curve, ClampToInt(b), ClampToInt(int64_t{left} + o),
                      ClampToInt(int64_t{right} + o), ClampToInt(int64_t{bottom} - o - pos0), kSplineSteps);
      hits->AddAreaRun(&canvas, i, curve, ClampToInt(int64_t{bottom} - o - pos0), kSplineSteps);
    }
    if (labelSettings_.Show()) {
      // At the front layer's points, drawn or not.
      for (int k = 0; k < c; ++k) {
        // The points are rebuilt because q may still hold those of a deeper layer.
        const size_t kk = static_cast<size_t>(k);
        q[kk] = Pt(rows.xs[kk] + o, int64_t{bottom} - o - rows.Pos(rows.Cell(i, k)));
      }
      DrawRowLabels(canvas, marker, *data, rows, i, q);
    }
  }
}

// Appends the unrounded curve coordinates, x before y, for steps 0 to 50 of each pair of
// neighbouring points. That makes 102 values per pair, with inner joints occurring twice.
// ShapeRounded decodes this exact order. Fewer than two points add nothing.
void TVRXChartCTAreaSpline3D::ShapeRoundings(const TLayerShape& shape, std::vector<double>& raw) const {
  const std::vector<TPoint>& p = shape.top;
  const size_t n = p.size();
  if (n < 2) return;
  for (size_t j = 0; j + 1 < n; ++j) {
    // At the ends the missing neighbour is replaced by the end point itself: with four points, the
    // first pair uses p0, p0, p1, p2 and the last p1, p2, p3, p3.
    const TPoint a = p[j > 0 ? j - 1 : 0], b = p[j], c = p[j + 1], e = p[std::min(j + 2, n - 1)];
    const double t1x = HermitSplineTangent(a.X, c.X, kSplineTension), t1y = HermitSplineTangent(a.Y, c.Y, kSplineTension);
    const double t2x = HermitSplineTangent(b.X, e.X, kSplineTension), t2y = HermitSplineTangent(b.Y, e.Y, kSplineTension);
    for (size_t i = 0; i <= static_cast<size_t>(kSplineSteps); ++i) {
      raw.push_back(HermitSplineCoord(b.X, c.X, t1x, t2x, i, kSplineSteps));
      raw.push_back(HermitSplineCoord(b.Y, c.Y, t1y, t2y, i, kSplineSteps));
    }
  }
}

int64_t TVRXChartCTAreaSpline3D::ShapeRounded(const TLayerShape& shape, size_t index, int64_t dx,
                                              int64_t dy) const {
  const std::vector<TPoint>& p = shape.top;
  const size_t n = p.size();
  const size_t per = static_cast<size_t>(kSplineSteps) + 1;
  // Reverses the order of ShapeRoundings. Index 205 gives 205 / 2 = 102, then pair 102 / 51 = 2
  // and step 0; being odd, it means y.
  const size_t j = index / 2 / per, i = index / 2 % per;
  const bool x = index % 2 == 0;
  // The coordinate of the points moved by (dx, dy), in the arithmetic of the drawing.
  auto at = [&](size_t k) { return static_cast<int>(x ? p[k].X + dx : p[k].Y + dy); };
  const int a = at(j > 0 ? j - 1 : 0), b = at(j), c = at(j + 1), e = at(std::min(j + 2, n - 1));
  // The points are moved before the curve is evaluated and rounded; adding the shift to an already
  // rounded result could differ near a half pixel.
  return RoundToInt(HermitSplineCoord(b, c, HermitSplineTangent(a, c, kSplineTension),
                                      HermitSplineTangent(b, e, kSplineTension), i, kSplineSteps));
}

void TVRXChartCTAreaSpline3D::DrawStackedShape(TCanvas& canvas, std::span<const TPoint> top, int64_t /*left*/,
                                               int64_t right, int64_t baseY, int64_t lastY, TColor edge,
                                               bool edgeMarks) {
  // Relies on the caller having set pen and brush, and uses the same steps and tension as the
  // unstacked layers so both forms have the same curve.
  HermitSplineExtArea(canvas, top, kSplineSteps, kSplineTension, ClampToInt(baseY));
  if (edgeMarks) EdgeMarks(canvas, top, right, baseY, lastY, edge);
}

}  // namespace vrx
