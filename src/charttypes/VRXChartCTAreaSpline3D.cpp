#include "charttypes/VRXChartCTAreaSpline3D.h"

#include <algorithm>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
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
  p.Prop("Indent3D", &T::Indent3D, &T::SetIndent3D, 10);
}

namespace {

[[maybe_unused]] const bool kAreaSpline3DMaker = RegisterChartTypeMaker(
    ChartAreaSpline3DID, [] { return std::make_unique<TVRXChartCTAreaSpline3D>(nullptr); });

}  // namespace

TVRXChartCTAreaSpline3D::TVRXChartCTAreaSpline3D(TComponent* owner) : TVRXChartCTArea3D(owner, 10) {
  areaTransparency_ = 200;
}

TVRXChartCTAreaSpline3D::~TVRXChartCTAreaSpline3D() { NotifyDestroying(); }

int64_t TVRXChartCTAreaSpline3D::StripHeight(int depth, int rows, int indent, bool stacked) {
  if (stacked) return indent;
  if (rows <= 0) return 0;
  const int64_t gaps = (int64_t{rows} - 1) * indent;
  return int64_t{depth} - (((int64_t{depth} - gaps) / rows) * rows + gaps) + 1;
}

void TVRXChartCTAreaSpline3D::BeforeAreas(TBitmap& /*plot*/, int /*x0*/, int /*x1*/, int /*zeroY*/,
                                          int /*rows*/) {}

void TVRXChartCTAreaSpline3D::AfterAreas(TBitmap& plot, int x0, int x1, int zeroY, int rows) {
  // The strip in front of the front-most row is painted again over the areas.
  TCanvas& canvas = *plot.Canvas();
  PlaneBrush(canvas, *planes_.BottomFill());
  planes_.BottomLine()->SetupCanvasPen(canvas.Pen());
  canvas.Pen()->SetStyle(psClear);
  const int h = ClampToInt(StripHeight(planes_.Depth(), rows, indent3D_, stacked_));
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
  const int64_t indent = indent3D_;
  const int64_t depth = planes_.Depth();
  const int64_t b = (depth - (int64_t{rows.rows} - 1) * indent) / rows.rows;
  const int64_t pos0 = rows.Pos(0.0);
  TVRXChartMarker marker(nullptr);  // the label marker; its colour stays black
  std::vector<TPoint> q(static_cast<size_t>(c));
  for (int i = 0; i < rows.rows; ++i) {
    const int64_t o = depth - (int64_t{i} + 1) * b - int64_t{i} * indent;
    // With NoEdge the edge colour is never used: every layer is outlined in the shade.
    const TRowColours col = SetupRow(canvas, *data, i);
    const int64_t posLast = rows.Pos(rows.Cell(i, c - 1));
    int64_t lo = 0, hi = -1;
    if (b >= 0 && VisibleLayers(canvas, int64_t{left} + o, int64_t{right} + o, b, &lo, &hi)) {
      for (int64_t d = hi; d >= lo; --d) {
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
      }
    }
    if (labelSettings_.Show()) {
      // At the front layer's points, drawn or not.
      for (int k = 0; k < c; ++k) {
        const size_t kk = static_cast<size_t>(k);
        q[kk] = Pt(rows.xs[kk] + o, int64_t{bottom} - o - rows.Pos(rows.Cell(i, k)));
      }
      DrawRowLabels(canvas, marker, *data, rows, i, q);
    }
  }
}

void TVRXChartCTAreaSpline3D::DrawStackedShape(TCanvas& canvas, std::span<const TPoint> top, int64_t /*left*/,
                                               int64_t right, int64_t baseY, int64_t lastY, TColor edge,
                                               bool edgeMarks) {
  HermitSplineExtArea(canvas, top, kSplineSteps, kSplineTension, ClampToInt(baseY));
  if (edgeMarks) EdgeMarks(canvas, top, right, baseY, lastY, edge);
}

}  // namespace vrx
