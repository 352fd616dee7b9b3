// The 3D spline area's layers copied from one drawing against every layer drawn, pixel for
// pixel, on random tables, depths, indents, pens, switches and bitmaps (some cut by the edges),
// and again in new colours.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "charttypes/AreaTestScene.h"
#include "charttypes/VRXChartCTAreaSpline3D.h"

namespace vrx {
namespace {

using test::AreaScene;

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.BytesPerPixel() != b.BytesPerPixel()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(a.Width()) * a.BytesPerPixel()) != 0)
      return false;
  return true;
}

struct CopiesOff {
  CopiesOff() { SetArea3DLayerCopies(false); }
  ~CopiesOff() { SetArea3DLayerCopies(true); }
};

TEST(AreaSpline3DCopiesTest, CopiedLayersArePixelForPixelTheDrawnOnes) {
  std::mt19937 gen(13);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(gen() % static_cast<unsigned>(hi - lo + 1)); };
  for (int n = 0; n < 160; ++n) {
    AreaScene s;
    // Now and then many series: rows whose gaps narrow to fit the depth.
    const int rows = n % 8 == 0 ? pick(12, 20) : pick(1, 4), cols = pick(2, 14);
    std::vector<std::vector<double>> table(static_cast<size_t>(rows), std::vector<double>(static_cast<size_t>(cols)));
    for (auto& row : table)
      for (double& v : row) v = pick(-20, 90) + (gen() % 4) * 0.25;
    s.Table(table);
    s.chart.ChartArea()->YAxis()->SetAutoScale(true);
    for (int r = 0; r < rows; ++r) s.chart.SeriesObjects()->Items(r)->Line()->SetWidth(pick(1, 3));
    TVRXChartCTAreaSpline3D type(nullptr);
    type.SetStacked(gen() % 2 == 0);
    type.Planes().SetDepth(pick(0, 160));
    type.SetIndent3D(pick(0, 16));
    type.SetNoEdge(gen() % 4 == 0);
    type.SetShaded(gen() % 4 != 0);
    type.SetAreaTransparency(gen() % 2 ? 255 : 200);
    type.LabelSettings().SetShow(gen() % 3 == 0);
    if (gen() % 2) type.Planes().BottomFill()->SetStyle(cbsSolid);
    const int w = pick(60, 420), h = pick(60, 320);
    const TPixelFormat format = gen() % 2 ? pf24bit : pf32bit;
    TBitmap copied(w, h, format), again(w, h, format), drawn(w, h, format);
    // Now and then a plot wider than the bitmap: layers run off its edges.
    const TRect plot = gen() % 4 == 0 ? Rect(-30, -20, w + 40, h + 10) : Rect(0, 0, w, h);
    // A fresh chart type's first picture, then a second one from the layer drawings it kept.
    type.DrawOn(&copied, plot, s.chart.Data(), s.chart.ChartArea());
    type.DrawOn(&again, plot, s.chart.Data(), s.chart.ChartArea());
    {
      CopiesOff off;
      type.DrawOn(&drawn, plot, s.chart.Data(), s.chart.ChartArea());
    }
    ASSERT_TRUE(SamePixels(copied, drawn)) << "case " << n << ": " << rows << " x " << cols << " stacked "
                                           << type.Stacked() << " depth " << type.Planes().Depth();
    ASSERT_TRUE(SamePixels(again, drawn)) << "redrawn, case " << n;
    // Now and then new colours on the same shapes: the kept drawings coloured anew, into
    // memory a bitmap dropped before may have held.
    if (n % 3 == 0) {
      s.chart.SeriesObjects()->Items(0)->Fill()->SetSolidColor(static_cast<TColor>(gen() & 0xFFFFFF));
      TBitmap recoloured(w, h, format), redrawn(w, h, format);
      type.DrawOn(&recoloured, plot, s.chart.Data(), s.chart.ChartArea());
      {
        CopiesOff off;
        type.DrawOn(&redrawn, plot, s.chart.Data(), s.chart.ChartArea());
      }
      ASSERT_TRUE(SamePixels(recoloured, redrawn)) << "recoloured, case " << n;
    }
  }
}

}  // namespace
}  // namespace vrx
