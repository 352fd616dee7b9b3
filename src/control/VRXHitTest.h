#pragma once
// What lies under a point of a chart: the answer of TVRXChart::HitTest, and the geometry the
// last drawing left behind to answer it from. A drawing records shapes as it lays them out
// (chart types through their draw context, the chart its title, legend and plot); nothing is
// drawn or rendered again to answer, and a drawing that is handed no map records nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/graphics/Types.h"

namespace vrx {

class TCanvas;

// The part of the control a point lies on, from the top of the picture down: an element of
// the data (column, bar, point, area, slice), a legend entry, the legend box around the
// entries, the title, the value axis (its labels' strip beside the plot), the category axis,
// the rest of the plot, or nothing.
enum TVRXHitPart : uint8_t {
  hpNone,
  hpTitle,
  hpLegend,
  hpLegendEntry,
  hpPlot,
  hpValueAxis,
  hpCategoryAxis,
  hpElement,
};

// The answer for one point. `series` is the series' row in the data table (-1 for none, and
// for a pie's merged "Other" slice), `category` its column (-1 for none); `value` is the value
// the element shows (the merged slices' sum for "Other"). A legend entry gives its index in
// the legend's list (`legendEntry`) and the row it stands for (`series`, -1 for "Other" and
// "+N more"). The names are the data table's as drawn.
struct TVRXHitTestResult {
  TVRXHitPart part = hpNone;
  int series = -1;
  int category = -1;
  double value = 0;
  int legendEntry = -1;
  std::string seriesName;
  std::string categoryName;
};

// The geometry of the last drawing. Elements are kept in the plot bitmap's coordinates (the
// chart types draw there); the origin places the plot on the control. Shapes are looked up
// through a grid built on the first question after a drawing, point runs (a line's points,
// ordered along the category axis) by binary search, so a question costs microseconds also
// for hundred thousands of elements, and recording is an append.
class TVRXHitMap {
 public:
  // A drawing starts: everything recorded before is forgotten.
  void Clear();
  // Where the plot bitmap's (0, 0) lies on the control.
  void SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }

  // Recording. A chart type renders its data twice (on a white and a black work bitmap, for
  // the transparency pass); only the first canvas a drawing records from is kept, so each
  // element is recorded once. A null canvas is always kept. Coordinates are the plot
  // bitmap's; right and bottom are exclusive.
  bool Accepts(const TCanvas* canvas);
  void AddRect(const TCanvas* canvas, int series, int category, double value, int left, int top, int right,
               int bottom);
  // A convex quadrilateral (a 3D face), its corners in order around it.
  void AddQuad(const TCanvas* canvas, int series, int category, double value, const TPoint (&corners)[4]);
  // A column or bar with depth as the solid utilities draw it: the front face over `front`
  // with its right and bottom coordinates (Left .. Right + 1, Top .. Bottom + 1), its top face
  // and its right face, each moved back by (depth, -depth); one element of three faces.
  void AddBox(const TCanvas* canvas, int series, int category, double value, const TRect& front, int depth);
  // A band between x0 and x1 whose top and bottom run straight from (x0, top0) to (x1, top1)
  // and from (x0, bottom0) to (x1, bottom1): a piece of an area.
  void AddBand(const TCanvas* canvas, int series, int category, double value, int x0, int x1, int top0,
               int top1, int bottom0, int bottom1);
  // A slice of the ellipse around (cx, cy) with radii rx, ry, from `inner` (0 .. 1 of the
  // radii: a doughnut's hole) to the edge, from angle `from` over `sweep` degrees; angles run
  // from straight down toward the right, as the pie draws them (x = sin a, y = cos a).
  void AddWedge(const TCanvas* canvas, int series, int category, double value, double cx, double cy,
                double rx, double ry, double inner, double from, double sweep);
  // The points of series `series` in category order (point i is category i), hit within
  // `radius` pixels. Their X must not decrease. The points are copied.
  void AddPointRun(const TCanvas* canvas, int series, std::span<const TPoint> points, int radius);
  // The same, taking the points over instead of copying them (a drawing's own list, which it
  // would drop after the drawing). Not filtered by canvas.
  void AdoptPointRun(int series, std::vector<TPoint>&& points, int radius);
  // The area of series `series` from its outline (point j at category j, X not decreasing)
  // down (or up) to row `baseY`: each stretch between two categories is split at its middle,
  // each half counted to the category it starts or ends at. The value is the table's.
  // With `perCategory` above 1 the outline holds that many stretches per category (a curve
  // through the categories' points, SplineOutline): each stretch counts to the nearer one.
  void AddAreaRun(const TCanvas* canvas, int series, std::span<const TPoint> points, int baseY,
                  int perCategory = 1);
  // The top of a 3D area: the outline of AddAreaRun swept back by (depth, -depth), each
  // stretch split at its middle as there, and its ends: the edges from (left, baseY) up to the
  // first point and from the last point down to (right, baseY), swept back likewise. The value
  // is the table's.
  void AddRunTop(const TCanvas* canvas, int series, std::span<const TPoint> points, int depth, int left,
                 int right, int baseY, int perCategory = 1);
  // The plot's own parts in plot coordinates: the axes' strips.
  void AddPlotPart(TVRXHitPart part, const TRect& r);

