#pragma once
// The solid half of the drawing utilities (boxes, depth planes and edges, extruded polygons,
// areas under Hermite splines). VRXChartUtils.h includes this header, so callers see one unit.
//
// Depth is one oblique projection everywhere: a point at depth D pixels is drawn at
// (X + D, Y − D), D to the right of and D above its front position; a negative D comes back
// toward the viewer. Shading a colour halves its red, green and blue (rounded down) and drops
// the bits above blue. The routines draw with the caller's pen and brush and change them only
// where a comment says so. Coordinates that would leave the int range saturate at its ends.
//
// Callers inside a class with a member named Line (a series' line, for one) must write
// vrx::Line: the member hides this free function.
#include <array>
#include <span>

#include "framework/graphics/Types.h"

namespace vrx {

class TCanvas;

// A column or bar with depth. The front face is the canvas's Rectangle over
// (Left, Top, Right + 1, Bottom + 1), so R's right and bottom coordinates are painted too; then
// the top face (Left, Top), (Right, Top), (Right + D, Top − D), (Left + D, Top − D) and the right
// face (Right, Top), (Right + D, Top − D), (Right + D, Bottom − D), (Right, Bottom) as polygons.
// With `shaded` both side faces use the shaded brush colour and the caller's colour is put
// back afterwards (setting a colour makes a clear brush solid, as the framework does).
void Box(TCanvas& canvas, const TRect& r, int depth, bool shaded);

// The quadrilateral the segment p1–p2 sweeps when moved back by `depth`:
// p1, p2, p2 moved back, p1 moved back. Draws nothing; the canvas is not used.
std::array<TPoint, 4> Plane(TCanvas& canvas, TPoint p1, TPoint p2, int depth);

// The depth edge from p to (p.X + depth, p.Y − depth), end pixel included (DrawLine).
void Line(TCanvas& canvas, TPoint p, int depth);

// A flat polygon (the front face) given depth: back face with pen and brush, side faces between
// neighbours (none from the last point back to the first) filled without outline, depth edges
// from every back corner to its front corner, then the front face with pen and brush.
// With `shaded` the side faces take the shaded brush colour, and the brush is then set to that
// colour doubled per channel: the caller's colour is not kept, so from then on every channel
// has lost its lowest bit (255 becomes 254), front face and edges included. The pen style is
// put back. No points draw nothing (the shaded brush still loses its low bits).
void PolygonExtrude(TCanvas& canvas, std::span<const TPoint> points, int depth, bool shaded);

// The area between a Hermite spline through `points` and the row baseY, one segment per pair of
// neighbours (the neighbour beyond either end is the end point itself), each with `steps`
// subdivisions and tangents (next − previous) × tension rounded to whole pixels. Each segment
// fills its area with the brush and no outline, then strokes its curve and a vertical line from
// its right end to baseY with a solid pen; the next segment's fill paints over that line.
// Fewer than two points draw nothing. Leaves the pen style solid when anything was drawn.
void HermitSplineExtArea(TCanvas& canvas, std::span<const TPoint> points, int steps, double tension,
                         int baseY);

// The arithmetic of HermitSplineExtArea's curve, shared with what checks that moving its points
// moves its pixels alike. A tangent in whole pixels (the difference taken in doubles so
// far-apart points cannot overflow), and one coordinate, unrounded, of step i of `steps` of the
// segment from b to c with tangents t1 at b and t2 at c.
double HermitSplineTangent(int from, int to, double tension);
inline double HermitSplineCoord(int b, int c, double t1, double t2, size_t i, int steps) {
  const double h = 1.0 / steps;
  const double t = static_cast<double>(i) * h;
  const double t2s = t * t;
  const double t3 = t2s * t;
  const double w1 = 2 * t3 - 3 * t2s + 1, w2 = -2 * t3 + 3 * t2s, w3 = t3 - 2 * t2s + t, w4 = t3 - t2s;
  return b * w1 + c * w2 + t1 * w3 + t2 * w4;
}

// One segment of HermitSplineExtArea: the area from b to c, a and e being the neighbours that
// give the tangents at b and c. A steps value below 1 draws nothing.
void HermitSplineSegmentArea(TCanvas& canvas, TPoint a, TPoint b, TPoint c, TPoint e, int steps,
                             double tension, int baseY);

}  // namespace vrx
