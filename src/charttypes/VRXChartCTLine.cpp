#include "charttypes/VRXChartCTLine.h"

#include <algorithm>
#include <vector>

#include "appearance/VRXChartLine.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTLine, TVRXChartRectangular2DCT) {}

namespace {

// The pixels of the vertical chain p[first] .. p[last] (one column) as the polyline draws
// them: each segment covers its start and leaves its end out (a segment of no length covers
// nothing). The walk is connected, so the union is one run of pixels: drawn as one segment
// instead of one per point.
void DrawVerticalChain(TCanvas& canvas, const TVRXChartPoints& p, size_t first, size_t last) {
  int lo = 0, hi = -1;
  bool any = false;
  for (size_t i = first; i < last; ++i) {
    const int a = p[i].Y, b = p[i + 1].Y;
    if (a == b) continue;
    const int segLo = a < b ? a : b + 1;
    const int segHi = a < b ? b - 1 : a;
    if (!any || segLo < lo) lo = segLo;
    if (!any || segHi > hi) hi = segHi;
    any = true;
  }
  if (!any) return;
  canvas.MoveTo(p[first].X, lo);
  canvas.LineTo(p[first].X, SaturatingAdd(hi, 1));  // LineTo leaves its target out
}

}  // namespace

TVRXChartCTLine::TVRXChartCTLine(TComponent* owner) : TVRXChartRectangular2DCT(owner) {}

TVRXChartCTLine::~TVRXChartCTLine() { NotifyDestroying(); }

void TVRXChartCTLine::DrawChartElements(TCanvas& canvas, TVRXChartData* data, int row,
                                        const TVRXChartPoints& points, int /*left*/, int /*right*/,
                                        int /*top*/, int /*bottom*/) {
  if (data == nullptr) return;
  if (const TVRXChartLine* line = data->GetRowsLines(row)) line->SetupCanvasPen(canvas.Pen());
  const TPen& pen = *canvas.Pen();
  // With a solid one-pixel copy pen a polyline is the union of its segments' pixels, so it
  // may be drawn in pieces; dense data (many points per pixel column) then costs one segment
  // per column run instead of one per point. Any other pen draws the polyline as it is.
  if (pen.Style() != psSolid || pen.Width() > 1 || pen.Mode() != pmCopy || points.size() < 3) {
    canvas.Polyline(points);
    return;
  }
  std::vector<TPoint> piece;
  piece.reserve(std::min<size_t>(points.size(), 4096));
  const auto flush = [&] {
    if (piece.size() >= 2) canvas.Polyline(piece);
    piece.clear();
  };
  const size_t n = points.size();
  size_t i = 0;
  piece.push_back(points[0]);
  while (i + 1 < n) {
    size_t k = i + 1;
    while (k + 1 < n && points[k + 1].X == points[i].X && points[k].X == points[i].X) ++k;
    if (points[k].X == points[i].X && k - i >= 2) {
      flush();
      DrawVerticalChain(canvas, points, i, k);
      piece.push_back(points[k]);
      i = k;
      continue;
    }
    piece.push_back(points[i + 1]);
    ++i;
  }
  flush();
}

}  // namespace vrx