  // What the elements answer at (x, y) of the control: part hpElement with series, category
  // and value, or the plot part under it, or hpNone. The element drawn last wins among
  // shapes; a point run's nearest point within its radius wins over a shape only when no
  // shape contains the point.
  TVRXHitTestResult Find(int x, int y) const;

  // How many shapes and points are recorded (tests, benchmarks).
  size_t ShapeCount() const { return shapes_.size(); }
  size_t PointCount() const;

 private:
  enum TKind : uint8_t { kRect, kQuad, kBand, kWedge };
  struct TShape {
    TKind kind;
    int series;
    int category;
    double value;
    float g[8];    // the kind's geometry
    float box[4];  // bounding box: left, top, right, bottom (exclusive)
  };
  struct TPointRun {
    int series;
    int radius;
    std::vector<TPoint> points;
  };
  struct TPlotPart {
    TVRXHitPart part;
    TRect r;
  };
  static bool Contains(const TShape& s, double x, double y);
  void BuildGrid() const;
  void Push(const TShape& s);

  int originX_ = 0;
  int originY_ = 0;
  const TCanvas* canvas_ = nullptr;
  bool anyCanvas_ = false;
  std::vector<TShape> shapes_;
  std::vector<TPointRun> runs_;  // the first runCount_ are this drawing's
  size_t runCount_ = 0;
  std::vector<TPlotPart> parts_;
  // The grid over the shapes' bounding boxes, built lazily: cell (i, j) lists the shapes
  // that may cover it, in recording order (offsets into cellItems_).
  mutable bool gridBuilt_ = false;
  mutable float gx0_ = 0, gy0_ = 0, cellW_ = 1, cellH_ = 1;
  mutable int cols_ = 0, rows_ = 0;
  mutable std::vector<uint32_t> cellStart_;
  mutable std::vector<uint32_t> cellItems_;
};

// The curve the spline areas draw through `points` (HermitSplineExtArea's, appearance/
// VRXChartUtilsSolid.h): `steps` stretches between each two points, (n - 1) * steps + 1 points.
std::vector<TPoint> SplineOutline(std::span<const TPoint> points, int steps, double tension);

// The chart's own layout as last drawn, in control coordinates: the title box, the legend
// box and its entries' boxes (each: the entry's index in the legend's list and the row it
// stands for), the plot rectangle.
struct TVRXHitLayout {
  struct TEntryBox {
    TRect box;
    int entry = -1;
    int row = -1;
  };
  bool hasTitle = false;
  TRect title{};
  bool hasLegend = false;
  TRect legend{};
  std::vector<TEntryBox> entries;
  bool hasPlot = false;
  TRect plot{};
};

}  // namespace vrx
