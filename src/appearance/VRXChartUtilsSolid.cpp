#include "appearance/VRXChartUtilsSolid.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "appearance/VRXChartUtils.h"
#include "framework/core/Math.h"
#include "framework/graphics/Canvas.h"

namespace vrx {

namespace {

// The point moved back by `depth`, saturating: a depth of INT_MAX must not wrap to the front.
TPoint Back(TPoint p, int depth) { return {SaturatingAdd(p.X, depth), SaturatingSub(p.Y, depth)}; }

// Red, green and blue halved; the top byte goes.
TColor Shade(TColor c) {
  return rgb(static_cast<uint8_t>(GetRValue(c) >> 1), static_cast<uint8_t>(GetGValue(c) >> 1),
             static_cast<uint8_t>(GetBValue(c) >> 1));
}

// Each channel doubled (what undoes Shade, short of the lost low bit).
TColor Unshade(TColor c) {
  return rgb(static_cast<uint8_t>(GetRValue(c) << 1), static_cast<uint8_t>(GetGValue(c) << 1),
             static_cast<uint8_t>(GetBValue(c) << 1));
}

// One segment's area into `pts`, which is reused across the segments of one spline.
void SegmentArea(TCanvas& canvas, TPoint a, TPoint b, TPoint c, TPoint e, int steps, double tension,
                 int baseY, std::vector<TPoint>& pts) {
  if (steps < 1) return;
  const double t1x = HermitSplineTangent(a.X, c.X, tension), t1y = HermitSplineTangent(a.Y, c.Y, tension);
  const double t2x = HermitSplineTangent(b.X, e.X, tension), t2y = HermitSplineTangent(b.Y, e.Y, tension);
  const size_t n = static_cast<size_t>(steps);
  pts.resize(n + 3);
  pts[0] = {b.X, baseY};
  for (size_t i = 0; i <= n; ++i)
    pts[i + 1] = {RoundToInt(HermitSplineCoord(b.X, c.X, t1x, t2x, i, steps)),
                  RoundToInt(HermitSplineCoord(b.Y, c.Y, t1y, t2y, i, steps))};
  pts[n + 2] = {pts[n + 1].X, baseY};

  TPen& pen = *canvas.Pen();
  pen.SetStyle(psClear);
  canvas.Polygon(pts);
  // Solid, not the caller's style: the outline is always drawn.
  pen.SetStyle(psSolid);
  pts[0] = pts[1];
  canvas.Polyline(pts);
}

}  // namespace

double HermitSplineTangent(int from, int to, double tension) {
  return RoundToInt((static_cast<double>(to) - from) * tension);
}

void Box(TCanvas& canvas, const TRect& r, int depth, bool shaded) {
  canvas.Rectangle(r.Left, r.Top, SaturatingAdd(r.Right, 1), SaturatingAdd(r.Bottom, 1));
  TBrush& brush = *canvas.Brush();
  const TColor saved = brush.Color();
  if (shaded) brush.SetColor(Shade(saved));
  const TPoint lt{r.Left, r.Top}, rt{r.Right, r.Top}, rb{r.Right, r.Bottom};
  const std::array<TPoint, 4> top{lt, rt, Back(rt, depth), Back(lt, depth)};
  canvas.Polygon(top);
  const std::array<TPoint, 4> right{rt, Back(rt, depth), Back(rb, depth), rb};
  canvas.Polygon(right);
  if (shaded) brush.SetColor(saved);
}

std::array<TPoint, 4> Plane(TCanvas& /*canvas*/, TPoint p1, TPoint p2, int depth) {
  return {p1, p2, Back(p2, depth), Back(p1, depth)};
}

void Line(TCanvas& canvas, TPoint p, int depth) {
  const TPoint q = Back(p, depth);
  DrawLine(p.X, p.Y, q.X, q.Y, canvas);
}

void PolygonExtrude(TCanvas& canvas, std::span<const TPoint> points, int depth, bool shaded) {
  const size_t n = points.size();
  std::vector<TPoint> back(n);
  std::transform(points.begin(), points.end(), back.begin(), [depth](TPoint p) { return Back(p, depth); });
  canvas.Polygon(back);

  TPen& pen = *canvas.Pen();
  TBrush& brush = *canvas.Brush();
  const TPenStyle savedStyle = pen.Style();
  pen.SetStyle(psClear);
  if (shaded) brush.SetColor(Shade(brush.Color()));
  for (size_t i = n >= 2 ? n - 1 : 0; i-- > 0;) {
    const std::array<TPoint, 4> side{back[i], points[i], points[i + 1], back[i + 1]};
    canvas.Polygon(side);
  }
  pen.SetStyle(savedStyle);
  if (shaded) brush.SetColor(Unshade(brush.Color()));

  // Back corner to front corner: the depth edge drawn with depth −D. Drawn to the front point
  // itself so a saturated back corner still meets its front corner.
  for (size_t i = 0; i < n; ++i) DrawLine(back[i].X, back[i].Y, points[i].X, points[i].Y, canvas);
  canvas.Polygon(points);
}

void HermitSplineExtArea(TCanvas& canvas, std::span<const TPoint> points, int steps, double tension,
                         int baseY) {
  const size_t n = points.size();
  if (n < 2) return;
  std::vector<TPoint> scratch;
  for (size_t j = 0; j + 1 < n; ++j) {
    const TPoint a = points[j > 0 ? j - 1 : 0];
    const TPoint e = points[std::min(j + 2, n - 1)];
    SegmentArea(canvas, a, points[j], points[j + 1], e, steps, tension, baseY, scratch);
  }
}

void HermitSplineSegmentArea(TCanvas& canvas, TPoint a, TPoint b, TPoint c, TPoint e, int steps,
                             double tension, int baseY) {
  std::vector<TPoint> pts;
  SegmentArea(canvas, a, b, c, e, steps, tension, baseY, pts);
}

}  // namespace vrx
